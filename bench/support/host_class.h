// The plain window class the benchmarks' host windows are made of: the
// default procedure, an arrow cursor and the face colour.
#pragma once

#include <windows.h>

namespace bench {

// Registers `name` once (a second registration of the name fails harmlessly)
// and returns it.
inline const char* plainHostClass(const char* name) {
  WNDCLASSA wc = {};
  if (!GetClassInfoA(GetModuleHandleA(nullptr), name, &wc)) {
    wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassA(&wc);
  }
  return name;
}

}  // namespace bench
