// The list page: a list box with a scroll bar, a report-style list view with a
// header, small icons and more rows than it shows, a tree view, an IP-address
// field and a date-time picker, each under a see-through label.
#include "pages.h"

#include <commctrl.h>

#include <string>

namespace gallery {

namespace {

// Creates a visible child with no ID, scaling position and size through dp; no font is set.
HWND create(HWND parent, const char* className, const char* text, DWORD style, DWORD exStyle, int x, int y, int w,
            int h) {
  return CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, dp(x), dp(y), dp(w), dp(h), parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

void label(HWND parent, const char* text, int x, int y, int w) {
  create(parent, "Static", text, SS_LEFT, WS_EX_TRANSPARENT, x, y, w, 16);
}

// "第 n 项"
std::string nth(int n) { return "\xb5\xda " + std::to_string(n) + " \xcf\xee"; }

// Thirty items, more than the 250-unit box shows, so it scrolls; the third item (index 2) starts
// selected.
void fillListBox(HWND list) {
  for (int i = 1; i <= 30; ++i) {
    std::string item = "\xc1\xd0\xb1\xed\xcf\xee " + std::to_string(i);  // "列表项 n"
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageA(list, LB_SETCURSEL, 2, 0);
}

// Inserts a column at position index with a dp-scaled width; iSubItem ties it to the cells setCell
// fills for that index.
void addColumn(HWND view, int index, const char* title, int width) {
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = const_cast<char*>(title);
  column.cx = dp(width);
  column.iSubItem = index;
  SendMessageA(view, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// The row goes in wParam; only iSubItem and pszText are set in the item.
void setCell(HWND view, int row, int column, const std::string& text) {
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(view, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Small icons from the program icon; the list view destroys the image list
// with itself.
void giveSmallIcons(HWND view) {
  HIMAGELIST icons = ImageList_Create(dp(16), dp(16), ILC_COLOR32 | ILC_MASK, 1, 1);
  // The icon comes from the program's own resources; if it is missing the image list stays empty.
  HICON icon = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(0x81), IMAGE_ICON, dp(16), dp(16), LR_DEFAULTCOLOR));
  if (icon) {
    ImageList_AddIcon(icons, icon);
    // ImageList_AddIcon copies the icon into the list, so the loaded one can be destroyed at once.
    DestroyIcon(icon);
  }
  SendMessageA(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
}

void fillListView(HWND view) {
  SendMessageA(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  addColumn(view, 0, "\xc3\xfb\xb3\xc6", 200);  // "名称"
  addColumn(view, 1, "\xb4\xf3\xd0\xa1", 100);  // "大小"
  addColumn(view, 2, "\xc0\xe0\xd0\xcd", 160);  // "类型"
  giveSmallIcons(view);
  // Sixty rows, more than the 330-unit view shows, so it scrolls.
  for (int row = 0; row < 60; ++row) {
    std::string name = "\xce\xc4\xbc\xfe " + std::to_string(row + 1) + ".txt";  // "文件 n.txt"
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.pszText = const_cast<char*>(name.c_str());
    item.iImage = 0;
    // iItem equals the number of rows so far, so each row is appended and setCell below reaches it
    // by the same index.
    SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // Sizes follow (row + 1) * 37 mod 900 + 4, between 4 and 903 KB: row 0 gives 41 KB, row 24
    // gives 925 mod 900 + 4 = 29 KB.
    setCell(view, row, 1, std::to_string((row + 1) * 37 % 900 + 4) + " KB");
    setCell(view, row, 2, "\xce\xc4\xb1\xbe\xce\xc4\xb5\xb5");  // "文本文档"
  }
  LVITEMA selected = {};
  selected.stateMask = LVIS_SELECTED;
  selected.state = LVIS_SELECTED;
  // Selects the second row; LVS_SHOWSELALWAYS keeps it highlighted while the view lacks focus.
  SendMessageA(view, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
}

// Appends a node under parent (TVI_ROOT for a top-level one) and returns its handle for children
// and expansion.
HTREEITEM addNode(HWND tree, HTREEITEM parent, const std::string& text) {
  TVINSERTSTRUCTA insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<char*>(text.c_str());
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// One root with three groups of three numbered leaves; only the root and the first group are
// expanded, and a childless second top-level node follows.
void fillTreeView(HWND tree) {
  const char* const groups[] = {"\xb0\xb4\xc5\xa5", "\xb1\xe0\xbc\xad\xbf\xf2",
                                "\xc1\xd0\xb1\xed"};  // "按钮" "编辑框" "列表"
  HTREEITEM root = addNode(tree, TVI_ROOT, "\xbf\xd8\xbc\xfe");  // "控件"
  HTREEITEM first = nullptr;
  for (const char* group : groups) {
    HTREEITEM node = addNode(tree, root, group);
    if (!first) first = node;
    for (int i = 1; i <= 3; ++i) addNode(tree, node, nth(i));
  }
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
  addNode(tree, TVI_ROOT, "\xc6\xe4\xcb\xfb");  // "其他"
}

// A fixed date in still mode, so pictures of the page do not change by the day.
void setDate(HWND picker) {
  // Outside still mode the picker keeps the value it starts with.
  if (!stillMode()) return;
  SYSTEMTIME date = {};
  date.wYear = 2024;
  date.wMonth = 5;
  date.wDay = 18;
  date.wDayOfWeek = 6;
  SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
}

}  // namespace

void createListPage(HWND parent, const RECT& area) {
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_INTERNET_CLASSES |
                                                 ICC_DATE_CLASSES};
  InitCommonControlsEx(&init);
  const int left = area.left + 10;
  const int top = area.top + 10;
  // The list box is 220 wide, so the second column starts 20 units past it.
  const int right = left + 240;  // the second column

  label(parent, "\xc1\xd0\xb1\xed\xbf\xf2", left, top, 220);  // "列表框"
  fillListBox(create(parent, "ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, left, top + 18,
                     220, 250));

  label(parent, "\xb1\xa8\xb1\xed\xca\xd3\xcd\xbc", right, top, 300);  // "报表视图"
  fillListView(create(parent, WC_LISTVIEWA, "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, WS_EX_CLIENTEDGE, right,
                      top + 18, area.right - 10 - right, 330));

  // Below the list view, which ends at top + 348.
  const int lower = top + 370;
  label(parent, "\xca\xf7\xd0\xce\xca\xd3\xcd\xbc", left, lower, 220);  // "树形视图"
  // The tree stretches to 10 units above the area's bottom.
  fillTreeView(create(parent, WC_TREEVIEWA, "",
                      TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP,
                      WS_EX_CLIENTEDGE, left, lower + 18, 220, area.bottom - 10 - lower - 18));

  label(parent, "IP \xb5\xd8\xd6\xb7", right, lower, 200);  // "IP 地址"
  HWND address = create(parent, WC_IPADDRESSA, "", WS_TABSTOP, WS_EX_CLIENTEDGE, right, lower + 18, 200, 24);
  // MAKEIPADDRESS packs the four fields into the single LPARAM that IPM_SETADDRESS takes.
  SendMessageA(address, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));

  label(parent, "\xc8\xd5\xc6\xda\xca\xb1\xbc\xe4", right + 240, lower, 200);  // "日期时间"
  setDate(create(parent, DATETIMEPICK_CLASSA, "", DTS_SHORTDATEFORMAT | WS_TABSTOP, 0, right + 240, lower + 18, 200,
                 24));
}

}  // namespace gallery
