// Status bars (msctls_statusbar32): a translucent strip over the window's
// background with a light top edge, soft separators between the parts, each
// part's icon and texts (left, centred and right-aligned segments between
// tabs) in the host's font, simple mode, and a dotted size grip. Owner-drawn
// parts (SBT_OWNERDRAW) are the host's: it gets their WM_DRAWITEM as before.
#pragma once

#include <windows.h>

namespace skin {

// One skinned status bar; element of the skin record's `statusBarRecords` array.
struct StatusBarRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
};

// Skins `control` for skinned window `owner` when it is a status bar not
// skinned yet; true when it did.
bool skinStatusBar(int owner, HWND control);
// Skins the status bars among the direct children of `parent`.
void applyStatusBars(int owner, HWND parent);

struct SkinRecord;
void renumberStatusBars(SkinRecord& skin, int owner);

}  // namespace skin
