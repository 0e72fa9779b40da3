// Pages and panels: a child window that holds controls (a child dialog used as
// a tab's page, or a host's own panel) inside a skinned window. Its controls
// are skinned as the window's own are, and it shows the skinned window's
// background, lined up with the window around it, unless it draws a
// background of its own.
//
// A page is a container record (kind kPageContainer) in the skin record's
// containerRecords; the window carries "Hw_lbID", "Hw_FuID" and "Hw_hProc".
#pragma once

#include <windows.h>

namespace skin {

// True for a window that can be a page: a child dialog ("#32770"), or a child
// of a class the program registered itself (not a system or common control).
bool isPageCandidate(HWND window);

// Registers `window` as a page of skinned window `owner` and skins its
// children (pages inside it too). False when it is no page candidate or is
// registered already.
bool RegisterPage(int owner, HWND window);

// The table's row: the page candidates among the children of `parent`, and
// those inside its tab controls (a tab control's page may be its child).
void applyPages(int owner, HWND parent);

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace skin
