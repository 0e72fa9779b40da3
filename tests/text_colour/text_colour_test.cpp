// The window's text colour option, read back from the screen. One window with
// a text of every kind (title, bottom-bar items, label, edit, buttons, check
// boxes and radio buttons, group box, list box, combo box, tab control, status
// bar, header, list view, tree view, toolbar), enabled and disabled, over a
// green background: with the option each text shows the colour given (the
// disabled ones the disabled colour); without it each shows its own colour as
// before; a colour the host gave a thing itself wins either way; taking the
// skin off gives the views their own colours back.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "skin/skin.h"
#include "test_colours.h"
#include "test_windows.h"

namespace {

using testsupport::closeTo;
using testsupport::hex;
using testsupport::settle;
using testsupport::Snapshot;

constexpr COLORREF kGreen = RGB(70, 160, 80);
constexpr COLORREF kText = RGB(255, 210, 40);      // the option: yellow
constexpr COLORREF kDisabled = RGB(60, 200, 235);  // the disabled option: cyan
constexpr COLORREF kHostRed = RGB(230, 40, 40);    // a colour the host gives one thing
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(0x60, 0x60, 0x60);  // push buttons' and radio buttons' disabled texts
constexpr int kCaption = 25;
constexpr int kBar = 25;

struct Controls {
  HWND label = nullptr, hostLabel = nullptr, edit = nullptr;
  HWND button = nullptr, disabledButton = nullptr;
  HWND check = nullptr, disabledCheck = nullptr, radio = nullptr, disabledRadio = nullptr;
  HWND group = nullptr, list = nullptr, combo = nullptr, tab = nullptr, status = nullptr;
  HWND header = nullptr, listView = nullptr, tree = nullptr, toolbar = nullptr;
};

struct CreateParams {
  bool withOption = false;
  Controls* controls = nullptr;
};

HWND child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void addColumn(HWND listView) {
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 150;
  column.pszText = const_cast<char*>("HEADING");
  SendMessageA(listView, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<char*>("MWMWMW");
  SendMessageA(listView, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void makeControls(HWND window, Controls& c) {
  c.label = child(window, "STATIC", "MWMWMW", SS_LEFT, 20, 40, 120, 20);
  c.hostLabel = child(window, "STATIC", "MWMWMW", SS_LEFT, 150, 40, 120, 20);
  // The host's own colour for this one label.
  SetPropA(c.hostLabel, "Kj_Ztys", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kHostRed)));
  c.edit = child(window, "EDIT", "MWMWMW", WS_BORDER | ES_AUTOHSCROLL, 290, 38, 140, 24);
  c.button = child(window, "BUTTON", "MWMWMW", BS_PUSHBUTTON, 20, 72, 120, 30);
  c.disabledButton = child(window, "BUTTON", "MWMWMW", BS_PUSHBUTTON | WS_DISABLED, 150, 72, 120, 30);
  c.check = child(window, "BUTTON", "MWMWMW", BS_AUTOCHECKBOX, 290, 76, 130, 22);
  c.disabledCheck = child(window, "BUTTON", "MWMWMW", BS_AUTOCHECKBOX | WS_DISABLED, 430, 76, 130, 22);
  c.radio = child(window, "BUTTON", "MWMWMW", BS_AUTORADIOBUTTON | WS_GROUP, 570, 76, 130, 22);
  c.disabledRadio = child(window, "BUTTON", "MWMWMW", BS_AUTORADIOBUTTON | WS_DISABLED, 570, 104, 130, 22);
  c.group = child(window, "BUTTON", "MWMWMW", BS_GROUPBOX, 20, 112, 250, 60);
  c.list = child(window, "LISTBOX", "", WS_BORDER, 290, 112, 140, 60);
  SendMessageA(c.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("MWMWMW"));
  c.combo = child(window, "COMBOBOX", "", CBS_DROPDOWNLIST, 440, 140, 120, 200);
  SendMessageA(c.combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("MWMWMW"));
  SendMessageA(c.combo, CB_SETCURSEL, 0, 0);
  c.tab = child(window, WC_TABCONTROLA, "", WS_CLIPSIBLINGS, 20, 190, 250, 90);
  TCITEMA tabItem = {};
  tabItem.mask = TCIF_TEXT;
  tabItem.pszText = const_cast<char*>("MWMWMW");
  SendMessageA(c.tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tabItem));
  c.status = child(window, STATUSCLASSNAMEA, "", CCS_NOPARENTALIGN | CCS_NORESIZE, 20, 300, 250, 24);
  SendMessageA(c.status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("MWMWMW"));
  c.header = child(window, WC_HEADERA, "", HDS_BUTTONS, 290, 190, 200, 24);
  HDITEMA headerItem = {};
  headerItem.mask = HDI_TEXT | HDI_WIDTH;
  headerItem.cxy = 150;
  headerItem.pszText = const_cast<char*>("MWMWMW");
  SendMessageA(c.header, HDM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&headerItem));
  c.listView = child(window, WC_LISTVIEWA, "", LVS_REPORT | WS_BORDER, 290, 230, 200, 90);
  addColumn(c.listView);
  c.tree = child(window, WC_TREEVIEWA, "", WS_BORDER, 510, 190, 160, 90);
  TVINSERTSTRUCTA node = {};
  node.hInsertAfter = TVI_ROOT;
  node.item.mask = TVIF_TEXT;
  node.item.pszText = const_cast<char*>("MWMWMW");
  SendMessageA(c.tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&node));
  c.toolbar = child(window, TOOLBARCLASSNAMEA, "",
                    CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN | TBSTYLE_FLAT | TBSTYLE_LIST, 20, 340, 300, 30);
  SendMessageA(c.toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBBUTTON buttons[2] = {};
  buttons[0].iBitmap = I_IMAGENONE;
  buttons[0].idCommand = 1;
  buttons[0].fsState = TBSTATE_ENABLED;
  buttons[0].fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT;
  buttons[0].iString = reinterpret_cast<INT_PTR>("MWMWMW");
  buttons[1] = buttons[0];
  buttons[1].idCommand = 2;
  buttons[1].fsState = 0;  // disabled
  SendMessageA(c.toolbar, TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(buttons));
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* params = static_cast<CreateParams*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    makeControls(window, *params->controls);
    skin::SkinOptions options;
    options.backgroundColour = kGreen;
    options.bottomBarHeight = kBar;
    // The first item takes the window's text colour, the second keeps its own.
    options.bottomBarItems = std::vector<skin::BottomBarItem>{{200, "MWMWMW", {}, 0}, {200, "MWMWMW", {}, kHostRed}};
    if (params->withOption) {
      options.textColour = kText;
      options.disabledTextColour = kDisabled;
    }
    skin::applySkin(window, options);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void startOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&init);
  skin::startEngine();
  skin::setControlOptions(true, 60);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = hostProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "TextColourHost";
  RegisterClassA(&wc);
}

class Window {
 public:
  explicit Window(bool withOption) {
    startOnce();
    CreateParams params{withOption, &controls};
    window = CreateWindowExA(0, "TextColourHost", "MWMWMW", WS_POPUP, 40, 40, 720, 440, nullptr, nullptr,
                             GetModuleHandleA(nullptr), &params);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    testsupport::waitFor([&] { return GetForegroundWindow() == window; });
    settle();
    // CW_TEXT_COLOUR_HOLD=<seconds> keeps the window up to look at.
    if (const char* hold = std::getenv("CW_TEXT_COLOUR_HOLD"))
      testsupport::pumpFor(static_cast<DWORD>(std::atoi(hold)) * 1000);
  }
  ~Window() {
    if (IsWindow(window)) DestroyWindow(window);
    settle();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  HWND window = nullptr;
  Controls controls;
};

// Where a text is: a control's window rectangle, or a part of the window's
// frame (screen coordinates).
using Area = std::function<RECT(const Window&)>;

Area controlArea(HWND Controls::*control) {
  return [control](const Window& w) {
    RECT r = {};
    GetWindowRect(w.controls.*control, &r);
    return r;
  };
}

// A rectangle of a control's client area that the control gives for one of
// its items (HDM_GETITEMRECT, TB_GETITEMRECT), in screen coordinates.
Area itemArea(HWND Controls::*control, UINT message, int item) {
  return [=](const Window& w) {
    HWND h = w.controls.*control;
    RECT r = {};
    SendMessageA(h, message, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
}

RECT windowPart(const Window& w, int left, int top, int right, int bottom) {
  RECT r = {};
  GetWindowRect(w.window, &r);
  return RECT{r.left + left, bottom < 0 ? r.bottom + top : r.top + top, r.left + right,
              bottom < 0 ? r.bottom + bottom : r.top + bottom};
}

int countNear(const Snapshot& shot, const RECT& area, COLORREF colour, int tolerance = 30) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (closeTo(shot.atScreen(x, y), colour, tolerance)) ++count;
  return count;
}

struct Case {
  const char* name;
  Area area;
  COLORREF withOption;  // the colour its text shows with the option
  COLORREF without;     // and without: the kind's own
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"title", [](const Window& w) { return windowPart(w, 20, 2, 200, kCaption); }, kText, kWhite},
      {"bar item without a colour", [](const Window& w) { return windowPart(w, 10, -kBar, 200, -4); }, kText, kBlack},
      {"bar item with its own colour", [](const Window& w) { return windowPart(w, 210, -kBar, 400, -4); }, kHostRed,
       kHostRed},
      {"label", controlArea(&Controls::label), kText, kBlack},
      {"label with the host's colour", controlArea(&Controls::hostLabel), kHostRed, kHostRed},
      {"edit", controlArea(&Controls::edit), kText, kBlack},
      {"push button", controlArea(&Controls::button), kText, kBlack},
      {"disabled push button", controlArea(&Controls::disabledButton), kDisabled, kGrey},
      {"check box", controlArea(&Controls::check), kText, kBlack},
      // A disabled check box has kept its text colour; the option's disabled colour shows.
      {"disabled check box", controlArea(&Controls::disabledCheck), kDisabled, kBlack},
      {"radio button", controlArea(&Controls::radio), kText, kBlack},
      {"disabled radio button", controlArea(&Controls::disabledRadio), kDisabled, kGrey},
      {"group box", controlArea(&Controls::group), kText, kBlack},
      {"list box", controlArea(&Controls::list), kText, kBlack},
      {"combo box", controlArea(&Controls::combo), kText, kBlack},
      {"tab", controlArea(&Controls::tab), kText, kBlack},
      {"status bar", controlArea(&Controls::status), kText, kBlack},
      {"header", itemArea(&Controls::header, HDM_GETITEMRECT, 0), kText, kBlack},
      {"list view", controlArea(&Controls::listView), kText, kBlack},
      {"tree view", controlArea(&Controls::tree), kText, kBlack},
      {"toolbar button", itemArea(&Controls::toolbar, TB_GETITEMRECT, 0), kText, kBlack},
      {"disabled toolbar button", itemArea(&Controls::toolbar, TB_GETITEMRECT, 1), kDisabled, RGB(0x80, 0x80, 0x80)},
  };
  return all;
}

std::string describe(const Snapshot& shot, const RECT& area) {
  // The brightest and darkest pixels, to tell what the text came out as.
  COLORREF light = 0, dark = kWhite;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      COLORREF c = shot.atScreen(x, y);
      if (testsupport::brightness(c) > testsupport::brightness(light)) light = c;
      if (testsupport::brightness(c) < testsupport::brightness(dark)) dark = c;
    }
  return "lightest " + hex(light) + ", darkest " + hex(dark);
}

// Text pixels: at least a few at their colour (anti-aliased edges aside).
constexpr int kTextPixels = 4;

TEST(TextColour, EveryKindShowsTheColourGiven) {
  Window w(true);
  Snapshot shot(w.window);
  for (const Case& c : cases()) {
    const RECT area = c.area(w);
    EXPECT_GE(countNear(shot, area, c.withOption), kTextPixels)
        << c.name << ": no text in " << hex(c.withOption) << " (" << describe(shot, area) << ")";
    // Nothing is left in the kind's own black or white (a grey may be a face's
    // shade), and each text is in one colour.
    if (c.without != c.withOption && (c.without == kBlack || c.without == kWhite)) {
      EXPECT_EQ(countNear(shot, area, c.without, 12), 0) << c.name << ": text left in " << hex(c.without);
    }
    COLORREF other = c.withOption == kText ? kDisabled : kText;
    EXPECT_EQ(countNear(shot, area, other, 20), 0) << c.name << ": text in " << hex(other);
  }
}

TEST(TextColour, WithoutTheOptionEveryKindKeepsItsOwn) {
  Window w(false);
  Snapshot shot(w.window);
  for (const Case& c : cases()) {
    const RECT area = c.area(w);
    EXPECT_GE(countNear(shot, area, c.without, 12), kTextPixels)
        << c.name << ": no text in " << hex(c.without) << " (" << describe(shot, area) << ")";
    EXPECT_EQ(countNear(shot, area, kText, 20), 0) << c.name;
    EXPECT_EQ(countNear(shot, area, kDisabled, 20), 0) << c.name;
  }
}

// The views' text colours are the engine's while skinned and the host's again
// after removeSkin; the option changes no view of a window without it.
TEST(TextColour, RemoveSkinGivesTheViewsTheirColoursBack) {
  Window plain(false);
  const LRESULT listViewOwn = SendMessageA(plain.controls.listView, LVM_GETTEXTCOLOR, 0, 0);
  const LRESULT treeOwn = SendMessageA(plain.controls.tree, TVM_GETTEXTCOLOR, 0, 0);
  Window w(true);
  EXPECT_EQ(SendMessageA(w.controls.listView, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(kText));
  EXPECT_EQ(SendMessageA(w.controls.tree, TVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(kText));
  ASSERT_TRUE(skin::removeSkin(w.window));
  settle();
  EXPECT_EQ(SendMessageA(w.controls.listView, LVM_GETTEXTCOLOR, 0, 0), listViewOwn);
  EXPECT_EQ(SendMessageA(w.controls.tree, TVM_GETTEXTCOLOR, 0, 0), treeOwn);
  // The host's own property stays; the engine's go.
  EXPECT_EQ(GetPropA(w.controls.hostLabel, "Kj_Ztys"), reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kHostRed)));
  EXPECT_EQ(GetPropA(w.controls.edit, "Kj_Ztys"), nullptr);
  EXPECT_EQ(GetPropA(w.controls.button, "Kj_Jzzts"), nullptr);
}

}  // namespace
