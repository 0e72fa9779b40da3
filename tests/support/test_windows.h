// Small helpers shared by the test programs that drive real windows.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace testsupport {

// A window class with the default procedure: a plain host for controls.
inline const char* hostClass() {
  static const char* const name = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CwTestHost";
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW, also in UNICODE builds
    RegisterClassA(&wc);
    return "CwTestHost";
  }();
  return name;
}

// The window's procedure read in the window's own character set: what a
// subclasser sees (the other set would give a conversion handle instead).
inline WNDPROC procedureOf(HWND window) {
  return reinterpret_cast<WNDPROC>(IsWindowUnicode(window) ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                                           : GetWindowLongPtrA(window, GWLP_WNDPROC));
}

// Dispatches every message waiting for this thread.
inline void pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Pumps messages for `ms` milliseconds.
inline void pumpFor(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  while (GetTickCount() < end) {
    pump();
    Sleep(5);
  }
}

// Pumps messages until `done` holds or the time is up; the last answer of `done`.
inline bool waitFor(const std::function<bool()>& done, DWORD ms = 5000) {
  DWORD end = GetTickCount() + ms;
  for (;;) {
    pump();
    if (done()) return true;
    if (GetTickCount() > end) return false;
    Sleep(10);
  }
}

// Pumps until nothing is left for this thread: no sent, posted or input
// message, no window waiting for its paint and no timer due. What the messages
// handled so far were going to cause has then happened.
inline void settle() {
  for (int round = 0; round < 1000; ++round) {
    pump();
    if (HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0) return;
  }
}

// The mouse messages this thread has taken from its queue, as a message hook
// sees them: the window, the message and the cursor point it carries.
struct MouseMessage {
  HWND window;
  UINT message;
  POINT at;
};

inline std::vector<MouseMessage>& mouseLogEntries() {
  static std::vector<MouseMessage> log;
  return log;
}

inline LRESULT CALLBACK mouseLogHook(int code, WPARAM removed, LPARAM lParam) {
  const MSG* m = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && removed == PM_REMOVE &&
      ((m->message >= WM_MOUSEFIRST && m->message <= WM_MOUSELAST) || m->message == WM_MOUSELEAVE ||
       m->message == WM_NCMOUSEMOVE))
    mouseLogEntries().push_back(MouseMessage{m->hwnd, m->message, m->pt});
  return CallNextHookEx(nullptr, code, removed, lParam);
}

// The record, kept by a hook on this thread from the first use on.
inline std::vector<MouseMessage>& mouseLog() {
  static HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, mouseLogHook, nullptr, GetCurrentThreadId());
  (void)hook;
  return mouseLogEntries();
}

// Starts a new record of the mouse messages taken from now on.
inline void clearMouseLog() { mouseLog().clear(); }

inline bool closeBy(POINT a, POINT b) { return a.x - b.x <= 1 && b.x - a.x <= 1 && a.y - b.y <= 1 && b.y - a.y <= 1; }

// Messages `message` taken since the record began (for `window` only, unless null).
inline int mouseMessages(UINT message, HWND window = nullptr) {
  int n = 0;
  for (const MouseMessage& m : mouseLog())
    if (m.message == message && (!window || m.window == window)) ++n;
  return n;
}

// Whether every mouse move taken since the record began lay inside `area`
// (screen coordinates). Under Wine every move of the cursor also warps the X
// pointer, and the X server's report of that comes back as a move of its own,
// now and then after newer moves: the cursor jumps back for a moment, and
// what the windows did then was not the newer moves' doing.
inline bool movesOnlyWithin(const RECT& area) {
  for (const MouseMessage& m : mouseLog())
    if ((m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) && !PtInRect(&area, m.at)) return false;
  return true;
}

// A mouse event at screen point (x, y), absolute, with a move.
inline INPUT mouseInput(DWORD flags, int x, int y, DWORD data = 0) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  input.mi.mouseData = data;
  return input;
}

// Moves the real cursor, as the system and as input the windows hear of.
inline void moveCursorTo(int x, int y) {
  SetCursorPos(x, y);
  INPUT input = mouseInput(0, x, y);
  SendInput(1, &input, sizeof(input));
}

// Whether a move to `at` has arrived: the cursor is there and, over a window
// of this thread, a mouse move there was taken from the queue since the record
// of mouse messages began. Over another thread's window (the desktop) the move
// is not this thread's to take.
inline bool moveArrived(POINT at) {
  POINT now = {};
  GetCursorPos(&now);
  if (!closeBy(now, at)) return false;
  HWND under = WindowFromPoint(at);
  if (!under || GetWindowThreadProcessId(under, nullptr) != GetCurrentThreadId()) return true;
  for (const MouseMessage& m : mouseLog())
    if ((m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) && closeBy(m.at, at)) return true;
  return false;
}

// Makes a move of the cursor to `at` with `send` and pumps until it has
// arrived (moveArrived) and everything it caused has happened (settle);
// whether it arrived. The record of mouse messages starts with this move (see
// movesOnlyWithin).
inline bool settleMove(POINT at, const std::function<void()>& send, DWORD ms = 3000) {
  clearMouseLog();
  send();
  bool arrived = waitFor([&] { return moveArrived(at); }, ms);
  settle();
  return arrived;
}

// Moves the real cursor to (x, y) (moveCursorTo) with settleMove.
inline bool moveAndSettle(int x, int y, DWORD ms = 3000) {
  return settleMove(POINT{x, y}, [&] { moveCursorTo(x, y); }, ms);
}

// Moves the real cursor to (x, y) and waits until `reached` holds. When it
// does not, a late report of an earlier move may have undone this one (see
// movesOnlyWithin): the move is made again, a pixel aside, at most
// `attempts` times in all.
inline bool moveUntil(int x, int y, const std::function<bool()>& reached, int attempts = 3, DWORD ms = 2000) {
  static const int aside[] = {0, 1, -1};
  for (int attempt = 0; attempt < attempts; ++attempt) {
    moveAndSettle(x + aside[attempt % 3], y);
    if (waitFor(reached, ms)) return true;
  }
  return false;
}

// Waits until `count` messages `message` for `window` were taken since the
// record of mouse messages began, then settles: the input was handled.
inline bool waitForMouseMessages(UINT message, HWND window, int count = 1, DWORD ms = 3000) {
  bool arrived = waitFor([&] { return mouseMessages(message, window) >= count; }, ms);
  settle();
  return arrived;
}

// Presses (down) or releases the left button where the cursor is and waits
// until `target` has taken the message (a press may come as a double click)
// and all it caused has happened.
inline bool leftButtonSettled(HWND target, bool down, DWORD ms = 3000) {
  clearMouseLog();
  POINT at = {};
  GetCursorPos(&at);
  INPUT input = mouseInput(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, at.x, at.y);
  SendInput(1, &input, sizeof(input));
  bool handled = waitFor(
      [&] {
        if (!down) return mouseMessages(WM_LBUTTONUP, target) > 0;
        return mouseMessages(WM_LBUTTONDOWN, target) + mouseMessages(WM_LBUTTONDBLCLK, target) > 0;
      },
      ms);
  settle();
  return handled;
}

// The pixels of rectangle `r` of a device context, top row first, as 32-bit
// 0x??RRGGBB values (the top byte is whatever the source holds).
inline std::vector<DWORD> grabPixels(HDC source, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<DWORD> pixels;
  if (w <= 0 || h <= 0 || !source) return pixels;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, w, h, source, r.left, r.top, SRCCOPY);
  GdiFlush();
  if (bits) {
    const DWORD* p = static_cast<const DWORD*>(bits);
    pixels.assign(p, p + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  }
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  return pixels;
}

// What a window shows: its window device context copied at construction.
class Snapshot {
 public:
  explicit Snapshot(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    width_ = r.right - r.left;
    height_ = r.bottom - r.top;
    origin_ = {r.left, r.top};
    HDC source = GetWindowDC(window);
    pixels_ = grabPixels(source, RECT{0, 0, width_, height_});
    ReleaseDC(window, source);
  }
  // Pixel at a screen point; CLR_INVALID outside the window.
  COLORREF atScreen(int x, int y) const {
    x -= origin_.x;
    y -= origin_.y;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    DWORD v = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // Pixel at a point of a control's window rectangle.
  COLORREF in(HWND control, int x, int y) const {
    RECT r = {};
    GetWindowRect(control, &r);
    return atScreen(r.left + x, r.top + y);
  }
  // Pixel at a point of a control's client area.
  COLORREF client(HWND control, int x, int y) const {
    POINT p = {x, y};
    ClientToScreen(control, &p);
    return atScreen(p.x, p.y);
  }
  // Whether any pixel of the control's client area passes `test`.
  bool anyInClient(HWND control, const std::function<bool(COLORREF)>& test) const {
    RECT c = {};
    GetClientRect(control, &c);
    for (int y = 0; y < c.bottom; ++y)
      for (int x = 0; x < c.right; ++x)
        if (test(client(control, x, y))) return true;
    return false;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  POINT origin_ = {};
  std::vector<DWORD> pixels_;
};

// Makes the process draw at the display's DPI, per monitor (version 2 where
// the system knows it; Wine 8 does not, and may have taken the first call as
// version 1 all the same). Call before any window exists. The thread's
// awareness afterwards (2: per monitor), -1 where the system has none.
inline int becomePerMonitorAware() {
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  using GetContextFn = HANDLE(WINAPI*)();
  using AwarenessFn = int(WINAPI*)(HANDLE);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  if (!user32) return -1;
  auto set = reinterpret_cast<SetContextFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  auto get = reinterpret_cast<GetContextFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto awarenessOf = reinterpret_cast<AwarenessFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (!set || !get || !awarenessOf) return -1;
  for (INT_PTR context : {-4, -3})
    if (set(reinterpret_cast<HANDLE>(context))) break;
  return awarenessOf(get());
}

}  // namespace testsupport
