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

struct SkinRecord;
// "Kj_FuID" = owner on the window's toolbars, "Hw_FuID" on its containers.
void renumberToolbars(SkinRecord& skin, int owner);
// A toolbar's "Kj_wtjb" is its image list, which the toolbar owns: only the
// colour brush goes.
void releaseToolbarHandles(HWND toolbar);

}  // namespace skin
