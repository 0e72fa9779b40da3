// The up-down control and the header of the bar page.
#include "pages.h"

namespace gallery {

void createUpDownGroup(HWND, const RECT&) {}

}  // namespace gallery
