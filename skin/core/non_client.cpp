// The drawn caption and frame as the non-client area of a window that came
// with the system's own.
#include "skin/core/non_client.h"

#include <algorithm>

#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/host_changes.h"
#include "skin/core/primitives.h"

namespace skin {

namespace {

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Moves and sizes a top-level window to `size` about the centre it has now.
void resizeAboutCentre(HWND window, SIZE size, UINT flags) {
  // Keeps the centre: the new left is the old left plus half the change in width, truncated toward
  // zero. For example, a window 400 wide at left 100 that grows to 416 moves to 100 + (400 - 416)
  // / 2 = 92.
  RECT outer = {};
  GetWindowRect(window, &outer);
  const int x = outer.left + (width(outer) - static_cast<int>(size.cx)) / 2;
  const int y = outer.top + (height(outer) - static_cast<int>(size.cy)) / 2;
  // The z-order and activation stay as they are. Callers add SWP_FRAMECHANGED so that the system
  // asks for the non-client size again.
  SetWindowPos(window, nullptr, x, y, size.cx, size.cy,
               flags | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

}  // namespace

// A child window never counts. A top-level window counts when it has the full caption style, a
// sizing frame or a modal-dialog frame.
bool hasSystemFrame(HWND window) {
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (style & WS_CHILD) return false;
  return (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME) || (exStyle & WS_EX_DLGMODALFRAME);
}

HICON captionIconOf(HWND window) {
  // The window is asked first, for its small icon and then its big one. The 200 ms limit with
  // SMTO_ABORTIFHUNG keeps a hung host from stalling the engine. After that come the class's small
  // icon and then its large one.
  for (WPARAM kind : {WPARAM{ICON_SMALL}, WPARAM{ICON_BIG}}) {
    DWORD_PTR icon = 0;
    if (SendMessageTimeoutA(window, WM_GETICON, kind, 0, SMTO_ABORTIFHUNG, 200, &icon) && icon)
      return reinterpret_cast<HICON>(icon);
  }
  if (HICON icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM))) return icon;
  return reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON));
}

// Left and right get the scaled inset. The top is the caption height when the record draws a
// caption, and the inset otherwise. The bottom also holds the bottom bar and one more pixel: with
// a scaled inset of 4 and a bar of 20, the bottom is 4 + 21 = 25.
void measureFrame(SkinRecord& record) {
  const Scale s = scaleOf(record);
  const int edge = s.px(frameInset);
  record.clientLeft = edge;
  record.clientRight = edge;
  record.clientTop = record.drawsCaption ? record.captionHeight : edge;
  record.clientBottom = edge + (record.bottomBarHeight > 0 ? record.bottomBarHeight + 1 : 0);
}

// The system frame's size, outer minus client, is taken while the system frame is still on.
// giveBackFrame later needs it to size the window back.
void takeOverFrame(int registryIndex) {
  SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record) return;
  HWND window = record->hwnd;
  RECT outer = {}, client = {};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  record->hostFrameSize = {width(outer) - width(client), height(outer) - height(client)};
  // The style bits come off before the frame is measured and the window resized, so the resize
  // sees only the drawn frame.
  changeStyleBits(window, GWL_STYLE, WS_CAPTION | WS_THICKFRAME, 0);
  changeStyleBits(window, GWL_EXSTYLE, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE, 0);
  measureFrame(*record);
  record->drawsNonClient = 1;
  record->needsFullRepaint = 1;
  // A minimised or maximised window has its size set by the system. It only has its frame
  // recalculated here; it is not resized.
  if (IsIconic(window) || IsZoomed(window)) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    return;
  }
  // The client area keeps its size. For example, a 400 x 300 client area with left and right 4,
  // top 30 and bottom 4 makes a 408 x 334 window.
  resizeAboutCentre(window,
                    SIZE{width(client) + record->clientLeft + record->clientRight,
                         height(client) + record->clientTop + record->clientBottom},
                    SWP_FRAMECHANGED);
}

void giveBackFrame(HWND window, SIZE hostFrameSize) {
  RECT client = {};
  GetClientRect(window, &client);
  // Minimised and maximised windows are left at the size the system gives them.
  if (IsIconic(window) || IsZoomed(window)) return;
  resizeAboutCentre(window, SIZE{width(client) + hostFrameSize.cx, height(client) + hostFrameSize.cy},
                    SWP_FRAMECHANGED);
}

// The proposed rectangle is cut down by the record's widths, which measureFrame or takeOverFrame
// set earlier.
LRESULT nonClientSize(SkinRecord& record, WPARAM, LPARAM lParam) {
  // Both forms of the message start with the proposed window rectangle.
  RECT* r = reinterpret_cast<RECT*>(lParam);
  if (!r) return 0;
  r->left += record.clientLeft;
  r->top += record.clientTop;
  // std::max keeps right at least at left and bottom at least at top. A window smaller than its
  // drawn frame gets an empty client area, never an inverted one.
  r->right = std::max(r->left, r->right - record.clientRight);
  r->bottom = std::max(r->top, r->bottom - record.clientBottom);
  return 0;
}

bool inHostClientArea(HWND window, const SkinRecord&, LPARAM screenPoint) {
  // The message packs signed 16-bit screen coordinates. The short casts keep negative values,
  // which occur on monitors left of or above the primary one.
  POINT at = {static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
  ScreenToClient(window, &at);
  RECT client = {};
  GetClientRect(window, &client);
  return PtInRect(&client, at) != FALSE;
}

void paintNonClient(HWND window, SkinRecord& record) {
  if (!record.frameCanvas) return;  // the first paint draws the whole window
  // The window DC covers the caption and frame. The client area is clipped out below, so only the
  // drawn frame is copied from the canvas.
  HDC dc = GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) return;
  const SIZE size = surfaceSize(window);
  ExcludeClipRect(dc, record.clientLeft, record.clientTop, size.cx - record.clientRight,
                  size.cy - record.clientBottom);
  BitBlt(dc, 0, 0, size.cx, size.cy, record.frameCanvas.dc(), 0, 0, SRCCOPY);
  ReleaseDC(window, dc);
}

LPARAM mouseInWindow(const SkinRecord& record, HWND window, LPARAM clientPoint, bool& inClient) {
  // Client coordinates may be negative or past the client size when the point is over the drawn
  // frame; inClient is then false.
  const int x = static_cast<short>(LOWORD(clientPoint));
  const int y = static_cast<short>(HIWORD(clientPoint));
  RECT client = {};
  GetClientRect(window, &client);
  inClient = x >= 0 && y >= 0 && x < client.right && y < client.bottom;
  // The point is shifted by the frame widths. For example, client (10, 5) with clientLeft 4 and
  // clientTop 30 becomes window (14, 35).
  return MAKELPARAM(static_cast<WORD>(x + record.clientLeft), static_cast<WORD>(y + record.clientTop));
}

}  // namespace skin
