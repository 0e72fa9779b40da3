// The bar page: the trackbar and progress-bar group above, the up-down and
// header group below.
#include "pages.h"

namespace gallery {

void createBarPage(HWND parent, const RECT& area) {
  int middle = area.top + (area.bottom - area.top) * 3 / 5;
  createTrackbarGroup(parent, RECT{area.left, area.top, area.right, middle});
  createUpDownGroup(parent, RECT{area.left, middle, area.right, area.bottom});
}

}  // namespace gallery
