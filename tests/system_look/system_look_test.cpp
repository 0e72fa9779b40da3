// Skinned windows and the system's settings. High contrast on (answered for
// through the engine's reading of the setting, since Wine cannot switch it,
// and announced with the real WM_SETTINGCHANGE): the window shows the
// system's colours, no pixel of its picture, and its caption buttons still
// work; off again: the same pixels as before. A system colour or metric that
// changes while a skinned window shows: its kept looks go, and the list
// selections show the new colour.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "skin/core/engine_state.h"
#include "skin/core/layers.h"
#include "skin/core/look_cache.h"
#include "skin/core/system_look.h"
#include "skin/skin.h"
#include "png_writer.h"
#include "test_colours.h"
#include "test_windows.h"

using namespace skin;

namespace {

class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    startEngine();
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&init);
  }
};
testing::Environment* const engineEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

using testsupport::closeTo;
using testsupport::hex;
using testsupport::moveAndSettle;
using testsupport::settle;
using testsupport::waitFor;

// The background picture: one orange no control or system colour has.
constexpr COLORREF kOrange = RGB(230, 120, 20);

std::string solidPng(int w, int h, COLORREF colour) {
  std::string rows;
  for (int y = 0; y < h; ++y) {
    rows += '\0';
    for (int x = 0; x < w; ++x) {
      rows += static_cast<char>(GetRValue(colour));
      rows += static_cast<char>(GetGValue(colour));
      rows += static_cast<char>(GetBValue(colour));
    }
  }
  using namespace testsupport::png;
  return kPngSignature + ihdr(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 8, 2) +
         pngChunk("IDAT", storedDeflated(rows)) + pngChunk("IEND", "");
}

// What the host's own procedure heard of the system's changes.
struct Heard {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  int count = 0;
};
Heard heard;

bool isSystemChange(UINT message) {
  return message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE || message == WM_THEMECHANGED ||
         message == WM_DISPLAYCHANGE;
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isSystemChange(message)) heard = {message, wParam, lParam, heard.count + 1};
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* hostClass() {
  static const char* const name = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CwSystemLookHost";
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    RegisterClassA(&wc);
    return "CwSystemLookHost";
  }();
  return name;
}

void parkCursor() { moveAndSettle(1010, 750); }

// Every pixel of the window, top row first.
std::vector<DWORD> windowPixels(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  HDC dc = GetWindowDC(window);
  std::vector<DWORD> pixels = testsupport::grabPixels(dc, RECT{0, 0, r.right - r.left, r.bottom - r.top});
  ReleaseDC(window, dc);
  for (DWORD& p : pixels) p &= 0x00FFFFFF;
  return pixels;
}

// Where two pictures of one window first differ, or "" when they do not.
std::string firstDifference(HWND window, const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
  if (a.size() != b.size()) return "sizes differ";
  RECT r = {};
  GetWindowRect(window, &r);
  const int w = r.right - r.left;
  int count = 0;
  std::string first;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (count++ == 0)
      first = "(" + std::to_string(static_cast<int>(i) % w) + ", " + std::to_string(static_cast<int>(i) / w) + ")";
  }
  return count ? std::to_string(count) + " pixels differ, the first at " + first : "";
}

// A skinned window over an orange picture, with a caption, a bottom bar and
// one control of each common sort; destroyed at the end of the test.
class Host {
 public:
  Host() {
    setControlOptions(true, 160);
    window_ = CreateWindowExA(0, hostClass(), "system look", WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 100, 100,
                              620, 420, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    button = add("Button", "OK", BS_PUSHBUTTON, 0, 20, 50, 100, 30);
    check = add("Button", "Check", BS_AUTOCHECKBOX, 0, 20, 95, 120, 24);
    edit = add("Edit", "text", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 20, 135, 160, 26);
    label = add("Static", "Label", 0, 0, 20, 180, 100, 20);
    list = add("ListBox", "", LBS_NOTIFY | WS_VSCROLL, WS_EX_CLIENTEDGE, 210, 50, 170, 150);
    for (int i = 1; i <= 20; ++i)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    view = add(WC_LISTVIEWA, "", LVS_REPORT | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE, 400, 50, 190, 150);
    SendMessageA(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 160;
    column.pszText = const_cast<char*>("Name");
    SendMessageA(view, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 6; ++i) {
      std::string text = "row " + std::to_string(i + 1);
      LVITEMA item = {};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = const_cast<char*>(text.c_str());
      SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMA selected = {};
    selected.stateMask = selected.state = LVIS_SELECTED;
    SendMessageA(view, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
    tree = add(WC_TREEVIEWA, "", TVS_HASLINES, WS_EX_CLIENTEDGE, 210, 220, 170, 110);
    TVINSERTSTRUCTA insert = {};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>("Root");
    SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));

    SkinOptions options;
    options.backgroundPicture = solidPng(64, 64, kOrange);
    options.pictureMode = 3;
    options.hideIcon = true;
    options.bottomBarHeight = 22;
    BottomBarItem ready;
    ready.width = 200;
    ready.text = "Ready";
    options.bottomBarItems = std::vector<BottomBarItem>{ready};
    applySkin(window_, options);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    parkCursor();
    settle();
  }
  ~Host() {
    if (IsWindow(window_)) DestroyWindow(window_);
    settle();
  }
  HWND window() const { return window_; }
  SkinRecord& record() const { return skinRegistry[skinRegistry.find(window_)]; }

  HWND button = nullptr, check = nullptr, edit = nullptr, label = nullptr, list = nullptr, view = nullptr,
       tree = nullptr;

 private:
  HWND add(const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
    return CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window_, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  HWND window_ = nullptr;
};

RECT clientOf(HWND control) {
  RECT c = {};
  GetClientRect(control, &c);
  return c;
}

// The system's high-contrast setting as the engine reads it, announced as
// the system announces it.
void announceHighContrast(HWND window, bool on) {
  detail::answerHighContrast(on ? 1 : 0);
  SendMessageA(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  settle();
}

// Sets system colours for the test and puts them back afterwards; the system
// tells every top-level window (WM_SYSCOLORCHANGE).
class SystemColours {
 public:
  SystemColours(std::vector<int> indices, std::vector<COLORREF> colours) : indices_(std::move(indices)) {
    for (int index : indices_) before_.push_back(GetSysColor(index));
    SetSysColors(static_cast<int>(indices_.size()), indices_.data(), colours.data());
  }
  ~SystemColours() { SetSysColors(static_cast<int>(indices_.size()), indices_.data(), before_.data()); }

 private:
  std::vector<int> indices_;
  std::vector<COLORREF> before_;
};

class HighContrast : public testing::Test {
 protected:
  void TearDown() override {
    detail::answerHighContrast(-1);
    followHighContrast();
  }
};

TEST_F(HighContrast, SystemColoursWhileOnAndTheSkinExactlyAsBeforeWhenOff) {
  Host host;
  HWND window = host.window();
  const std::vector<DWORD> skinned = windowPixels(window);
  {
    testsupport::Snapshot shot(window);
    ASSERT_TRUE(closeTo(shot.client(window, 500, 300), kOrange, 12)) << hex(shot.client(window, 500, 300));
  }

  announceHighContrast(window, true);
  EXPECT_EQ(systemLook, 1);
  testsupport::Snapshot shot(window);
  RECT client = clientOf(window);
  const bool active = GetActiveWindow() == window;
  const COLORREF caption = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  EXPECT_EQ(shot.client(window, 300, 6), caption) << hex(shot.client(window, 300, 6));
  EXPECT_EQ(shot.client(window, 400, 360), GetSysColor(COLOR_BTNFACE)) << hex(shot.client(window, 400, 360));
  EXPECT_EQ(shot.client(window, 400, client.bottom - 5), GetSysColor(COLOR_BTNFACE)) << "bottom bar";
  // No pixel of the picture anywhere, nor of the see-through controls over it.
  int orange = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x)
      if (closeTo(shot.client(window, x, y), kOrange, 60)) ++orange;
  EXPECT_EQ(orange, 0);

  // Each control in the system's colours: a push button's face, the white
  // of the edit, the lists and the tree view (no key colour behind it).
  struct Case {
    const char* name;
    HWND control;
    int x, y;  // from the client's bottom right when negative
    int colour;
  };
  const Case cases[] = {
      {"push button face", host.button, 6, 15, COLOR_BTNFACE},
      {"edit", host.edit, -3, -3, COLOR_WINDOW},
      {"list box", host.list, -4, 3, COLOR_WINDOW},
      {"list view", host.view, -4, -4, COLOR_WINDOW},
      {"tree view", host.tree, -4, -4, COLOR_WINDOW},
      {"check box", host.check, -3, 3, COLOR_BTNFACE},
      {"label", host.label, -3, -3, COLOR_BTNFACE},
  };
  for (const Case& c : cases) {
    RECT area = clientOf(c.control);
    const int x = c.x < 0 ? area.right + c.x : c.x, y = c.y < 0 ? area.bottom + c.y : c.y;
    EXPECT_EQ(shot.client(c.control, x, y), GetSysColor(c.colour)) << c.name << " " << hex(shot.client(c.control, x, y));
  }
  // The list box's own scroll bar shows, not the skin's.
  RECT listRect = {};
  GetWindowRect(host.list, &listRect);
  const int barX = listRect.right - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  EXPECT_FALSE(closeTo(shot.atScreen(barX, listRect.top + 60), kOrange, 60));
  EXPECT_EQ(WindowFromPoint(POINT{barX, listRect.top + 60}), host.list);

  announceHighContrast(window, false);
  EXPECT_EQ(systemLook, 0);
  EXPECT_EQ(firstDifference(window, skinned, windowPixels(window)), "");
}

// A window skinned while high contrast is on shows the system's look at once.
TEST_F(HighContrast, WindowSkinnedWhileOnShowsTheSystemLook) {
  detail::answerHighContrast(1);
  followHighContrast();
  Host host;
  // A tree view made later, while the system's look shows.
  HWND later = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE, 400, 220, 170, 110,
                               host.window(), nullptr, GetModuleHandleA(nullptr), nullptr);
  settle();
  testsupport::Snapshot shot(host.window());
  EXPECT_EQ(shot.client(host.window(), 400, 360), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(shot.client(host.edit, 2, 2), GetSysColor(COLOR_WINDOW));
  for (HWND tree : {host.tree, later}) {
    RECT c = clientOf(tree);
    EXPECT_EQ(shot.client(tree, c.right - 4, c.bottom - 4), GetSysColor(COLOR_WINDOW));
    EXPECT_FALSE(shot.anyInClient(tree, [](COLORREF pixel) { return pixel == RGB(255, 0, 255); })) << "no key colour";
  }
}

// The caption buttons still work: the close button closes the window.
TEST_F(HighContrast, CaptionCloseButtonStillCloses) {
  Host host;
  HWND window = host.window();
  announceHighContrast(window, true);
  RECT r = {};
  GetWindowRect(window, &r);
  const SkinRecord& record = host.record();
  const CaptionButton& close = record.captionButtons[record.captionButtons.count()];
  ASSERT_EQ(close.kind, 0);
  const int x = r.left + static_cast<int>(close.rect.X + close.rect.Width / 2);
  const int y = r.top + static_cast<int>(close.rect.Y + close.rect.Height / 2);
  {
    testsupport::Snapshot shot(window);
    EXPECT_EQ(shot.atScreen(x - static_cast<int>(close.rect.Width / 2) + 3, y), GetSysColor(COLOR_BTNFACE))
        << "the close button is drawn as the system's";
  }
  ASSERT_TRUE(moveAndSettle(x, y));
  ASSERT_TRUE(testsupport::leftButtonSettled(window, true));
  ASSERT_TRUE(testsupport::leftButtonSettled(window, false));
  EXPECT_TRUE(waitFor([&] { return !IsWindow(window); }));
  parkCursor();
}

// The system's look follows a change of the system's colours at once: the
// kept frame is not shown again.
TEST_F(HighContrast, ChangedSystemColoursShowAtOnce) {
  Host host;
  HWND window = host.window();
  announceHighContrast(window, true);
  const COLORREF face = RGB(200, 230, 210), caption = RGB(120, 30, 140);
  {
    SystemColours colours({COLOR_BTNFACE, COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION}, {face, caption, caption});
    settle();
    testsupport::Snapshot shot(window);
    EXPECT_EQ(shot.client(window, 400, 360), face) << hex(shot.client(window, 400, 360));
    EXPECT_EQ(shot.client(window, 300, 6), caption) << hex(shot.client(window, 300, 6));
    EXPECT_EQ(shot.client(host.button, 6, 15), face) << hex(shot.client(host.button, 6, 15));
  }
  settle();
  testsupport::Snapshot shot(window);
  EXPECT_EQ(shot.client(window, 400, 360), GetSysColor(COLOR_BTNFACE));
}

// --- Changes of the system's settings.


// Pixels of `colour` in the selected row of a list box (item 3) or list
// view (row 2).
int pixelsInRow(HWND control, const RECT& row, COLORREF colour) {
  testsupport::Snapshot shot(control);
  int count = 0;
  for (int y = row.top; y < row.bottom; ++y)
    for (int x = row.left; x < row.right; ++x)
      if (closeTo(shot.client(control, x, y), colour, 40)) ++count;
  return count;
}
RECT listBoxRow(HWND list) {
  RECT item = {};
  SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  return item;
}
RECT listViewRow(HWND view) {
  RECT item = {};
  item.left = LVIR_BOUNDS;
  SendMessageA(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  return item;
}

TEST(SystemChange, ListSelectionsShowAChangedHighlightColour) {
  Host host;
  SetFocus(host.view);
  settle();
  const COLORREF oldHighlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF fresh = RGB(20, 200, 60);
  ASSERT_FALSE(closeTo(oldHighlight, fresh, 60));
  struct Case {
    const char* name;
    HWND control;
    RECT row;
  };
  const Case cases[] = {{"list box", host.list, listBoxRow(host.list)}, {"list view", host.view, listViewRow(host.view)}};
  for (const Case& c : cases) {
    EXPECT_GT(pixelsInRow(c.control, c.row, oldHighlight), 20) << c.name;
    EXPECT_EQ(pixelsInRow(c.control, c.row, fresh), 0) << c.name;
  }
  EXPECT_GT(keptLookCount(), 0);
  {
    heard = {};
    SystemColours highlight({COLOR_HIGHLIGHT}, {fresh});
    settle();
    EXPECT_GE(heard.count, 1);
    EXPECT_EQ(heard.message, static_cast<UINT>(WM_SYSCOLORCHANGE)) << "the host hears of it as before";
    for (const Case& c : cases) {
      EXPECT_GT(pixelsInRow(c.control, c.row, fresh), 20) << c.name;
      EXPECT_EQ(pixelsInRow(c.control, c.row, oldHighlight), 0) << c.name;
    }
  }
  settle();
  for (const Case& c : cases) {
    EXPECT_GT(pixelsInRow(c.control, c.row, oldHighlight), 20) << c.name << " after the colour is put back";
    EXPECT_EQ(pixelsInRow(c.control, c.row, fresh), 0) << c.name << " after the colour is put back";
  }
}

struct Change {
  const char* name;
  UINT message;
  WPARAM wParam;
  const char* text;  // WM_SETTINGCHANGE's section, null for none
};

class SystemChanges : public testing::TestWithParam<Change> {};

// A list view's own procedure under the engine's: what reached it.
WNDPROC viewBelow = nullptr;
int viewHeard = 0;
LRESULT CALLBACK viewSpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isSystemChange(message)) ++viewHeard;
  return CallWindowProcA(viewBelow, window, message, wParam, lParam);
}

// The window's kept looks go (controls' looks, layers, the frame) as the
// message arrives; the host hears it unchanged; what is drawn again is what
// was there.
TEST_P(SystemChanges, DropKeptLooksAndRedrawTheSame) {
  const Change& change = GetParam();
  Host host;
  HWND window = host.window();
  const std::vector<DWORD> before = windowPixels(window);
  ASSERT_GT(keptLookCount(), 0);
  ASSERT_GT(keptLayerCount(), 0);
  const unsigned generation = host.record().frameGeneration;
  heard = {};
  viewHeard = 0;
  viewBelow = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(host.view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&viewSpy)));
  const LPARAM lParam = reinterpret_cast<LPARAM>(change.text);
  SendMessageA(window, change.message, change.wParam, lParam);
  EXPECT_EQ(keptLookCount(), 0);
  EXPECT_EQ(keptLayerCount(), 0);
  EXPECT_EQ(host.record().needsFullRepaint, 1);
  EXPECT_EQ(heard.count, 1);
  EXPECT_EQ(heard.message, change.message);
  EXPECT_EQ(heard.wParam, change.wParam);
  // Common controls read the system's colours and settings when told: the
  // colour and setting changes are sent on to them.
  const bool sentOn = change.message == WM_SYSCOLORCHANGE || change.message == WM_SETTINGCHANGE;
  EXPECT_EQ(viewHeard, sentOn ? 1 : 0);
  if (!change.text) {
    EXPECT_EQ(heard.lParam, lParam);
  }
  settle();
  EXPECT_NE(host.record().frameGeneration, generation);
  EXPECT_GT(keptLookCount(), 0);
  EXPECT_EQ(firstDifference(window, before, windowPixels(window)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, SystemChanges,
    testing::Values(Change{"colours", WM_SYSCOLORCHANGE, 0, nullptr},
                    Change{"metrics", WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, "WindowMetrics"},
                    Change{"fonts", WM_SETTINGCHANGE, SPI_SETICONTITLELOGFONT, nullptr},
                    Change{"theme", WM_THEMECHANGED, 0, nullptr},
                    Change{"display", WM_DISPLAYCHANGE, 32, nullptr}),
    [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
