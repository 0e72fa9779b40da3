// Drawing straight into a memory image's pixels, for the frame renderer and the
// control painters.
//
// GDI+ drawing on a device context reads and writes the device context once
// per call, which Wine makes cost about a millisecond even for a small control;
// GDI+ drawing on a bitmap over the DIB section's own pixels is several times
// cheaper, and a plain translucent fill done here costs next to nothing.
#pragma once

#include <windows.h>

#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

class DibCanvas {
 public:
  // `image`: a memory device context with a 32-bit DIB section selected.
  explicit DibCanvas(HDC image);
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;
  ~DibCanvas() { finish(); }

  bool valid() const { return bits_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel at (x, y) (inside the image), blue first.
  BYTE* pixel(int x, int y) const { return bits_ + static_cast<ptrdiff_t>(y) * stride_ + static_cast<ptrdiff_t>(x) * 4; }

  // Lays `colour` (0x00BBGGRR) at `alpha` over the rectangle, clipped to the
  // image; alpha 255 replaces the pixels.
  void blend(RECT rect, COLORREF colour, int alpha);

  // GDI+ graphics drawing into the pixels (made on first use); on a device
  // context without a 32-bit DIB section, graphics on the device context.
  GraphicsObj& graphics();
  // Ends GDI+ drawing, so the pixels are complete for GDI (BitBlt) again.
  void finish();

 private:
  HDC dc_ = nullptr;
  BYTE* bits_ = nullptr;  // top row first; stride_ may be negative
  int stride_ = 0;
  int width_ = 0;
  int height_ = 0;
  BitmapObj bitmap_;
  GraphicsObj graphics_;
};

}  // namespace skin
