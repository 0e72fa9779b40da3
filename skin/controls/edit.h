// Edit boxes (and the apply routine that also records combo boxes) and the
// see-through children.
#pragma once

#include <windows.h>

#include "skin/controls/scroll_bar.h"

namespace skin {

// One skinned edit box; element of the skin record's `edits` array.
struct EditRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int focused = 0;
  int mouseDown = 0;
  HWND vScrollOverlay = nullptr;
  HWND hScrollOverlay = nullptr;
  ScrollBarParts vScrollParts;
  ScrollBarParts hScrollParts;
};

// Skins the "Edit" and "ComboBox" children of `parent`.
void applyEdits(int windowIndex, HWND parent);
// Skins the see-through child controls of `parent`.
void applyTransparentChildren(int windowIndex, HWND parent);

}  // namespace skin
