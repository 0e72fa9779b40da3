// Combo boxes (recorded by applyEdits). The engine paints the whole combo box:
// a translucent body, a frame, the drop button and, for drop-down lists, the
// selected text. Its child windows (the edit part, a simple combo's list) paint
// themselves through magenta holes.
#pragma once

#include <windows.h>

#include <optional>

namespace skin {

// One skinned combo box; element of the skin record's `combos` array.
struct ComboRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int focused = 0;
};

// Records and subclasses one combo box of the window `windowIndex` (once), and
// skins its edit part in transparent-controls mode. Returns the record index.
int skinCombo(int windowIndex, HWND combo);

// The combo box window procedure.
LRESULT CALLBACK comboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints the whole combo box onto its window; `focused` defaults to the record's.
void paintCombo(int windowIndex, int comboIndex, bool hot, std::optional<bool> focused = std::nullopt);

}  // namespace skin
