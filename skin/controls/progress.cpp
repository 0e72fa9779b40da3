// Progress bars.
#include "skin/controls/progress.h"

namespace skin {

void ApplyProgressSkin(int, HWND) {}

}  // namespace skin
