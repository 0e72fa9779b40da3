// The window procedure of a skinned top-level window.
#pragma once

#include <windows.h>

namespace skin {

LRESULT CALLBACK topLevelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Teardown on WM_NCDESTROY: restores the previous procedure, releases the
// record's tooltips and images, removes the record and renumbers the rest.
void teardownSkinnedWindow(HWND window);
// Releases the record's tooltips, looks and images and removes record
// `index` (the window's) from the registry, renumbering the rest.
void releaseSkinnedWindow(HWND window, int index);

}  // namespace skin
