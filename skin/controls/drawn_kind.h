// What the kinds the engine draws whole share (group boxes, tab controls,
// status bars): how one control is taken on, and the messages every one of
// them answers the same way. Nothing a painter throws leaves the window
// procedure.
#pragma once

#include <windows.h>

#include "skin/core/control_kit.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"

namespace skin {

// Subclasses `control` with `proc` and a record in `records` when child
// controls are skinned, it is of `windowClass` and no kind has taken it yet.
template <class Record>
bool skinDrawnControl(int owner, HWND control, const char* windowClass, RecordsOf<Record> records, WNDPROC proc) {
  if (!skinChildControls || !control || className(control) != windowClass) return false;
  if (readProp(control, prop::kPreviousProc)) return false;
  return subclassControl(owner, control, records, proc) != 0;
}

// Calls paint(control), swallowing what it throws (the control keeps its
// last look).
inline void paintGuarded(void (*paint)(HWND), HWND control) {
  try {
    paint(control);
  } catch (...) {
  }
}

// The messages answered alike: WM_PAINT is painted by `paint` (a paint into a
// given device context, a print, stays the control's), the background is
// never erased (the paint covers it), a move (what lies behind changed) and
// an enable or disable repaint, and a container around the control lays
// itself out again. True when the message is answered (result); false to
// pass it on.
inline bool answerDrawnKindMessage(void (*paint)(HWND), HWND control, UINT message, WPARAM wParam,
                                   LRESULT& result) {
  switch (message) {
    case WM_PAINT: {
      if (wParam) return false;
      PAINTSTRUCT ps;
      BeginPaint(control, &ps);
      paintGuarded(paint, control);
      EndPaint(control, &ps);
      result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_MOVE:
    case WM_ENABLE:
      InvalidateRect(control, nullptr, FALSE);
      return false;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(control);
      return false;
    default:
      return false;
  }
}

}  // namespace skin
