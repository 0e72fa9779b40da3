// What an image list contributes to a kept control look: the list's pictures
// can be replaced in place (ImageList_Replace and the like) without the
// control hearing of it, so a look that shows them holds their pixels.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "skin/core/look_cache.h"

namespace skin {

// Adds the image list's handle, count, icon size, background colour and the
// pixels of its picture and mask bitmaps to `look` (only the handle when it
// is null).
void addImageListTo(LookKey& look, HIMAGELIST images);

}  // namespace skin
