// The push-button image skin: decoding the state pictures and cutting each
// into its nine parts (the cut rule is documented in skin/skin.h).
#include <algorithm>
#include <array>

#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/gdiplus/picture_decoder.h"
#include "skin/skin.h"

namespace skin {
namespace {

constexpr unsigned int kKeyColour = 0xFFFF00FFu;  // opaque magenta
constexpr int kParts = 9;
constexpr int kStates = 4;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned int> pixels;  // ARGB, rows top to bottom
  unsigned int at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// Cut pictures are used pixel for pixel, so one larger than the documented
// size is refused rather than scaled.
bool decode(const std::string& bytes, Picture& picture) {
  if (bytes.empty()) return false;
  BitmapObj bitmap;
  const PictureBound bound{ButtonImage::kMaxSide, ButtonImage::kMaxSide, PictureFit::kRefuse};
  if (!decodePicture(bytes, bound, bitmap)) return false;
  const int width = static_cast<int>(bitmap.width());
  const int height = static_cast<int>(bitmap.height());
  if (width <= 0 || height <= 0) return false;
  gdip::Rect whole(0, 0, width, height);
  gdip::BitmapData data{};
  if (!bitmap.lockBits(&whole, gdip::ImageLockModeRead, PixelFormat32bppARGB, data)) return false;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const unsigned int*>(static_cast<const BYTE*>(data.Scan0) +
                                                            static_cast<std::ptrdiff_t>(y) * data.Stride);
    std::copy(row, row + width, picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  bitmap.unlockBits(data);
  return true;
}

// The spans between and around two key lines: {start, length} x 3, or false.
bool spans(const std::vector<int>& keys, int size, std::array<std::array<int, 2>, 3>& out) {
  if (keys.size() != 2) return false;
  out[0] = {0, keys[0]};
  out[1] = {keys[0] + 1, keys[1] - keys[0] - 1};
  out[2] = {keys[1] + 1, size - keys[1] - 1};
  for (const auto& span : out)
    if (span[1] < 1) return false;
  return true;
}

ButtonImage::Part copyPart(const Picture& picture, const std::array<int, 2>& column,
                           const std::array<int, 2>& row) {
  ButtonImage::Part part;
  part.width = column[1];
  part.height = row[1];
  part.pixels.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
  for (int y = row[0]; y < row[0] + row[1]; ++y)
    for (int x = column[0]; x < column[0] + column[1]; ++x) part.pixels.push_back(picture.at(x, y));
  return part;
}

// Cuts one encoded picture into its nine parts (numbered as in skin.h).
bool cutNineParts(const std::string& bytes, std::array<ButtonImage::Part, kParts>& parts) {
  Picture picture;
  if (!decode(bytes, picture)) return false;
  std::vector<int> keyColumns;
  std::vector<int> keyRows;
  for (int x = 0; x < picture.width; ++x)
    if (picture.at(x, 0) == kKeyColour) keyColumns.push_back(x);
  for (int y = 0; y < picture.height; ++y)
    if (picture.at(0, y) == kKeyColour) keyRows.push_back(y);
  std::array<std::array<int, 2>, 3> columns;
  std::array<std::array<int, 2>, 3> rows;
  if (!spans(keyColumns, picture.width, columns) || !spans(keyRows, picture.height, rows)) return false;
  // (column, row) of parts 1..9: corners, then left, top, right, bottom edges, centre.
  static const int where[kParts][2] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}, {0, 1},
                                       {1, 0}, {2, 1}, {1, 2}, {1, 1}};
  for (int k = 0; k < kParts; ++k) parts[k] = copyPart(picture, columns[where[k][0]], rows[where[k][1]]);
  return true;
}

}  // namespace

bool ButtonImage::load(const std::string& normal, const std::string& hot, const std::string& focus,
                       const std::string& disabled, std::optional<int> cornerSize,
                       std::optional<int> inset) {
  loaded_ = false;
  parts_.clear();
  cornerSize_ = cornerSize.value_or(10);
  inset_ = inset.value_or(3);
  try {
    std::array<ButtonImage::Part, kParts> normalParts;
    if (!cutNineParts(normal, normalParts)) return false;
    const std::string* pictures[kStates] = {&normal, &hot, &focus, &disabled};
    std::vector<Part> parts;
    parts.reserve(kStates * kParts);
    for (int state = 0; state < kStates; ++state) {
      std::array<ButtonImage::Part, kParts> own;
      const bool cuts = state != Normal && cutNineParts(*pictures[state], own);
      for (int k = 0; k < kParts; ++k) parts.push_back(cuts ? own[k] : normalParts[k]);
    }
    parts_ = std::move(parts);
  } catch (...) {  // out of memory: nothing loaded
    parts_.clear();
    return false;
  }
  loaded_ = true;
  return true;
}

const ButtonImage::Part& ButtonImage::part(State state, int k) const {
  static const Part none;
  if (!loaded_ || state < Normal || state > Disabled || k < 1 || k > kParts) return none;
  return parts_[static_cast<std::size_t>(state) * kParts + static_cast<std::size_t>(k - 1)];
}

}  // namespace skin
