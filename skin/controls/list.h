// Lists and views: list boxes, list views, tree views, IP-address and
// date-time fields.
#pragma once

#include <windows.h>

#include "skin/controls/scroll_bar.h"

namespace skin {

// One skinned list-like control; element of the skin record's `listRecords` array.
struct ListRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int focused = 0;
  int hot = 0;
  int arrowKeyDown = 0;
  HWND vScrollOverlay = nullptr;
  HWND hScrollOverlay = nullptr;
  ScrollBarParts vScrollParts;
  ScrollBarParts hScrollParts;
  int dirty = 0;
  int hoverTracked = 0;
  int hotScrollPart = 0;
};

// Skins the list-like direct children of `parent`.
void ApplyListSkin(int skinIndex, HWND parent);

struct SkinRecord;
// "Hw_FuID" = owner on the window's lists and their simulated scroll bars.
void renumberLists(SkinRecord& skin, int owner);
// The parent's colour answers to list boxes and combo lists, their selection
// notifications, and tree views expanding.
bool listParentRelay(UINT message, WPARAM wParam, LPARAM lParam, HWND sender, LRESULT& result);

}  // namespace skin
