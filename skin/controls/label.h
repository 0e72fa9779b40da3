// Labels: static controls that are not owner-drawn. A text label shows the
// window's background under its text; a picture or a frame (SS_ICON,
// SS_BITMAP, SS_ETCHEDFRAME, SS_BLACKRECT, ...) keeps its own look over it.
// With the control option onlyMarkedLabelsSeeThrough, only statics with
// WS_EX_TRANSPARENT are see-through, as the see-through children.
#pragma once

#include <windows.h>

namespace skin {

// Skins `control` for skinned window `owner` when it is a static the label
// rule takes and not skinned yet; true when it did.
bool skinLabel(int owner, HWND control);
// Skins the labels among the direct children of `parent`.
void applyLabels(int owner, HWND parent);

}  // namespace skin
