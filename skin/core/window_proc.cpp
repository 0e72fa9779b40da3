// The skinned top-level window procedure: repaint state, caption hover and
// presses, moving and resizing, the child controls' colour and owner-draw
// requests, and the teardown.
#include "skin/core/window_proc.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "skin/core/background_picture.h"
#include "skin/core/bottom_bar.h"
#include "skin/core/control_kit.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/host_changes.h"
#include "skin/core/later_windows.h"
#include "skin/core/layered.h"
#include "skin/core/look_cache.h"
#include "skin/core/move_resize.h"
#include "skin/core/non_client.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"
#include "skin/core/system_look.h"

namespace skin {

namespace {

const int kFadeSteps = 8;

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

UINT_PTR animationTimerId(HWND window) { return reinterpret_cast<UINT_PTR>(window); }

int mouseX(LPARAM point) { return static_cast<short>(LOWORD(point)); }
int mouseY(LPARAM point) { return static_cast<short>(HIWORD(point)); }

// The record that "Hw_lbID" names, when it still belongs to this window.
SkinRecord* recordOf(HWND window, int& index) {
  index = propInt(window, prop::kRecordIndex);
  SkinRecord* record = skinRegistry.at(index);
  return record && record->hwnd == window ? record : nullptr;
}

// Passes a message on to the procedure that was in place before the skin, or
// to the default procedure when there is none.
// `recorded`: the window still has its record; one whose record is gone reads
// the property itself (whoever holds the window may have changed it since).
LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool recorded = true) {
  WNDPROC previous = reinterpret_cast<WNDPROC>(recorded ? readProp(window, prop::kPreviousProc)
                                                        : GetPropA(window, prop::kPreviousProc));
  return callProcedure(previous != &topLevelWindowProc ? previous : nullptr, window, message, wParam, lParam);
}

// --- Painting.

LRESULT onPaint(HWND window, int index, SkinRecord& record, WPARAM wParam, LPARAM lParam) {
  if (record.drawsNonClient && !record.minimized) {
    // The frame drawn when it must be; then the host paints its client area
    // as it always did (a dialog drawing its own pictures keeps them), over
    // the background its BeginPaint erases to.
    if (record.needsFullRepaint || !record.frameCanvas) renderFrame(index, nullptr, true);
    return passOn(window, WM_PAINT, wParam, lParam);
  }
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  if (record.minimized) {
    record.needsFullRepaint = 0;
    EndPaint(window, &paint);
    return defaultProcedure(window, WM_PAINT, wParam, lParam);
  }
  // A window shown without WM_SHOWWINDOW (created visible) has no frame yet.
  if (record.needsFullRepaint || !record.frameCanvas) {
    renderFrame(index, nullptr, true);
    if (record.restoring) {
      record.restoring = 0;
      for (ListRecord& list : record.listRecords) {
        if (!list.hwnd || !IsWindowVisible(list.hwnd) || className(list.hwnd) != "SysListView32") continue;
        list.dirty = 1;
        InvalidateRect(list.hwnd, nullptr, TRUE);
      }
    }
    EndPaint(window, &paint);
    record.backgroundErased = 0;
    record.showPainted = 0;
  } else {
    showFromBackBuffer(index);
    record.needsFullRepaint = 0;
    EndPaint(window, &paint);
  }
  return 0;
}

LRESULT onEraseBackground(HWND window, SkinRecord& record, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  if (record.drawsNonClient) {
    RepaintFromBackBuffer(window, false, false, dc);  // what lies under the host's painting
    return 1;
  }
  if (record.needsFullRepaint && !record.sizing && record.backBuffer && !record.showPainted &&
      !record.backgroundErased) {
    RepaintFromBackBuffer(window, false, true, dc);
    record.backgroundErased = 1;
  }
  return 1;
}

void onShowWindow(HWND window, int index, SkinRecord& record, bool showing) {
  if (showing && !record.wasHidden) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    renderFrame(index, nullptr, true);
    EndPaint(window, &paint);
    record.showPainted = 1;
    record.needsFullRepaint = 0;
    record.wasHidden = 0;
  } else {
    record.wasHidden = 1;
    record.showPainted = 0;
  }
}

void onSize(HWND window, SkinRecord& record, WPARAM kind) {
  record.hotButton = 0;
  if (firstSizePending.exchange(0)) {
    record.needsFullRepaint = 0;
    return;
  }
  record.needsFullRepaint = 1;
  // The window region still has the old size and clips away whatever the new
  // size uncovers, so without CS_HREDRAW | CS_VREDRAW on the host's class no
  // paint would come to render the frame at its new size.
  if (kind != SIZE_MINIMIZED) InvalidateRect(window, nullptr, FALSE);
}

void onWindowPosChanged(HWND window, int index, SkinRecord& record) {
  if (record.hasMaximizeBox) fitToWorkArea(window, index);
  layoutCaptionButtons(index);
  if (record.bottomBarHeight > 0) layoutBottomBar(index);
}

// The window moved to a display at another DPI (a per-monitor-aware host):
// the skin takes the new scale, the window the rectangle the system suggests,
// and the frame and every control are drawn anew.
void onDpiChanged(HWND window, int index, SkinRecord& record, WPARAM wParam, LPARAM lParam) {
  const int dpi = HIWORD(wParam);
  if (dpi > 0 && dpi != record.dpi) {
    record.dpi = dpi;
    scaleWindowSizes(record);
    if (record.drawsNonClient) measureFrame(record);
    record.framePictures.reset();  // decoded again at the new scale
    forgetLooksInside(window);
  }
  record.needsFullRepaint = 1;
  if (const RECT* suggested = reinterpret_cast<const RECT*>(lParam))
    SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  layoutCaptionButtons(index);
  if (record.bottomBarHeight > 0) layoutBottomBar(index);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The system's look draws the caption in the active or inactive colours.
void onActiveChange(HWND window, SkinRecord& record, int active) {
  if (systemLook && active != record.active && record.drawsCaption) {
    record.needsFullRepaint = 1;
    InvalidateRect(window, nullptr, FALSE);
  }
  record.active = active;
}

// Only the exact commands count; a command with its low four bits set is not one.
void onSysCommand(SkinRecord& record, WPARAM command) {
  switch (command) {
    case SC_MAXIMIZE:
      record.maximized = 1;
      record.needsFullRepaint = 1;
      break;
    case SC_RESTORE:
      record.needsFullRepaint = 1;
      record.minimized = 0;
      break;
    case SC_MINIMIZE:
      record.needsFullRepaint = 1;
      record.minimized = 1;
      break;
    default:
      break;
  }
}

// --- Caption hover, animation and presses.

// The area the engine draws, in its own coordinates (what the resize zones lie in).
RECT surfaceRect(HWND window) {
  const SIZE size = surfaceSize(window);
  return RECT{0, 0, size.cx, size.cy};
}

void onMouseMove(HWND window, int index, SkinRecord& record, LPARAM point) {
  const RECT client = surfaceRect(window);
  if (!record.mouseTracked) {
    TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, window, 1};
    TrackMouseEvent(&track);
  }
  if (!record.drawsCaption) return;
  if (pointInButtonStrip(index, point)) {
    if (!record.animationTimerOn) {
      SetTimer(window, animationTimerId(window), 20, nullptr);
      record.animationTimerOn = 1;
    }
  } else {
    record.animationTimerOn = 0;  // the next tick stops the timer
  }
  lastButtonHit = hitTestCaptionButton(index, mouseX(point), mouseY(point));
  if (record.hotButton >= 1 && record.hotButton != lastButtonHit) {
    if (record.fadeOut.step < kFadeSteps) paintCaptionButton(index, record.fadeOut.button, nullptr, false, false, 0);
    record.fadeOut = {record.hotButton, 0};
  }
  if (lastButtonHit >= 1 && lastButtonHit != record.hotButton) record.fadeIn = {lastButtonHit, 0};
  record.hotButton = lastButtonHit;
  if (!record.maximized) updateResizeCursor(index, point, client);
}

void onMouseLeave(int index, SkinRecord& record) {
  record.mouseTracked = 0;
  if (index < 1 || record.hotButton <= 0 || !record.drawsCaption) return;
  if (record.fadeOut.step < kFadeSteps && record.fadeIn.step < kFadeSteps) {
    paintCaptionButton(index, record.fadeOut.button, nullptr, false, false, 0);
    record.fadeIn = {0, 0};
  }
  record.fadeOut = {record.hotButton, 0};
  record.hotButton = 0;
}

// One 20 ms tick: the fade-in rises by 30 alpha, the fade-out falls by 30.
void onAnimationTick(HWND window, int index, SkinRecord& record) {
  if (record.fadeIn.button >= 1 && record.fadeIn.step < kFadeSteps) {
    ++record.fadeIn.step;
    paintCaptionButton(index, record.fadeIn.button, nullptr, false, false, 30 * record.fadeIn.step);
  }
  if (record.fadeOut.button >= 1 && record.fadeOut.step < kFadeSteps) {
    ++record.fadeOut.step;
    paintCaptionButton(index, record.fadeOut.button, nullptr, false, false, 240 - 30 * record.fadeOut.step);
  }
  bool fadeOutOver = record.fadeOut.step >= kFadeSteps || record.fadeOut.button == 0;
  if (!(record.mouseTracked && record.animationTimerOn) && fadeOutOver) {
    record.animationTimerOn = 0;
    KillTimer(window, animationTimerId(window));
    record.hotButton = 0;
    record.fadeIn = {0, 0};
    record.fadeOut = {0, 0};
  }
}

void onLeftButtonDown(HWND window, int index, LPARAM point) {
  SkinRecord* record = skinRegistry.at(index);
  const RECT client = surfaceRect(window);
  record->fadeIn.button = 0;
  if (!record->drawsCaption) return;
  if (!record->maximized && !record->minimized) {
    beginDragOrResize(index, point, client);  // may run the system's modal move or size loop
    int again = 0;
    if (!recordOf(window, again)) return;
    index = again;
  }
  lastButtonHit = hitTestCaptionButton(index, mouseX(point), mouseY(point));
  if (lastButtonHit >= 1) paintCaptionButton(index, lastButtonHit, nullptr, false, true, 0);
}

void runButtonAction(int index, int button) {
  (buttonActionRoutine ? buttonActionRoutine : &performButtonAction)(index, button);
}

void onLeftButtonUp(int index, SkinRecord& record) {
  if (lastButtonHit >= 1 && lastButtonHit <= record.captionButtons.count() && record.drawsCaption)
    runButtonAction(index, lastButtonHit);
}

// A double click on the caption acts as the maximise button; not on the bottom bar.
void onLeftButtonDoubleClick(int index, SkinRecord& record, LPARAM point) {
  int x = mouseX(point), y = mouseY(point);
  if (hitTestBottomBarItem(index, x, y) != 0 || y > record.captionHeight || !record.resizable) return;
  if (int button = findMaximizeButton(index)) runButtonAction(index, button);
}

// --- Teardown.

// The window's children still exist on its WM_DESTROY (they are gone by
// WM_NCDESTROY), so the handles handed to them are released here.
BOOL CALLBACK releaseDescendant(HWND control, LPARAM) {
  releaseControlOfKind(control);
  return TRUE;
}

void renumberRegistry() {
  for (int j = 1; j <= skinRegistry.count(); ++j) setPropInt(skinRegistry[j].hwnd, prop::kRecordIndex, j);
  renumberControlKinds();
}

}  // namespace

void teardownSkinnedWindow(HWND window) {
  int index = skinRegistry.find(window);
  if (index) {
    // The previous procedure goes back first: removing the last subclassing
    // tooltip tool makes comctl32 put back the procedure it found, which would
    // otherwise be overwritten with its own, by then dead, subclass procedure.
    restoreProcedure(window, reinterpret_cast<WNDPROC>(readProp(window, prop::kPreviousProc)));
    releaseSkinnedWindow(window, index);
  } else {
    renumberRegistry();
  }
  stopWatchingWhenUnused();
  // The window's children are gone by now: their kept properties go too.
  forgetDeadWindowProps();
  forgetDeadHostChanges();
}

void releaseSkinnedWindow(HWND window, int index) {
  {
    SkinRecord& record = skinRegistry[index];
    if (record.tooltips) {
      int tools = static_cast<int>(SendMessageA(record.tooltips, TTM_GETTOOLCOUNT, 0, 0));
      for (int id = 1; id <= tools; ++id) {
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = window;
        tool.uId = static_cast<UINT_PTR>(id);
        SendMessageA(record.tooltips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
      }
      DestroyWindow(record.tooltips);
      record.tooltips = nullptr;
    }
    for (EditRecord& edit : record.edits) releaseControlHandles(edit.hwnd);
    forgetLooksInside(window);
    dropLaterPicture(window);
    RemovePropA(window, prop::kBackBuffer);
    skinRegistry.removeAt(index);  // the record's memory images go with it
  }
  renumberRegistry();
}

namespace {

LRESULT topLevelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = 0;
  SkinRecord* found = recordOf(window, index);
  if (!found) return passOn(window, message, wParam, lParam, false);
  SkinRecord& record = *found;
  if (message == laterPictureMessage()) {  // the engine's own: the host never sees it
    takeLaterPicture(window, record, wParam);
    return 0;
  }

  // A window whose caption and frame the engine draws as its non-client area:
  // the frame's messages are the engine's, and the engine's mouse handling
  // works in window coordinates. Presses on the drawn frame are not the host's.
  const LPARAM hostParam = lParam;
  bool hostSees = true;
  if (record.drawsNonClient) {
    switch (message) {
      case WM_NCCALCSIZE:
        return nonClientSize(record, wParam, lParam);
      case WM_NCHITTEST:
        if (!inHostClientArea(window, record, lParam)) return HTCLIENT;
        break;
      case WM_NCPAINT:
        paintNonClient(window, record);
        return 0;
      case WM_SETICON: {
        LRESULT previous = passOn(window, message, wParam, lParam);
        if (int again = 0; recordOf(window, again)) {
          record.captionIcon = captionIconOf(window);
          record.hideIcon = record.captionIcon ? 0 : 1;
          record.needsFullRepaint = 1;
          RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        }
        return previous;
      }
      default:
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL &&
            message != WM_MOUSEHWHEEL)
          lParam = mouseInWindow(record, window, lParam, hostSees);
        break;
    }
  }

  switch (message) {
    case WM_PAINT:
      return onPaint(window, index, record, wParam, lParam);
    case WM_ERASEBKGND:
      return onEraseBackground(window, record, reinterpret_cast<HDC>(wParam));
    case WM_SHOWWINDOW:
      onShowWindow(window, index, record, wParam == 1);
      break;
    case WM_SIZE:
      onSize(window, record, wParam);
      break;
    case WM_WINDOWPOSCHANGED:
      onWindowPosChanged(window, index, record);
      break;
    case WM_DPICHANGED:
      onDpiChanged(window, index, record, wParam, lParam);
      break;  // the host lays out its own controls for the new DPI
    case WM_GETMINMAXINFO:
      limitTracking(index, reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case WM_SYSCOMMAND:
      onSysCommand(record, wParam);
      break;
    case WM_QUERYOPEN:
      record.minimized = 0;
      record.restoring = 1;
      break;
    case WM_ACTIVATE:
      onActiveChange(window, record, wParam == 0 ? 0 : 1);
      break;
    case WM_ACTIVATEAPP:
      if (wParam == 0 || wParam == 1) onActiveChange(window, record, static_cast<int>(wParam));
      break;
    case WM_SIZING:
      record.sizing = 1;
      break;
    case WM_MOVING:
      record.moving = 1;
      break;
    case WM_EXITSIZEMOVE:
      record.moving = 0;
      record.sizing = 0;
      break;
    case WM_MOUSEMOVE:
      onMouseMove(window, index, record, lParam);
      break;
    case WM_MOUSEHOVER:
      record.mouseTracked = 1;
      break;
    case WM_MOUSELEAVE:
      onMouseLeave(index, record);
      break;
    case WM_TIMER:
      if (wParam == animationTimerId(window)) onAnimationTick(window, index, record);
      break;
    case WM_LBUTTONDOWN:
      onLeftButtonDown(window, index, lParam);
      break;
    case WM_LBUTTONUP:
      onLeftButtonUp(index, record);
      break;
    case WM_LBUTTONDBLCLK:
      onLeftButtonDoubleClick(index, record, lParam);
      break;
    case WM_SETTEXT:
      if (systemLook) {
        // The system's look draws the title only in a full render.
        record.needsFullRepaint = 1;
        InvalidateRect(window, nullptr, FALSE);
      } else if (record.showTitle && record.drawsCaption) {
        const std::wstring title = messageText(window, lParam);
        paintTitle(index, nullptr, false, &title);
      }
      break;
    case WM_DRAWITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_COMMAND:
    case WM_NOTIFY: {
      // The kind of the sending control answers, or lets the message go on.
      noticeSender(window, message, wParam, lParam);
      LRESULT result = 0;
      if (relayToControlKinds(message, wParam, lParam, result)) return result;
      break;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
    case WM_DISPLAYCHANGE:
      onSystemChange(window, index, message, wParam, lParam);
      break;  // the host hears of it as well
    case WM_QUIT:
      shutdownGdiplus();
      break;
    case WM_DESTROY:
      EnumChildWindows(window, releaseDescendant, 0);
      break;
    case WM_NCDESTROY: {
      KillTimer(window, animationTimerId(window));
      teardownSkinnedWindow(window);
      // Whatever procedure is in place now (the previous one, or the one that
      // comctl32 put back) sees the message.
      WNDPROC current = currentProcedure(window);
      if (current && current != &topLevelWindowProc) return callProcedure(current, window, message, wParam, lParam);
      return passOn(window, message, wParam, lParam);
    }
    default:
      if (handleNoticedSender(window, message, wParam, lParam)) return 0;
      break;
  }
  if (!hostSees) return 0;
  return passOn(window, message, wParam, hostParam);
}

}  // namespace

// The engine's work for a message (a render, a layout) may run out of memory;
// nothing thrown may cross back into the system's dispatch, so the message
// then gets the default handling (a paint is validated) and the window goes on.
LRESULT CALLBACK topLevelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  try {
    return topLevelMessage(window, message, wParam, lParam);
  } catch (...) {
    return IsWindowUnicode(window) ? DefWindowProcW(window, message, wParam, lParam)
                                   : DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace skin
