// Small helpers shared by the test programs that drive real windows.
#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// A window class with the default procedure: a plain host for controls.
inline const char* hostClass() {
  static const char* const name = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CwTestHost";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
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

}  // namespace testsupport
