// Moving and resizing a skinned window: resize zones along the border, the
// move loop from any bare spot, the work-area fit of a maximised window and its
// tracking limits.
#pragma once

#include <windows.h>

namespace skin {

// System command (SC_SIZE + 1..8) of the resize zone under a client point of a
// w x h client area, 0 outside every zone; `cursor` gets the zone's cursor.
int resizeZoneAt(int x, int y, int width, int height, LPCSTR* cursor = nullptr, int dpi = 96);

// WM_LBUTTONDOWN: starts the system's size loop in a resize zone, or its move
// loop on the bare window (not on the caption buttons, the bottom bar or a child).
void beginDragOrResize(int registryIndex, LPARAM point, const RECT& client);
// WM_MOUSEMOVE: shows the resize cursor over the zones.
void updateResizeCursor(int registryIndex, LPARAM point, const RECT& client);
// WM_WINDOWPOSCHANGED: a window the system maximised over the whole screen is
// fitted to the work area.
void fitToWorkArea(HWND window, int registryIndex);
// WM_GETMINMAXINFO: tracking limits while maximised.
void limitTracking(int registryIndex, MINMAXINFO* info);

}  // namespace skin
