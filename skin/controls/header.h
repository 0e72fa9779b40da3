// Header controls.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace skin {

// One skinned header; element of the skin record's `headerRecords` array.
struct HeaderRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int hot = 0;
  int hotItem = 0;  // 1-based, 0 for none
  int paintedHotItem = 0;
  int buttons = 0;
  int pressedItem = 0;
  int pressed = 0;
  std::string fontName;
  int fontStyle = 0;
  int fontSize = 0;
  HIMAGELIST imageList = nullptr;  // the header's own (not owned)
};

// Skins the header children and the list-view headers of `parent`.
void ApplyHeaderSkin(int skinIndex, HWND parent);

}  // namespace skin
