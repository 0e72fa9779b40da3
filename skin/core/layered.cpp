// Layered windows.
#include "skin/core/layered.h"

namespace skin {

void ensureLayered(HWND window) {
  LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (!(exStyle & WS_EX_LAYERED)) SetWindowLongPtrA(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
}

void applyLayeredAlpha(HWND window, int alpha, std::optional<COLORREF> colourKey) {
  ensureLayered(window);
  SetLayeredWindowAttributes(window, colourKey.value_or(0x00FF00FF), static_cast<BYTE>(alpha),
                             LWA_COLORKEY | LWA_ALPHA);
}

}  // namespace skin
