// The up-down controls and the header of the bar page: an up-down control
// attached to an edit, a horizontal up-down control beside its edit, and a
// stand-alone button-style header whose first item carries the program icon.
#include <windows.h>
#include <commctrl.h>

#include "pages.h"

namespace gallery {

namespace {

HWND create(HWND parent, const char* className, const char* text, DWORD style, DWORD exStyle, int x, int y, int w,
            int h) {
  return CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, dp(x), dp(y), dp(w), dp(h), parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// A see-through label above a control.
void label(HWND parent, const char* text, int x, int y, int w) {
  create(parent, "Static", text, SS_LEFT, WS_EX_TRANSPARENT, x, y, w, 16);
}

// An up-down control bound to `buddy`, counting 0..100 from 50.
HWND upDown(HWND parent, HWND buddy, DWORD style, int x, int y, int w, int h) {
  HWND control = create(parent, UPDOWN_CLASSA, "", UDS_SETBUDDYINT | UDS_ARROWKEYS | style, 0, x, y, w, h);
  SendMessageA(control, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SendMessageA(control, UDM_SETRANGE32, 0, 100);
  SendMessageA(control, UDM_SETPOS32, 0, 50);
  return control;
}

// The header's image list: the program icon at 16 x 16. Made once and kept
// for the process (every page switch re-creates the header, which does not
// own its image list).
HIMAGELIST programIconList() {
  static HIMAGELIST list = [] {
    HIMAGELIST made = ImageList_Create(dp(16), dp(16), ILC_COLOR32 | ILC_MASK, 1, 0);
    HICON icon = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(0x81), IMAGE_ICON, dp(16), dp(16), LR_DEFAULTCOLOR));
    if (made && icon) ImageList_AddIcon(made, icon);
    if (icon) DestroyIcon(icon);
    return made;
  }();
  return list;
}

void addHeaderItem(HWND header, int position, const char* text, int width, int format, int image = -1) {
  HDITEMA item = {};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = const_cast<char*>(text);
  item.cxy = dp(width);
  item.fmt = HDF_STRING | format;
  if (image >= 0) {
    item.mask |= HDI_IMAGE;
    item.fmt |= HDF_IMAGE;
    item.iImage = image;
  }
  SendMessageA(header, HDM_INSERTITEMA, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void createUpDownGroup(HWND parent, const RECT& area) {
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  const int x = area.left + 10;
  const int y = area.top + 10;
  const int width = area.right - area.left - 20;

  // "数值调节框（与编辑框相连）": the up-down control takes its place inside the
  // edit's right end.
  label(parent, "\xca\xfd\xd6\xb5\xb5\xf7\xbd\xda\xbf\xf2\xa3\xa8\xd3\xeb\xb1\xe0\xbc\xad\xbf\xf2\xcf\xe0\xc1\xac\xa3\xa9",
        x, y, 220);
  HWND edit = create(parent, "Edit", "", ES_NUMBER | WS_TABSTOP, WS_EX_CLIENTEDGE, x, y + 18, 140, 30);
  upDown(parent, edit, UDS_ALIGNRIGHT, 0, 0, 20, 30);

  // "水平数值调节框"
  label(parent, "\xcb\xae\xc6\xbd\xca\xfd\xd6\xb5\xb5\xf7\xbd\xda\xbf\xf2", x + 240, y, 200);
  HWND horizontalEdit = create(parent, "Edit", "", ES_NUMBER | WS_TABSTOP, WS_EX_CLIENTEDGE, x + 240, y + 18, 80, 30);
  upDown(parent, horizontalEdit, UDS_HORZ, x + 326, y + 18, 48, 30);

  // "按钮样式的表头": 名称 (with the icon), 大小 (right-aligned), 类型
  // (centred), 修改日期; the items fill the header's width.
  label(parent, "\xb0\xb4\xc5\xa5\xd1\xf9\xca\xbd\xb5\xc4\xb1\xed\xcd\xb7", x, y + 70, 200);
  HWND header = create(parent, WC_HEADERA, "", HDS_BUTTONS | HDS_HORZ, 0, x, y + 88, width, 26);
  SendMessageA(header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(programIconList()));
  const int columns[] = {220, 140, 160};
  addHeaderItem(header, 0, "\xc3\xfb\xb3\xc6", columns[0], HDF_LEFT, 0);
  addHeaderItem(header, 1, "\xb4\xf3\xd0\xa1", columns[1], HDF_RIGHT);
  addHeaderItem(header, 2, "\xc0\xe0\xd0\xcd", columns[2], HDF_CENTER);
  addHeaderItem(header, 3, "\xd0\xde\xb8\xc4\xc8\xd5\xc6\xda", width - columns[0] - columns[1] - columns[2], HDF_LEFT);
}

}  // namespace gallery
