// A list of pictures cut from one PNG strip at key-colour columns.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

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
  }

  int count() const { return static_cast<int>(pictures_.size()); }
  // Encoded bytes of picture n (1-based); empty outside 1..count.
  std::string picture(int n) const;
  int width(int n) const;
  int height(int n) const;
  // Picture n decoded (once per GDI+ session); an empty bitmap outside 1..count.
  const BitmapObj& decoded(int n) const;

 private:
  struct Picture {
    std::string bytes;
    int width = 0;
    int height = 0;
  };
  std::vector<Picture> pictures_;
  mutable std::vector<SessionPicture> decoded_;  // one per picture
  static const BitmapObj kNone;
};

}  // namespace skin
