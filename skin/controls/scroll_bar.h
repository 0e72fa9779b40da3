// Simulated scroll bars drawn over a control's real ones.
//
// A simulated bar is a disabled "Static" sibling of the scrolled control laid
// exactly over the real bar. It takes no input (clicks, drags and wheel turns
// reach the real bar underneath); it only mirrors the real bar's state, read
// with GetScrollBarInfo each time it is painted.
#pragma once

#include <windows.h>

#include <optional>

#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

// Hit-test rectangles of one simulated bar in the bar's own coordinates,
// indexed from 1: [1] up (left) button, [2] down (right) button, [3] thumb.
struct ScrollBarParts {
  RECT rects[3] = {};
  RECT& operator[](int part) { return rects[part - 1]; }
  const RECT& operator[](int part) const { return rects[part - 1]; }
};

// Part codes of hot parts and hit tests.
enum ScrollBarPart {
  kScrollPartNone = 0,
  kScrollPartThumb = 1,
  kScrollPartUp = 3,    // up or left button
  kScrollPartDown = 4,  // down or right button
};

// Creates the simulated bar over the control's vertical or horizontal bar, as
// a child of the control's parent: over the real bar when `visible`, else a
// hidden 10 x 10 window at (0, 0). The caller stores it in its record.
HWND createScrollBar(HWND control, bool vertical, bool visible);

// Shows, hides and moves both simulated bars of the control to match its real
// bars; `show` (lists only) overrides the control's visibility.
void placeScrollBars(HWND control, std::optional<bool> show = std::nullopt);

// Repaints one simulated bar of the control with `hotPart` drawn hot.
void paintScrollBar(HWND control, bool vertical, int hotPart);

// The part code under a point given in screen coordinates (x in the low word,
// y in the high word, as WM_NCMOUSEMOVE carries it).
int hitTestScrollBar(HWND control, bool vertical, LPARAM screenPoint);

// Window procedures of the simulated bars; they differ only in direction.
LRESULT CALLBACK verticalScrollBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK horizontalScrollBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);

// The simulated bars of a scrolled control, taken from its edit or list record.
struct ScrollBarOverlays {
  HWND vertical = nullptr;
  HWND horizontal = nullptr;
};
ScrollBarOverlays scrollBarOverlaysOf(HWND control);

// The 14 x 14 arrow pictures (also drawn by the combo box's drop button).
// Decoding one from its PNG costs about a millisecond under Wine, more than
// the rest of a bar's paint, so each is decoded once and kept (decoded again
// if GDI+ was started anew).
enum class Arrow { kUp, kDown, kLeft, kRight };
const BitmapObj& arrowPicture(Arrow arrow);

// Repaints both simulated bars in their normal state, each when the control has
// it and the matching scroll style.
void refreshScrollBars(HWND control);

}  // namespace skin
