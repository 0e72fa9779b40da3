// Trackbars and progress bars of the bar page.
#include "pages.h"

namespace gallery {

void createTrackbarGroup(HWND, const RECT&) {}

}  // namespace gallery
