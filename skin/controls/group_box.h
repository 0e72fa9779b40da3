// Group boxes (BUTTON with BS_GROUPBOX): a soft rounded frame line with the
// caption set into its top edge, the inside left see-through, so the controls
// in the box lie on the window's own background.
#pragma once

#include <windows.h>

namespace skin {

// One skinned group box; element of the skin record's `groupBoxRecords` array.
struct GroupBoxRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
};

// Skins `control` for skinned window `owner` when it is a group box not
// skinned yet; true when it did.
bool skinGroupBox(int owner, HWND control);
// Skins the group boxes among the direct children of `parent`.
void applyGroupBoxes(int owner, HWND parent);

struct SkinRecord;
void renumberGroupBoxes(SkinRecord& skin, int owner);

}  // namespace skin
