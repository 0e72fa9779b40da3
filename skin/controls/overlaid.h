// Controls that other controls lie over: a group box around its radio buttons,
// a tab control under its pages. Their images cover the whole window
// rectangle, so they are shown and copied into the back buffer with the
// visible siblings over them left out: the siblings draw themselves there.
#pragma once

#include <windows.h>

namespace skin {

class SeeThroughImage;

// Shows a finished image of the control's window rectangle (Area::Window) on
// the control and copies it into its window's back buffer, in both places
// without the visible siblings that overlap the control and its own children.
void showUnderSiblings(SeeThroughImage& image, HWND control);

}  // namespace skin
