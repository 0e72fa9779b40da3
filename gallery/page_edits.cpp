#include "pages.h"

namespace gallery {

void createEditPage(HWND, const RECT&) {}

}  // namespace gallery
