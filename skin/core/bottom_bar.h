// The bottom bar of a skinned window: item layout, drawing and hit test.
#pragma once

#include <windows.h>

#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

// Recomputes the bar rectangle and the item rectangles from the client size.
void layoutBottomBar(int registryIndex);
// Draws item `item` (1-based) into the frame canvas during a full render.
void paintBottomBarItem(int registryIndex, GraphicsObj& graphics, int item);
// Index of the item strictly containing (x, y), 0 for none.
int hitTestBottomBarItem(int registryIndex, int x, int y);

}  // namespace skin
