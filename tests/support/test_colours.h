// Colour arithmetic the pixel-reading tests share (GDI colours, 0x00BBGGRR).
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

// Channel at bit `shift` (0 red, 8 green, 16 blue).
inline int channel(COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// `over` laid at `alpha` (0..255) over `under`.
inline COLORREF blend(COLORREF under, COLORREF over, int alpha) {
  auto mix = [&](int shift) { return channel(under, shift) + (channel(over, shift) - channel(under, shift)) * alpha / 255; };
  return RGB(mix(0), mix(8), mix(16));
}

// Every channel within `tolerance`.
inline bool closeTo(COLORREF a, COLORREF b, int tolerance = 6) {
  for (int shift : {0, 8, 16})
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
  return true;
}

inline int brightness(COLORREF c) { return channel(c, 0) + channel(c, 8) + channel(c, 16); }

inline std::string hex(COLORREF c) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%06lX", static_cast<unsigned long>(c));
  return text;
}

}  // namespace testsupport
