// Progress bars.
#pragma once

#include <windows.h>

namespace skin {

// One skinned progress bar; element of the skin record's `progressRecords` array.
struct ProgressRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int vertical = 0;
};

// Skins every progress bar that is a direct child of `parent`.
void ApplyProgressSkin(int skinIndex, HWND parent);

}  // namespace skin
