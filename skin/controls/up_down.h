// Up-down controls.
#pragma once

#include <windows.h>

namespace skin {

// One skinned up-down control; element of the skin record's `upDownRecords` array.
struct UpDownRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int hot = 0;
  int hotHalf = 0;  // 0 first (top or left), 1 second
  int pressed = 0;
  int horizontal = 0;
  LPARAM pressPoint = 0;  // lParam of the last button down or up
};

// Skins every up-down control that is a direct child of `parent`.
void ApplyUpDownSkin(int skinIndex, HWND parent);

}  // namespace skin
