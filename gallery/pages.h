// The gallery's groups of controls. Each function creates its controls as
// direct children of the gallery window, inside `area` (client coordinates),
// before the window is skinned, so applySkin finds and skins them.
#pragma once

#include <windows.h>

namespace gallery {

// Push buttons (default, disabled, image-skinned), check boxes, radio buttons.
void createButtonPage(HWND parent, const RECT& area);

// Single- and multi-line edits, combo boxes of the three styles.
void createEditPage(HWND parent, const RECT& area);

}  // namespace gallery
