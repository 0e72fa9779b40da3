// Check boxes and radio buttons (records: ButtonRecord, kinds 5 and 4).
#pragma once

#include <windows.h>

namespace skin {

// Skins the eligible check boxes and radio buttons among the direct children of `parent`.
void applyCheckButtons(int windowIndex, HWND parent);

}  // namespace skin
