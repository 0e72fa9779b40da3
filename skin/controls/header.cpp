// Header controls.
#include "skin/controls/header.h"

namespace skin {

void ApplyHeaderSkin(int, HWND) {}

}  // namespace skin
