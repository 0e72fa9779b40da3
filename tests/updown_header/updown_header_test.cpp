// Skinned up-down controls and headers: real controls of a skinned window,
// driven with real mouse input and messages, pixels read back.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "skin/controls/header.h"
#include "skin/controls/up_down.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "engine_counts.h"
#include "test_colours.h"
#include "test_windows.h"

using namespace skin;

namespace {

class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    startEngine();
  }
};
testing::Environment* const engineEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

constexpr COLORREF kBackground = RGB(40, 90, 150);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

using testsupport::hostClass;
using testsupport::moveCursorTo;
using testsupport::mouseInput;
using testsupport::pump;
using testsupport::waitFor;
using testsupport::settle;
using testsupport::leftButtonSettled;
using testsupport::channel;
using testsupport::closeTo;
using testsupport::brightness;
using testsupport::hex;

RECT windowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

using testsupport::Snapshot;

// --- Input.
// Moves the real cursor to a point of a control's window rectangle.
void moveOver(HWND control, int x, int y) {
  RECT r = windowRect(control);
  moveCursorTo(r.left + x, r.top + y);
}

// Moves the real cursor there and waits until the move and all it caused
// were handled; whether it arrived.
bool moveOverSettled(HWND control, int x, int y) {
  RECT r = windowRect(control);
  return testsupport::moveAndSettle(r.left + x, r.top + y);
}

void leftButton(bool down) {
  POINT at = {};
  GetCursorPos(&at);
  INPUT input = mouseInput(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, at.x, at.y);
  SendInput(1, &input, sizeof(input));
}

void parkCursor() { testsupport::moveAndSettle(1000, 740); }

// Paints the control's whole window magenta behind the skin's back: a later
// paint of the control shows as the mark being gone.
void mark(HWND control) {
  RECT r = windowRect(control);
  HDC dc = GetWindowDC(control);
  HBRUSH brush = CreateSolidBrush(kMagenta);
  RECT all = {0, 0, r.right - r.left, r.bottom - r.top};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ReleaseDC(control, dc);
  GdiFlush();
}

// A skinned window with a plain background colour; controls are added before
// skin() and the window is destroyed with the host.
class Host {
 public:
  explicit Host(bool skinChildren = true) {
    setControlOptions(skinChildren, 160);
    window_ = CreateWindowExA(0, hostClass(), "updown", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  }
  ~Host() {
    if (IsWindow(window_)) DestroyWindow(window_);
    pump();
    setControlOptions(true, 160);
  }
  HWND window() const { return window_; }

  HWND add(const char* cls, DWORD style, int x, int y, int w, int h, HWND parent = nullptr, DWORD exStyle = 0) {
    return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent ? parent : window_,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  }

  void skin() {
    SkinOptions options;
    options.backgroundColour = kBackground;
    options.backgroundAlpha = 255;
    applySkin(window_, options);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    waitFor([&] { return GetForegroundWindow() == window_; });
    settle();
  }

  SkinRecord& record() {
    for (int i = 1; i <= skinRegistry.count(); ++i)
      if (skinRegistry[i].hwnd == window_) return skinRegistry[i];
    static SkinRecord none;
    return none;
  }

 private:
  HWND window_ = nullptr;
};

UpDownRecord* upDownOf(HWND control) {
  SkinRecord* skin = skinRegistry.at(static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(control, "Hw_FuID"))));
  if (!skin) return nullptr;
  int i = skin->upDownRecords.find(control);
  return i ? &skin->upDownRecords[i] : nullptr;
}

HeaderRecord* headerOf(HWND control) {
  SkinRecord* skin = skinRegistry.at(static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(control, "Hw_FuID"))));
  if (!skin) return nullptr;
  int i = skin->headerRecords.find(control);
  return i ? &skin->headerRecords[i] : nullptr;
}

// --- Looks shared by the tests.

// An outline in the accent colour at alpha 200: whatever lies under it, red
// stays low and green and blue high. The black outline of a resting half and
// every fill fail this.
bool accentOutline(COLORREF c) { return channel(c, 0) < 0x58 && channel(c, 8) > 0xA8 && channel(c, 16) > 0xC0; }

bool isRed(COLORREF c) { return channel(c, 0) > 200 && channel(c, 8) < 60 && channel(c, 16) < 60; }

int widthOf(HWND window) {
  RECT r = windowRect(window);
  return r.right - r.left;
}
int heightOf(HWND window) {
  RECT r = windowRect(window);
  return r.bottom - r.top;
}

// ============================================================================
// Up-down controls.

// The halves of an up-down control as the tests probe them.
struct UpDownShape {
  bool horizontal = false;
  int w = 0;
  int h = 0;
  int n = 0;  // half width
  int o = 0;  // half height

  explicit UpDownShape(HWND control) {
    horizontal = (GetWindowLongPtrA(control, GWL_STYLE) & UDS_HORZ) != 0;
    w = widthOf(control);
    h = heightOf(control);
    n = horizontal ? w / 2 : w;
    o = horizontal ? h : h / 2;
  }
  // The middle of a half (0 first, 1 second).
  POINT centre(int half) const {
    return horizontal ? POINT{half * n + n / 2, h / 2} : POINT{w / 2, half * o + o / 2};
  }
  // A point on the half's outline, halfway along its long side.
  POINT outline(int half) const { return horizontal ? POINT{half * n + n / 2, 0} : POINT{0, half * o + o / 2}; }
  // Two interior points, at the start and the end of the half's gradient,
  // clear of the chevron.
  POINT gradientStart(int half) const { return horizontal ? POINT{half * n + 2, 2} : POINT{2, half * o + 2}; }
  POINT gradientEnd(int half) const { return horizontal ? POINT{half * n + n - 3, 2} : POINT{2, half * o + o - 3}; }
};

bool halfOutlined(HWND host, HWND control, int half) {
  POINT p = UpDownShape(control).outline(half);
  return accentOutline(Snapshot(host).in(control, p.x, p.y));
}

// Exactly `half` is outlined in the accent colour (-1: neither).
bool onlyOutlined(HWND host, HWND control, int half) {
  return halfOutlined(host, control, 0) == (half == 0) && halfOutlined(host, control, 1) == (half == 1);
}

std::string outlines(HWND host, HWND control) {
  UpDownShape shape(control);
  Snapshot shot(host);
  return "first " + hex(shot.in(control, shape.outline(0).x, shape.outline(0).y)) + ", second " +
         hex(shot.in(control, shape.outline(1).x, shape.outline(1).y));
}

// The record's view of the mouse, for failure messages.
std::string mouseState(HWND control) {
  const UpDownRecord* record = upDownOf(control);
  if (!record) return "no record";
  POINT cursor = {};
  GetCursorPos(&cursor);
  RECT r = windowRect(control);
  return "hot " + std::to_string(record->hot) + ", half " + std::to_string(record->hotHalf) + ", pressed " +
         std::to_string(record->pressed) + ", cursor at " + std::to_string(cursor.x - r.left) + "," +
         std::to_string(cursor.y - r.top);
}

void hoverHalf(HWND control, int half, int nudge = 0) {
  POINT p = UpDownShape(control).centre(half);
  moveOver(control, p.x + nudge, p.y);
}

// hoverHalf, waiting until the move and all it caused were handled (moveOverSettled).
bool hoverHalfSettled(HWND control, int half, int nudge = 0) {
  POINT p = UpDownShape(control).centre(half);
  return moveOverSettled(control, p.x + nudge, p.y);
}

// A half's area on the screen.
RECT halfOnScreen(HWND control, int half) {
  UpDownShape shape(control);
  RECT r = windowRect(control);
  if (shape.horizontal) return RECT{r.left + half * shape.n, r.top, r.left + (half + 1) * shape.n, r.bottom};
  return RECT{r.left, r.top + half * shape.o, r.right, r.top + (half + 1) * shape.o};
}

// Hovers a half until the control has taken the move. Under Wine a move
// from before the last press (a pointer event the X server delivers late)
// now and then arrives after a new one; the move is then made again.
bool hoverHalfSurely(HWND control, int half) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    hoverHalf(control, half, attempt);
    if (waitFor([&] { return upDownOf(control) && upDownOf(control)->hot && upDownOf(control)->hotHalf == half; }, 2000))
      return true;
  }
  return false;
}

bool marked(HWND host, HWND control, int x = 1, int y = 1) { return Snapshot(host).in(control, x, y) == kMagenta; }

struct UpDownCase {
  const char* name;
  DWORD style;
  int w;
  int h;
};

void PrintTo(const UpDownCase& c, std::ostream* os) { *os << c.name; }

const UpDownCase kUpDownCases[] = {
    {"vertical", 0, 16, 36},
    {"vertical, odd height", 0, 16, 37},
    {"horizontal", UDS_HORZ, 36, 18},
};

class UpDownLook : public testing::TestWithParam<UpDownCase> {
 protected:
  void SetUp() override {
    parkCursor();
    control = host.add(UPDOWN_CLASSA, GetParam().style, 60, 80, GetParam().w, GetParam().h);
    host.skin();
  }
  void TearDown() override { parkCursor(); }

  Host host;
  HWND control = nullptr;
};

TEST_P(UpDownLook, OnlyTheHalfUnderTheMouseIsOutlinedInAccent) {
  HWND window = host.window();
  EXPECT_TRUE(onlyOutlined(window, control, -1)) << outlines(window, control);
  for (int half : {1, 0, 1}) {
    POINT p = UpDownShape(control).centre(half);
    RECT r = windowRect(control);
    EXPECT_TRUE(testsupport::moveUntil(r.left + p.x, r.top + p.y, [&] { return onlyOutlined(window, control, half); }))
        << GetParam().name << ", half " << half << ": " << outlines(window, control);
  }
  parkCursor();
  EXPECT_TRUE(waitFor([&] { return onlyOutlined(window, control, -1); })) << outlines(window, control);
}

// Moving inside a half paints nothing; crossing into the other half paints
// once, after which moving inside it paints nothing again.
TEST_P(UpDownLook, CrossingToTheOtherHalfRepaintsOnce) {
  HWND window = host.window();
  // With `half` hovered and every paint done, marks the control and moves two
  // pixels further inside the half: whether the mark is still there once that
  // move was handled. A round that a late pointer event of earlier input
  // reached is made again.
  auto markSurvivesMoveInside = [&](int half) {
    RECT area = halfOnScreen(control, half);
    for (int round = 0; round < 3; ++round) {
      if (!hoverHalfSettled(control, half, -1) || !testsupport::movesOnlyWithin(area) ||
          !onlyOutlined(window, control, half))
        continue;
      mark(control);
      if (!hoverHalfSettled(control, half, 1) || !testsupport::movesOnlyWithin(area)) continue;
      return marked(window, control);
    }
    ADD_FAILURE() << "every round met a late pointer event; " << outlines(window, control) << "; "
                  << mouseState(control);
    return false;
  };
  EXPECT_TRUE(markSurvivesMoveInside(0)) << "a move inside the first half repainted";
  mark(control);
  hoverHalf(control, 1);
  EXPECT_TRUE(waitFor([&] { return !marked(window, control); })) << "crossing did not repaint";
  EXPECT_TRUE(waitFor([&] { return onlyOutlined(window, control, 1); })) << outlines(window, control);
  EXPECT_TRUE(markSurvivesMoveInside(1)) << "a move inside the second half repainted";
}

// The pressed half runs from the accent colour to white: its gradient's end is
// the brighter one, where the merely hot half's start is.
TEST_P(UpDownLook, PressedHalfReversesItsGradient) {
  HWND window = host.window();
  UpDownShape shape(control);
  auto startMinusEnd = [&](int half) {
    Snapshot shot(window);
    POINT a = shape.gradientStart(half);
    POINT b = shape.gradientEnd(half);
    return brightness(shot.in(control, a.x, a.y)) - brightness(shot.in(control, b.x, b.y));
  };
  for (int half : {0, 1}) {
    // A round: hover, press and release the half, every look waited for. A
    // round that a late pointer event of earlier input reached (the press may
    // then land elsewhere) is made again.
    bool judged = false;
    for (int round = 0; round < 3 && !judged; ++round) {
      bool clean = hoverHalfSettled(control, half);
      bool hot = waitFor([&] { return onlyOutlined(window, control, half); });
      int hotLook = startMinusEnd(half);
      leftButton(true);
      bool pressed = waitFor([&] { return startMinusEnd(half) < -60; });
      int pressedLook = startMinusEnd(half);
      bool pressedOutlined = onlyOutlined(window, control, half);
      std::string pressedOutlines = outlines(window, control);
      leftButton(false);
      bool released = waitFor([&] { return startMinusEnd(half) > 60; });
      settle();
      if (!clean || !testsupport::movesOnlyWithin(halfOnScreen(control, half))) continue;
      judged = true;
      EXPECT_TRUE(hot) << "half " << half << " not outlined when hovered";
      EXPECT_GT(hotLook, 60) << "hot half " << half;
      EXPECT_TRUE(pressed) << "pressed half " << half << ": start minus end " << pressedLook;
      EXPECT_TRUE(pressedOutlined) << pressedOutlines;
      EXPECT_TRUE(released) << "released half " << half;
    }
    EXPECT_TRUE(judged) << "every round met a late pointer event";
  }
}

// The control repaints itself on hover; that paint shows the hovered half,
// not the half of the last press.
TEST_P(UpDownLook, SelfRepaintAfterAPressShowsTheHoveredHalf) {
  HWND window = host.window();
  hoverHalfSettled(control, 0);
  ASSERT_TRUE(waitFor([&] { return onlyOutlined(window, control, 0); }));
  ASSERT_TRUE(leftButtonSettled(control, true));
  ASSERT_TRUE(leftButtonSettled(control, false));
  // Hovers the second half; the control's own repaint of the hover change
  // comes after the skin's. A round that a late report of the move to the
  // first half reached is made again.
  bool clean = false;
  for (int round = 0; round < 3 && !clean; ++round) {
    testsupport::clearMouseLog();
    ASSERT_TRUE(hoverHalfSurely(control, 1)) << mouseState(control);
    settle();
    clean = testsupport::movesOnlyWithin(halfOnScreen(control, 1));
  }
  ASSERT_TRUE(clean) << "every round met a late pointer event";
  ASSERT_EQ(upDownOf(control)->hotHalf, 1) << mouseState(control);
  EXPECT_TRUE(onlyOutlined(window, control, 1)) << outlines(window, control) << "; " << mouseState(control);
  // Any later paint of the stored states agrees.
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(onlyOutlined(window, control, 1)) << outlines(window, control);
}

// A press the mouse did not hover first (no mouse move reached the control)
// repaints the control with no half outlined.
TEST_P(UpDownLook, PressWithoutHoverOutlinesNoHalf) {
  HWND window = host.window();
  UpDownShape shape(control);
  POINT p = shape.centre(0);
  mark(control);
  SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  EXPECT_TRUE(waitFor([&] { return !marked(window, control); })) << "the press did not repaint";
  EXPECT_TRUE(onlyOutlined(window, control, -1)) << outlines(window, control);
  SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  pump();
}

// Both halves are trunc(length / 2) long: with an odd length the last pixel
// row (column) lies outside both and keeps what is behind the control.
TEST_P(UpDownLook, HalvesAreHalfTheLengthRoundedDown) {
  HWND window = host.window();
  UpDownShape shape(control);
  hoverHalf(control, 1);
  ASSERT_TRUE(waitFor([&] { return onlyOutlined(window, control, 1); }));
  Snapshot shot(window);
  int length = shape.horizontal ? shape.w : shape.h;
  int half = length / 2;
  // Sample across the axis: the second half's near and far edges are outlined.
  auto at = [&](int along) { return shape.horizontal ? shot.in(control, along, shape.h / 2) : shot.in(control, shape.w / 2, along); };
  EXPECT_TRUE(accentOutline(at(half))) << "near edge " << hex(at(half));
  EXPECT_TRUE(accentOutline(at(2 * half - 1))) << "far edge " << hex(at(2 * half - 1));
  EXPECT_FALSE(accentOutline(at(half - 1))) << "the first half's edge " << hex(at(half - 1));
  if (length % 2 == 1) {
    EXPECT_TRUE(closeTo(at(length - 1), kBackground)) << "last row " << hex(at(length - 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, UpDownLook, testing::ValuesIn(kUpDownCases),
                         [](const testing::TestParamInfo<UpDownCase>& info) { return std::to_string(info.index); });

// Each half carries its own chevron: up and down, or left and right (the right
// one in its own, darker colour), at their natural size in the half's middle.
TEST(UpDownChevrons, EachHalfShowsItsPicture) {
  parkCursor();
  Host host;
  HWND vertical = host.add(UPDOWN_CLASSA, 0, 60, 80, 16, 36);
  HWND horizontal = host.add(UPDOWN_CLASSA, UDS_HORZ, 120, 80, 36, 18);
  host.skin();
  const COLORREF light = RGB(152, 193, 214);
  const COLORREF dark = RGB(140, 182, 204);
  struct Probe {
    HWND control;
    int half;
    int row;  // 1-based in the 14 x 14 picture
    int column;
    COLORREF expected;  // CLR_INVALID: not a chevron pixel
  };
  const Probe probes[] = {
      {vertical, 0, 5, 7, light},        {vertical, 0, 10, 7, CLR_INVALID},  // up: its tip, nothing at the bottom
      {vertical, 1, 10, 7, light},       {vertical, 1, 5, 7, CLR_INVALID},   // down: the other way
      {horizontal, 0, 3, 9, light},      {horizontal, 0, 3, 6, CLR_INVALID},  // left
      {horizontal, 1, 3, 6, dark},       {horizontal, 1, 3, 9, CLR_INVALID},  // right
  };
  ASSERT_TRUE(waitFor([&] { return Snapshot(host.window()).in(vertical, 7, 6) == light; }));
  Snapshot shot(host.window());
  for (const Probe& p : probes) {
    UpDownShape shape(p.control);
    int x = (shape.n - 14) / 2 + p.column - 1 + (shape.horizontal ? p.half * shape.n : 0);
    int y = (shape.o - 14) / 2 + p.row - 1 + (shape.horizontal ? 0 : p.half * shape.o);
    COLORREF seen = shot.in(p.control, x, y);
    if (p.expected == CLR_INVALID)
      EXPECT_FALSE(closeTo(seen, light, 3) || closeTo(seen, dark, 3)) << x << "," << y << " " << hex(seen);
    else
      EXPECT_EQ(seen, p.expected) << x << "," << y << " " << hex(seen);
  }
}

// ============================================================================
// Headers.

HWND addHeader(Host& host, DWORD style, int x, int y, int w, int h, const std::vector<int>& widths,
               HWND parent = nullptr) {
  HWND header = host.add(WC_HEADERA, style, x, y, w, h, parent);
  for (size_t i = 0; i < widths.size(); ++i) {
    std::string text(1, static_cast<char>('A' + i));
    HDITEMA item = {};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<char*>(text.c_str());
    item.cxy = widths[i];
    item.fmt = HDF_STRING | HDF_LEFT;
    SendMessageA(header, HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  return header;
}

HWND addReportList(Host& host, int x, int y, int w, int h, const std::vector<int>& widths) {
  HWND list = host.add(WC_LISTVIEWA, LVS_REPORT, x, y, w, h, nullptr, WS_EX_CLIENTEDGE);
  for (size_t i = 0; i < widths.size(); ++i) {
    std::string text = "Column " + std::to_string(i + 1);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(text.c_str());
    column.cx = widths[i];
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

HWND listHeader(HWND list) { return FindWindowExA(list, nullptr, WC_HEADERA, nullptr); }

int ownerIndex(HWND control) { return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(control, "Hw_FuID"))); }
int recordIndex(HWND control) { return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(control, "Hw_lbID"))); }

TEST(HeaderHitTest, EndsOfAnItemBelongToNoItem) {
  Host host;
  HWND header = addHeader(host, HDS_BUTTONS, 40, 60, 400, 24, {100, 100, 100});
  host.skin();
  struct Case {
    int x;
    int item;
  };
  const Case cases[] = {{-3, 0}, {0, 0},   {4, 0},   {5, 1},   {50, 1},  {95, 1},  {96, 0},  {100, 0},
                        {104, 0}, {105, 2}, {195, 2}, {196, 0}, {205, 3}, {295, 3}, {296, 0}, {350, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(HeaderItemAt(ownerIndex(header), recordIndex(header), MAKELPARAM(c.x, 12)), c.item) << "x " << c.x;
  // Out-of-range indexes answer no item.
  EXPECT_EQ(HeaderItemAt(ownerIndex(header), 99, MAKELPARAM(50, 12)), 0);
  EXPECT_EQ(HeaderItemAt(99, recordIndex(header), MAKELPARAM(50, 12)), 0);
}

// A header of three 100-pixel items at (40, 60), 300 x 24.
class HeaderMouse : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    parkCursor();
    header = addHeader(host, GetParam() ? HDS_BUTTONS : 0, 40, 60, 300, 24, {100, 100, 100});
    host.skin();
  }
  void TearDown() override {
    leftButton(false);
    parkCursor();
  }
  // An item's ground below its text.
  COLORREF ground(int item) { return Snapshot(host.window()).in(header, (item - 1) * 100 + 50, 20); }
  bool shaded(int item) { return !closeTo(ground(item), ground(item == 1 ? 3 : 1), 3); }
  void moveTo(int x) { moveOver(header, x, 12); }
  bool painted() { return !marked(host.window(), header, 50, 20); }

  Host host;
  HWND header = nullptr;
};

// Hot and pressed items are shaded only in a button-style header; over a
// divider zone no item is.
TEST_P(HeaderMouse, HotAndPressedShadingOnlyWithButtons) {
  bool buttons = GetParam();
  ASSERT_TRUE(waitFor([&] { return closeTo(ground(1), ground(2), 3) && closeTo(ground(2), ground(3), 3); }));
  COLORREF resting = ground(2);
  mark(header);
  moveTo(150);
  ASSERT_TRUE(waitFor([&] { return painted(); }));
  EXPECT_EQ(shaded(2), buttons) << "hot: " << hex(ground(2)) << " against " << hex(ground(1));
  COLORREF hot = ground(2);
  ASSERT_TRUE(leftButtonSettled(header, true));
  EXPECT_EQ(shaded(2), buttons) << "pressed: " << hex(ground(2));
  if (buttons) {
    EXPECT_GT(brightness(ground(2)), brightness(hot) + 30) << "pressed shade is lighter below";
  }
  ASSERT_TRUE(leftButtonSettled(header, false));
  mark(header);
  moveTo(202);
  ASSERT_TRUE(waitFor([&] { return painted(); }));
  EXPECT_TRUE(closeTo(ground(2), resting, 3)) << "over the divider: " << hex(ground(2));
  EXPECT_FALSE(shaded(3));
}

// Crossing the items repaints once per item; a divider zone repaints on
// every move.
TEST_P(HeaderMouse, CrossingItemsRepaintsOncePerItem) {
  // With the mouse at `from` and every paint done, marks the header and moves
  // to `to` in the same item: whether the header stayed unpainted once that
  // move was handled. A round that a late pointer event of earlier input
  // reached is made again.
  auto quietMove = [&](int from, int to, int item) {
    // The item less its end zones, on the screen.
    RECT area = windowRect(header);
    area.left += (item - 1) * 100 + 5;
    area.right = area.left + 90;
    for (int round = 0; round < 3; ++round) {
      if (!moveOverSettled(header, from, 12) || !testsupport::movesOnlyWithin(area) ||
          headerOf(header)->paintedHotItem != item)
        continue;
      mark(header);
      if (!moveOverSettled(header, to, 12) || !testsupport::movesOnlyWithin(area)) continue;
      return !painted();
    }
    ADD_FAILURE() << "every round met a late pointer event";
    return false;
  };
  RECT r = windowRect(header);
  ASSERT_TRUE(testsupport::moveUntil(r.left + 30, r.top + 12,
                                     [&] { return headerOf(header) && headerOf(header)->paintedHotItem == 1; }));
  EXPECT_TRUE(quietMove(35, 60, 1)) << "a move inside item 1 repainted";
  mark(header);
  moveTo(130);
  EXPECT_TRUE(waitFor([&] { return painted(); })) << "entering item 2 did not repaint";
  EXPECT_TRUE(quietMove(135, 170, 2)) << "a move inside item 2 repainted";
  for (int x : {198, 199, 201}) {
    mark(header);
    moveTo(x);
    EXPECT_TRUE(waitFor([&] { return painted(); })) << "a move over the divider at " << x << " did not repaint";
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, HeaderMouse, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "buttons" : "plain"; });

// While the button is held the hot shade stays on the item it was on, also
// when the header repaints itself as the pressed mouse moves; released, it
// follows the mouse again.
TEST(HeaderHeld, HotItemStaysWhileTheButtonIsHeld) {
  parkCursor();
  Host host;
  HWND header = addHeader(host, HDS_BUTTONS, 40, 60, 300, 24, {100, 100, 100});
  host.skin();
  auto ground = [&](int item) { return Snapshot(host.window()).in(header, (item - 1) * 100 + 50, 20); };
  moveOver(header, 50, 12);
  ASSERT_TRUE(waitFor([&] { return headerOf(header) && headerOf(header)->paintedHotItem == 1; }));
  ASSERT_TRUE(leftButtonSettled(header, true));
  mark(header);
  moveOver(header, 150, 12);
  ASSERT_TRUE(waitFor([&] { return !marked(host.window(), header, 150, 20); })) << "the header did not repaint itself";
  settle();
  EXPECT_TRUE(closeTo(ground(2), ground(3), 3)) << hex(ground(2)) << " against " << hex(ground(3));
  EXPECT_FALSE(closeTo(ground(1), ground(3), 3)) << "the pressed item lost its shade";
  ASSERT_TRUE(leftButtonSettled(header, false));
  moveOver(header, 160, 12);
  EXPECT_TRUE(waitFor([&] { return !closeTo(ground(2), ground(3), 3); })) << "released, item 2 is not hot";
  parkCursor();
}

// A list view's header reaches the list view's right edge: its last item's
// ground goes on where the columns end.
TEST(ListViewHeader, LastItemReachesTheListViewsRightEdge) {
  parkCursor();
  Host host;
  HWND list = addReportList(host, 40, 60, 400, 200, {100, 100});
  host.skin();
  HWND header = listHeader(list);
  ASSERT_NE(header, nullptr);
  ASSERT_NE(headerOf(header), nullptr);
  RECT client = {};
  GetClientRect(list, &client);
  int h = heightOf(header);
  auto at = [&](int x) { return Snapshot(host.window()).in(header, x, h - 3); };
  ASSERT_TRUE(waitFor([&] { return closeTo(at(150), at(50), 3); }));
  for (int x : {210, 300, static_cast<int>(client.right) - 2})
    EXPECT_TRUE(closeTo(at(x), at(150), 3)) << "x " << x << ": " << hex(at(x)) << " against " << hex(at(150));
}

// Columns put in another order: the item stretched to the list view's edge is
// the last one on screen, and the first item keeps its place and its text.
TEST(ListViewHeader, ReorderedColumnsStretchTheLastOnScreen) {
  parkCursor();
  Host host;
  HWND list = addReportList(host, 40, 60, 400, 200, {120, 90});
  int order[2] = {1, 0};
  SendMessageA(list, LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(order));
  host.skin();
  HWND header = listHeader(list);
  ASSERT_NE(header, nullptr);
  ASSERT_NE(headerOf(header), nullptr);
  RECT first = {}, second = {};
  SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  ASSERT_EQ(second.left, 0);
  ASSERT_EQ(first.left, 90);
  int h = heightOf(header);
  auto at = [&](int x) { return Snapshot(host.window()).in(header, x, h - 3); };
  ASSERT_TRUE(waitFor([&] { return closeTo(at(150), at(50), 3); }));
  // "Column 1" shows in its own item, right of the second column's divider.
  auto textPixels = [&] {
    Snapshot shot(host.window());
    int dark = 0;
    for (int y = 2; y < h - 2; ++y)
      for (int x = first.left + 2; x < first.right - 2; ++x)
        if (brightness(shot.in(header, x, y)) < 300) ++dark;
    return dark;
  };
  EXPECT_TRUE(waitFor([&] { return textPixels() > 20; })) << "the first column's text is covered: " << textPixels();
  RECT client = {};
  GetClientRect(list, &client);
  for (int x : {230, 300, static_cast<int>(client.right) - 2})
    EXPECT_TRUE(closeTo(at(x), at(150), 3)) << "x " << x << ": " << hex(at(x)) << " against " << hex(at(150));
}

// --- Icons.

// A 16 x 16 image list holding one opaque picture of `pixel` (0xAARRGGBB).
HIMAGELIST solidImageList(DWORD pixel) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 16;
  info.bmiHeader.biHeight = 16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  for (int i = 0; i < 256; ++i) static_cast<DWORD*>(bits)[i] = pixel;
  ImageList_Add(list, bitmap, nullptr);
  DeleteObject(bitmap);
  return list;
}

// A 16 x 16 image list holding one opaque red picture.
HIMAGELIST redImageList() { return solidImageList(0xFFFF0000); }

struct IconCase {
  const char* name;
  int format;
  int width;
  const char* text;
  // Where the icon starts, from the item width, text width and margin.
  std::function<int(int w, int tw, int m)> x;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class HeaderIcon : public testing::TestWithParam<IconCase> {};

TEST_P(HeaderIcon, StartsWhereTheAlignmentPutsIt) {
  const IconCase& c = GetParam();
  parkCursor();
  HIMAGELIST images = redImageList();
  {
    Host host;
    HWND header = host.add(WC_HEADERA, HDS_BUTTONS, 40, 60, 300, 24);
    SendMessageA(header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    HDITEMA item = {};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
    item.pszText = const_cast<char*>(c.text);
    item.cxy = c.width;
    item.fmt = HDF_STRING | HDF_IMAGE | c.format;
    item.iImage = 0;
    SendMessageA(header, HDM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    host.skin();
    const HeaderRecord* record = headerOf(header);
    ASSERT_NE(record, nullptr);
    int m = static_cast<int>(SendMessageA(header, HDM_GETBITMAPMARGIN, 0, 0));
    int tw = MeasureTextWidth(c.text, record->fontName, record->fontSize, record->fontStyle);
    int x = c.x(c.width, tw, m);
    int y = 12;  // (24 - 16) / 2 = 4: the icon covers rows 4 to 19
    ASSERT_TRUE(waitFor([&] { return isRed(Snapshot(host.window()).in(header, x, y)); }))
        << c.name << ": no icon at " << x << " (" << hex(Snapshot(host.window()).in(header, x, y)) << ")";
    Snapshot shot(host.window());
    EXPECT_TRUE(isRed(shot.in(header, x + 15, y)));
    EXPECT_TRUE(isRed(shot.in(header, x + 8, 4)));
    EXPECT_FALSE(isRed(shot.in(header, x - 1, y))) << c.name;
    EXPECT_FALSE(isRed(shot.in(header, x + 16, y))) << c.name;
    EXPECT_FALSE(isRed(shot.in(header, x + 8, 3)));
  }
  // The image list is still the host's: it works and is destroyed once, here.
  EXPECT_EQ(ImageList_GetImageCount(images), 1);
  EXPECT_TRUE(ImageList_Destroy(images));
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, HeaderIcon,
    testing::Values(
        IconCase{"left", HDF_LEFT, 200, "ab", [](int, int, int m) { return m; }},
        IconCase{"right, fits", HDF_RIGHT, 200, "ab", [](int w, int tw, int) { return w - 16 - tw; }},
        IconCase{"right, too long", HDF_RIGHT, 60, "a caption far too long", [](int, int, int m) { return m; }},
        IconCase{"centre, fits", HDF_CENTER, 200, "ab", [](int w, int tw, int m) { return (w - 16 - m - tw) / 2; }},
        IconCase{"centre, too long", HDF_CENTER, 60, "a caption far too long", [](int, int, int m) { return m; }}),
    [](const testing::TestParamInfo<IconCase>& info) { return std::to_string(info.index); });

bool isBlue(COLORREF c) { return channel(c, 16) > 200 && channel(c, 0) < 60 && channel(c, 8) < 60; }

// The program gives the header a new image list after the skin was applied
// and destroys the old one: the new picture is drawn.
TEST(HeaderIcon, NewImageListIsDrawnOnceSet) {
  parkCursor();
  HIMAGELIST red = redImageList();
  HIMAGELIST blue = solidImageList(0xFF0000FF);
  {
    Host host;
    HWND header = host.add(WC_HEADERA, HDS_BUTTONS, 40, 60, 300, 24);
    SendMessageA(header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(red));
    HDITEMA item = {};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
    item.pszText = const_cast<char*>("ab");
    item.cxy = 200;
    item.fmt = HDF_STRING | HDF_IMAGE | HDF_LEFT;
    item.iImage = 0;
    SendMessageA(header, HDM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    host.skin();
    int x = static_cast<int>(SendMessageA(header, HDM_GETBITMAPMARGIN, 0, 0)) + 8;
    int y = 12;
    ASSERT_TRUE(waitFor([&] { return isRed(Snapshot(host.window()).in(header, x, y)); }))
        << hex(Snapshot(host.window()).in(header, x, y));
    SendMessageA(header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(blue));
    EXPECT_TRUE(ImageList_Destroy(red));
    InvalidateRect(header, nullptr, TRUE);
    EXPECT_TRUE(waitFor([&] { return isBlue(Snapshot(host.window()).in(header, x, y)); }))
        << "not the new picture: " << hex(Snapshot(host.window()).in(header, x, y));
    // A hover repaint draws it too (its kept look follows the list).
    moveOver(header, 150, 12);
    ASSERT_TRUE(waitFor([&] { return headerOf(header) && headerOf(header)->paintedHotItem == 1; }));
    EXPECT_TRUE(isBlue(Snapshot(host.window()).in(header, x, y)));
    parkCursor();
  }
  EXPECT_TRUE(ImageList_Destroy(blue));
}

// ============================================================================
// What is skinned.

TEST(Skinned, DirectChildrenAndListViewHeadersOnly) {
  Host host;
  HWND vertical = host.add(UPDOWN_CLASSA, 0, 20, 40, 16, 36);
  HWND horizontal = host.add(UPDOWN_CLASSA, UDS_HORZ, 60, 40, 36, 18);
  HWND buttons = addHeader(host, HDS_BUTTONS, 120, 40, 200, 24, {100});
  HWND plain = addHeader(host, 0, 120, 80, 200, 24, {100});
  HWND list = addReportList(host, 20, 120, 300, 100, {80});
  HWND box = host.add("Static", 0, 340, 40, 200, 200);
  HWND nestedUpDown = host.add(UPDOWN_CLASSA, 0, 10, 10, 16, 36, box);
  HWND nestedHeader = addHeader(host, HDS_BUTTONS, 40, 10, 100, 24, {50}, box);
  host.skin();
  struct Case {
    const char* name;
    HWND control;
    WNDPROC proc;  // null: not skinned
  };
  const Case cases[] = {
      {"vertical up-down", vertical, UpDownWindowProc},  {"horizontal up-down", horizontal, UpDownWindowProc},
      {"button header", buttons, HeaderWindowProc},      {"plain header", plain, HeaderWindowProc},
      {"list-view header", listHeader(list), HeaderWindowProc}, {"nested up-down", nestedUpDown, nullptr},
      {"nested header", nestedHeader, nullptr},
  };
  for (const Case& c : cases) {
    auto proc = testsupport::procedureOf(c.control);
    if (c.proc) {
      EXPECT_EQ(proc, c.proc) << c.name;
      EXPECT_NE(GetPropA(c.control, "Hw_hProc"), nullptr) << c.name;
    } else {
      EXPECT_NE(proc, UpDownWindowProc) << c.name;
      EXPECT_NE(proc, HeaderWindowProc) << c.name;
      EXPECT_EQ(GetPropA(c.control, "Hw_hProc"), nullptr) << c.name;
    }
  }
  EXPECT_EQ(host.record().upDownRecords.count(), 2);
  EXPECT_EQ(host.record().headerRecords.count(), 3);
  ASSERT_TRUE(upDownOf(vertical) && upDownOf(horizontal));
  EXPECT_EQ(upDownOf(vertical)->horizontal, 0);
  EXPECT_EQ(upDownOf(horizontal)->horizontal, 1);
  ASSERT_TRUE(headerOf(buttons) && headerOf(plain) && headerOf(listHeader(list)));
  EXPECT_EQ(headerOf(buttons)->buttons, 1);
  EXPECT_EQ(headerOf(plain)->buttons, 0);
  // A list view's header has button style unless the list view says otherwise.
  EXPECT_EQ(headerOf(listHeader(list))->buttons, 1);
}

TEST(Skinned, NothingWhenChildControlsAreNotSkinned) {
  Host host(false);
  HWND upDown = host.add(UPDOWN_CLASSA, 0, 20, 40, 16, 36);
  HWND header = addHeader(host, HDS_BUTTONS, 120, 40, 200, 24, {100});
  HWND list = addReportList(host, 20, 120, 300, 100, {80});
  host.skin();
  for (HWND control : {upDown, header, listHeader(list)}) EXPECT_EQ(GetPropA(control, "Hw_hProc"), nullptr);
  EXPECT_EQ(host.record().upDownRecords[1].hwnd, nullptr);
  EXPECT_EQ(host.record().headerRecords[1].hwnd, nullptr);
}

// A header takes its own font when skinned ("宋体" 12 when it has none); a
// list view's header has the list view's.
TEST(Skinned, HeaderFonts) {
  Host host;
  HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "\xcb\xce\xcc\xe5");
  HWND withFont = addHeader(host, HDS_BUTTONS, 20, 40, 200, 24, {100});
  SendMessageA(withFont, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HWND without = addHeader(host, HDS_BUTTONS, 20, 80, 200, 24, {100});
  HWND list = addReportList(host, 20, 120, 300, 100, {80});
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  host.skin();
  for (HWND header : {withFont, listHeader(list)}) {
    ASSERT_NE(headerOf(header), nullptr);
    // The em size GDI+ reads from a 14-pixel font (13 under Wine), not the default 12.
    EXPECT_GE(headerOf(header)->fontSize, 13);
    EXPECT_LE(headerOf(header)->fontSize, 14);
    EXPECT_EQ(headerOf(header)->fontStyle & 1, 1) << "bold";
    EXPECT_FALSE(headerOf(header)->fontName.empty());
  }
  ASSERT_NE(headerOf(without), nullptr);
  EXPECT_EQ(headerOf(without)->fontName, "\xcb\xce\xcc\xe5");
  EXPECT_EQ(headerOf(without)->fontSize, 12);
  DestroyWindow(host.window());
  DeleteObject(font);
}

// Text is measured in its font; a wider text measures wider.
TEST(TextWidth, GrowsWithTheText) {
  int six = MeasureTextWidth("abcdef", "\xcb\xce\xcc\xe5", 12, 0);
  EXPECT_GT(six, 20);
  EXPECT_GT(MeasureTextWidth("abcdefabcdef", "\xcb\xce\xcc\xe5", 12, 0), six + 15);
  EXPECT_GT(MeasureTextWidth("abcdef", "\xcb\xce\xcc\xe5", 24, 0), six + 15);
  EXPECT_EQ(MeasureTextWidth("", "\xcb\xce\xcc\xe5", 12, 0), 1);
}

// A family the system lacks is measured in the generic sans-serif family.
TEST(TextWidth, MissingFamilyFallsBackToGenericSansSerif) {
  FontFamilyObj generic;
  if (!generic.createGenericSansSerif()) GTEST_SKIP() << "this system has no generic sans-serif family";
  EXPECT_EQ(MeasureTextWidth("abcdef", "No Such Family Anywhere", 12, 0),
            MeasureTextWidth("abcdef", generic.name(), 12, 0));
}

// ============================================================================
// Teardown and robustness.

struct KindCase {
  const char* name;
  std::function<HWND(Host&)> make;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

const KindCase kKinds[] = {
    {"up-down with buddy",
     [](Host& h) {
       HWND edit = h.add("Edit", ES_AUTOHSCROLL, 60, 80, 120, 30, nullptr, WS_EX_CLIENTEDGE);
       HWND upDown = h.add(UPDOWN_CLASSA, UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 0, 16, 30);
       SendMessageA(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
       return upDown;
     }},
    {"horizontal up-down", [](Host& h) { return h.add(UPDOWN_CLASSA, UDS_HORZ | UDS_WRAP, 60, 80, 40, 20); }},
    // Not HDS_DRAGDROP: Wine's own header, skinned or not, can hang when
    // random messages reach it in the middle of an item drag.
    {"button header", [](Host& h) { return addHeader(h, HDS_BUTTONS, 60, 80, 400, 24, {100, 80, 60}); }},
    {"list-view header", [](Host& h) { return listHeader(addReportList(h, 60, 80, 400, 200, {100, 80})); }},
};

TEST(Teardown, DestroyingTheWindowEmptiesTheRegistries) {
  size_t images = testsupport::workingImageCount();
  int windows = skinRegistry.count();
  parkCursor();
  {
    Host host;
    std::vector<HWND> controls;
    for (const KindCase& kind : kKinds) controls.push_back(kind.make(host));
    host.skin();
    for (HWND control : controls) {
      moveOverSettled(control, 5, 5);
      RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    parkCursor();
    EXPECT_EQ(skinRegistry.count(), windows + 1);
    EXPECT_EQ(host.record().upDownRecords.count(), 2);
    EXPECT_EQ(host.record().headerRecords.count(), 2);
  }
  EXPECT_EQ(skinRegistry.count(), windows);
  EXPECT_EQ(testsupport::workingImageCount(), images);
}

class RandomMessages : public testing::TestWithParam<KindCase> {};

void sendRandom(HWND control, unsigned& seed) {
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  int w = widthOf(control);
  int h = heightOf(control);
  // A list view keeps its columns in step with its header: they change
  // through the list view (Wine's list view, skinned or not, crashes when
  // its header's items change behind its back).
  HWND list = className(GetParent(control)) == WC_LISTVIEWA ? GetParent(control) : nullptr;
  LPARAM client = MAKELPARAM(next(w + 20) - 10, next(h + 20) - 10);
  static const WPARAM keys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_NEXT, VK_PRIOR};
  static const char* const texts[] = {"", "x", "a rather long header text that needs trimming", "\xb5\xa5\xd0\xd0"};
  switch (next(16)) {
    case 0: SendMessageA(control, WM_MOUSEMOVE, 0, client); break;
    case 1: SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, client); break;
    case 2: SendMessageA(control, WM_LBUTTONUP, 0, client); break;
    case 3: SendMessageA(control, WM_MOUSELEAVE, 0, 0); break;
    case 4: SendMessageA(control, WM_KEYDOWN, keys[next(8)], 0); break;
    case 5: SendMessageA(control, WM_TIMER, 1 + next(3), 0); break;
    case 6: SetWindowPos(control, nullptr, 0, 0, 8 + next(300), 8 + next(60), SWP_NOMOVE | SWP_NOZORDER); break;
    case 7: SetWindowPos(control, nullptr, next(200), next(200), 0, 0, SWP_NOSIZE | SWP_NOZORDER); break;
    case 8: RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW); break;
    case 9: SendMessageA(control, UDM_SETPOS32, 0, next(200) - 50); break;
    case 10: SendMessageA(control, WM_MOUSEWHEEL, MAKEWPARAM(0, next(2) ? WHEEL_DELTA : -WHEEL_DELTA), client); break;
    case 11: {
      const char* text = texts[next(4)];
      int width = next(150);
      int format = next(3);
      int at = next(4);
      if (list) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = const_cast<char*>(text);
        column.cx = width;
        column.fmt = format;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&column));
      } else {
        HDITEMA item = {};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = const_cast<char*>(text);
        item.cxy = width;
        item.fmt = HDF_STRING | format;
        SendMessageA(control, HDM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
      }
      break;
    }
    case 12:
      if (list)
        SendMessageA(list, LVM_DELETECOLUMN, static_cast<WPARAM>(next(4)), 0);
      else
        SendMessageA(control, HDM_DELETEITEM, static_cast<WPARAM>(next(4)), 0);
      break;
    case 13: {
      int format = HDF_STRING | HDF_IMAGE | next(3);
      int image = next(3);
      int width = next(200);
      int at = next(4);
      if (list) {
        LVCOLUMNA column = {};
        column.mask = LVCF_FMT | LVCF_IMAGE | LVCF_WIDTH;
        column.fmt = LVCFMT_IMAGE | (format & 3);
        column.iImage = image;
        column.cx = width;
        SendMessageA(list, LVM_SETCOLUMNA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&column));
      } else {
        HDITEMA item = {};
        item.mask = HDI_FORMAT | HDI_IMAGE | HDI_WIDTH;
        item.fmt = format;
        item.iImage = image;
        item.cxy = width;
        SendMessageA(control, HDM_SETITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
      }
      break;
    }
    case 14: SendMessageA(control, WM_MOVE, 0, 0); break;
    case 15: ShowWindow(control, next(4) ? SW_SHOWNA : SW_HIDE); break;
  }
}

TEST_P(RandomMessages, ProgramKeepsRunningAndRegistriesKeepTheirSizes) {
  const KindCase& c = GetParam();
  size_t imagesBefore = testsupport::workingImageCount();
  int windowsBefore = skinRegistry.count();
  parkCursor();
  HIMAGELIST images = redImageList();
  {
    Host host;
    HWND control = c.make(host);
    SendMessageA(control, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    host.skin();
    int upDowns = host.record().upDownRecords.count();
    int headers = host.record().headerRecords.count();
    size_t memoryImages = testsupport::workingImageCount();
    unsigned seed = 12345;
    for (int i = 1; i <= 10000; ++i) {
      sendRandom(control, seed);
      if (i % 50 == 0) {
        pump();
        ASSERT_TRUE(IsWindow(control));
        ASSERT_EQ(testsupport::workingImageCount(), memoryImages) << "after " << i << " messages";
      }
    }
    SendMessageA(control, WM_LBUTTONUP, 0, 0);
    pump();
    EXPECT_EQ(skinRegistry.count(), windowsBefore + 1);
    EXPECT_EQ(host.record().upDownRecords.count(), upDowns);
    EXPECT_EQ(host.record().headerRecords.count(), headers);
    EXPECT_EQ(testsupport::workingImageCount(), memoryImages);
  }
  EXPECT_EQ(skinRegistry.count(), windowsBefore);
  EXPECT_EQ(testsupport::workingImageCount(), imagesBefore);
  EXPECT_TRUE(ImageList_Destroy(images));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RandomMessages, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::to_string(info.index); });

}  // namespace
