// Drawing straight into a memory image's pixels.
#include "skin/core/dib_canvas.h"

#include <algorithm>

namespace skin {

// bits_ stays null (valid() false) unless the selected bitmap is a 32-bit DIB section with pixel
// memory; graphics() then draws on the device context instead.
DibCanvas::DibCanvas(HDC image) : dc_(image) {
  HBITMAP bitmap = image ? static_cast<HBITMAP>(GetCurrentObject(image, OBJ_BITMAP)) : nullptr;
  DIBSECTION section = {};
  if (!bitmap || GetObjectA(bitmap, sizeof(section), &section) != sizeof(section)) return;
  if (section.dsBm.bmBitsPixel != 32 || !section.dsBm.bmBits) return;
  // GDI may still hold drawing for the section.
  GdiFlush();
  width_ = section.dsBm.bmWidth;
  height_ = section.dsBm.bmHeight;
  stride_ = section.dsBm.bmWidthBytes;
  bits_ = static_cast<BYTE*>(section.dsBm.bmBits);
  // A bottom-up section (positive height in its header) keeps its top row last.
  if (section.dsBmih.biHeight > 0) {
    // Example: height 10, stride 40: bits_ moves 360 bytes to the top row and stride becomes -40,
    // so row y is always at bits_ + y * stride_.
    bits_ += static_cast<ptrdiff_t>(height_ - 1) * stride_;
    stride_ = -stride_;
  }
}

void DibCanvas::blend(RECT rect, COLORREF colour, int alpha) {
  if (!valid() || alpha <= 0) return;
  finish();
  // Clipped to the image; an empty or inverted rectangle runs no loop.
  rect.left = std::max<LONG>(rect.left, 0);
  rect.top = std::max<LONG>(rect.top, 0);
  rect.right = std::min<LONG>(rect.right, width_);
  rect.bottom = std::min<LONG>(rect.bottom, height_);
  // Alpha above 255 counts as 255. The +127 rounds: alpha 128 of channel 255 over 0 gives (0*127 +
  // 32640 + 127) / 255 = 128; at alpha 255, keep is 0 and each channel becomes the colour's.
  int a = std::min(alpha, 255);
  int b = GetBValue(colour) * a;
  int g = GetGValue(colour) * a;
  int r = GetRValue(colour) * a;
  int keep = 255 - a;
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    BYTE* pixel = bits_ + static_cast<ptrdiff_t>(y) * stride_ + static_cast<ptrdiff_t>(rect.left) * 4;
    for (LONG x = rect.left; x < rect.right; ++x, pixel += 4) {
      pixel[0] = static_cast<BYTE>((pixel[0] * keep + b + 127) / 255);
      pixel[1] = static_cast<BYTE>((pixel[1] * keep + g + 127) / 255);
      pixel[2] = static_cast<BYTE>((pixel[2] * keep + r + 127) / 255);
    }
  }
}

GraphicsObj& DibCanvas::graphics() {
  if (!graphics_.empty()) return graphics_;
  if (valid()) {
    // The GDI+ bitmap wraps the section's own pixels with the signed stride, so drawing lands in
    // them top row first.
    bitmap_.fromScan0(width_, height_, stride_, PixelFormat32bppRGB, bits_);
    graphics_.createFromImage(bitmap_);
  } else if (dc_) {
    graphics_.createFromHdc(dc_);
  }
  return graphics_;
}

void DibCanvas::finish() {
  // The graphics go before the bitmap they draw into.
  graphics_.dispose();
  bitmap_.dispose();
}

}  // namespace skin
