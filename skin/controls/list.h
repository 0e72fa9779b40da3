// Lists and views: list boxes, simple combo boxes' lists, list views, tree
// views, IP-address and date-time fields.
//
// The engine always draws their frame (normal, focused and hover looks) and
// covers their scroll bars with simulated ones; the content is the control's
// own. In transparent-controls mode the content is rendered off screen over a
// tinted copy of what lies behind the control and then copied onto it and
// into the window's back buffer.
#pragma once

#include <windows.h>

#include <optional>

#include "skin/controls/scroll_bar.h"
#include "skin/core/gdi_handles.h"

namespace skin {

// One skinned list-like control; element of the skin record's `listRecords` array.
struct ListRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int focused = 0;
  int hot = 0;
  int arrowKeyDown = 0;
  HWND vScrollOverlay = nullptr;  // 0 for combo lists, IP-address and date-time fields
  HWND hScrollOverlay = nullptr;
  ScrollBarParts vScrollParts;
  ScrollBarParts hScrollParts;
  int dirty = 0;         // the content is rendered again at the next paint
  int hoverTracked = 0;  // a hover notice came since the last leave
  int hotScrollPart = 0;  // part of a simulated bar drawn hot (scroll_bar.h codes), 0 none
};

// Skins the list-like direct children of `parent` for skinned window
// `skinIndex`. Nothing happens when skinChildControls is 0.
void ApplyListSkin(int skinIndex, HWND parent);
// Skins `control` when it is list-like (a combo box: its list); true when it did.
bool SkinListControl(int skinIndex, HWND control);

// The subclass procedure of every list-like control.
LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the frame of list `listIndex` of skinned window `skinIndex`; the hot
// and focused states default to the record's.
void PaintListFrame(int skinIndex, int listIndex, std::optional<bool> hot = std::nullopt,
                    std::optional<bool> focused = std::nullopt);

// A memory image of the control's client size: what lies behind the control
// under its background tint.
MemoryImage MakeTintedBackground(HWND window);

// Invalidates (with erase) every visible child window of `window`.
void InvalidateVisibleChildren(HWND window);

// Draws the separator dots of an IP-address control into `dc` (client size).
void DrawAddressSeparators(HWND window, HDC dc);

// Removes the border styles of a combo list.
void StripListBorder(HWND window);

// The list's record, or null.
ListRecord* listRecordOf(HWND window);

struct SkinRecord;
// "Hw_FuID" = owner on the window's lists and their simulated scroll bars.
void renumberLists(SkinRecord& skin, int owner);
// The parent's colour answers to list boxes, combo lists and IP-address
// fields, their selection notifications, and tree views expanding.
bool listParentRelay(UINT message, WPARAM wParam, LPARAM lParam, HWND sender, LRESULT& result);

}  // namespace skin
