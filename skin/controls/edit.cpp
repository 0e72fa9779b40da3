// Edit boxes and see-through children.
#include "skin/controls/edit.h"

namespace skin {

void applyEdits(int, HWND) {}
void applyTransparentChildren(int, HWND) {}

}  // namespace skin
