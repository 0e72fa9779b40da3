// Progress bars: the control keeps its behaviour; the skin draws a rounded
// panel with a soft gradient and, over it, a rounded bar running into the
// accent colour. Horizontal bars fill from the left, vertical ones from the
// bottom.
#pragma once

#include <windows.h>

namespace skin {

// One skinned progress bar; element of the skin record's `progressRecords` array.
struct ProgressRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int vertical = 0;
};

// Skins every progress bar that is a direct child of `parent` (nothing when
// skinChildControls is 0).
void ApplyProgressSkin(int skinIndex, HWND parent);
// Skins `control` when it is of the kind; true when it did.
bool SkinProgressBar(int skinIndex, HWND control);

// The subclass procedure.
LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Renders progress bar `progressIndex` of skinned window `skinIndex` over what
// lies behind it, puts it on screen and into the window's back buffer.
void PaintProgress(int skinIndex, int progressIndex);

// The progress bar's record, or null.
ProgressRecord* progressRecordOf(HWND window);

}  // namespace skin
