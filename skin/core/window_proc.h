// The window procedure of a skinned top-level window.
#pragma once

#include <windows.h>

namespace skin {

LRESULT CALLBACK topLevelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Teardown on WM_NCDESTROY: restores the previous procedure, releases the
// record's tooltips and images, removes the record and renumbers the rest.
void teardownSkinnedWindow(HWND window);

}  // namespace skin
