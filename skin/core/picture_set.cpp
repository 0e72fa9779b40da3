// The picture set: pictures cut from a strip at key-colour columns.
#include "skin/core/picture_set.h"

#include <algorithm>
#include <cmath>

#include "skin/core/engine_state.h"

namespace skin {

// The picture is decoded when it is empty, or when the GDI+ token differs from the one it was
// decoded under. The current token is then remembered.
const BitmapObj& SessionPicture::get(const void* png, std::size_t size) {
  if (picture_.empty() || session_ != gdiplusToken) {
    if (session_ != gdiplusToken) picture_.setNative(nullptr);  // gone with its session
    picture_.fromBytes(png, size);
    session_ = gdiplusToken;
  }
  return picture_;
}

namespace {

// Catmull-Rom weight of a sample `t` pixels away.
double cubicWeight(double t) {
  // A Catmull-Rom kernel: 1 at distance 0 and 0 at distances 1 and 2. For example, t = 0.5 gives
  // (0.75 - 2.5) * 0.25 + 1 = 0.5625, and t = 1.5 gives -0.0625. Taps at -1.5, -0.5, 0.5 and 1.5
  // therefore sum to 1.
  t = std::fabs(t);
  if (t < 1.0) return (1.5 * t - 2.5) * t * t + 1.0;
  if (t < 2.0) return ((-0.5 * t + 2.5) * t - 4.0) * t + 2.0;
  return 0.0;
}

// Weights are whole numbers of 1/kOne, so that the sums below are exact and
// every build (x87 or SSE arithmetic) makes the same pixels.
constexpr int kWeightBits = 14;
// kOne is 16384, so a weight of 0.5625 becomes 9216.
constexpr long long kOne = 1LL << kWeightBits;

// The four source samples and their weights (summing to kOne) for each
// target position.
struct Taps {
  int index[4];
  long long weight[4];
};

// Rounds toward minus infinity where C++ division truncates toward zero. For example, -3 / 4 gives
// 0 - 1 = -1, not 0.
long long floorDivide(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// A target pixel's centre, mapped into the source, gets four taps: from one below its floor up to
// two above it. Only these distances have non-zero kernel weight. For example, from 2 to 4 at i =
// 0: numerator -2 over 8 gives a centre of -0.25 and a first tap of -2.
std::vector<Taps> tapsFor(int from, int to) {
  std::vector<Taps> taps(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    // The target pixel's centre in source pixels: ((2i + 1) * from - to) / (2 * to).
    const long long numerator = (2LL * i + 1) * from - to, denominator = 2LL * to;
    const long long first = floorDivide(numerator, denominator) - 1;
    const double centre = static_cast<double>(numerator) / static_cast<double>(denominator);
    Taps& t = taps[static_cast<std::size_t>(i)];
    long long sum = 0;
    int largest = 0;
    for (int k = 0; k < 4; ++k) {
      // Taps before the first or past the last source pixel are clamped onto the edge pixel, so
      // the edge is repeated outwards. In the example, taps -2, -1, 0 and 1 read pixels 0, 0, 0
      // and 1.
      t.index[k] = static_cast<int>(std::clamp<long long>(first + k, 0, from - 1));
      t.weight[k] = std::llround(cubicWeight(centre - static_cast<double>(first + k)) * static_cast<double>(kOne));
      sum += t.weight[k];
      if (t.weight[k] > t.weight[largest]) largest = k;
    }
    // Rounding each weight can leave the sum a few units off kOne. The rest goes to the largest
    // weight, so every set sums to exactly kOne and a flat area stays flat.
    t.weight[largest] += kOne - sum;
  }
  return taps;
}

// x / d rounded to the nearest whole number, for d > 0.
long long roundedDivide(long long x, long long d) { return x >= 0 ? (x + d / 2) / d : -((-x + d / 2) / d); }

}  // namespace

std::vector<unsigned int> resamplePixels(const unsigned int* pixels, int width, int height, int newWidth,
                                         int newHeight) {
  std::vector<unsigned int> result;
  // Any null or non-positive input gives an empty result.
  if (!pixels || width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0) return result;
  // Premultiplied channels (alpha 0..255, then red, green, blue times alpha).
  const std::size_t sourceCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Colours are premultiplied so that a transparent pixel's colour does not bleed into its
  // neighbours. Alpha is at most 255 and a colour at most 255 * 255.
  std::vector<long long> source(sourceCount * 4);
  for (std::size_t i = 0; i < sourceCount; ++i) {
    const unsigned int p = pixels[i];
    const long long a = p >> 24;
    source[i * 4] = a;
    // c = 1 reads bits 16..23 (red), 2 green and 3 blue. The same shifts put them back below.
    for (int c = 1; c < 4; ++c) source[i * 4 + c] = static_cast<long long>((p >> (24 - 8 * c)) & 0xFF) * a;
  }
  const std::vector<Taps> across = tapsFor(width, newWidth);
  const std::vector<Taps> down = tapsFor(height, newHeight);
  // Along the rows first (in kOne units), then down the columns (kOne * kOne).
  std::vector<long long> rows(static_cast<std::size_t>(height) * static_cast<std::size_t>(newWidth) * 4, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < newWidth; ++x) {
      const Taps& t = across[static_cast<std::size_t>(x)];
      long long* out = &rows[(static_cast<std::size_t>(y) * newWidth + x) * 4];
      for (int k = 0; k < 4; ++k) {
        const long long* in = &source[(static_cast<std::size_t>(y) * width + t.index[k]) * 4];
        for (int c = 0; c < 4; ++c) out[c] += in[c] * t.weight[k];
      }
    }
  result.resize(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
  // After both passes, values carry kOne * kOne = 2^28. The largest, 65025 * 2^28, still fits well
  // within long long.
  const long long scale = kOne * kOne;
  for (int y = 0; y < newHeight; ++y)
    for (int x = 0; x < newWidth; ++x) {
      const Taps& t = down[static_cast<std::size_t>(y)];
      long long sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const long long* in = &rows[(static_cast<std::size_t>(t.index[k]) * newWidth + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += in[c] * t.weight[k];
      }
      // The kernel's negative lobes can push sums below zero or above full alpha next to hard
      // edges, so alpha is clamped to 0..255 * scale.
      const long long alpha = std::clamp<long long>(sum[0], 0, 255 * scale);
      unsigned int pixel = static_cast<unsigned int>(roundedDivide(alpha, scale)) << 24;
      if (alpha > 0)
        for (int c = 1; c < 4; ++c) {
          // Both the premultiplied sum and alpha carry the same 2^28 factor, so dividing one by
          // the other gives a straight colour of 0..255. A fully transparent result keeps its
          // colour bits at zero.
          const long long value = std::clamp<long long>(roundedDivide(sum[c], alpha), 0, 255);
          pixel |= static_cast<unsigned int>(value) << (24 - 8 * c);
        }
      result[static_cast<std::size_t>(y) * newWidth + x] = pixel;
    }
  return result;
}

// The pixels are read as 32-bit ARGB whatever format the source has. They are copied row by row
// because Stride need not equal w * 4.
bool resamplePicture(const BitmapObj& source, int width, int height, BitmapObj& target) {
  if (source.empty() || width <= 0 || height <= 0) return false;
  const int w = static_cast<int>(source.width()), h = static_cast<int>(source.height());
  if (w <= 0 || h <= 0) return false;
  // Reading the pixels changes nothing in the picture.
  BitmapObj& readable = const_cast<BitmapObj&>(source);
  gdip::Rect whole(0, 0, w, h);
  gdip::BitmapData in{};
  if (!readable.lockBits(&whole, gdip::ImageLockModeRead, PixelFormat32bppARGB, in)) return false;
  std::vector<unsigned int> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const unsigned int*>(static_cast<const BYTE*>(in.Scan0) +
                                                            static_cast<std::ptrdiff_t>(y) * in.Stride);
    std::copy(row, row + w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  // The source is unlocked as soon as its pixels are copied, before the slower resampling.
  readable.unlockBits(in);
  const std::vector<unsigned int> scaled = resamplePixels(pixels.data(), w, h, width, height);
  BitmapObj result;
  // target is assigned only at the end, so every failure leaves it as it was.
  if (scaled.empty() || !result.fromScan0(width, height)) return false;
  gdip::Rect all(0, 0, width, height);
  gdip::BitmapData out{};
  if (!result.lockBits(&all, gdip::ImageLockModeWrite, PixelFormat32bppARGB, out)) return false;
  for (int y = 0; y < height; ++y)
    std::copy(scaled.begin() + static_cast<std::ptrdiff_t>(y) * width,
              scaled.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
              reinterpret_cast<unsigned int*>(static_cast<BYTE*>(out.Scan0) + static_cast<std::ptrdiff_t>(y) * out.Stride));
  result.unlockBits(out);
  target = std::move(result);
  return true;
}

// An unscaled scale or an empty source returns the source itself. Otherwise each side goes through
// scale.px.
const BitmapObj& ScaledPicture::get(const BitmapObj& source, const Scale& scale) {
  if (scale.unscaled() || source.empty()) return source;
  return get(source, scale.px(static_cast<int>(source.width())), scale.px(static_cast<int>(source.height())));
}

// The cache is keyed by the source's address, the size and the GDI+ session. A change in any of
// them makes it resample.
const BitmapObj& ScaledPicture::get(const BitmapObj& source, int width, int height) {
  if (source.empty() || width <= 0 || height <= 0) return source;
  if (width == static_cast<int>(source.width()) && height == static_cast<int>(source.height())) return source;
  if (picture_.empty() || source_ != &source || width_ != width || height_ != height || session_ != gdiplusToken) {
    if (session_ != gdiplusToken) picture_.setNative(nullptr);  // gone with its session
    picture_.dispose();
    // On failure the source is returned and drawn unscaled. The cache was disposed, so the next
    // call tries again.
    if (!resamplePicture(source, width, height, picture_)) return source;
    source_ = &source;
    width_ = width;
    height_ = height;
    session_ = gdiplusToken;
  }
  return picture_;
}

// kNone is one shared empty bitmap. decoded can return it by reference for numbers out of range.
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
  // Row 2 is read when the strip has at least three rows, and its last row otherwise.
  const int keyRow = h > 2 ? 2 : h - 1;
  // The key is compared as opaque 0xAARRGGBB, built from the 0x00BBGGRR COLORREF. A pixel that
  // cannot be read is not a key.
  auto isKey = [&](int x) {
    Gdiplus::ARGB pixel = 0;
    return strip.getPixel(x, keyRow, pixel) && pixel == keyArgb;
  };

  int start = 0;
  // x runs one past the last column, so the piece after the last key column is closed at x == w.
  // For the 131-wide check-box strip, keys at 21, 43, 65, 87 and 109 give six pieces of 21, the
  // last being 110..130.
  for (int x = 0; x <= w; ++x) {
    if (x < w && !isKey(x)) continue;
    // Adjacent key columns, or a key in column 0, leave x == start, and no empty picture is made.
    if (x > start) {
      BitmapObj piece;
      // A piece that cannot be cloned is skipped, so the pictures after it move down one number.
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
  // Both caches start empty, with one entry per picture, so decoded can index them by n - 1.
  decoded_ = std::vector<SessionPicture>(pictures_.size());
  scaled_ = std::vector<ScaledPicture>(pictures_.size());
  return true;
}

const BitmapObj& PictureSet::decoded(int n) const {
  // Outside 1..count, or with caches not matching the pictures, the result is kNone.
  if (n < 1 || n > count() || decoded_.size() != pictures_.size()) return kNone;
  const Picture& picture = pictures_[static_cast<std::size_t>(n - 1)];
  return decoded_[static_cast<std::size_t>(n - 1)].get(picture.bytes.data(), picture.bytes.size());
}

const BitmapObj& PictureSet::decoded(int n, const Scale& scale) const {
  const BitmapObj& natural = decoded(n);
  // One ScaledPicture per picture holds only the last size asked for. Asking for two scales in
  // turn resamples each time.
  if (scale.unscaled() || natural.empty() || scaled_.size() != pictures_.size()) return natural;
  return scaled_[static_cast<std::size_t>(n - 1)].get(natural, scale);
}

std::string PictureSet::picture(int n) const {
  if (n < 1 || n > count()) return std::string();
  // Returns a copy of the stored PNG bytes.
  return pictures_[static_cast<std::size_t>(n - 1)].bytes;
}

int PictureSet::width(int n) const {
  return n < 1 || n > count() ? 0 : pictures_[static_cast<std::size_t>(n - 1)].width;
}

int PictureSet::height(int n) const {
  return n < 1 || n > count() ? 0 : pictures_[static_cast<std::size_t>(n - 1)].height;
}

}  // namespace skin
