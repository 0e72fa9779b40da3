// Applying the skin to a top-level window.
#include "skin/skin.h"

namespace skin {

void applySkin(HWND, const SkinOptions&) {}

}  // namespace skin
