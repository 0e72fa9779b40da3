// Combo boxes (recorded by applyEdits).
#pragma once

#include <windows.h>

namespace skin {

// One skinned combo box; element of the skin record's `combos` array.
struct ComboRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int focused = 0;
};

}  // namespace skin
