// The gallery's edit boxes and combo boxes: single-line edits with a sunken
// edge and with a plain border, a read-only edit, multi-line edits with
// simulated scroll bars, and one combo box of each style, each with a
// see-through label.
#include <string>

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

void addItems(HWND combo, int selection) {
  static const char* const kNumbers[] = {"\xd2\xbb", "\xb6\xfe", "\xc8\xfd", "\xcb\xc4", "\xce\xe5"};  // 一二三四五
  for (const char* number : kNumbers) {
    std::string item = std::string("\xd1\xa1\xcf\xee") + number;  // "选项" + number
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

std::string manyLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    // "多行编辑框，第 i 行"
    text += "\xb6\xe0\xd0\xd0\xb1\xe0\xbc\xad\xbf\xf2\xa3\xac\xb5\xda " + std::to_string(i) + " \xd0\xd0";
    if (i < count) text += "\r\n";
  }
  return text;
}

}  // namespace

void createEditPage(HWND parent, const RECT& area) {
  const int x = area.left + 10;
  const int y = area.top + 10;
  const int column = 230;
  // Single-line edits scroll sideways (ES_AUTOHSCROLL): Wine's edit can crash
  // when typing runs past the end of one that cannot.
  const DWORD single = ES_AUTOHSCROLL | WS_TABSTOP;
  const DWORD multi = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_TABSTOP;

  label(parent, "\xb5\xa5\xd0\xd0\xb1\xe0\xbc\xad\xbf\xf2", x, y, 200);  // "单行编辑框"
  create(parent, "Edit", "\xb5\xa5\xd0\xd0\xb1\xe0\xbc\xad\xbf\xf2", single, WS_EX_CLIENTEDGE, x, y + 18, 200, 24);
  label(parent, "\xb4\xf8\xb1\xdf\xbf\xf2\xb5\xc4\xb1\xe0\xbc\xad\xbf\xf2", x + column, y, 200);  // "带边框的编辑框"
  HWND bordered = create(parent, "Edit", "", single, 0, x + column, y + 18, 200, 24);
  // Wine's edit takes WS_BORDER out of its style at creation and draws a line
  // of its own; given afterwards, the style makes the one-pixel non-client
  // border that the skin draws its plain frame on, as on Windows.
  SetWindowLongPtrA(bordered, GWL_STYLE, GetWindowLongPtrA(bordered, GWL_STYLE) | WS_BORDER);
  SetWindowPos(bordered, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  label(parent, "\xd6\xbb\xb6\xc1\xb1\xe0\xbc\xad\xbf\xf2", x + 2 * column, y, 200);  // "只读编辑框"
  create(parent, "Edit", "\xd6\xbb\xb6\xc1\xb1\xe0\xbc\xad\xbf\xf2", single | ES_READONLY, WS_EX_CLIENTEDGE,
         x + 2 * column, y + 18, 200, 24);

  const int rowTwo = y + 56;
  label(parent, "\xb6\xe0\xd0\xd0\xb1\xe0\xbc\xad\xbf\xf2", x, rowTwo, 200);  // "多行编辑框"
  create(parent, "Edit", manyLines(40).c_str(), multi | WS_VSCROLL, WS_EX_CLIENTEDGE, x, rowTwo + 18, 200, 150);
  create(parent, "Edit", manyLines(40).c_str(), multi | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, x + column,
         rowTwo + 18, 200, 150);

  const int rowThree = rowTwo + 186;
  label(parent, "\xbc\xf2\xb5\xa5\xd7\xe9\xba\xcf\xbf\xf2", x, rowThree, 200);  // "简单组合框"
  addItems(create(parent, "ComboBox", "", CBS_SIMPLE | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, x, rowThree + 18, 200, 120), 0);
  label(parent, "\xcf\xc2\xc0\xad\xd7\xe9\xba\xcf\xbf\xf2", x + column, rowThree, 200);  // "下拉组合框"
  addItems(create(parent, "ComboBox", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, x + column,
                  rowThree + 18, 200, 160),
           1);
  label(parent, "\xcf\xc2\xc0\xad\xc1\xd0\xb1\xed", x + 2 * column, rowThree, 200);  // "下拉列表"
  addItems(create(parent, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, x + 2 * column,
                  rowThree + 18, 200, 160),
           2);
}

}  // namespace gallery
