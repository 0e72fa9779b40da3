// An everyday window (group box with radio buttons, tab control, status bar,
// link and labels, all made in WM_CREATE before the skin is applied) over a
// green background: every kind is skinned, stays see-through where it should,
// draws its texts, and the tab control tells its host what it told it
// unskinned.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "skin/skin.h"
#include "test_windows.h"

namespace {

using testsupport::settle;
using testsupport::Snapshot;

// The background colour handed to the skin. greenish() recognises it because its green channel
// beats the other two by more than 25: 160 against 70 and 80.
constexpr COLORREF kGreen = RGB(70, 160, 80);

#ifdef CW_EVERYDAY_PER_MONITOR
// The same window in a program that draws at the display's DPI: the kinds
// draw at the window's scale (run in the prefix at 144 DPI).
const int awareness = testsupport::becomePerMonitorAware();

// The awareness value is read during static initialisation, before any window is made, so every
// test below runs in the same mode.
TEST(Everyday, ProgramIsPerMonitorAware) { EXPECT_EQ(awareness, 2); }
#endif

// Everything the host heard from its controls, one line a message.
std::vector<std::string>* hostLog = nullptr;
// The owner-drawn items the host was asked to draw: control id, item, type.
std::set<std::string>* drawRequests = nullptr;

// Handles that makeControls fills in during WM_CREATE. The second radio button and the status
// bar's parts are not kept here. The tests reach them by id or through their parent.
struct Controls {
  HWND groupBox = nullptr;
  HWND radio = nullptr;
  HWND tab = nullptr;
  HWND status = nullptr;
  HWND link = nullptr;
  // In the same order as labelStyles in makeControls: SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE,
  // SS_LEFTNOWORDWRAP. Their ids run from 500 to 504.
  HWND labels[5] = {};
  HWND etched = nullptr;
  HWND icon = nullptr;
};

// The tab control's look: its style bits and how many tabs it has.
struct TabLayout {
  // Becomes the suffix of the parameterised test's name, so each layout needs its own name.
  const char* name = "top";
  // ORed into the tab control's window style when it is created.
  DWORD style = 0;
  // The number of tabs inserted. Names are taken as names[i % 8], so more than eight tabs would
  // repeat names.
  int count = 3;
};

// Reaches WM_CREATE as lpCreateParams. It lives on the Window constructor's stack, so it is only
// valid while CreateWindowExA is running.
struct CreateParams {
  bool skinned = false;
  Controls* controls = nullptr;
  TabLayout tabs;
};

// The id goes in as the HMENU, which is what GetDlgItem looks up. WM_NOTIFY, WM_COMMAND and
// WM_DRAWITEM then carry it, and hostProc filters on it.
HWND child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// A small image list of the tabs' icons (kept for the process).
HIMAGELIST tabIcons() {
  // Built on the first call and never destroyed, so every Window's tab control shares this one
  // image list.
  static HIMAGELIST icons = [] {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    HICON icon = static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(32516), IMAGE_ICON, 16, 16, LR_SHARED));
    ImageList_AddIcon(list, icon);
    return list;
  }();
  return icons;
}

void makeControls(HWND window, Controls& c, const TabLayout& layout) {
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  c.groupBox = child(window, "BUTTON", "Options", BS_GROUPBOX, 20, 50, 240, 150, 100);
  c.radio = child(window, "BUTTON", "First choice", BS_AUTORADIOBUTTON | WS_GROUP, 36, 80, 140, 22, 101);
  child(window, "BUTTON", "Second choice", BS_AUTORADIOBUTTON, 36, 108, 140, 22, 102);
  // Id 200 is the one hostProc matches for tab notifications and owner-draw requests.
  c.tab = child(window, WC_TABCONTROLA, "", WS_TABSTOP | WS_CLIPSIBLINGS | layout.style, 290, 50, 320, 200, 200);
  // The image list is set before any items are inserted, so each item's iImage indexes into it.
  SendMessageA(c.tab, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(tabIcons()));
  const char* names[] = {"General", "Details", "More", "Colours", "Sounds", "Keyboard", "Mouse", "Network"};
  for (int i = 0; i < layout.count; ++i) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<char*>(names[i % 8]);
    // Only the second tab gets image 0. Setting -1 leaves the other tabs without an icon.
    item.iImage = i == 1 ? 0 : -1;
    SendMessageA(c.tab, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  // Created with zero size. The status bar places itself along the parent's bottom edge, and
  // hostProc forwards WM_SIZE so it keeps doing so.
  c.status = child(window, STATUSCLASSNAMEA, "Ready", SBARS_SIZEGRIP, 0, 0, 0, 0, 300);
  // These are right edges: parts run 0–200, 200–400, and the last, -1, stretches to the bar's
  // right edge.
  int parts[] = {200, 400, -1};
  SendMessageA(c.status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
  SendMessageA(c.status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Ready"));
  SendMessageA(c.status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("Line 1"));
  // With SBT_OWNERDRAW the lParam is item data rather than text. The host receives WM_DRAWITEM for
  // id 300 carrying that value, and drawRound records it.
  SendMessageA(c.status, SB_SETTEXTA, 2 | SBT_OWNERDRAW, 0x1234);
  // The link class is only available in its wide form here, so it is created with CreateWindowExW;
  // its id is 400.
  c.link = CreateWindowExW(0, WC_LINK, L"See <a href=\"x\">the help</a> page", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20,
                           220, 240, 20, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(400)),
                           GetModuleHandleA(nullptr), nullptr);
  const DWORD labelStyles[] = {SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE, SS_LEFTNOWORDWRAP};
  // Each label sits 24 px below the one before it, starting at y = 260.
  for (int i = 0; i < 5; ++i)
    c.labels[i] = child(window, "STATIC", "Label", labelStyles[i], 20, 260 + i * 24, 240, 20, 500 + i);
  c.etched = child(window, "STATIC", "", SS_ETCHEDFRAME, 290, 270, 100, 40, 600);
  // With SS_REALSIZECONTROL the icon is sized to the control's 48×48 rather than resizing the
  // control.
  c.icon = child(window, "STATIC", "", SS_ICON | SS_CENTERIMAGE | SS_REALSIZECONTROL, 410, 270, 48, 48, 601);
  SendMessageA(c.icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, MAKEINTRESOURCEA(32516))), 0);
  // Every child, the unnamed second radio button included, gets the GUI font. FALSE skips a redraw
  // because the window is not shown yet.
  for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// The host's procedure. It builds the controls and optionally skins the window on creation, keeps
// the status bar sized, and records notifications, commands and owner-draw requests into hostLog
// and drawRequests while those are set.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The lParam of WM_CREATE is the CREATESTRUCTA. Its lpCreateParams is the &params the Window
      // constructor passed.
      auto* params = static_cast<CreateParams*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      makeControls(window, *params->controls, params->tabs);
      // The skin goes on only after every child exists, so every control it takes was made
      // unskinned first.
      if (params->skinned) {
        skin::SkinOptions options;
        options.backgroundColour = kGreen;
        skin::applySkin(window, options);
      }
      return 0;
    }
    case WM_SIZE: {
      HWND status = GetDlgItem(window, 300);
      // Forwarding WM_SIZE with zero arguments is enough: the status bar recomputes its place from
      // its parent.
      if (status) SendMessageA(status, WM_SIZE, 0, 0);
      break;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // The code is cast to int so the negative TCN_* codes print as negative numbers. This is how
      // the unskinned-versus-skinned test finds TCN_SELCHANGE lines. The selection read at
      // notification time goes into the same line.
      if (hostLog && header->idFrom == 200)
        hostLog->push_back("tab " + std::to_string(static_cast<int>(header->code)) + " sel " +
                           std::to_string(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
      if (hostLog && header->idFrom == 400) hostLog->push_back("link " + std::to_string(static_cast<int>(header->code)));
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Only the tab (200) and the status bar (300) are recorded and answered with TRUE. Any other
      // WM_DRAWITEM falls through to DefWindowProcA.
      if (drawRequests && (item->CtlID == 200 || item->CtlID == 300)) {
        // A status bar's CtlType is not defined: only the tab's is compared.
        std::string type = item->CtlID == 200 ? " type " + std::to_string(item->CtlType) : "";
        // A set, so repeated paints of the same item collapse into one entry, and skinned and
        // unskinned runs compare equal regardless of how often each painted.
        drawRequests->insert(std::to_string(item->CtlID) + " item " + std::to_string(item->itemID) + type + " data " +
                             std::to_string(item->itemData));
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      // Logs the control id and notification code, such as a radio button's click code, in the
      // order they arrive.
      if (hostLog) hostLog->push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Runs process-wide setup once, in order: common control classes, engine start, engine control
// options, then registering the host class that every Window creates.
void startOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_LINK_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&init);
  skin::startEngine();
  // OldLabelRuleLeavesUnmarkedStatics calls this again with the same two arguments to restore
  // these options after changing them.
  skin::setControlOptions(true, 160);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = hostProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // An unskinned window shows the system button face. Only a skinned one should show kGreen, which
  // is what the colour checks rely on.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "EverydayHost";
  RegisterClassA(&wc);
}

class Window {
 public:
  // Creates, shows and activates the host, then waits for it to become foreground. Controls are
  // filled during creation through CreateParams.
  explicit Window(bool skinned, TabLayout tabs = {}) {
    startOnce();
    CreateParams params{skinned, &controls, tabs};
    // Skinned windows are plain popups, while unskinned ones get a system caption. Either way the
    // window is 640×460 at (40, 40).
    window = CreateWindowExA(0, "EverydayHost", "everyday", WS_POPUP | (skinned ? 0 : WS_CAPTION), 40, 40, 640, 460,
                             nullptr, nullptr, GetModuleHandleA(nullptr), &params);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    // Keys from SendInput only reach the tab control once this window is foreground.
    testsupport::waitFor([&] { return GetForegroundWindow() == window; });
    settle();
    // CW_EVERYDAY_HOLD=<seconds> keeps the window up to look at.
    if (const char* hold = std::getenv("CW_EVERYDAY_HOLD")) testsupport::pumpFor(static_cast<DWORD>(std::atoi(hold)) * 1000);
  }
  // Destroys the window if it still exists, then settles so the next test does not see its
  // leftover messages.
  ~Window() {
    if (IsWindow(window)) DestroyWindow(window);
    settle();
  }
  HWND window = nullptr;
  Controls controls;
};

// True when green exceeds both red and blue by more than 25. kGreen passes with 160 > 95 and 160 >
// 105.
bool greenish(COLORREF c) {
  int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  return g > r + 25 && g > b + 25;
}
// True only when all three channels are below 110, as with text drawn in black. kGreen fails
// because its green is 160.
bool dark(COLORREF c) { return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110; }

// The class's procedure in the control's own character set (as procedureOf
// reads the control's).
WNDPROC classProcedure(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  if (IsWindowUnicode(control)) {
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    GetClassInfoExW(nullptr, name, &info);
    return info.lpfnWndProc;
  }
  // The ANSI path, used when the control's procedure is not Unicode, so both sides are compared in
  // the same character set.
  char narrow[64] = {};
  GetClassNameA(control, narrow, sizeof(narrow));
  WNDCLASSEXA info = {};
  info.cbSize = sizeof(info);
  GetClassInfoExA(nullptr, narrow, &info);
  return info.lpfnWndProc;
}

// A control and a place in it (client coordinates; negative counts from the
// right or bottom edge).
struct Spot {
  const char* name;
  std::function<HWND(const Controls&)> control;
  std::function<POINT(HWND)> place;
};

// A negative x counts back from the right. With a client width of 240, x = -4 gives 236.
POINT fromEdges(HWND control, int x, int y) {
  RECT r = {};
  GetClientRect(control, &r);
  return {x < 0 ? r.right + x : x, y < 0 ? r.bottom + y : y};
}

// TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the display area below the tabs. Its
// centre is a point no tab covers, whatever the layout.
POINT tabBody(HWND tab) {
  RECT r = {};
  GetClientRect(tab, &r);
  SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Points chosen where no text or border is drawn. Left-aligned labels are sampled near their right
// end, while SS_CENTER and SS_RIGHT are sampled near their left edge, away from their text.
const std::vector<Spot>& seeThroughSpots() {
  static const std::vector<Spot> spots = {
      {"group box interior", [](const Controls& c) { return c.groupBox; }, [](HWND h) { return fromEdges(h, 200, -20); }},
      {"tab body", [](const Controls& c) { return c.tab; }, tabBody},
      {"status bar", [](const Controls& c) { return c.status; }, [](HWND h) { return fromEdges(h, 150, -6); }},
      {"link", [](const Controls& c) { return c.link; }, [](HWND h) { return fromEdges(h, -4, 3); }},
      {"label SS_LEFT", [](const Controls& c) { return c.labels[0]; }, [](HWND h) { return fromEdges(h, -4, 4); }},
      {"label SS_CENTER", [](const Controls& c) { return c.labels[1]; }, [](HWND h) { return fromEdges(h, 4, 4); }},
      {"label SS_RIGHT", [](const Controls& c) { return c.labels[2]; }, [](HWND h) { return fromEdges(h, 4, 4); }},
      {"label SS_SIMPLE", [](const Controls& c) { return c.labels[3]; }, [](HWND h) { return fromEdges(h, -4, 4); }},
      {"label SS_LEFTNOWORDWRAP", [](const Controls& c) { return c.labels[4]; },
       [](HWND h) { return fromEdges(h, -4, 4); }},
      // Frames and pictures keep their look over the background, not over black.
      {"etched frame inside", [](const Controls& c) { return c.etched; }, [](HWND h) { return fromEdges(h, 50, 20); }},
      {"icon's corner", [](const Controls& c) { return c.icon; }, [](HWND h) { return fromEdges(h, 1, 1); }},
  };
  return spots;
}

TEST(Everyday, EveryKindHasTheEnginesProcedure) {
  Window w(true);
  const Controls& c = w.controls;
  struct Case {
    const char* name;
    HWND control;
  } cases[] = {{"group box", c.groupBox}, {"tab", c.tab}, {"status bar", c.status}, {"link", c.link},
               {"SS_LEFT", c.labels[0]}, {"SS_CENTER", c.labels[1]}, {"SS_RIGHT", c.labels[2]},
               {"SS_SIMPLE", c.labels[3]}, {"SS_LEFTNOWORDWRAP", c.labels[4]}};
  for (const Case& k : cases) {
    ASSERT_TRUE(k.control) << k.name;
    // A procedure that differs from the class's shows the engine has subclassed this kind.
    EXPECT_NE(testsupport::procedureOf(k.control), classProcedure(k.control)) << k.name;
  }
}

TEST(Everyday, BackgroundShowsThrough) {
  Window w(true);
  Snapshot shot(w.window);
  for (const Spot& spot : seeThroughSpots()) {
    HWND control = spot.control(w.controls);
    ASSERT_TRUE(control) << spot.name;
    POINT p = spot.place(control);
    // Reads the snapshot at client coordinates of the given control, not of the host window.
    COLORREF c = shot.client(control, p.x, p.y);
    EXPECT_TRUE(greenish(c)) << spot.name << " at " << p.x << "," << p.y << ": " << std::hex << c;
  }
}

TEST(Everyday, CaptionsAndTabTextsAreDrawn) {
  Window w(true);
  Snapshot shot(w.window);
  auto anyDark = [&](HWND control, RECT r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (dark(shot.client(control, x, y))) return true;
    return false;
  };
  // The caption sits on the group box's top edge at its left, inside this 120×14 strip.
  EXPECT_TRUE(anyDark(w.controls.groupBox, RECT{0, 0, 120, 14})) << "group box caption";
  // The default layout has three tabs, so items 0 to 2 all exist.
  for (int i = 0; i < 3; ++i) {
    RECT item = {};
    SendMessageA(w.controls.tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(anyDark(w.controls.tab, item)) << "tab " << i;
  }
  RECT part = {};
  SendMessageA(w.controls.status, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
  EXPECT_TRUE(anyDark(w.controls.status, part)) << "status part 1";
}

// Sends a single key-down or key-up event through the system input queue.
void key(WORD vk, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

// Keys go down in the given order and come up in reverse, so {VK_CONTROL, VK_TAB} gives Ctrl down,
// Tab down, Tab up, Ctrl up. The waits let the notifications reach the host.
void press(std::initializer_list<WORD> keys) {
  for (WORD k : keys) key(k, false);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) key(*it, true);
  settle();
  testsupport::pumpFor(100);
  settle();
}

// The tab's notifications for a round of keys and a click on its third tab,
// then the link's for Enter.
std::vector<std::string> tabRound(bool skinned) {
  std::vector<std::string> log;
  Window w(skinned);
  hostLog = &log;
  SetFocus(w.controls.tab);
  settle();
  // Right, right, left, Ctrl+Tab, Home, End: each key moves the selection a different way, and
  // every resulting notification is logged.
  press({VK_RIGHT});
  press({VK_RIGHT});
  press({VK_LEFT});
  press({VK_CONTROL, VK_TAB});
  press({VK_HOME});
  press({VK_END});
  RECT item = {};
  // The centre of the third tab's rectangle, converted to screen coordinates for the click.
  SendMessageA(w.controls.tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  POINT p = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(w.controls.tab, &p);
  // The pointer is moved there and allowed to settle before the button is pressed, so the click
  // lands on that tab.
  testsupport::moveAndSettle(p.x, p.y);
  INPUT click[2] = {testsupport::mouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y),
                    testsupport::mouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y)};
  SendInput(2, click, sizeof(INPUT));
  settle();
  testsupport::pumpFor(100);
  settle();
  // Records where the selection ended up, in addition to the notifications.
  log.push_back("final " + std::to_string(SendMessageA(w.controls.tab, TCM_GETCURSEL, 0, 0)));
  // The link keeps its keyboard: focused, Enter follows it.
  SetFocus(w.controls.link);
  settle();
  press({VK_RETURN});
  // Records whether the link still has focus after Enter, so skinned and unskinned runs must agree
  // on that too.
  log.push_back(std::string("link focused ") + (GetFocus() == w.controls.link ? "yes" : "no"));
  // Cleared before w is destroyed at return, so teardown messages are not logged and the pointer
  // never outlives log.
  hostLog = nullptr;
  // Parks the mouse near the screen's corner so the next window does not start with a hot control
  // under it.
  testsupport::moveAndSettle(GetSystemMetrics(SM_CXSCREEN) - 10, GetSystemMetrics(SM_CYSCREEN) - 10);
  return log;
}

TEST(Everyday, TabAndLinkTellTheirHostWhatTheyToldItUnskinned) {
  std::vector<std::string> plain = tabRound(false);
  std::vector<std::string> skinned = tabRound(true);
  bool changed = false;
  // rfind(prefix, 0) == 0 tests whether a line starts with prefix. The check passes if any line
  // came from a selection change.
  for (const std::string& line : plain) changed = changed || line.rfind("tab " + std::to_string(static_cast<int>(TCN_SELCHANGE)), 0) == 0;
  EXPECT_TRUE(changed) << "the round changed no tab unskinned";
  bool followed = false;
  for (const std::string& line : plain) followed = followed || line.rfind("link ", 0) == 0;
  EXPECT_TRUE(followed) << "the link told the host nothing unskinned";
  // The whole logs must match, including their order and the final selection.
  EXPECT_EQ(plain, skinned);
}

// Every tab layout: the body shows the background and every tab draws its text.
class TabLayouts : public testing::TestWithParam<TabLayout> {};

TEST_P(TabLayouts, BodySeeThroughAndTabsDrawn) {
  Window w(true, GetParam());
  HWND tab = w.controls.tab;
  // Each layout's tab control must also be subclassed by the engine.
  EXPECT_NE(testsupport::procedureOf(tab), classProcedure(tab));
  Snapshot shot(w.window);
  POINT body = tabBody(tab);
  EXPECT_TRUE(greenish(shot.client(tab, body.x, body.y))) << std::hex << shot.client(tab, body.x, body.y);
  // The count is taken from the control, so the "rows" layout checks all eight tabs.
  const int count = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT item = {};
    SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    bool drawn = false;
    for (int y = item.top; y < item.bottom && !drawn; ++y)
      for (int x = item.left; x < item.right && !drawn; ++x) drawn = dark(shot.client(tab, x, y));
    EXPECT_TRUE(drawn) << "tab " << i;
  }
}

// Each layout's name becomes the suffix of its test name, such as BodySeeThroughAndTabsDrawn/rows.
INSTANTIATE_TEST_SUITE_P(Everyday, TabLayouts,
                         testing::Values(TabLayout{"top", 0, 3}, TabLayout{"bottom", TCS_BOTTOM, 3},
                                         TabLayout{"left", TCS_VERTICAL | TCS_MULTILINE, 3},
                                         TabLayout{"right", TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, 3},
                                         TabLayout{"rows", TCS_MULTILINE, 8}, TabLayout{"buttons", TCS_BUTTONS, 3}),
                         [](const testing::TestParamInfo<TabLayout>& info) { return std::string(info.param.name); });

// Owner-drawn tabs and status-bar parts are still the host's to draw: it is
// asked for the same items as unskinned.
std::set<std::string> drawRound(bool skinned) {
  // The inner scope destroys the window before drawRequests is cleared, so no request arrives
  // after the pointer is gone.
  std::set<std::string> requests;
  drawRequests = &requests;
  {
    // TCS_OWNERDRAWFIXED makes the host draw each tab, alongside the status bar's owner-drawn part
    // 2.
    Window w(skinned, TabLayout{"owner-drawn", TCS_OWNERDRAWFIXED, 3});
    // Forces a fresh paint of both controls, so both runs are asked for their items again.
    InvalidateRect(w.controls.tab, nullptr, TRUE);
    InvalidateRect(w.controls.status, nullptr, TRUE);
    settle();
  }
  drawRequests = nullptr;
  return requests;
}

TEST(Everyday, OwnerDrawnPartsAreStillTheHosts) {
  std::set<std::string> plain = drawRound(false);
  std::set<std::string> skinned = drawRound(true);
  // The unskinned run must have produced requests, or the equality below would hold between two
  // empty sets.
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(plain, skinned);
}

// The tab under the mouse is drawn hot, and cold again when the mouse leaves.
TEST(Everyday, HotTab) {
  // Probes 3 px inside the third tab's left edge, a spot the hot look changes but the text does
  // not reach.
  Window w(true);
  HWND tab = w.controls.tab;
  RECT item = {};
  SendMessageA(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  POINT probe = {item.left + 3, (item.top + item.bottom) / 2};
  auto probed = [&] { return Snapshot(w.window).client(tab, probe.x, probe.y); };
  // The cold colour is read before the mouse comes near the tab.
  const COLORREF cold = probed();
  POINT centre = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(tab, &centre);
  // moveUntil moves the mouse to the point and succeeds once the probe's colour changes.
  EXPECT_TRUE(testsupport::moveUntil(centre.x, centre.y, [&] { return probed() != cold; })) << "not drawn hot";
  // Out over the window's background, then away.
  RECT window = {};
  GetWindowRect(w.window, &window);
  // The mouse goes to 60 px above the window's bottom at the same x. The probe must return to the
  // exact cold colour.
  EXPECT_TRUE(testsupport::moveUntil(centre.x, window.bottom - 60, [&] { return probed() == cold; }))
      << "still hot: " << std::hex << probed();
}

// Disabled, the group box caption and the tab texts turn grey.
TEST(Everyday, DisabledTextsAreGrey) {
  Window w(true);
  // Both controls are disabled before the snapshot, so the skin has to draw their disabled look.
  EnableWindow(w.controls.groupBox, FALSE);
  EnableWindow(w.controls.tab, FALSE);
  settle();
  Snapshot shot(w.window);
  auto look = [&](HWND control, RECT r, bool& anyDark, bool& anyGrey) {
    anyDark = anyGrey = false;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        COLORREF c = shot.client(control, x, y);
        int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
        anyDark = anyDark || dark(c);
        // Grey means red between 91 and 149, with green and blue each within 12 of red. The
        // disabled texts must have such pixels and no dark ones.
        anyGrey = anyGrey || (red > 90 && red < 150 && std::abs(red - green) < 12 && std::abs(red - blue) < 12);
      }
  };
  bool anyDark = false, anyGrey = false;
  look(w.controls.groupBox, RECT{0, 0, 120, 14}, anyDark, anyGrey);
  EXPECT_FALSE(anyDark) << "group box caption";
  EXPECT_TRUE(anyGrey) << "group box caption";
  RECT item = {};
  SendMessageA(w.controls.tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  look(w.controls.tab, item, anyDark, anyGrey);
  EXPECT_FALSE(anyDark) << "tab text";
  EXPECT_TRUE(anyGrey) << "tab text";
}

// Simple mode: one text over the whole strip.
TEST(Everyday, StatusBarSimpleMode) {
  Window w(true);
  HWND status = w.controls.status;
  // Switching to simple mode replaces the three parts with one text, set through SB_SIMPLEID.
  SendMessageA(status, SB_SIMPLE, TRUE, 0);
  SendMessageA(status, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("Working"));
  settle();
  Snapshot shot(w.window);
  bool text = false;
  // The text starts at the strip's left, so a dark pixel within the first 80×18 shows it was
  // drawn.
  for (int y = 0; y < 18 && !text; ++y)
    for (int x = 0; x < 80 && !text; ++x) text = dark(shot.client(status, x, y));
  EXPECT_TRUE(text);
  // 300 px in, past the short text and inside what was the second part, the strip must still show
  // the background.
  POINT p = fromEdges(status, 300, -6);
  EXPECT_TRUE(greenish(shot.client(status, p.x, p.y))) << std::hex << shot.client(status, p.x, p.y);
}

// With the earlier rule only statics with WS_EX_TRANSPARENT are taken.
TEST(Everyday, OldLabelRuleLeavesUnmarkedStatics) {
  startOnce();
  // The fourth argument switches to the earlier rule for statics. The inner scope destroys the
  // window before the options are restored for the tests that follow.
  skin::setControlOptions(true, 160, std::nullopt, true);
  {
    Window w(true);
    // The SS_LEFT label lacks WS_EX_TRANSPARENT, so it keeps its class procedure, while the group
    // box is still taken.
    EXPECT_EQ(testsupport::procedureOf(w.controls.labels[0]), classProcedure(w.controls.labels[0]));
    EXPECT_NE(testsupport::procedureOf(w.controls.groupBox), classProcedure(w.controls.groupBox));
  }
  skin::setControlOptions(true, 160);
}

}  // namespace
