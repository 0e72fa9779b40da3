// A PNG decoder that reads the picture a row at a time and scales it down
// (or crops it) while it decodes, so that a huge PNG never lives in memory at
// its full size: it holds the target pixels, two rows of the picture and
// zlib's window. Pure pixel work, safe on any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skin {

// Plain pixels: 32-bit ARGB with straight (not premultiplied) alpha, as GDI+'s
// PixelFormat32bppARGB and WIC's 32bppBGRA hold them, rows top first.
struct PixelPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The part of a picture to decode (clip, in the picture's pixels) and the
// size to decode it at (width x height, never larger than the clip).
struct PicturePlan {
  int x = 0;
  int y = 0;
  int clipWidth = 0;
  int clipHeight = 0;
  int width = 0;
  int height = 0;
};

// Interlaced PNGs are decoded whole before they are cut and scaled (their
// rows come in seven passes): only those of at most 16 million pixels (64 MB
// decoded); larger ones are refused.
constexpr long long kMaxInterlacedPngPixels = 16000000LL;

enum class PngDecode { kDecoded, kRefused, kCancelled };

// Decodes a PNG's `plan` (made for its IHDR size) into `out`. Every colour
// type and bit depth, tRNS, and Adam7 within the limit above; scaled by area
// average (each target pixel the mean of the source area it covers, weighted
// by alpha). Refused: anything malformed (chunk lengths beyond the data, bad
// CRCs of IHDR, PLTE or IDAT, bad zlib data, rows missing, no IEND), a plan
// that does not fit the IHDR, memory running out. Palette indexes beyond the
// palette give opaque black. 16-bit samples keep their high byte. `cancel`,
// when it turns true, stops the decode between rows.
PngDecode decodePngStream(const void* data, std::size_t size, const PicturePlan& plan, PixelPicture& out,
                          const std::atomic<bool>* cancel = nullptr) noexcept;

}  // namespace skin
