// The paint step the engine-drawn kinds share (group boxes, tab controls,
// status bars): the control's paint is answered by the kind's painter, and
// nothing the painter throws leaves the window procedure.
#pragma once

#include <windows.h>

namespace skin {

// Calls paint(control), swallowing what it throws (the control keeps its
// last look).
inline void paintGuarded(void (*paint)(HWND), HWND control) {
  try {
    paint(control);
  } catch (...) {
  }
}

// Answers WM_PAINT with paint(control) between BeginPaint and EndPaint.
inline LRESULT answerPaint(void (*paint)(HWND), HWND control) {
  PAINTSTRUCT ps;
  BeginPaint(control, &ps);
  paintGuarded(paint, control);
  EndPaint(control, &ps);
  return 0;
}

}  // namespace skin
