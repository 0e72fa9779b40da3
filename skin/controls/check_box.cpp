// Check boxes and radio buttons.
#include "skin/controls/check_box.h"

namespace skin {

void applyCheckButtons(int, HWND) {}

}  // namespace skin
