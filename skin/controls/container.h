// Toolbar containers: a toolbar that holds child windows (a combo box, an edit,
// a button placed on it) gets its children skinned like the skinned window's
// own, and a second procedure over the toolbar procedure answers what those
// children ask their parent, as the skinned window does.
//
// The container record (ContainerRecord, engine_state.h) sits in the skin
// record's containerRecords; the window carries "Hw_lbID" (its position
// there), "Hw_FuID", "Hw_hProc" and "Mb_zpf".
#pragma once

#include <windows.h>

namespace skin {

// Registers `window` as a container of its skinned window (once) and skins its
// children. Nothing happens for a window outside any skinned window.
void RegisterContainer(HWND window);

LRESULT CALLBACK ContainerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Puts the container's previous procedure back, removes its record and gives
// the containers behind it their new positions in "Hw_lbID".
void RemoveContainer(int skinIndex, int containerIndex);

}  // namespace skin
