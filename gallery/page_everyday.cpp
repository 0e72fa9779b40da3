// The everyday-window page: what ordinary programs are made of. A group box
// with radio buttons and a check box, a label and a link, a tab control whose
// pages are child dialogs (the second built only when its tab is first
// chosen, long after the skin), a status bar, and a switch that takes the
// skin off the window and puts it on again.
#include <windows.h>
#include <commctrl.h>

#include "pages.h"

namespace gallery {
namespace {

// Child IDs on the gallery window; onEverydayNotify and the switch tests match notifications and
// commands against them.
const int kTab = 500;
const int kFirstTabPage = 510;  // + tab index
const int kStatusBar = 520;
const int kSkinSwitch = 530;
const int kDarkSwitch = 540;

// Creates a visible child at 96-DPI coordinates scaled by dp and gives it the parent's font; id 0
// leaves it without an ID.
HWND child(HWND parent, const char* kind, const char* text, DWORD style, int x, int y, int w, int h, int id = 0) {
  HWND made = CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | style, dp(x), dp(y), dp(w), dp(h), parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  if (made) SendMessageA(made, WM_SETFONT, SendMessageA(parent, WM_GETFONT, 0, 0), FALSE);
  return made;
}

// TRUE for WM_INITDIALOG and FALSE otherwise leaves every other message to the dialog manager's
// defaults.
INT_PTR CALLBACK pageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// An empty child dialog over the tab control's display area; its controls are
// made in it afterwards.
HWND makeTabPage(HWND window, HWND tab, int index) {
  // In-memory template: the three zero WORDs mean no menu, the standard dialog class and an empty
  // title, and the zeroed header means no controls.
  struct {
    DLGTEMPLATE dialog;
    WORD menu, windowClass, title;
  } empty = {};
  // Without WS_VISIBLE the page stays hidden while it is moved and filled, until the ShowWindow at
  // the end.
  empty.dialog.style = WS_CHILD | DS_CONTROL;
  // The page is a sibling of the tab control, not its child, so it is placed in the window's
  // client coordinates.
  HWND page = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &empty.dialog, window, pageProc, 0);
  if (!page) return nullptr;
  // Index 0 gets ID 510 and index 1 gets 511; onEverydayNotify finds built pages by these IDs, and
  // without them would build a new page on each change.
  SetWindowLongPtrA(page, GWLP_ID, kFirstTabPage + index);
  SendMessageA(page, WM_SETFONT, SendMessageA(window, WM_GETFONT, 0, 0), FALSE);
  // The tab's screen rectangle is mapped into window coordinates first, then TabCtrl_AdjustRect
  // with FALSE shrinks it to the area under the tabs.
  RECT display = {};
  GetWindowRect(tab, &display);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&display), 2);
  TabCtrl_AdjustRect(tab, FALSE, &display);
  // HWND_TOP lifts the page above the tab; the tab's WS_CLIPSIBLINGS keeps it from painting over
  // the page.
  SetWindowPos(page, HWND_TOP, display.left, display.top, display.right - display.left,
               display.bottom - display.top, 0);
  if (index == 0) {
    child(page, "Static", "\xd3\xc3\xbb\xa7\xc3\xfb", SS_LEFT, 10, 12, 60, 18);  // "用户名"
    child(page, "Edit", "\xd5\xc5\xc8\xfd", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 80, 10, 160, 22);  // "张三"
    child(page, "Button", "\xbc\xc7\xd7\xa1\xce\xd2", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 42, 160, 22);  // "记住我"
    child(page, "Button", "\xb5\xc7\xc2\xbc", BS_PUSHBUTTON | WS_TABSTOP, 10, 74, 90, 28);  // "登录"
  } else {
    child(page, "Static", "\xd4\xda\xb5\xda\xd2\xbb\xb4\xce\xd1\xa1\xd6\xd0\xca\xb1\xc9\xfa\xb3\xc9",  // "在第一次选中时生成"
          SS_LEFT, 10, 12, 240, 18);
    HWND list = child(page, "ListBox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP, 10, 36, 200, 80);
    for (const char* item : {"\xb1\xb1\xbe\xa9", "\xc9\xcf\xba\xa3", "\xb9\xe3\xd6\xdd"})  // 北京 上海 广州
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    child(page, TRACKBAR_CLASSA, "", WS_TABSTOP, 220, 36, 120, 30);
  }
  ShowWindow(page, SW_SHOW);
  return page;
}

}  // namespace

void createEverydayPage(HWND parent, const RECT& area) {
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LINK_CLASS};
  InitCommonControlsEx(&init);
  const int left = area.left, top = area.top, width = area.right - area.left, bottom = area.bottom;

  child(parent, "Button", "\xd1\xa1\xcf\xee", BS_GROUPBOX, left + 10, top + 4, 230, 130);  // "选项"
  // WS_GROUP on the first radio button starts the group the second joins, so checking one clears
  // the other.
  HWND first = child(parent, "Button", "\xb1\xea\xd7\xbc", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, left + 24,
                     top + 28, 200, 22);  // "标准"
  child(parent, "Button", "\xbc\xf2\xbd\xe0", BS_AUTORADIOBUTTON, left + 24, top + 54, 200, 22);  // "简洁"
  child(parent, "Button", "\xcf\xd4\xca\xbe\xcd\xbc\xb1\xea", BS_AUTOCHECKBOX | WS_TABSTOP, left + 24, top + 88, 200,
        22);  // "显示图标"
  SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);

  child(parent, "Static", "\xd5\xe2\xca\xc7\xd2\xbb\xb8\xf6\xc6\xd5\xcd\xa8\xb1\xea\xc7\xa9",  // "这是一个普通标签"
        SS_LEFT, left + 260, top + 10, 240, 18);
  child(parent, "SysLink", "\xb2\xe9\xbf\xb4 <a>\xb0\xef\xd6\xfa\xce\xc4\xb5\xb5</a>",  // "查看 <a>帮助文档</a>"
        WS_TABSTOP, left + 260, top + 36, 240, 20);
  child(parent, "Button", "\xc6\xa4\xb7\xf4", BS_AUTOCHECKBOX | WS_TABSTOP, left + 260, top + 70, 200, 22,
        kSkinSwitch);  // "皮肤"
  CheckDlgButton(parent, kSkinSwitch, BST_CHECKED);
  child(parent, "Button", "\xc9\xee\xc9\xab\xc6\xa4\xb7\xf4", BS_AUTOCHECKBOX | WS_TABSTOP, left + 260, top + 100, 200,
        22, kDarkSwitch);  // "深色皮肤"
  if (darkSkin()) CheckDlgButton(parent, kDarkSwitch, BST_CHECKED);

  // The tab ends 50 units above the area's bottom, leaving room for the status bar: for an area
  // from 0 to 600, the tab runs from 150 to 550 and the bar from 560 to 584.
  HWND tab = child(parent, WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, left + 10, top + 150, width - 20,
                   bottom - top - 200, kTab);
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("\xd5\xcb\xbb\xa7");  // "账户"
  SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  item.pszText = const_cast<char*>("\xb3\xc7\xca\xd0");  // "城市"
  SendMessageA(tab, TCM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&item));
  // Only the first page is built now; the second waits for its first TCN_SELCHANGE.
  makeTabPage(parent, tab, 0);

  // CCS_NOPARENTALIGN and CCS_NORESIZE keep the bar at the given place and size instead of docking
  // it to the window's bottom.
  HWND status = child(parent, STATUSCLASSNAMEA, "", CCS_NOPARENTALIGN | CCS_NORESIZE | SBARS_SIZEGRIP, left + 10,
                      bottom - 40, width - 20, 24, kStatusBar);
  // Right edges in pixels, scaled here because SB_SETPARTS bypasses child's dp; -1 stretches the
  // last part to the bar's end.
  const int parts[] = {dp(160), dp(320), -1};
  SendMessageA(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
  SendMessageA(status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("\xbe\xcd\xd0\xf7"));  // "就绪"
  SendMessageA(status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("\xb5\xda 1 \xd2\xb3"));  // "第 1 页"
  SendMessageA(status, SB_SETTEXTA, 2, reinterpret_cast<LPARAM>("UTF-8"));
}

bool onEverydayNotify(HWND window, const NMHDR& header) {
  // Anything other than a selection change on this tab returns false, leaving it to the caller.
  if (header.idFrom != kTab || header.code != TCN_SELCHANGE) return false;
  const int chosen = static_cast<int>(SendMessageA(header.hwndFrom, TCM_GETCURSEL, 0, 0));
  // The chosen page is built if missing and shown, the other hidden; a page whose creation failed
  // is skipped.
  for (int index = 0; index < 2; ++index) {
    HWND page = GetDlgItem(window, kFirstTabPage + index);
    if (index == chosen && !page) page = makeTabPage(window, header.hwndFrom, index);  // built on demand
    if (page) ShowWindow(page, index == chosen ? SW_SHOW : SW_HIDE);
  }
  return true;
}

bool everydaySkinSwitch(int id) { return id == kSkinSwitch; }
bool everydayDarkSwitch(int id) { return id == kDarkSwitch; }

}  // namespace gallery
