// The image-list part of a kept look.
#include "skin/controls/image_list_look.h"

#include <string>

namespace skin {

namespace {

// The bitmap's pixels: straight from a DIB section's memory, else through
// GetBitmapBits (which reads a bitmap still selected into the list's device
// context, unlike GetDIBits).
std::string bitsOf(HBITMAP bitmap) {
  if (!bitmap) return std::string();
  DIBSECTION section = {};
  int size = GetObjectA(bitmap, sizeof(section), &section);
  if (size == sizeof(section) && section.dsBm.bmBits) {
    GdiFlush();
    const BITMAP& b = section.dsBm;
    std::size_t rows = static_cast<std::size_t>(b.bmHeight < 0 ? -b.bmHeight : b.bmHeight);
    std::size_t bytes = static_cast<std::size_t>(b.bmWidthBytes) * rows;
    return std::string(static_cast<const char*>(b.bmBits), bytes);
  }
  if (size < static_cast<int>(sizeof(BITMAP))) return std::string();
  const BITMAP& b = section.dsBm;
  LONG bytes = b.bmWidthBytes * b.bmHeight;
  if (bytes <= 0) return std::string();
  std::string bits(static_cast<std::size_t>(bytes), '\0');
  LONG read = GetBitmapBits(bitmap, bytes, bits.data());
  bits.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  return bits;
}

}  // namespace

void addImageListTo(LookKey& look, HIMAGELIST images) {
  look << static_cast<const void*>(images);
  if (!images) return;
  int count = ImageList_GetImageCount(images);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(images, &cx, &cy);
  look << count << cx << cy << ImageList_GetBkColor(images);
  IMAGEINFO info = {};
  if (count <= 0 || !ImageList_GetImageInfo(images, 0, &info)) return;
  look << bitsOf(info.hbmImage) << bitsOf(info.hbmMask);
}

}  // namespace skin
