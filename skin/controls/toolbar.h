// Toolbars.
#pragma once

#include <windows.h>

#include <string>

namespace skin {

// One skinned toolbar; element of the skin record's `toolbarRecords` array.
struct ToolbarRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  std::string fontName;
  int fontSize = 0;
  int fontStyle = 0;
  int dirty = 0;
  int leaveTracked = 0;
};

// Skins every toolbar that is a direct child of `parent`.
void ApplyToolbarSkin(int skinIndex, HWND parent);

}  // namespace skin
