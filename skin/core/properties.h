// Window properties as the engine uses them: integers and handles stored with
// SetPropA (an absent property reads as 0), and passing a message on to the
// procedure a subclassed window had before the skin ("Hw_hProc").
#pragma once

#include <windows.h>

namespace skin {

inline int propInt(HWND window, const char* name) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, name)));
}

inline void setPropInt(HWND window, const char* name, INT_PTR value) {
  SetPropA(window, name, reinterpret_cast<HANDLE>(value));
}

// Pass on: the previous procedure, or the default one when none is recorded
// (a message that outlives its record still gets an answer).
inline LRESULT passOnToPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, "Hw_hProc"));
  if (!previous) return DefWindowProcA(window, message, wParam, lParam);
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

}  // namespace skin
