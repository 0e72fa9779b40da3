// Texts drawn in the host's own font with GDI, so that a skinned control's
// text keeps the metrics, the mnemonic underlines and the script coverage the
// host chose (group boxes, tabs, status bars).
#pragma once

#include <windows.h>

#include <string>

namespace skin {

// The control's font (WM_GETFONT), or the GUI font when it has none.
HFONT hostFontOf(HWND control);

// Draws `text` in `font` into `r` of `dc` with DrawTextW `format`, see-through,
// in `colour`. With DT_CALCRECT in the format, only measures (r grows to fit).
void drawHostText(HDC dc, HFONT font, const std::wstring& text, RECT& r, UINT format, COLORREF colour);

// The size of a single line of `text` in `font` (mnemonic prefixes hidden).
SIZE measureHostText(HFONT font, const std::wstring& text);

}  // namespace skin
