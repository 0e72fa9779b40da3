// Lists and views.
#include "skin/controls/list.h"

namespace skin {

void ApplyListSkin(int, HWND) {}

}  // namespace skin
