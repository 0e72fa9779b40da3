// Trackbars.
#include "skin/controls/trackbar.h"

namespace skin {

void ApplyTrackbarSkin(int, HWND) {}

}  // namespace skin
