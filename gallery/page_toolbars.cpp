// The toolbar page: a toolbar with icons from an image list, separators, check
// and drop-down buttons, and a combo box and an edit placed on it; a second
// toolbar in list layout (icons left of their texts).
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "pages.h"

namespace gallery {

namespace {

HWND label(HWND parent, const char* text, int x, int y, int w) {
  return CreateWindowExA(WS_EX_TRANSPARENT, "Static", text, WS_CHILD | WS_VISIBLE | SS_LEFT, dp(x), dp(y), dp(w), dp(16), parent,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Five 16 x 16 icons: the program's own and four of the system's.
HIMAGELIST makeIcons() {
  HIMAGELIST icons = ImageList_Create(dp(16), dp(16), ILC_COLOR32 | ILC_MASK, 5, 0);
  HICON own = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(0x81), IMAGE_ICON, dp(16), dp(16), LR_DEFAULTCOLOR));
  ImageList_AddIcon(icons, own ? own : LoadIconA(nullptr, IDI_APPLICATION));
  if (own) DestroyIcon(own);
  for (LPCSTR system : {IDI_INFORMATION, IDI_WARNING, IDI_QUESTION, IDI_ERROR})
    ImageList_AddIcon(icons, LoadIconA(nullptr, system));
  return icons;
}

TBBUTTON button(int image, int command, BYTE style, const char* text, BYTE state = TBSTATE_ENABLED) {
  TBBUTTON b = {};
  b.iBitmap = image;
  b.idCommand = command;
  b.fsState = state;
  b.fsStyle = style;
  b.iString = reinterpret_cast<INT_PTR>(text);
  return b;
}

TBBUTTON separator(int width = 6) {
  TBBUTTON b = {};
  b.iBitmap = dp(width);
  b.fsStyle = BTNS_SEP;
  return b;
}

HWND makeToolbar(HWND parent, DWORD style, int x, int y, int w, int h, const TBBUTTON* buttons, int count) {
  HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                 WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER |
                                     TBSTYLE_FLAT | style,
                                 dp(x), dp(y), dp(w), dp(h), parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(makeIcons()));
  // Room for the skin's captions, which come out wider than the toolbar measures them.
  SendMessageA(toolbar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(dp(64), dp(120)));
  SendMessageA(toolbar, TB_ADDBUTTONSA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons));
  return toolbar;
}

// The image lists go with their toolbars.
LRESULT CALLBACK destroyImageList(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_NCDESTROY) {
    ImageList_Destroy(reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0)));
    RemoveWindowSubclass(toolbar, destroyImageList, 1);
  }
  return DefSubclassProc(toolbar, message, wParam, lParam);
}

}  // namespace

void createToolbarPage(HWND parent, const RECT& area) {
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_BAR_CLASSES};
  InitCommonControlsEx(&init);
  const int x = area.left + 10, w = area.right - area.left - 20;
  int y = area.top + 10;

  label(parent, "\xb9\xa4\xbe\xdf\xc0\xb8", x, y, 200);  // "工具栏"
  const TBBUTTON main[] = {
      button(0, 401, BTNS_BUTTON, "\xd0\xc2\xbd\xa8"),                 // "新建"
      button(1, 402, BTNS_BUTTON, "\xb4\xf2\xbf\xaa"),                 // "打开"
      button(2, 403, BTNS_BUTTON, "\xb1\xa3\xb4\xe6", 0),              // "保存", disabled
      separator(),
      button(3, 404, BTNS_CHECK, "\xb4\xd6\xcc\xe5", TBSTATE_ENABLED | TBSTATE_CHECKED),  // "粗体"
      button(4, 405, BTNS_CHECK, "\xd0\xb1\xcc\xe5"),                  // "斜体"
      separator(),
      button(1, 406, BTNS_DROPDOWN, "\xb5\xbc\xb3\xf6"),               // "导出"
      button(0, 407, BTNS_WHOLEDROPDOWN, "\xb8\xfc\xb6\xe0"),  // "更多"
      separator(220),  // the place of the combo box and the edit
  };
  HWND toolbar = makeToolbar(parent, 0, x, y + 20, w, 52, main, static_cast<int>(sizeof(main) / sizeof(main[0])));
  SetWindowSubclass(toolbar, destroyImageList, 1, 0);
  // A combo box and an edit on the toolbar, in the gap the last separator keeps.
  RECT gap = {};
  SendMessageA(toolbar, TB_GETITEMRECT, sizeof(main) / sizeof(main[0]) - 1, reinterpret_cast<LPARAM>(&gap));
  HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                               gap.left + dp(4), gap.top + dp(4), dp(100), dp(160), toolbar, nullptr, GetModuleHandleA(nullptr), nullptr);
  for (const char* item : {"\xd1\xa1\xcf\xee\xd2\xbb", "\xd1\xa1\xcf\xee\xb6\xfe", "\xd1\xa1\xcf\xee\xc8\xfd"})  // 选项一二三
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "\xcb\xd1\xcb\xf7", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,  // "搜索"
                  gap.left + dp(110), gap.top + dp(4), dp(104), dp(22), toolbar, nullptr, GetModuleHandleA(nullptr), nullptr);

  y += 100;
  label(parent, "\xc1\xd0\xb1\xed\xb2\xbc\xbe\xd6\xb5\xc4\xb9\xa4\xbe\xdf\xc0\xb8", x, y, 200);  // "列表布局的工具栏"
  const TBBUTTON list[] = {
      button(0, 411, BTNS_BUTTON, "\xbc\xf4\xc7\xd0"),  // "剪切"
      button(1, 412, BTNS_BUTTON, "\xb8\xb4\xd6\xc6"),  // "复制"
      button(2, 413, BTNS_BUTTON, "\xd5\xb3\xcc\xf9"),  // "粘贴"
      separator(),
      button(3, 414, BTNS_DROPDOWN, "\xb2\xe9\xd5\xd2"),                // "查找"
  };
  HWND listBar = makeToolbar(parent, TBSTYLE_LIST, x, y + 20, w, 30, list, static_cast<int>(sizeof(list) / sizeof(list[0])));
  SetWindowSubclass(listBar, destroyImageList, 1, 0);
}

}  // namespace gallery
