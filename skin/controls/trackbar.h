// Trackbars.
#pragma once

#include <windows.h>

namespace skin {

// One skinned trackbar; element of the skin record's `trackbarRecords` array.
struct TrackbarRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int vertical = 0;
  int tickStyle = 0;  // 0 top/left, 1 bottom/right, 2 both, 3 none
  int hot = 0;
  int selectionRange = 0;
};

// Skins every trackbar that is a direct child of `parent`.
void ApplyTrackbarSkin(int skinIndex, HWND parent);

}  // namespace skin
