// Header controls, stand-alone and those of list views: each item drawn over
// what lies behind it with a white ground and an accent gradient, a hot and a
// pressed shade (button-style headers only), a shaded divider, its image-list
// icon and its text with ellipsis. A list view's item shown last (by position,
// columns may be reordered) reaches the list view's right edge.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace skin {

// One skinned header; element of the skin record's `headerRecords` array.
struct HeaderRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int hot = 0;
  int hotItem = 0;  // 1-based, 0 for none
  int paintedHotItem = 0;
  int buttons = 0;
  int pressedItem = 0;
  int pressed = 0;
  std::string fontName;
  int fontStyle = 0;
  int fontSize = 0;
};

// Skins the header children and the list-view headers of `parent`.
void ApplyHeaderSkin(int skinIndex, HWND parent);
// Skins `control` when it is of the kind; true when it did.
bool SkinHeaderOf(int skinIndex, HWND control);  // a header, or a list view's header

LRESULT CALLBACK HeaderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws every item onto `dc` (null: the header's own device context) and
// copies the header into its window's back buffer.
void PaintHeader(int skinIndex, int headerIndex, HDC dc = nullptr);

// 1-based number of the item under the point (client coordinates, packed as
// lParam; only x counts); 0 for none. The 5 pixels at each end of an item
// belong to no item.
int HeaderItemAt(int skinIndex, int headerIndex, LPARAM point);

// Width in pixels of `text` in the font (em size in world units, GDI+ style):
// the bounding width rounded down, plus 1.
int MeasureTextWidth(const std::string& text, const std::string& fontFamily, int fontSize, int fontStyle);

}  // namespace skin
