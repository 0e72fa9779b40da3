#include "game/game.h"

#include <string>
#include <vector>

#include "game/colourwall_ids.h"
#include "game/form.h"
#include "game/rules.h"

namespace game {
namespace {

using namespace colourwall;

// "魔方墙 找不同"
constexpr const char kTitle[] = "\xc4\xa7\xb7\xbd\xc7\xbd\x20\xd5\xd2\xb2\xbb\xcd\xac";
// "  ★", two spaces and a star
constexpr const char kStarCaption[] = "\x20\x20\xa1\xef";

constexpr DWORD kCellStyle = SS_CENTER | SS_CENTERIMAGE | WS_BORDER;

// The main window's form. The curtain's size here is replaced by the screen
// size when the window is created.
const form::ControlLayout kLayout[] = {
    // "生成魔方墙"
    {"\xb0\xb4\xc5\xa5\x34", form::Kind::Button, kBuildButton, 8, 8, 160, 40,
     "\xc9\xfa\xb3\xc9\xc4\xa7\xb7\xbd\xc7\xbd", true, true, 0, 0, CLR_INVALID},
    // "替换"
    {"\xb0\xb4\xc5\xa5\x31", form::Kind::Button, kReplaceButton, 483, 8, 72, 40, "\xcc\xe6\xbb\xbb",
     true, false, 0, 0, CLR_INVALID},
    // "找不到 看提示"
    {"\xb0\xb4\xc5\xa5\x33", form::Kind::Button, kHintButton, 765, 8, 132, 40,
     "\xd5\xd2\xb2\xbb\xb5\xbd\x20\xbf\xb4\xcc\xe1\xca\xbe", true, false, 0, 0, CLR_INVALID},
    // 透明标签2: "生成好了之后  在替换掉一个颜色"
    {"\xcd\xb8\xc3\xf7\xb1\xea\xc7\xa9\x32", form::Kind::TransparentLabel, kInstructionLabel, 176, 16,
     304, 24,
     "\xc9\xfa\xb3\xc9\xba\xc3\xc1\xcb\xd6\xae\xba\xf3\x20\x20\xd4\xda\xcc\xe6\xbb\xbb\xb5\xf4\xd2\xbb"
     "\xb8\xf6\xd1\xd5\xc9\xab",
     true, true, 0, 0, CLR_INVALID},
    // 标签1: the template cell, with a 1-pixel border. Centred in a
    // 15-pixel 宋体, the star caption (two half-width spaces and a
    // full-width star, about 30 pixels) just fits inside the cell.
    {"\xb1\xea\xc7\xa9\x31", form::Kind::Label, kTemplateCell, 0, 64, 32, 32, "", false, true, kCellStyle,
     15, CLR_INVALID},
    // 标签2: the curtain
    {"\xb1\xea\xc7\xa9\x32", form::Kind::Label, kCurtain, 0, 64, 184, 50, "", false, true, 0, 0,
     RGB(0, 0, 0)},
    // 编辑框宽度, 编辑框高度, 编辑框1, 编辑框2, 编辑框4
    {"\xb1\xe0\xbc\xad\xbf\xf2\xbf\xed\xb6\xc8", form::Kind::Field, kBoardWidthField, 0, 0, 80, 20, "",
     false, true, 0, 0, CLR_INVALID},
    {"\xb1\xe0\xbc\xad\xbf\xf2\xb8\xdf\xb6\xc8", form::Kind::Field, kBoardHeightField, 0, 0, 80, 20, "",
     false, true, 0, 0, CLR_INVALID},
    {"\xb1\xe0\xbc\xad\xbf\xf2\x31", form::Kind::Field, kColumnCountField, 0, 0, 80, 20, "", false, true,
     0, 0, CLR_INVALID},
    {"\xb1\xe0\xbc\xad\xbf\xf2\x32", form::Kind::Field, kRowCountField, 0, 0, 80, 20, "", false, true, 0,
     0, CLR_INVALID},
    {"\xb1\xe0\xbc\xad\xbf\xf2\x34", form::Kind::Field, kSlotCountField, 0, 0, 80, 20, "", false, true,
     0, 0, CLR_INVALID},
    // 颜色选择器1
    {"\xd1\xd5\xc9\xab\xd1\xa1\xd4\xf1\xc6\xf7\x31", form::Kind::ColourField, kPairColourField, 0, 0,
     16, 16, "", false, true, 0, 0, RGB(0, 0, 0)},
};

// Process-wide game state.
std::vector<HWND> leftWall;   // slots 1..kSlotLimit; [0] unused
std::vector<HWND> rightWall;
long changedSlotValue = 0;
Random random;
bool replacing = false;  // a replacement is waiting behind its curtain

HWND control(HWND window, int id) { return GetDlgItem(window, id); }

COLORREF drawPaletteColour() { return kPalette[random.between(1, kPaletteSize)]; }

// Owns a device context of a window that does not clip its children.
class BoardDc {
 public:
  explicit BoardDc(HWND window) : window_(window), dc_(GetDCEx(window, nullptr, DCX_CACHE)) {}
  BoardDc(const BoardDc&) = delete;
  BoardDc& operator=(const BoardDc&) = delete;
  ~BoardDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Draws every cell of both walls through one device context of the main
// window, as each cell paints itself. A repaint of the whole board then costs
// one pass of fills instead of a paint cycle per cell window (over a thousand
// on a large screen). Cells with a caption paint themselves.
void drawCellsAtOnce(HWND window) {
  BoardDc dc(window);
  for (long slot = 1; slot <= kSlotLimit; ++slot) {
    for (HWND cell : {leftWall[slot], rightWall[slot]}) {
      if (cell && !form::drawPlainLabel(dc.get(), cell)) InvalidateRect(cell, nullptr, TRUE);
    }
  }
}

// Gives the slot of `wall` its cell at `place` with `colour`. The first build
// clones the template (created visible: nothing paints before the handler
// returns, so the colour is in place by the first paint); later builds keep
// the slot's cell, recolour it and clear its caption. Returns true when a
// kept cell was recoloured and so needs redrawing.
bool placeCell(std::vector<HWND>& wall, long slot, int id, POINT place, COLORREF colour,
               HWND templateCell) {
  HWND& cell = wall[slot];
  if (cell && IsWindow(cell)) {
    form::setColour(cell, colour);
    if (GetWindowTextLengthA(cell) > 0) SetWindowTextA(cell, "");
    return true;
  }
  cell = form::cloneControl(templateCell, id, place.x, place.y, true);
  form::setColour(cell, colour);
  return false;
}

void enableTurn(HWND window, bool replaceEnabled, bool hintEnabled) {
  EnableWindow(control(window, kReplaceButton), replaceEnabled);
  EnableWindow(control(window, kHintButton), hintEnabled);
}

// Hides the curtain. Instead of letting every cell under it repaint itself,
// the window's own background is repainted as usual and the cells are drawn
// in one pass.
void hideCurtain(HWND window) {
  HWND curtain = control(window, kCurtain);
  RECT covered;
  GetWindowRect(curtain, &covered);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&covered), 2);
  SetWindowPos(curtain, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(window, &covered, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
  drawCellsAtOnce(window);
}

// The slots of the current walls that hold a pair of cells, within
// 1..slotCount. Row-end slots hold none, so a draw among these always
// changes a pair.
std::vector<long> filledSlots(HWND window) {
  long last = form::fieldInteger(window, kSlotCountField);
  if (last > kSlotLimit) last = kSlotLimit;
  std::vector<long> slots;
  for (long slot = 1; slot <= last; ++slot) {
    if (leftWall[slot] && rightWall[slot]) slots.push_back(slot);
  }
  return slots;
}

// The "created" handler: the form's controls, then the board geometry.
LRESULT onCreate(HWND window) {
  form::createControls(window, kLayout, sizeof kLayout / sizeof kLayout[0]);
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  MoveWindow(window, 0, 0, screenWidth, screenHeight - 40, FALSE);
  form::setFieldReal(window, kBoardWidthField, screenWidth / 2.0 - 20);
  form::setFieldReal(window, kBoardHeightField, screenHeight - 120.0);
  SetWindowPos(control(window, kCurtain), nullptr, 0, 0, screenWidth, screenHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  form::setFieldReal(window, kColumnCountField, form::fieldReal(window, kBoardWidthField) / 32 - 2);
  form::setFieldReal(window, kRowCountField, form::fieldReal(window, kBoardHeightField) / 32 - 2);
  SetWindowTextA(window, kTitle);
  return 0;
}

void onCommand(HWND window, int id, int notification) {
  // A disabled button is not the player's to press, whoever sends the click.
  if (notification != BN_CLICKED || !IsWindowEnabled(control(window, id))) return;
  switch (id) {
    case kBuildButton: buildWalls(window); break;
    case kReplaceButton: replaceOneCell(window); break;
    case kHintButton: showHint(window); break;
  }
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return onCreate(window);
    case WM_COMMAND:
      onCommand(window, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
      if (LRESULT brush = form::labelColourBrush(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return brush;
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void createGlobalState() {
  rightWall.assign(kSlotLimit + 1, nullptr);
  leftWall.assign(kSlotLimit + 1, nullptr);
  changedSlotValue = 0;
  // Each replacement seeds again; this seed only varies the first build.
  random.seed(GetTickCount());
}

void exitRoutine() {}

HWND createMainWindow(HINSTANCE instance) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  if (!GetClassInfoExA(instance, kMainWindowClass, &windowClass)) {
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(0x81));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kMainWindowClass;
    if (!RegisterClassExA(&windowClass)) return nullptr;
  }
  return CreateWindowExA(0, kMainWindowClass, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480,
                         nullptr, nullptr, instance, nullptr);
}

int runMessageLoop() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

void buildWalls(HWND window) {
  HWND templateCell = control(window, kTemplateCell);
  ShowWindow(templateCell, SW_SHOWNA);
  form::setColour(templateCell, drawPaletteColour());
  HWND pairColour = control(window, kPairColourField);
  long boardWidth = form::fieldInteger(window, kBoardWidthField);
  long columns = form::fieldInteger(window, kColumnCountField);
  // Every slot the walk reaches must exist: the rows are cut to fit.
  long rows = buildRowCount(form::fieldInteger(window, kRowCountField), columns, kSlotLimit);
  long slot = 0;
  bool kept = false;
  for (long row = 1; row <= rows; ++row) {
    // The last step of a row wraps to the next row and builds nothing.
    for (long column = 1; column <= columns; ++column) {
      ++slot;
      if (column == columns) break;
      COLORREF colour = drawPaletteColour();
      form::setColour(pairColour, colour);
      kept |= placeCell(leftWall, slot, kLeftCellBase + slot, leftCellPlace(row, column), colour,
                        templateCell);
      kept |= placeCell(rightWall, slot, kRightCellBase + slot, rightCellPlace(boardWidth, row, column),
                        colour, templateCell);
    }
  }
  ShowWindow(templateCell, SW_HIDE);
  if (kept) {
    // Under a raised curtain (a build clicked during a replacement's wait)
    // the cells must stay hidden, so they repaint themselves, clipped.
    if (IsWindowVisible(control(window, kCurtain))) {
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    } else {
      drawCellsAtOnce(window);
    }
  }
  form::setFieldText(window, kSlotCountField, std::to_string(slot - 1));
  enableTurn(window, true, false);
}

void replaceOneCell(HWND window) {
  if (replacing) return;  // a click that arrived during the wait
  replacing = true;
  showCurtain(window);
  bool running = form::waitProcessingEvents(100);
  replacing = false;
  if (running && IsWindow(window)) finishReplacement(window);
}

void showCurtain(HWND window) {
  // On top of every cell, so nothing of the board shows through.
  SetWindowPos(control(window, kCurtain), HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void finishReplacement(HWND window) {
  random.seed(GetTickCount());
  std::vector<long> slots = filledSlots(window);
  // A board without cells has nothing to change; the turn still moves on.
  changedSlotValue = slots.empty() ? 0 : slots[random.between(1, static_cast<long>(slots.size())) - 1];
  if (changedSlotValue) {
    HWND cell = rightWall[changedSlotValue];
    COLORREF colour = form::colourOf(cell);
    if (paletteIndex(colour)) {
      form::setColour(cell, replacementColour(colour, random.between(1, kPaletteSize - 1)));
      InvalidateRect(cell, nullptr, TRUE);
    }
  }
  hideCurtain(window);
  enableTurn(window, false, true);
}

void showHint(HWND) {
  if (!changedSlotValue) return;
  SetWindowTextA(rightWall[changedSlotValue], kStarCaption);
  SetWindowTextA(leftWall[changedSlotValue], kStarCaption);
}

HWND leftCell(long slot) { return slot >= 1 && slot <= kSlotLimit ? leftWall[slot] : nullptr; }
HWND rightCell(long slot) { return slot >= 1 && slot <= kSlotLimit ? rightWall[slot] : nullptr; }

void resetState() {
  leftWall.assign(kSlotLimit + 1, nullptr);
  rightWall.assign(kSlotLimit + 1, nullptr);
  changedSlotValue = 0;
  replacing = false;
  form::forgetControls();
}

}  // namespace game
