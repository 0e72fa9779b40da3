// Trackbars and progress bars of the bar page: horizontal trackbars (one with
// a selection range and ticks on both sides), two vertical trackbars, and
// horizontal and vertical progress bars that advance on a timer (or stand at
// fixed positions in still mode).
#include "pages.h"

#include <commctrl.h>

namespace gallery {

namespace {

// Control ids of the progress bars the timer moves; the timer's own id.
const int kFirstProgress = 700;
const int kProgressCount = 3;
const UINT_PTR kProgressTimer = 0x7B01;
const UINT kProgressInterval = 80;  // ms

HWND create(HWND parent, const char* className, const char* text, DWORD style, DWORD exStyle, int x, int y, int w,
            int h, int id = 0) {
  return CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, dp(x), dp(y), dp(w), dp(h), parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// A see-through label above a control.
void label(HWND parent, const char* text, int x, int y, int w) {
  create(parent, "Static", text, SS_LEFT, WS_EX_TRANSPARENT, x, y, w, 16);
}

HWND trackbar(HWND parent, DWORD style, int x, int y, int w, int h, int position) {
  HWND bar = create(parent, TRACKBAR_CLASSA, "", style | WS_TABSTOP, 0, x, y, w, h);
  SendMessageA(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
  SendMessageA(bar, TBM_SETTICFREQ, 10, 0);
  SendMessageA(bar, TBM_SETPOS, TRUE, position);
  return bar;
}

HWND progress(HWND parent, DWORD style, int x, int y, int w, int h, int number, int position) {
  HWND bar = create(parent, PROGRESS_CLASSA, "", style, 0, x, y, w, h, kFirstProgress + number);
  SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  return bar;
}

// Each progress bar moves on by its own step and starts over past the end.
void CALLBACK advanceProgress(HWND parent, UINT, UINT_PTR, DWORD) {
  for (int number = 0; number < kProgressCount; ++number) {
    HWND bar = GetDlgItem(parent, kFirstProgress + number);
    if (!bar) continue;
    int position = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0)) + 1 + number;
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(position > 100 ? 0 : position), 0);
  }
}

}  // namespace

void createTrackbarGroup(HWND parent, const RECT& area) {
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
  const int x = area.left + 10;
  const int y = area.top + 10;
  const int width = 380;

  label(parent, "\xcb\xae\xc6\xbd\xbb\xac\xbf\xe9", x, y, width);  // "水平滑块"
  trackbar(parent, TBS_HORZ | TBS_AUTOTICKS, x, y + 20, width, 34, 30);
  label(parent, "\xb4\xf8\xd1\xa1\xb6\xa8\xb7\xb6\xce\xa7\xb5\xc4\xbb\xac\xbf\xe9", x, y + 64, width);  // "带选定范围的滑块"
  HWND ranged = trackbar(parent, TBS_HORZ | TBS_BOTH | TBS_AUTOTICKS | TBS_ENABLESELRANGE, x, y + 84, width, 40, 55);
  SendMessageA(ranged, TBM_SETSEL, TRUE, MAKELPARAM(20, 70));

  label(parent, "\xcb\xae\xc6\xbd\xbd\xf8\xb6\xc8\xcc\xf5", x, y + 140, width);  // "水平进度条"
  progress(parent, 0, x, y + 160, width, 20, 0, 35);
  progress(parent, PBS_SMOOTH, x, y + 192, width, 14, 1, 70);

  // Right: two vertical trackbars and a vertical progress bar.
  const int right = x + width + 40;
  const int top = y + 20;
  const int height = area.bottom - top - 20;
  label(parent, "\xb4\xb9\xd6\xb1\xbb\xac\xbf\xe9", right, y, 140);  // "垂直滑块"
  trackbar(parent, TBS_VERT | TBS_AUTOTICKS, right, top, 40, height, 40);
  HWND rangedVertical =
      trackbar(parent, TBS_VERT | TBS_BOTH | TBS_AUTOTICKS | TBS_ENABLESELRANGE, right + 60, top, 44, height, 75);
  SendMessageA(rangedVertical, TBM_SETSEL, TRUE, MAKELPARAM(30, 90));
  label(parent, "\xb4\xb9\xd6\xb1\xbd\xf8\xb6\xc8\xcc\xf5", right + 130, y, 120);  // "垂直进度条"
  progress(parent, PBS_VERTICAL, right + 140, top, 22, height, 2, 60);

  if (!stillMode()) SetTimer(parent, kProgressTimer, kProgressInterval, advanceProgress);
}

}  // namespace gallery
