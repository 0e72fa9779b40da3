// Toolbars.
#include "skin/controls/toolbar.h"

namespace skin {

void ApplyToolbarSkin(int, HWND) {}

}  // namespace skin
