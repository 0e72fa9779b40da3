/*
 * Finds the DPI that windows and controls are drawn at. The per-DPI user32 functions are looked up
 * by name at run time, and system-wide values are used when a function is absent or reports
 * nothing. scaleOfControl prefers the DPI kept in the owning skin record, so a control scales with
 * its skinned window.
 */
#include "skin/core/dpi.h"

#include "skin/core/control_kit.h"
#include "skin/core/engine_state.h"

namespace skin {

namespace {

template <class Function>
Function user32Function(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

int systemDpi() {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int windowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Static, so the name lookup happens once, on the first call.
  static const GetDpiForWindowFn getDpiForWindow = user32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpiForWindow && window) {
    UINT dpi = getDpiForWindow(window);
    // A zero result, as for a window the call does not know, falls through to the system DPI.
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return systemDpi();
}

int systemMetricForDpi(int index, int dpi) {
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const GetSystemMetricsForDpiFn forDpi = user32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

// A fresh record's dpi of 0 counts as 96, so it is drawn unscaled.
Scale scaleOf(const SkinRecord& record) { return Scale{record.dpi > 0 ? record.dpi : kBaseDpi}; }

Scale scaleOfControl(HWND control) {
  if (const SkinRecord* owner = ownerOf(control)) return scaleOf(*owner);
  return Scale{windowDpi(control)};
}

}  // namespace skin
