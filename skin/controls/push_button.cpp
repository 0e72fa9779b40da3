// Push buttons.
#include "skin/controls/push_button.h"

namespace skin {

void applyPushButtons(int, HWND) {}

}  // namespace skin
