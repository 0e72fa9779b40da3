// Operations shared by the window procedure and the control painters.
#include "skin/core/shared_ops.h"

#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"

namespace skin {

RECT clientAreaInWindow(HWND) { return {}; }
int borderKind(HWND) { return 0; }
BackgroundTint backgroundTintOf(HWND) { return {}; }
HBITMAP seeThroughBitmap(HWND) { return nullptr; }
void copyToBackBufferKeyed(HWND, HDC, COLORREF, bool) {}
HDC GetDcExcludingChildren(HWND window, HDC dc) { return dc ? dc : GetDC(window); }
HDC GetDcExcludingUnskinnedChildren(HWND window, HDC dc) { return dc ? dc : GetDC(window); }
void RepaintFromBackBuffer(HWND, bool, bool, HDC) {}
void MarkParentForRelayout(HWND) {}

}  // namespace skin
