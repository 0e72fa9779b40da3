#include "pages.h"

namespace gallery {

void createButtonPage(HWND, const RECT&) {}

}  // namespace gallery
