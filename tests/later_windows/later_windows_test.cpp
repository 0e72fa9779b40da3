// Windows laid out as everyday programs are: controls made after the skin (in
// WM_CREATE right after applySkin, and after the window shows), a child dialog
// used as a page and a panel of the program's own class holding controls
// (children of children), a control moved in with SetParent; then the skin
// taken off and put on again.
//
// Built as an ANSI and, with UNICODE defined, as a Unicode program: the
// generic names then pick the A or the W set.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "skin/core/engine_state.h"
#include "skin/core/host_changes.h"
#include "skin/core/later_windows.h"
#include "skin/core/subclass.h"
#include "skin/skin.h"
#include "test_windows.h"

namespace {

using testsupport::procedureOf;
using testsupport::settle;
using testsupport::Snapshot;

constexpr COLORREF kGreen = RGB(40, 160, 70);
constexpr COLORREF kPanelRed = RGB(200, 30, 30);

const TCHAR kHostClass[] = TEXT("LaterWindowsHost");
const TCHAR kPanelClass[] = TEXT("LaterWindowsPanel");
const TCHAR kOwnPaintClass[] = TEXT("LaterWindowsOwnPaintPanel");

// Control ids.
enum : int {
  kEarlyButton = 101,  // made before applySkin
  kCreateButton,       // made in WM_CREATE right after applySkin
  kCreateEdit,
  kQuietCheck,         // WS_EX_NOPARENTNOTIFY
  kTab,
  kPage,               // a child dialog on the tab control
  kPageEdit,
  kPageCheck,
  kPageButton,
  kPanel,              // the program's own panel class
  kPanelTrackbar,
  kPanelList,
  kOwnPaintPanel,      // a panel that paints its own background
  kLateCheck,          // made after the window shows
  kLateList,
  kLateTrackbar,
  kMovedButton,        // made elsewhere, moved in with SetParent
  kGroup,              // a group box, its radio buttons beside it
  kRadioA,
  kRadioB,
  kLabel,              // a static without WS_EX_TRANSPARENT
  kLink,
  kStatus,
};

struct Options {
  bool skin = true;
  bool picture = false;
};

// What the host saw: WM_COMMAND codes by control id, and the meaningful
// commands and notifications in order (the window's and the page's).
std::map<int, std::vector<int>> commands;
std::vector<std::string> seen;

void noteCommand(const char* to, WPARAM wParam) {
  seen.push_back(std::string(to) + " WM_COMMAND id=" + std::to_string(LOWORD(wParam)) + " code=" +
                 std::to_string(HIWORD(wParam)));
}

void noteNotify(const NMHDR* header) {
  // Paint and pointer feedback means nothing to the host.
  switch (header->code) {
    case TCN_SELCHANGE:
    case TCN_SELCHANGING:
    case NM_CLICK:
    case NM_RETURN:
      seen.push_back("WM_NOTIFY id=" + std::to_string(header->idFrom) + " code=" +
                     std::to_string(static_cast<int>(header->code)));
      break;
    default:
      break;
  }
}

HBRUSH redBrush() {
  static HBRUSH brush = CreateSolidBrush(kPanelRed);
  return brush;
}

LRESULT CALLBACK ownPaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT r = {};
    GetClientRect(window, &r);
    FillRect(reinterpret_cast<HDC>(wParam), &r, redBrush());
    return 1;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

INT_PTR CALLBACK pageProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) noteCommand("page", wParam);
  return message == WM_INITDIALOG;
}

// A child dialog from an in-memory template with an edit, a check box and a button.
HWND makePage(HWND parent, int x, int y) {
  struct Item {
    DLGITEMTEMPLATE item;
    WORD classAtom[2];
    WORD text;
    WORD extra;
    WORD pad;  // the next item starts on a DWORD
  };
  struct Template {
    DLGTEMPLATE dialog;
    WORD menu, windowClass, title;
    Item items[3];
  };
  alignas(4) static Template t = {};
  std::memset(&t, 0, sizeof(t));
  t.dialog.style = WS_CHILD | DS_CONTROL | WS_VISIBLE;
  t.dialog.cdit = 3;
  t.dialog.cx = 120;
  t.dialog.cy = 70;
  const WORD classes[3] = {0x0081, 0x0080, 0x0080};  // edit, button, button
  const DWORD styles[3] = {WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                           WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON};
  const int ids[3] = {kPageEdit, kPageCheck, kPageButton};
  for (int i = 0; i < 3; ++i) {
    DLGITEMTEMPLATE& item = t.items[i].item;
    item.style = styles[i];
    item.x = 5;
    item.y = static_cast<short>(5 + 18 * i);
    item.cx = 60;
    item.cy = 14;
    item.id = static_cast<WORD>(ids[i]);
    t.items[i].classAtom[0] = 0xFFFF;
    t.items[i].classAtom[1] = classes[i];
  }
  HWND page = CreateDialogIndirectParam(GetModuleHandle(nullptr), &t.dialog, parent, pageProc, 0);
  SetWindowLongPtr(page, GWLP_ID, kPage);
  SetWindowPos(page, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return page;
}

HWND child(HWND parent, const TCHAR* cls, const TCHAR* text, DWORD style, int x, int y, int w, int h, int id,
           DWORD exStyle = 0) {
  return CreateWindowEx(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandle(nullptr), nullptr);
}

void makeCreateTimeControls(HWND window) {
  child(window, TEXT("Button"), TEXT("made in WM_CREATE"), BS_PUSHBUTTON, 20, 50, 140, 26, kCreateButton);
  child(window, TEXT("Edit"), TEXT("text"), WS_BORDER | ES_AUTOHSCROLL, 20, 85, 140, 22, kCreateEdit);
  child(window, TEXT("Button"), TEXT("quiet"), BS_AUTOCHECKBOX, 20, 115, 140, 22, kQuietCheck,
        WS_EX_NOPARENTNOTIFY);
  HWND tab = child(window, WC_TABCONTROL, TEXT(""), WS_CLIPSIBLINGS, 200, 40, 300, 200, kTab);
  TCITEM item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<TCHAR*>(TEXT("first"));
  TabCtrl_InsertItem(tab, 0, &item);
  item.pszText = const_cast<TCHAR*>(TEXT("second"));
  TabCtrl_InsertItem(tab, 1, &item);
  makePage(tab, 10, 30);
  HWND panel = child(window, kPanelClass, TEXT(""), 0, 20, 260, 260, 120, kPanel);
  child(panel, TRACKBAR_CLASS, TEXT(""), 0, 10, 10, 200, 30, kPanelTrackbar);
  HWND list = child(panel, TEXT("ListBox"), TEXT(""), WS_BORDER | LBS_NOTIFY, 10, 45, 200, 60, kPanelList);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TEXT("one")));
  child(window, kOwnPaintClass, TEXT(""), 0, 320, 260, 120, 80, kOwnPaintPanel);
  child(window, TEXT("Button"), TEXT("group"), BS_GROUPBOX, 520, 40, 160, 90, kGroup);
  HWND radio = child(window, TEXT("Button"), TEXT("A"), BS_AUTORADIOBUTTON | WS_GROUP, 530, 60, 140, 22, kRadioA);
  child(window, TEXT("Button"), TEXT("B"), BS_AUTORADIOBUTTON, 530, 90, 140, 22, kRadioB);
  SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
  child(window, TEXT("Static"), TEXT("a label"), SS_LEFT, 520, 140, 160, 18, kLabel);
  child(window, TEXT("SysLink"), TEXT("<a>a link</a>"), WS_TABSTOP, 520, 165, 160, 20, kLink);
  HWND status = child(window, STATUSCLASSNAME, TEXT("ready"), CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 398, 700, 22,
                      kStatus);
  int parts[] = {200, -1};
  SendMessage(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
}

Options currentOptions;

// A picture for the background: a BMP in memory whose pixels differ along
// both axes, so that a page out of line with the window shows.
std::string gradientPicture(int w, int h) {
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof(info);
  info.biWidth = w;
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = 24;
  const int stride = (w * 3 + 3) & ~3;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * h);
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
  bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
  std::string row(static_cast<std::size_t>(stride), '\0');
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      row[static_cast<std::size_t>(3 * x)] = static_cast<char>((x * 7) & 0xFF);
      row[static_cast<std::size_t>(3 * x + 1)] = static_cast<char>((y * 5) & 0xFF);
      row[static_cast<std::size_t>(3 * x + 2)] = static_cast<char>(((x + y) * 3) & 0xFF);
    }
    bytes += row;
  }
  return bytes;
}

skin::SkinOptions skinOptions(bool picture) {
  skin::SkinOptions options;
  if (picture) {
    options.backgroundPicture = gradientPicture(640, 480);
    options.pictureMode = 3;  // stretched over the window
  } else {
    options.backgroundColour = kGreen;
  }
  return options;
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      child(window, TEXT("Button"), TEXT("early"), BS_PUSHBUTTON, 20, 15, 140, 26, kEarlyButton);
      if (currentOptions.skin) skin::applySkin(window, skinOptions(currentOptions.picture));
      makeCreateTimeControls(window);
      return 0;
    case WM_COMMAND:
      commands[LOWORD(wParam)].push_back(HIWORD(wParam));
      noteCommand("window", wParam);
      return 0;
    case WM_NOTIFY:
      noteNotify(reinterpret_cast<const NMHDR*>(lParam));
      break;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void registerClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LINK_CLASS};
  InitCommonControlsEx(&init);
  WNDCLASSEX wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = hostProc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kHostClass;
  RegisterClassEx(&wc);
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = kPanelClass;
  RegisterClassEx(&wc);
  wc.lpfnWndProc = ownPaintProc;
  wc.lpszClassName = kOwnPaintClass;
  RegisterClassEx(&wc);
}

void startEngineOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  skin::startEngine();
  skin::setControlOptions(true, 160);
}

// The everyday window: made, shown, with controls added after showing and
// one moved in from another window.
HWND makeWindow(const Options& options) {
  registerClasses();
  startEngineOnce();
  currentOptions = options;
  HWND window = CreateWindowEx(0, kHostClass, TEXT("everyday"), WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 40, 40,
                               700, 420, nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  settle();
  child(window, TEXT("Button"), TEXT("late"), BS_AUTOCHECKBOX, 20, 140, 140, 22, kLateCheck);
  HWND list = child(window, TEXT("ListBox"), TEXT(""), WS_BORDER | LBS_NOTIFY, 20, 170, 140, 60, kLateList);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TEXT("late")));
  child(window, TRACKBAR_CLASS, TEXT(""), 0, 200, 250, 100, 0, kLateTrackbar);  // zero height: made, hidden later
  // Made in a plain window, then moved in.
  HWND elsewhere = CreateWindowEx(0, TEXT("Static"), TEXT(""), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandle(nullptr), nullptr);
  HWND moved = child(elsewhere, TEXT("Button"), TEXT("moved in"), BS_PUSHBUTTON, 0, 0, 100, 24, kMovedButton);
  SetParent(moved, window);
  SetWindowPos(moved, nullptr, 420, 370, 100, 24, SWP_NOZORDER | SWP_SHOWWINDOW);
  DestroyWindow(elsewhere);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle();
  return window;
}

HWND page(HWND window) { return GetDlgItem(GetDlgItem(window, kTab), kPage); }
HWND panel(HWND window) { return GetDlgItem(window, kPanel); }

// Every control of the window, by id, wherever it sits.
HWND control(HWND window, int id) {
  if (id == kPageEdit || id == kPageCheck || id == kPageButton) return GetDlgItem(page(window), id);
  if (id == kPanelTrackbar || id == kPanelList) return GetDlgItem(panel(window), id);
  if (id == kPage) return page(window);
  return GetDlgItem(window, id);
}

bool engineProcedure(HWND window) { return GetProp(window, TEXT("Hw_hProc")) != nullptr || GetProp(window, TEXT("Kj_hProc")) != nullptr; }

// The windows the program made, and what a program can read of each.
struct WindowState {
  int id = 0;
  WNDPROC procedure = nullptr;
  LONG_PTR style = 0;
  LONG_PTR exStyle = 0;
  int region = 0;
  std::set<std::string> properties;
};

BOOL CALLBACK collectProperty(HWND, LPSTR name, HANDLE, ULONG_PTR list) {
  if (IS_INTRESOURCE(name)) return TRUE;  // atoms of the system's own
  reinterpret_cast<std::set<std::string>*>(list)->insert(name);
  return TRUE;
}

WindowState stateOf(HWND window, int id) {
  WindowState state;
  state.id = id;
  state.procedure = procedureOf(window);
  state.style = GetWindowLongPtr(window, GWL_STYLE);
  state.exStyle = GetWindowLongPtr(window, GWL_EXSTYLE);
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  state.region = GetWindowRgn(window, probe);
  DeleteObject(probe);
  EnumPropsExA(window, collectProperty, reinterpret_cast<LPARAM>(&state.properties));
  return state;
}

const int kAllIds[] = {kEarlyButton, kCreateButton, kCreateEdit, kQuietCheck, kTab, kPage, kPageEdit,
                       kPageCheck, kPageButton, kPanel, kPanelTrackbar, kPanelList, kOwnPaintPanel, kLateCheck,
                       kLateList, kLateTrackbar, kMovedButton, kGroup, kRadioA, kRadioB, kLabel, kLink,
                       kStatus};

std::vector<WindowState> statesOf(HWND window) {
  std::vector<WindowState> states{stateOf(window, 0)};
  for (int id : kAllIds) states.push_back(stateOf(control(window, id), id));
  return states;
}

void destroy(HWND window) {
  DestroyWindow(window);
  settle();
}

bool closeTo(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// --- Controls made later are skinned.

TEST(LaterWindows, EveryControlMadeAfterTheSkinIsSkinnedAtAnyDepth) {
  HWND window = makeWindow({});
  const int skinned[] = {kEarlyButton, kCreateButton, kCreateEdit,    kQuietCheck, kTab,       kPage,
                         kPageEdit,    kPageCheck,    kPageButton,    kPanel,      kPanelTrackbar, kPanelList,
                         kLateCheck,   kLateList,     kLateTrackbar,  kMovedButton, kGroup,     kRadioA,
                         kRadioB,      kLabel,        kLink,          kStatus};
  for (int id : skinned) {
    HWND c = control(window, id);
    EXPECT_NE(c, nullptr) << id;
    if (!c) continue;
    EXPECT_TRUE(engineProcedure(c)) << "control " << id << " is skinned";
  }
  // A push button made later is owner-drawn, as one made before the skin.
  EXPECT_EQ(GetWindowLongPtr(control(window, kCreateButton), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(GetWindowLongPtr(control(window, kPageButton), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  // The panel that draws its own background is left alone, as are the
  // engine's own windows: nothing is waiting for its WM_CREATE any more.
  EXPECT_EQ(skin::detail::windowsBeingBorn(), 0);
  EXPECT_TRUE(skin::detail::watchingLaterWindows());
  destroy(window);
  EXPECT_FALSE(skin::detail::watchingLaterWindows()) << "the hook goes with the last skinned window";
  EXPECT_EQ(skin::skinRegistry.count(), 0);
}

TEST(LaterWindows, ControlsMadeLaterWorkForTheHostAsWithoutTheSkin) {
  for (bool skinned : {false, true}) {
    commands.clear();
    HWND window = makeWindow({skinned});
    for (int id : {kCreateButton, kPageButton, kMovedButton, kLateCheck}) {
      SendMessage(control(window, id), BM_CLICK, 0, 0);
      settle();
    }
    SetWindowText(control(window, kPageEdit), TEXT("typed"));
    TCHAR text[32] = {};
    GetWindowText(control(window, kPageEdit), text, 32);
    EXPECT_EQ(std::basic_string<TCHAR>(text), std::basic_string<TCHAR>(TEXT("typed")));
    EXPECT_EQ(SendMessage(control(window, kLateCheck), BM_GETCHECK, 0, 0), BST_CHECKED) << skinned;
    // The page's button speaks to the page, the others to the window.
    EXPECT_EQ(commands[kCreateButton], std::vector<int>{BN_CLICKED}) << skinned;
    EXPECT_EQ(commands[kMovedButton], std::vector<int>{BN_CLICKED}) << skinned;
    EXPECT_EQ(commands[kLateCheck], std::vector<int>{BN_CLICKED}) << skinned;
    destroy(window);
  }
}

TEST(LaterWindows, AControlMovedOutIsGivenBackAndMovedInAgainIsSkinned) {
  HWND plainParent = CreateWindowEx(0, TEXT("Static"), TEXT(""), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandle(nullptr), nullptr);
  HWND reference = child(plainParent, TEXT("Button"), TEXT("x"), BS_AUTOCHECKBOX, 0, 0, 50, 20, 1);
  HWND window = makeWindow({});
  HWND check = control(window, kLateCheck);
  ASSERT_TRUE(engineProcedure(check));
  SetParent(check, plainParent);
  settle();
  EXPECT_FALSE(engineProcedure(check));
  EXPECT_EQ(procedureOf(check), procedureOf(reference)) << "the button's own procedure again";
  EXPECT_EQ(GetProp(check, TEXT("Hw_FuID")), nullptr);
  // Still a working check box for the host.
  SendMessage(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Back in: skinned when it first asks the window for its colours.
  SetParent(check, window);
  ShowWindow(check, SW_SHOW);
  RedrawWindow(check, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_TRUE(testsupport::waitFor([&] { return engineProcedure(check); }));
  destroy(window);
  DestroyWindow(plainParent);
}

// --- The same real input, plain and skinned: the host sees the same.

void clickAt(HWND control, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(control, &p);
  testsupport::moveAndSettle(p.x, p.y);
  INPUT press[2] = {testsupport::mouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y),
                    testsupport::mouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y)};
  SendInput(2, press, sizeof(INPUT));
  testsupport::waitFor([&] { return testsupport::mouseMessages(WM_LBUTTONUP) > 0; }, 3000);
  settle();
}

void clickCentre(HWND control) {
  RECT r = {};
  GetClientRect(control, &r);
  clickAt(control, r.right / 2, r.bottom / 2);
}

void keys(const std::vector<WORD>& virtualKeys) {
  for (WORD key : virtualKeys) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    settle();
  }
}

std::vector<std::string> runScript(bool skinned) {
  seen.clear();
  HWND window = makeWindow({skinned});
  SetForegroundWindow(window);
  testsupport::waitFor([&] { return GetForegroundWindow() == window; });
  clickCentre(control(window, kCreateButton));
  clickAt(control(window, kPageCheck), 6, 10);
  clickCentre(control(window, kPageEdit));
  keys({'A', 'B', 'C'});
  RECT tab = {};
  TabCtrl_GetItemRect(control(window, kTab), 1, &tab);
  clickAt(control(window, kTab), (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  keys({VK_LEFT});
  clickAt(control(window, kRadioB), 6, 11);
  clickAt(control(window, kLateList), 10, 6);
  clickAt(control(window, kLink), 12, 9);
  clickCentre(control(window, kMovedButton));
  // What the controls hold at the end.
  TCHAR text[32] = {};
  GetWindowText(control(window, kPageEdit), text, 32);
  seen.push_back("page edit: " + std::to_string(lstrlen(text)) + " characters");
  for (int id : {kPageCheck, kRadioA, kRadioB, kLateCheck})
    seen.push_back("check " + std::to_string(id) + ": " +
                   std::to_string(SendMessage(control(window, id), BM_GETCHECK, 0, 0)));
  seen.push_back("tab: " + std::to_string(TabCtrl_GetCurSel(control(window, kTab))));
  seen.push_back("list: " + std::to_string(SendMessage(control(window, kLateList), LB_GETCURSEL, 0, 0)));
  destroy(window);
  return seen;
}

TEST(Differential, RealInputSeenAlikePlainAndSkinned) {
  const std::vector<std::string> plain = runScript(false);
  const std::vector<std::string> skinned = runScript(true);
  // The script did something: the plain run saw the clicks and the tab change.
  EXPECT_GE(std::count(plain.begin(), plain.end(), "WM_NOTIFY id=" + std::to_string(kTab) + " code=" +
                                                       std::to_string(static_cast<int>(TCN_SELCHANGE))),
            2);
  EXPECT_EQ(plain, skinned);
  if (plain != skinned) {
    for (const std::string& line : plain) std::printf("plain:   %s\n", line.c_str());
    for (const std::string& line : skinned) std::printf("skinned: %s\n", line.c_str());
  }
}

// --- Pages show the window's background, lined up with it.

// The window's pixels in the panel's client area, taken with the panel hidden
// (the window's background) and shown; the panel's controls are left out.
void expectPanelShowsWhatLiesBehind(HWND window, const char* when) {
  HWND p = panel(window);
  RECT client = {};
  GetClientRect(p, &client);
  ShowWindow(p, SW_HIDE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle();
  Snapshot hidden(window);
  ShowWindow(p, SW_SHOW);
  RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle();
  Snapshot shown(window);
  int compared = 0, differing = 0;
  for (int y = 0; y < client.bottom; y += 3) {
    for (int x = 0; x < client.right; x += 3) {
      POINT at = {x, y};
      ClientToScreen(p, &at);
      HWND under = WindowFromPoint(at);
      if (under != p) continue;  // a control of the page, or outside
      ++compared;
      if (shown.atScreen(at.x, at.y) != hidden.atScreen(at.x, at.y)) ++differing;
    }
  }
  EXPECT_GT(compared, 100) << when;
  EXPECT_EQ(differing, 0) << when << ": of " << compared << " pixels of the page";
}

TEST(Pages, ShowTheWindowsBackgroundLinedUpAlsoAfterMoving) {
  HWND window = makeWindow({true, true});
  expectPanelShowsWhatLiesBehind(window, "as made");
  SetWindowPos(panel(window), nullptr, 27, 251, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  settle();
  expectPanelShowsWhatLiesBehind(window, "after moving");
  destroy(window);
}

TEST(Pages, ContainersShowTheBackgroundAndASelfPaintedPanelKeepsItsLook) {
  HWND window = makeWindow({});
  Snapshot shot(window);
  // A point of the panel and of the page where no control is.
  COLORREF panelPixel = shot.client(panel(window), 250, 110);
  COLORREF pagePixel = shot.client(page(window), 170, 100);
  EXPECT_TRUE(closeTo(panelPixel, kGreen, 0)) << std::hex << panelPixel;
  EXPECT_TRUE(closeTo(pagePixel, kGreen, 0)) << std::hex << pagePixel;
  EXPECT_EQ(shot.client(control(window, kOwnPaintPanel), 60, 40), kPanelRed);
  EXPECT_FALSE(engineProcedure(control(window, kOwnPaintPanel)) &&
               shot.client(control(window, kOwnPaintPanel), 60, 40) != kPanelRed);
  destroy(window);
}

// --- Off and on again.

TEST(RemoveSkin, LeavesEveryWindowAsNeverSkinnedAndTheSkinGoesOnAgain) {
  HWND plain = makeWindow({false});
  const std::vector<WindowState> never = statesOf(plain);
  destroy(plain);

  HWND window = makeWindow({});
  ASSERT_EQ(skin::skinRegistry.count(), 1);
  EXPECT_FALSE(skin::removeSkin(control(window, kCreateButton))) << "only a skinned window";
  ASSERT_TRUE(skin::removeSkin(window));
  settle();
  EXPECT_EQ(skin::skinRegistry.count(), 0);
  EXPECT_FALSE(skin::detail::watchingLaterWindows());
  EXPECT_FALSE(skin::removeSkin(window)) << "a second time";
  const std::vector<WindowState> after = statesOf(window);
  ASSERT_EQ(after.size(), never.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "window id " << after[i].id);
    EXPECT_EQ(after[i].procedure, never[i].procedure);
    EXPECT_EQ(after[i].style, never[i].style);
    EXPECT_EQ(after[i].exStyle, never[i].exStyle);
    EXPECT_EQ(after[i].region, never[i].region);
    EXPECT_EQ(after[i].properties, never[i].properties);
  }
  // The window behaves as a plain one: the page draws its own face again.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle();
  EXPECT_EQ(Snapshot(window).client(page(window), 170, 100), GetSysColor(COLOR_3DFACE));

  // On again, with a picture this time.
  skin::applySkin(window, skinOptions(true));
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  settle();
  EXPECT_TRUE(engineProcedure(control(window, kPageEdit)));
  EXPECT_TRUE(engineProcedure(control(window, kLateTrackbar)));
  Snapshot again(window);
  int pictured = 0;
  for (int x = 180; x < 300; x += 10)
    if (!closeTo(again.client(window, x, 395), kGreen, 8) && !closeTo(again.client(window, x, 395), GetSysColor(COLOR_3DFACE), 0))
      ++pictured;
  EXPECT_GT(pictured, 6) << "the background picture is drawn";
  destroy(window);
  EXPECT_EQ(skin::skinRegistry.count(), 0);
}

// A control the host subclassed after the skin keeps the host's procedure on
// top; the engine's below it only passes messages on.
LRESULT CALLBACK hostSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC previous = reinterpret_cast<WNDPROC>(GetProp(window, TEXT("HostPrevious")));
  if (message == WM_USER + 7) return 77;
  return CallWindowProc(previous, window, message, wParam, lParam);
}

TEST(RemoveSkin, AHostSubclassOverTheEngineKeepsWorking) {
  HWND window = makeWindow({});
  HWND check = control(window, kLateCheck);
  SetProp(check, TEXT("HostPrevious"), reinterpret_cast<HANDLE>(procedureOf(check)));
  SetWindowLongPtr(check, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostSubclass));
  ASSERT_TRUE(skin::removeSkin(window));
  settle();
  EXPECT_EQ(procedureOf(check), hostSubclass);
  EXPECT_EQ(skin::detail::retiredProcedureCount(), 1);
  EXPECT_EQ(SendMessage(check, WM_USER + 7, 0, 0), 77);
  commands.clear();
  SendMessage(check, BM_CLICK, 0, 0);
  settle();
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(commands[kLateCheck], std::vector<int>{BN_CLICKED});
  EXPECT_EQ(GetProp(check, TEXT("Hw_hProc")), nullptr);
  // Skinned again, the engine's procedure under the host's serves again.
  skin::applySkin(window, skinOptions(false));
  settle();
  EXPECT_EQ(skin::detail::retiredProcedureCount(), 0);
  EXPECT_NE(GetProp(check, TEXT("Hw_hProc")), nullptr);
  EXPECT_EQ(SendMessage(check, WM_USER + 7, 0, 0), 77);
  destroy(window);
}

TEST(RemoveSkin, FiftyCyclesLeaveNoHandlesOrRecords) {
  HWND window = makeWindow({});
  skin::removeSkin(window);
  settle();
  const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 50; ++i) {
    skin::applySkin(window, skinOptions(i % 2 == 1));
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    settle();
    ASSERT_TRUE(skin::removeSkin(window));
    settle();
  }
  EXPECT_EQ(skin::skinRegistry.count(), 0);
  EXPECT_EQ(skin::memoryImageRegistry.size(), 0u);
  EXPECT_EQ(skin::notedHostWindowCount(), 0);
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore + gdiBefore / 10);
  destroy(window);
}

}  // namespace
