// The picture set: pictures cut from a strip.
#include "skin/core/picture_set.h"

namespace skin {

bool PictureSet::build(const void*, std::size_t, COLORREF) {
  pictures_.clear();
  return false;
}

std::string PictureSet::picture(int n) const {
  if (n < 1 || n > count()) return std::string();
  return pictures_[static_cast<std::size_t>(n - 1)].bytes;
}

int PictureSet::width(int n) const {
  return n < 1 || n > count() ? 0 : pictures_[static_cast<std::size_t>(n - 1)].width;
}

int PictureSet::height(int n) const {
  return n < 1 || n > count() ? 0 : pictures_[static_cast<std::size_t>(n - 1)].height;
}

}  // namespace skin
