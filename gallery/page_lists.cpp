// The list page: a list box, a report-style list view with a header and
// icons, a tree view, an IP-address field and a date-time picker.
#include "pages.h"

namespace gallery {

void createListPage(HWND, const RECT&) {}

}  // namespace gallery
