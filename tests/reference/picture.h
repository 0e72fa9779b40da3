// Screen pictures for the reference test: grabbed from the screen, read from
// and written to PNG files (GDI+), compared pixel by pixel.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace reftest {

// Opaque RGB pixels, 0x00RRGGBB, rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool empty() const { return pixels.empty(); }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Sets the pixels of `area` (picture coordinates, clipped) to `colour`.
  void fill(RECT area, std::uint32_t colour);
  bool operator==(const Picture& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
  bool operator!=(const Picture& other) const { return !(*this == other); }
};

// Where masked pixels (the blinking caret) are painted, in both the captured
// and the reference pictures.
constexpr std::uint32_t kMaskColour = 0xFF00FF;

// A copy of a rectangle of the screen (screen coordinates).
Picture grabScreen(const RECT& area);

// PNG files through GDI+. Paths are ANSI; false with a reason on failure.
bool loadPng(const std::string& path, Picture& picture, std::string& error);
bool savePng(const std::string& path, const Picture& picture, std::string& error);

// Per pixel of a picture, how many levels each colour channel may differ from
// the reference; empty: none anywhere.
using Tolerance = std::vector<unsigned char>;

// How two pictures of the same size differ.
struct Difference {
  int count = 0;           // pixels differing beyond their tolerance
  RECT bounds = {};        // bounding box of them all (right/bottom exclusive)
  RECT firstRegion = {};   // the cluster holding the first differing pixel in reading order
  int firstRegionCount = 0;
  Picture picture;         // the expected picture faded, differing pixels red
};
Difference compare(const Picture& expected, const Picture& actual, const Tolerance& tolerance);

// `expected` (of the same size as `actual`) with the pixels that differ beyond
// their tolerance taken from `actual`: a picture written again changes only
// where the look did, not where it varies within its tolerance.
Picture takeChanges(const Picture& expected, const Picture& actual, const Tolerance& tolerance);

}  // namespace reftest
