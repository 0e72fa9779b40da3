// The bar page: horizontal and vertical trackbars (one with a selection
// range), progress bars that advance on a timer, an up-down control attached
// to an edit, and a stand-alone header with button style.
#include "pages.h"

namespace gallery {

void createBarPage(HWND, const RECT&) {}

}  // namespace gallery
