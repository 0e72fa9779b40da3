// Tab controls (SysTabControl32): the body see-through inside an etched
// outline; the tabs translucent, the hot one lighter with an accent wash, the
// selected one joined to the body with an accent bar on its outer edge; icons
// from the control's image list and texts in the host's font (turned for
// vertical tabs). Top, bottom, left and right tabs, several rows and button
// tabs. The control's notifications and keyboard handling are its own; with
// TCS_OWNERDRAWFIXED the host still draws each tab's inside (WM_DRAWITEM).
#pragma once

#include <windows.h>

namespace skin {

// One skinned tab control; element of the skin record's `tabRecords` array.
struct TabRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int hotItem = -1;  // 0-based tab under the mouse, -1 for none
};

// Skins `control` for skinned window `owner` when it is a tab control not
// skinned yet; true when it did.
bool skinTab(int owner, HWND control);
// Skins the tab controls among the direct children of `parent`.
void applyTabs(int owner, HWND parent);

struct SkinRecord;
void renumberTabs(SkinRecord& skin, int owner);

}  // namespace skin
