// Display scaling. Every size the engine draws is a pixel size at 96 DPI; a
// window shown at another DPI gets it multiplied by DPI / 96, always through
// Scale, so that every part rounds the same way.
#pragma once

#include <windows.h>

namespace skin {

constexpr int kBaseDpi = 96;

// A window's DPI: GetDpiForWindow where the system has it (looked up at run
// time, so the program still starts on systems without it), else the system
// DPI. A DPI-unaware program's windows report 96.
int windowDpi(HWND window);

// GetSystemMetricsForDpi where the system has it, else GetSystemMetrics.
int systemMetricForDpi(int index, int dpi);

// Sizes at 96 DPI made into sizes at `dpi`.
struct Scale {
  int dpi = kBaseDpi;

  bool unscaled() const { return dpi == kBaseDpi; }
  // Whole pixels, rounded to the nearest (halves away from zero).
  int px(int value) const { return unscaled() ? value : MulDiv(value, dpi, kBaseDpi); }
  // Fractional sizes: pen widths, font sizes, positions inside a shape.
  float f(float value) const { return unscaled() ? value : value * static_cast<float>(dpi) / kBaseDpi; }
  float f(int value) const { return f(static_cast<float>(value)); }
  // A rectangle of whole pixels at 96 DPI, every edge scaled.
  RECT rect(int left, int top, int right, int bottom) const { return {px(left), px(top), px(right), px(bottom)}; }
};

struct SkinRecord;

// The scale of a skinned window (its record keeps the DPI it is drawn at).
Scale scaleOf(const SkinRecord& record);
// The scale a control is drawn at: that of the skinned window it belongs to,
// else its own window's DPI.
Scale scaleOfControl(HWND control);

}  // namespace skin
