// A list of pictures cut from one PNG strip at key-colour columns.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace skin {

class PictureSet {
 public:
  // Cuts the strip at every column whose pixel in row 2 is opaque `key`
  // (0x00BBGGRR); the key columns belong to no picture. Each piece is
  // re-encoded as a PNG of its own. Replaces any earlier pictures; false when
  // the strip cannot be decoded (the set is then empty).
  bool build(const void* png, std::size_t size, COLORREF key = 0x00FF00FF);
  void clear() { pictures_.clear(); }

  int count() const { return static_cast<int>(pictures_.size()); }
  // Encoded bytes of picture n (1-based); empty outside 1..count.
  std::string picture(int n) const;
  int width(int n) const;
  int height(int n) const;

 private:
  struct Picture {
    std::string bytes;
    int width = 0;
    int height = 0;
  };
  std::vector<Picture> pictures_;
};

}  // namespace skin
