// Links (SysLink): the control draws its own texts, link colours and focus
// rectangle over the window's background, untinted; its keyboard handling and
// notifications are the control's own.
#pragma once

#include <windows.h>

namespace skin {

// Skins `control` for skinned window `owner` when it is a link not skinned
// yet; true when it did.
bool skinLink(int owner, HWND control);
// Skins the links among the direct children of `parent`.
void applyLinks(int owner, HWND parent);

}  // namespace skin
