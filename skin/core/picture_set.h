// A list of pictures cut from one PNG strip at key-colour columns.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "skin/core/dpi.h"
#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

// A picture decoded once and kept: decoding even a small PNG costs about a
// millisecond under Wine, more than drawing it. Decoded again when GDI+ was
// started anew (an image of an earlier session is gone with it).
class SessionPicture {
 public:
  const BitmapObj& get(const void* png, std::size_t size);

 private:
  BitmapObj picture_;
  ULONG_PTR session_ = 0;
};

// A picture drawn at another DPI than 96: resampled once (bicubic) to its
// scaled size and kept until the source, the size or the GDI+ session
// changes; then drawn pixel for pixel. At 96 DPI it is the source.
class ScaledPicture {
 public:
  const BitmapObj& get(const BitmapObj& source, const Scale& scale);
  // The source at width x height (the source itself at its own size).
  const BitmapObj& get(const BitmapObj& source, int width, int height);

 private:
  BitmapObj picture_;
  const BitmapObj* source_ = nullptr;
  ULONG_PTR session_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Straight-alpha ARGB pixels (rows top to bottom) resampled from width x
// height to newWidth x newHeight: bicubic (Catmull-Rom) on premultiplied
// colours, pixel centres aligned, the edge pixels repeated outwards (so a
// part that is tiled or meets the picture's edge keeps a solid edge).
std::vector<unsigned int> resamplePixels(const unsigned int* pixels, int width, int height, int newWidth,
                                         int newHeight);
// `source` resampled so into a new 32-bit ARGB bitmap; false when it cannot
// be made.
bool resamplePicture(const BitmapObj& source, int width, int height, BitmapObj& target);

class PictureSet {
 public:
  // Cuts the strip at every column whose pixel in row 2 is opaque `key`
  // (0x00BBGGRR); the key columns belong to no picture. Each piece is
  // re-encoded as a PNG of its own. Replaces any earlier pictures; false when
  // the strip cannot be decoded (the set is then empty).
  bool build(const void* png, std::size_t size, COLORREF key = 0x00FF00FF);
  void clear() {
    pictures_.clear();
    decoded_.clear();
    scaled_.clear();
  }

  int count() const { return static_cast<int>(pictures_.size()); }
  // Encoded bytes of picture n (1-based); empty outside 1..count.
  std::string picture(int n) const;
  int width(int n) const;
  int height(int n) const;
  // Picture n decoded (once per GDI+ session); an empty bitmap outside 1..count.
  const BitmapObj& decoded(int n) const;
  // Picture n at `scale`: scale.px of its width and height (the decoded
  // picture itself at 96 DPI).
  const BitmapObj& decoded(int n, const Scale& scale) const;

 private:
  struct Picture {
    std::string bytes;
    int width = 0;
    int height = 0;
  };
  std::vector<Picture> pictures_;
  mutable std::vector<SessionPicture> decoded_;  // one per picture
  mutable std::vector<ScaledPicture> scaled_;    // one per picture, at the DPI asked for last
  static const BitmapObj kNone;
};

}  // namespace skin
