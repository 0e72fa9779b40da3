// Layered windows: constant alpha with a colour key.
#pragma once

#include <windows.h>

#include <optional>

namespace skin {

// Adds WS_EX_LAYERED when the window lacks it.
void ensureLayered(HWND window);
// Makes the window layered with constant alpha and a colour key (magenta
// 0x00FF00FF when none is given): key pixels vanish, the rest is drawn at alpha.
void applyLayeredAlpha(HWND window, int alpha, std::optional<COLORREF> colourKey = std::nullopt);

}  // namespace skin
