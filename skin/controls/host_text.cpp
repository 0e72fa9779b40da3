// Texts in the host's font.
#include "skin/controls/host_text.h"

#include "skin/core/gdi_handles.h"

namespace skin {

HFONT hostFontOf(HWND control) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Selects the font, see-through mode and colour, then restores all three in reverse order, leaving
// the caller's device context as it was. A null `dc` or empty text draws nothing and leaves `r`
// unchanged.
void drawHostText(HDC dc, HFONT font, const std::wstring& text, RECT& r, UINT format, COLORREF colour) {
  if (!dc || text.empty()) return;
  HGDIOBJ old = SelectObject(dc, font);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, old);
}

SIZE measureHostText(HFONT font, const std::wstring& text) {
  // A memory device context compatible with the screen, used only for measuring; if it cannot be
  // made, the size is 0 by 0.
  HDC dc = CreateCompatibleDC(nullptr);
  RECT r = {0, 0, 0, 0};
  if (dc) {
    if (text.empty()) {
      // An empty text still has a line's height.
      drawHostText(dc, font, L" ", r, DT_SINGLELINE | DT_CALCRECT, 0);
      // Only the height is kept, so an empty caption is 0 wide but one line high.
      r.right = 0;
    } else {
      // With prefixes hidden, "&Save" is measured as "Save".
      drawHostText(dc, font, text, r, DT_SINGLELINE | DT_CALCRECT | DT_HIDEPREFIX, 0);
    }
    DeleteDC(dc);
  }
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace skin
