// Moving and resizing: the system's own move and size loops, started from the
// skinned window's bare areas and border zones.
#include "skin/core/move_resize.h"

#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"

namespace skin {

int resizeZoneAt(int x, int y, int w, int h, LPCSTR* cursor, int dpi) {
  const Scale s{dpi};
  const int edge = s.px(frameInset);  // the resize edge is as wide as the frame inset
  const int corner = s.px(10);        // the corner zones reach this far along each side
  struct Zone {
    bool hit;
    int command;
    LPCSTR cursor;
  };
  // Tested in this order; the first match wins.
  const Zone zones[] = {
      {x <= edge && y > corner && y < h - corner, SC_SIZE + 1, IDC_SIZEWE},
      {x >= w - edge && y > corner && y < h - corner, SC_SIZE + 2, IDC_SIZEWE},
      {x > corner && x < w - corner && y <= edge, SC_SIZE + 3, IDC_SIZENS},
      {x > corner && x < w - corner && y >= h - edge, SC_SIZE + 6, IDC_SIZENS},
      {x <= corner && y <= corner, SC_SIZE + 4, IDC_SIZENWSE},
      {x >= w - corner && y <= corner, SC_SIZE + 5, IDC_SIZENESW},
      {x <= corner && y >= h - corner, SC_SIZE + 7, IDC_SIZENESW},
      {x >= w - corner && y >= h - corner, SC_SIZE + 8, IDC_SIZENWSE},
  };
  for (const Zone& zone : zones) {
    if (!zone.hit) continue;
    if (cursor) *cursor = zone.cursor;
    return zone.command;
  }
  return 0;
}

void beginDragOrResize(int registryIndex, LPARAM point, const RECT& client) {
  SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record) return;
  int x = static_cast<short>(LOWORD(point));
  int y = static_cast<short>(HIWORD(point));
  int w = client.right - client.left, h = client.bottom - client.top;
  // The caption buttons take presses on their strip, the bottom bar on its band.
  const Scale s = scaleOf(*record);
  if (x >= record->buttonStripLeft && x <= record->buttonStripLeft + record->buttonStripWidth && y >= s.px(3) &&
      y <= record->buttonStripHeight)
    return;
  if (x >= s.px(5) && x <= w - s.px(5) && y >= h - record->bottomBarHeight && y <= h - s.px(5)) return;
  if (!record->drawsCaption) return;

  HWND window = record->hwnd;
  LPCSTR cursor = nullptr;
  int command = record->resizable ? resizeZoneAt(x, y, w, h, &cursor, scaleOf(*record).dpi) : 0;
  if (command) {
    record->needsFullRepaint = 1;
    SetCursor(LoadCursorA(nullptr, cursor));
    SendMessageA(window, WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);  // the system's size loop
    return;
  }
  POINT at = {x - record->clientLeft, y - record->clientTop};  // in client coordinates
  if (ChildWindowFromPoint(window, at) == window)
    SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);  // the system's move loop
}

void updateResizeCursor(int registryIndex, LPARAM point, const RECT& client) {
  const SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record || !record->resizable) return;
  LPCSTR cursor = nullptr;
  if (resizeZoneAt(static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)), client.right - client.left,
                   client.bottom - client.top, &cursor, scaleOf(*record).dpi))
    SetCursor(LoadCursorA(nullptr, cursor));
}

void fitToWorkArea(HWND window, int registryIndex) {
  SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record) return;
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const SIZE size = surfaceSize(window);
  if (size.cx != GetSystemMetrics(SM_CXSCREEN) || size.cy != GetSystemMetrics(SM_CYSCREEN)) return;
  record->maximized = 1;
  int width = work.right - work.left, height = work.bottom - work.top;
  RECT bounds = {};
  GetWindowRect(window, &bounds);
  // Already there (a work area as large as the screen): moving again would
  // only bring this message back.
  if (bounds.left == 0 && bounds.top == 0 && bounds.right == width && bounds.bottom == height) return;
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void limitTracking(int registryIndex, MINMAXINFO* info) {
  const SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record || !info || !record->maximized) return;
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  info->ptMinTrackSize = {record->minTrackWidth, record->minTrackHeight};
  info->ptMaxTrackSize = {work.right - work.left, work.bottom - work.top};
}

}  // namespace skin
