// The picture set: pictures cut from a strip at key-colour columns.
#include "skin/core/picture_set.h"

#include "skin/core/engine_state.h"

namespace skin {

const BitmapObj& SessionPicture::get(const void* png, std::size_t size) {
  if (picture_.empty() || session_ != gdiplusToken) {
    if (session_ != gdiplusToken) picture_.setNative(nullptr);  // gone with its session
    picture_.fromBytes(png, size);
    session_ = gdiplusToken;
  }
  return picture_;
}

const BitmapObj PictureSet::kNone;

bool PictureSet::build(const void* png, std::size_t size, COLORREF key) {
  clear();
  BitmapObj strip;
  if (!strip.fromBytes(png, size)) return false;
  int w = static_cast<int>(strip.width());
  int h = static_cast<int>(strip.height());
  if (w <= 0 || h <= 0) return false;

  // Key columns: opaque key colour in row 2.
  const Gdiplus::ARGB keyArgb = 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(key)) << 16) |
                                (static_cast<Gdiplus::ARGB>(GetGValue(key)) << 8) | GetBValue(key);
  const int keyRow = h > 2 ? 2 : h - 1;
  auto isKey = [&](int x) {
    Gdiplus::ARGB pixel = 0;
    return strip.getPixel(x, keyRow, pixel) && pixel == keyArgb;
  };

  int start = 0;
  for (int x = 0; x <= w; ++x) {
    if (x < w && !isKey(x)) continue;
    if (x > start) {
      BitmapObj piece;
      if (strip.cloneAreaI(start, 0, x - start, h, PixelFormat32bppARGB, piece)) {
        Picture picture;
        picture.bytes = piece.encodePng();
        picture.width = x - start;
        picture.height = h;
        pictures_.push_back(std::move(picture));
      }
    }
    start = x + 1;
  }
  decoded_ = std::vector<SessionPicture>(pictures_.size());
  return true;
}

const BitmapObj& PictureSet::decoded(int n) const {
  if (n < 1 || n > count() || decoded_.size() != pictures_.size()) return kNone;
  const Picture& picture = pictures_[static_cast<std::size_t>(n - 1)];
  return decoded_[static_cast<std::size_t>(n - 1)].get(picture.bytes.data(), picture.bytes.size());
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
