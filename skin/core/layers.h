// A look's translucent layers that depend only on the control's size and
// state, not on what lies behind it or where the control stands: drawn once
// per size and inputs onto a transparent premultiplied image, kept with the
// skinned window, and laid over each control's own background. Controls of
// one size and state share them, and a control shown over a new background
// (the window resized, the control moved) only lays them again.
#pragma once

#include <windows.h>

#include <functional>

#include "skin/core/look_cache.h"
#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

struct SkinRecord;

// Draws the layers into a w x h surface with the control's top left at (0, 0).
using LayerPainter = std::function<void(GraphicsObj& graphics)>;

// Lays the w x h layers named by `key` over the pixels of `image` (a memory
// device context with a 32-bit DIB section) with their top left at (x, y):
// each colour becomes layer + colour * (255 - layer alpha) / 255. The layers
// are drawn by `paint` when the window keeps none for the key and size.
// False when they could not be drawn or laid (nothing was changed).
bool layLayers(SkinRecord& skin, HDC image, int x, int y, int w, int h, const LookKey& key,
               const LayerPainter& paint);

// Layers kept now, over all windows.
int keptLayerCount();

}  // namespace skin
