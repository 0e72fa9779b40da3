// Small helpers shared by the test programs that drive real windows.
#pragma once

#include <windows.h>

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

}  // namespace testsupport
