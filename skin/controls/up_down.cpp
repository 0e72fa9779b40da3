// Up-down controls.
#include "skin/controls/up_down.h"

namespace skin {

void ApplyUpDownSkin(int, HWND) {}

}  // namespace skin
