// Decoding the pictures a skin's user hands in (background, button image,
// bottom-bar items): their declared size is checked against the limits before
// any pixel is decoded, and they are decoded straight to the size they can be
// drawn at, so that a huge picture never lives in memory at its full size.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/gdiplus/png_stream.h"

namespace skin {

// Declared sizes beyond these are refused unread: a side over 32767 pixels, or
// over 150 million pixels in all (a 12000 x 12000 photo fits).
constexpr int kMaxPictureSide = 32767;
constexpr long long kMaxPicturePixels = 150000000LL;

// The width and height a picture's header declares (PNG IHDR, JPEG SOF, BMP
// and GIF headers): kSize with them filled in; kUnknown when the bytes start
// as none of those formats; kBroken when they start as one but its header is
// cut short or declares a size of 0 or beyond the format's own range.
enum class PictureHeader { kUnknown, kSize, kBroken };
PictureHeader declaredPictureSize(const void* data, std::size_t size, int& width, int& height);

// How a picture larger than the bound is brought within it.
enum class PictureFit {
  kRefuse,         // not at all: the picture is refused
  kScale,          // scaled down whole, its proportions kept
  kCropTopLeft,    // the part that can show: its top left,
  kCropTopRight,   // its top right,
  kCropCentre,     // or its centre
};

struct PictureBound {
  int width = kMaxPictureSide;
  int height = kMaxPictureSide;
  PictureFit fit = PictureFit::kRefuse;
};

// The part of a w x h picture to decode and the size to decode it at, for
// `bound`; false when a kRefuse bound refuses it.
bool planPicture(int w, int h, const PictureBound& bound, PicturePlan& plan);

// Decodes encoded picture bytes into `out` (32-bit ARGB) at most bound.width
// x bound.height pixels; `source`, if given, receives the picture's own size.
// False, with `out` empty, for bytes that are no picture, a picture cut short
// or declaring a size beyond the limits, one beyond a kRefuse bound, or when
// memory runs out; nothing is thrown. PNG is read by the streaming decoder
// (png_stream.h), which crops and scales row by row; other formats by the
// system's imaging codecs (WIC), which scale and crop while decoding; GDI+
// where WIC is not there.
bool decodePicture(const void* data, std::size_t size, const PictureBound& bound, BitmapObj& out,
                   SIZE* source = nullptr) noexcept;
inline bool decodePicture(const std::string& bytes, const PictureBound& bound, BitmapObj& out,
                          SIZE* source = nullptr) noexcept {
  return decodePicture(bytes.data(), bytes.size(), bound, out, source);
}

// The same into plain pixels, with no GDI or GDI+ object made: safe on a
// worker thread. kNoWic: the picture needs GDI+ (no WIC on the system), which
// only decodePicture uses. `cancel`, when it turns true, stops a PNG decode.
enum class PixelDecode { kDecoded, kRefused, kCancelled, kNoWic };
PixelDecode decodePicturePixels(const void* data, std::size_t size, const PictureBound& bound, PixelPicture& out,
                                SIZE* source = nullptr, const std::atomic<bool>* cancel = nullptr) noexcept;

// A new GDI+ bitmap (32-bit ARGB) holding `pixels`; false when it cannot be made.
bool bitmapFromPixels(const PixelPicture& pixels, BitmapObj& out);

}  // namespace skin
