// Layered windows.
#include "skin/core/layered.h"

#include "skin/core/host_changes.h"

namespace skin {

void ensureLayered(HWND window) {
  // Noted, so that taking the skin off makes the window plain again.
  changeStyleBits(window, GWL_EXSTYLE, 0, WS_EX_LAYERED);
}

void applyLayeredAlpha(HWND window, int alpha, std::optional<COLORREF> colourKey) {
  ensureLayered(window);
  SetLayeredWindowAttributes(window, colourKey.value_or(0x00FF00FF), static_cast<BYTE>(alpha),
                             LWA_COLORKEY | LWA_ALPHA);
}

}  // namespace skin
