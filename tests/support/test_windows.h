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
inline bool waitFor(const std::function<bool()>& done, DWORD ms = 2000) {
  DWORD end = GetTickCount() + ms;
  for (;;) {
    pump();
    if (done()) return true;
    if (GetTickCount() > end) return false;
    Sleep(10);
  }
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

}  // namespace testsupport
