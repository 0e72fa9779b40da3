// Simulated scroll bars drawn over a control's real ones.
#pragma once

#include <windows.h>

namespace skin {

// Hit-test rectangles of one simulated bar in the bar's own coordinates,
// indexed from 1: [1] up (left) button, [2] down (right) button, [3] thumb.
struct ScrollBarParts {
  RECT rects[3] = {};
  RECT& operator[](int part) { return rects[part - 1]; }
  const RECT& operator[](int part) const { return rects[part - 1]; }
};

}  // namespace skin
