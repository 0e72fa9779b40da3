// How pictures are decoded: the streaming PNG decoder against the pixels each
// PNG was written from and against WIC, for every colour type and bit depth,
// interlaced or not, with and without tRNS, at its own size, cut and scaled
// (against an area average); malformed PNGs refused; and a huge photo as a
// window's background, decoded on a worker thread: the window shows its
// colour at once and the photo when it is ready, and a window destroyed
// while its photo decodes leaves nothing behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine_counts.h"
#include "png_writer.h"
#include "skin/core/background_picture.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/gdiplus/picture_decoder.h"
#include "skin/gdiplus/png_stream.h"
#include "skin/skin.h"
#include "test_windows.h"

namespace {

using namespace testsupport::png;
using testsupport::pump;

// --- PNGs written from samples.

// A picture's samples, channels per pixel as its colour type has them, at
// its bit depth; the palette and tRNS as given.
struct Samples {
  int width = 0;
  int height = 0;
  int depth = 8;
  int colourType = 2;
  std::vector<unsigned> values;          // height rows of width * channels
  std::vector<unsigned char> palette;    // PLTE bytes
  std::string trns;                      // tRNS bytes, empty for none
  // Grey and palette pictures have one channel, RGB three and grey with alpha two; any other type
  // (6 among the kinds below) has four.
  int channels() const { return colourType == 0 || colourType == 3 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4; }
  unsigned at(int x, int y, int c) const {
    // Row-major with channels interleaved: in a 37-wide RGB picture, channel 1 of (2,1) is
    // values[(1*37+2)*3+1] = values[118].
    return values[(static_cast<std::size_t>(y) * width + x) * channels() + c];
  }
};

Samples makeSamples(int w, int h, int depth, int colourType, std::uint32_t seed) {
  Samples s;
  s.width = w;
  s.height = h;
  s.depth = depth;
  s.colourType = colourType;
  std::mt19937 random(seed);
  // max is the largest sample at the depth, e.g. 15 at depth 4 and 65535 at 16. Every value is
  // drawn over 0..max from a generator seeded with seed, so a seed always gives the same picture.
  const unsigned max = (1u << depth) - 1;
  s.values.resize(static_cast<std::size_t>(w) * h * s.channels());
  for (unsigned& v : s.values) v = random() % (max + 1);
  if (colourType == 3) {
    // One random RGB entry per possible index, 2^depth capped at 256, e.g. 4 entries (12 bytes) at
    // depth 2.
    const int entries = std::min(256, 1 << depth);
    for (int i = 0; i < entries * 3; ++i) s.palette.push_back(static_cast<unsigned char>(random()));
  }
  return s;
}

std::string packRow(const Samples& s, const std::vector<int>& xs, int y) {
  const int c = s.channels();
  // The row is rounded up to whole bytes: 37 one-bit grey pixels take 5 bytes. Samples are packed
  // most significant bit first; xs picks the columns, so an interlace pass can pack every eighth
  // pixel.
  std::string bytes((xs.size() * c * s.depth + 7) / 8, '\0');
  std::size_t bit = 0;
  for (int x : xs)
    for (int k = 0; k < c; ++k) {
      const unsigned v = s.at(x, y, k);
      if (s.depth == 16) {
        bytes[bit / 8] = static_cast<char>(v >> 8);
        bytes[bit / 8 + 1] = static_cast<char>(v);
      } else if (s.depth == 8) {
        bytes[bit / 8] = static_cast<char>(v);
      } else {
        // Sub-byte samples are ORed into the zeroed string at their bit: at depth 2 and bit offset
        // 2, v is shifted left by 8-2-2 = 4.
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | (v << (8 - s.depth - bit % 8)));
      }
      bit += static_cast<std::size_t>(s.depth);
    }
  return bytes;
}

int paethOf(int a, int b, int c) {
  // p is the estimate a+b-c. The neighbour closest to it wins, with ties going to left, then up,
  // then up-left.
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Each row filtered with the filter type the row number picks (all five).
std::string filterRows(const std::vector<std::string>& rows, int bpp) {
  std::string out;
  std::string previous;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const std::string& row = rows[y];
    // previous starts empty, so the first row of each call is filtered against zeros; each
    // interlace pass, being a call of its own, starts afresh.
    if (previous.size() != row.size()) previous.assign(row.size(), '\0');
    const int type = static_cast<int>(y % 5);
    out += static_cast<char>(type);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const int raw = static_cast<unsigned char>(row[i]);
      // left and upLeft lie one whole pixel (bpp bytes) back and are zero within the row's first
      // pixel.
      const int left = i >= static_cast<std::size_t>(bpp) ? static_cast<unsigned char>(row[i - bpp]) : 0;
      const int up = static_cast<unsigned char>(previous[i]);
      const int upLeft = i >= static_cast<std::size_t>(bpp) ? static_cast<unsigned char>(previous[i - bpp]) : 0;
      // The average filter uses the floor of the mean: left 7 and up 4 predict 5. The stored
      // difference wraps modulo 256, so raw 3 with predicted 5 writes 254.
      const int predicted = type == 0 ? 0 : type == 1 ? left : type == 2 ? up : type == 3 ? (left + up) / 2 : paethOf(left, up, upLeft);
      out += static_cast<char>((raw - predicted) & 0xFF);
    }
    previous = row;
  }
  return out;
}

std::string deflated(const std::string& data) {
  // out starts at compressBound's size. compress2, at level 9, writes back into size the bytes it
  // used, and the resize trims to that.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), 9);
  out.resize(size);
  return out;
}

// The PNG of `s`: its image data split into IDAT chunks of `split` bytes.
std::string writePng(const Samples& s, bool interlaced, std::size_t split = 1 << 20) {
  // Bytes per whole pixel, at least one for sub-byte depths: 6 for 16-bit RGB, 1 for 1-bit grey.
  const int bpp = std::max(1, s.channels() * s.depth / 8);
  std::string filtered;
  if (!interlaced) {
    std::vector<std::string> rows;
    std::vector<int> xs(s.width);
    for (int x = 0; x < s.width; ++x) xs[x] = x;
    for (int y = 0; y < s.height; ++y) rows.push_back(packRow(s, xs, y));
    filtered = filterRows(rows, bpp);
  } else {
    // Adam7 passes as {first column, first row, column step, row step}. A pass with no columns is
    // left out, and one with no rows adds an empty string.
    static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : passes) {
      std::vector<int> xs;
      for (int x = p[0]; x < s.width; x += p[2]) xs.push_back(x);
      if (xs.empty()) continue;
      std::vector<std::string> rows;
      for (int y = p[1]; y < s.height; y += p[3]) rows.push_back(packRow(s, xs, y));
      filtered += filterRows(rows, bpp);
    }
  }
  std::string header = ihdr(static_cast<std::uint32_t>(s.width), static_cast<std::uint32_t>(s.height), s.depth,
                            s.colourType);
  if (interlaced) {
    // ihdr's chunk has 4 length and 4 type bytes before its 13 data bytes, so data byte 12 is the
    // interlace method. The CRC covers the type and the data, 17 bytes from offset 4, and is
    // stored after the data at 8+13.
    header[8 + 12] = 1;
    putBe32(header, 8 + 13, crc32(header.data() + 4, 17));
  }
  // Chunk order: signature, IHDR, PLTE and tRNS when given, the IDATs, then IEND.
  std::string png = kPngSignature + header;
  if (!s.palette.empty())
    png += pngChunk("PLTE", std::string(reinterpret_cast<const char*>(s.palette.data()), s.palette.size()));
  if (!s.trns.empty()) png += pngChunk("tRNS", s.trns);
  const std::string data = deflated(filtered);
  // The deflated stream is cut every split bytes wherever rows or zlib blocks end, so a decoder
  // has to join the IDATs; the last chunk takes what is left.
  for (std::size_t at = 0; at < data.size(); at += split) png += pngChunk("IDAT", data.substr(at, split));
  return png + pngChunk("IEND", "");
}

// What each pixel should decode to (straight ARGB, 16-bit samples by their
// high byte).
std::vector<std::uint32_t> expected(const Samples& s) {
  std::vector<std::uint32_t> out;
  const int d = s.depth;
  // to8 keeps the high byte of 16-bit samples and scales the others to 0..255: a depth-4 sample of
  // 5 gives 5*255/15 = 85, and depth 1 gives 0 or 255.
  const auto to8 = [d](unsigned v) { return d == 16 ? v >> 8 : v * 255 / ((1u << d) - 1); };
  // keyAt(i) reads the tRNS key's i-th big-endian 16-bit value, in the form samplesOf writes it.
  const auto keyAt = [&](int i) {
    return (static_cast<unsigned>(static_cast<unsigned char>(s.trns[2 * i])) << 8) |
           static_cast<unsigned char>(s.trns[2 * i + 1]);
  };
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      unsigned a = 255, r = 0, g = 0, b = 0;
      switch (s.colourType) {
        case 0:
          r = g = b = to8(s.at(x, y, 0));
          if (!s.trns.empty() && s.at(x, y, 0) == keyAt(0)) a = 0;
          break;
        case 2:
          r = to8(s.at(x, y, 0));
          g = to8(s.at(x, y, 1));
          b = to8(s.at(x, y, 2));
          // A key clears a pixel only when every channel matches at full sample precision.
          if (!s.trns.empty() && s.at(x, y, 0) == keyAt(0) && s.at(x, y, 1) == keyAt(1) && s.at(x, y, 2) == keyAt(2))
            a = 0;
          break;
        case 3: {
          const unsigned i = s.at(x, y, 0);
          // An index past the palette keeps the starting values, opaque black 0xFF000000. Entries
          // past tRNS's length stay opaque.
          if (3 * i + 2 < s.palette.size()) {
            r = s.palette[3 * i];
            g = s.palette[3 * i + 1];
            b = s.palette[3 * i + 2];
            if (i < s.trns.size()) a = static_cast<unsigned char>(s.trns[i]);
          }
          break;
        }
        case 4:
          r = g = b = to8(s.at(x, y, 0));
          a = to8(s.at(x, y, 1));
          break;
        default:
          r = to8(s.at(x, y, 0));
          g = to8(s.at(x, y, 1));
          b = to8(s.at(x, y, 2));
          a = to8(s.at(x, y, 3));
          break;
      }
      out.push_back(a << 24 | r << 16 | g << 8 | b);
    }
  return out;
}

// The area average of a w x h picture's clip scaled to tw x th: every target
// pixel the mean of the source area it covers, colours weighted by alpha.
std::vector<std::uint32_t> areaAverage(const std::vector<std::uint32_t>& source, int w, const skin::PicturePlan& plan) {
  std::vector<std::uint32_t> out;
  // Source pixels per target pixel on each axis. A 211-wide clip scaled to 64 gives sx of about
  // 3.297, so target column 0 covers columns 0 to 2 fully and column 3 for 0.297 of its width.
  const double sx = static_cast<double>(plan.clipWidth) / plan.width, sy = static_cast<double>(plan.clipHeight) / plan.height;
  for (int ty = 0; ty < plan.height; ++ty)
    for (int tx = 0; tx < plan.width; ++tx) {
      double sum[4] = {0, 0, 0, 0};
      const double x0 = tx * sx, x1 = (tx + 1) * sx, y0 = ty * sy, y1 = (ty + 1) * sy;
      for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
          // cover is the area shared by the unit source pixel and the target's box; the loops run
          // from the floor of its start to the ceiling of its end.
          const double cover = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) *
                               (std::min<double>(y + 1, y1) - std::max<double>(y, y0));
          // plan.x and plan.y offset into the full w-wide picture, so the clip's corner is read as
          // its (0,0).
          const std::uint32_t p = source[static_cast<std::size_t>(plan.y + y) * w + plan.x + x];
          const double a = p >> 24;
          // Colours are weighted by alpha, so a clear pixel's colour adds nothing: half clear and
          // half opaque red averages to alpha about 128 and pure red.
          sum[0] += cover * a;
          sum[1] += cover * a * ((p >> 16) & 0xFF);
          sum[2] += cover * a * ((p >> 8) & 0xFF);
          sum[3] += cover * a * (p & 0xFF);
        }
      // A box whose source pixels are all clear becomes 0.
      if (sum[0] <= 0) {
        out.push_back(0);
        continue;
      }
      const auto level = [](double v) { return static_cast<std::uint32_t>(std::min(255.0, v + 0.5)); };
      // Alpha is the alpha sum over the box's area sx*sy, and each colour is divided by the alpha
      // sum. level rounds to nearest and caps at 255.
      out.push_back(level(sum[0] / (sx * sy)) << 24 | level(sum[1] / sum[0]) << 16 | level(sum[2] / sum[0]) << 8 |
                    level(sum[3] / sum[0]));
    }
  return out;
}

// Channels more than `tolerance` apart (colour only where both are visible).
int worstDifference(std::uint32_t a, std::uint32_t b) {
  // Returns the largest channel difference. When either pixel is fully clear only alpha counts, so
  // 0x00FF0000 against 0x00000000 gives 0.
  const int aa = static_cast<int>(a >> 24), ba = static_cast<int>(b >> 24);
  int worst = std::abs(aa - ba);
  if (aa == 0 || ba == 0) return worst;
  for (int shift : {16, 8, 0})
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

// WIC's decode of `png`, converted to 32bppBGRA (straight ARGB); empty when
// WIC refuses it.
std::vector<std::uint32_t> decodeWithWic(const std::string& png) {
  std::vector<std::uint32_t> out;
  // COM is initialised for this call and uninitialised before it returns.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT w = 0, h = 0;
  // Each step runs only if all earlier ones succeeded. Any failure leaves out empty, which the
  // caller's size check reports as WIC refusing the PNG.
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                 reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(png.data())),
                                             static_cast<DWORD>(png.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&w, &h)) &&
      SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                      WICBitmapPaletteTypeCustom))) {
    out.resize(static_cast<std::size_t>(w) * h);
    // Rows are w*4 bytes and the whole buffer w*h*4. BGRA bytes read on little-endian Windows as
    // 0xAARRGGBB values, the layout expected produces.
    if (FAILED(converter->CopyPixels(nullptr, w * 4, w * h * 4, reinterpret_cast<BYTE*>(out.data())))) out.clear();
  }
  // Each interface obtained is released, later ones first; nulls left by failed steps are skipped.
  for (IUnknown* p : std::initializer_list<IUnknown*>{converter, frame, decoder, stream, factory})
    if (p) p->Release();
  CoUninitialize();
  return out;
}

struct Kind {
  int colourType;
  int depth;
  bool trns;
};

// Every colour type and depth pair PNG allows appears: grey 1, 2, 4, 8 and 16; RGB 8 and 16;
// palette 1, 2, 4 and 8; grey-alpha and RGBA 8 and 16. Some grey, RGB and palette kinds also come
// with tRNS.
const Kind kKinds[] = {{0, 1, false}, {0, 2, false}, {0, 4, false}, {0, 8, false}, {0, 16, false}, {0, 8, true},
                       {0, 16, true}, {0, 2, true},  {2, 8, false}, {2, 16, false}, {2, 8, true},  {2, 16, true},
                       {3, 1, false}, {3, 2, false}, {3, 4, true},  {3, 8, false}, {3, 8, true},  {4, 8, false},
                       {4, 16, false}, {6, 8, false}, {6, 16, false}};

Samples samplesOf(const Kind& kind, int w, int h, std::uint32_t seed) {
  Samples s = makeSamples(w, h, kind.depth, kind.colourType, seed);
  if (!kind.trns) return s;
  if (kind.colourType == 3) {
    // The first five palette entries, or fewer in a smaller palette, get alphas 0, 60, 120, 180
    // and 240.
    for (int i = 0; i < std::min(5, static_cast<int>(s.palette.size() / 3)); ++i)
      s.trns += static_cast<char>(i * 60);
  } else {
    // The key: the first pixel's colour, so that some pixels are clear.
    for (int c = 0; c < s.channels(); ++c) {
      const unsigned v = s.at(0, 0, c);
      // Each key channel is written as two big-endian bytes, so 8-bit 200 becomes 0x00 0xC8, the
      // form keyAt reads.
      s.trns += static_cast<char>(v >> 8);
      s.trns += static_cast<char>(v & 0xFF);
    }
  }
  return s;
}

std::string kindName(const Kind& kind, bool interlaced) {
  return "colour type " + std::to_string(kind.colourType) + ", depth " + std::to_string(kind.depth) +
         (kind.trns ? ", tRNS" : "") + (interlaced ? ", interlaced" : "");
}

// The plan that decodes a w x h picture whole, uncut and unscaled.
skin::PicturePlan wholePlan(int w, int h) { return skin::PicturePlan{0, 0, w, h, w, h}; }

TEST(PngStream, EveryKindDecodesAsWrittenAndAsWicDecodesIt) {
  for (const Kind& kind : kKinds)
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(kindName(kind, interlaced));
      // 37x23 gives rows ending inside a byte at low depths and partly filled Adam7 passes. The
      // seed comes from the kind, e.g. 216 for 16-bit RGB, and split 97 spreads the data over many
      // IDATs.
      const Samples s = samplesOf(kind, 37, 23, static_cast<std::uint32_t>(kind.colourType * 100 + kind.depth));
      const std::string png = writePng(s, interlaced, 97);
      skin::PixelPicture out;
      ASSERT_EQ(skin::decodePngStream(png.data(), png.size(), wholePlan(37, 23), out), skin::PngDecode::kDecoded);
      ASSERT_EQ(out.width, 37);
      ASSERT_EQ(out.height, 23);
      const std::vector<std::uint32_t> truth = expected(s);
      int worst = 0;
      for (std::size_t i = 0; i < truth.size(); ++i) worst = std::max(worst, worstDifference(out.pixels[i], truth[i]));
      EXPECT_EQ(worst, 0) << "against the samples written";
      const std::vector<std::uint32_t> wic = decodeWithWic(png);
      ASSERT_EQ(wic.size(), truth.size()) << "WIC decodes it";
      worst = 0;
      for (std::size_t i = 0; i < wic.size(); ++i) worst = std::max(worst, worstDifference(out.pixels[i], wic[i]));
      EXPECT_LE(worst, 1) << "against WIC";
    }
}

TEST(PngStream, CutAndScaledAsPlanned) {
  // 211 and 157 are both prime, so most scale factors here are not whole numbers.
  const int w = 211, h = 157;
  for (const Kind& kind : {Kind{6, 8, false}, Kind{2, 16, false}, Kind{3, 4, true}, Kind{0, 1, false}})
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(kindName(kind, interlaced));
      const Samples s = samplesOf(kind, w, h, 7);
      const std::string png = writePng(s, interlaced, 1000);
      const std::vector<std::uint32_t> truth = expected(s);
      const skin::PictureBound bounds[] = {{64, 50, skin::PictureFit::kScale},
                                           {100, 100, skin::PictureFit::kScale},
                                           {211, 10, skin::PictureFit::kScale},
                                           {1, 1, skin::PictureFit::kScale},
                                           {50, 40, skin::PictureFit::kCropTopLeft},
                                           {50, 40, skin::PictureFit::kCropTopRight},
                                           {50, 40, skin::PictureFit::kCropCentre}};
      for (const skin::PictureBound& bound : bounds) {
        skin::PicturePlan plan;
        // planPicture turns each bound into the plan that both the decoder and areaAverage follow.
        // The bounds run from one pixel to the picture's full width, with crops anchored three
        // ways.
        ASSERT_TRUE(skin::planPicture(w, h, bound, plan));
        SCOPED_TRACE(std::to_string(plan.x) + "," + std::to_string(plan.y) + " " + std::to_string(plan.clipWidth) +
                     "x" + std::to_string(plan.clipHeight) + " to " + std::to_string(plan.width) + "x" +
                     std::to_string(plan.height));
        skin::PixelPicture out;
        ASSERT_EQ(skin::decodePngStream(png.data(), png.size(), plan, out), skin::PngDecode::kDecoded);
        ASSERT_EQ(out.width, plan.width);
        ASSERT_EQ(out.height, plan.height);
        const std::vector<std::uint32_t> average = areaAverage(truth, w, plan);
        int worst = 0;
        for (std::size_t i = 0; i < average.size(); ++i)
          worst = std::max(worst, worstDifference(out.pixels[i], average[i]));
        EXPECT_LE(worst, 1);
      }
    }
}

TEST(PngStream, MalformedPngsAreRefused) {
  const Samples s = samplesOf(Kind{2, 8, false}, 40, 30, 3);
  const std::string good = writePng(s, false, 50);
  skin::PixelPicture out;
  const skin::PicturePlan plan = wholePlan(40, 30);
  // The undamaged PNG decodes, so each refusal below comes from its damage alone.
  ASSERT_EQ(skin::decodePngStream(good.data(), good.size(), plan, out), skin::PngDecode::kDecoded);

  const auto refused = [&](const std::string& png, const char* what) {
    skin::PixelPicture picture;
    EXPECT_EQ(skin::decodePngStream(png.data(), png.size(), plan, picture), skin::PngDecode::kRefused) << what;
    // A refused decode must also leave no pixels behind.
    EXPECT_TRUE(picture.pixels.empty()) << what;
  };
  // Every cut, from inside the signature to just before the end.
  for (std::size_t n = 0; n + 1 < good.size(); n += (n < 80 ? 1 : 7)) refused(good.substr(0, n), "cut short");
  // An empty IEND is 12 bytes (length, type, CRC), so exactly IEND is dropped.
  std::string noEnd = good.substr(0, good.size() - 12);
  refused(noEnd, "no IEND");
  std::string badCrc = good;
  // 8 signature bytes and a 25-byte IHDR put the first IDAT at 33 and its data at 41, so offset 53
  // is 12 bytes into its data, and one flipped bit there no longer matches the stored CRC.
  badCrc[8 + 25 + 20] ^= 0x40;  // inside the first IDAT
  refused(badCrc, "an IDAT's CRC wrong");
  std::string longer = good;
  // Five bytes more than the chunk holds, so its CRC and everything after are read from the wrong
  // place.
  putBe32(longer, 8 + 25, be32(longer, 8 + 25) + 5);  // the first IDAT's length
  refused(longer, "a chunk length past its data");
  std::string huge = good;
  putBe32(huge, 8 + 25, 0xFFFFFFF0u);
  refused(huge, "a chunk length of 4 GB");

  // Truncated zlib: the image data ends before the last row.
  std::string rows(30 * (1 + 40 * 3), '\0');
  const std::string cutData = deflated(rows).substr(0, 20);
  refused(kPngSignature + ihdr(40, 30, 8, 2) + pngChunk("IDAT", cutData) + pngChunk("IEND", ""), "zlib cut");
  // A complete zlib stream that yields one byte fewer than the rows need.
  refused(kPngSignature + ihdr(40, 30, 8, 2) + pngChunk("IDAT", deflated(rows.substr(0, rows.size() - 1))) +
              pngChunk("IEND", ""),
          "a byte short");
  std::string garbage = deflated(rows);
  // The first byte of a zlib stream is part of its header.
  garbage[0] = 0x12;
  refused(kPngSignature + ihdr(40, 30, 8, 2) + pngChunk("IDAT", garbage) + pngChunk("IEND", ""), "no zlib header");
  std::string badFilter = rows;
  // Offset 1 + 40*3 is the second row's filter byte; PNG defines filter types 0 to 4 only.
  badFilter[1 + 40 * 3] = 9;
  refused(kPngSignature + ihdr(40, 30, 8, 2) + pngChunk("IDAT", deflated(badFilter)) + pngChunk("IEND", ""),
          "filter type 9");
  // This and the next three break PNG's rules: a palette picture needs PLTE, palette depth is at
  // most 8, colour type 5 is undefined and image data is required.
  refused(kPngSignature + ihdr(40, 30, 8, 3) + pngChunk("IDAT", deflated(rows)) + pngChunk("IEND", ""),
          "a palette picture without PLTE");
  refused(kPngSignature + ihdr(40, 30, 16, 3) + pngChunk("PLTE", std::string(6, 'a')) +
              pngChunk("IDAT", deflated(rows)) + pngChunk("IEND", ""),
          "a 16-bit palette");
  refused(kPngSignature + ihdr(40, 30, 8, 5) + pngChunk("IDAT", deflated(rows)) + pngChunk("IEND", ""),
          "colour type 5");
  refused(kPngSignature + ihdr(40, 30, 8, 2) + pngChunk("IEND", ""), "no image data");

  // A plan that does not fit the picture.
  skin::PixelPicture picture;
  // 41 columns are asked of a 40-wide picture.
  EXPECT_EQ(skin::decodePngStream(good.data(), good.size(), skin::PicturePlan{0, 0, 41, 30, 41, 30}, picture),
            skin::PngDecode::kRefused);

  // Interlaced beyond the budget: refused before any pixel is held.
  std::string bigInterlaced = kPngSignature + ihdr(5000, 4000, 8, 2);
  // With the signature ahead of IHDR, its interlace byte is at 8+8+12. Its CRC covers 17 bytes
  // from offset 12 and sits after the data at 8+8+13. The IDAT holds only 1000 deflated zero
  // bytes.
  bigInterlaced[8 + 8 + 12] = 1;
  putBe32(bigInterlaced, 8 + 8 + 13, crc32(bigInterlaced.data() + 12, 17));
  bigInterlaced += pngChunk("IDAT", zerosDeflated(1000)) + pngChunk("IEND", "");
  EXPECT_EQ(skin::decodePngStream(bigInterlaced.data(), bigInterlaced.size(), wholePlan(5000, 4000), picture),
            skin::PngDecode::kRefused);
}

TEST(PngStream, PaletteIndexesBeyondThePaletteAreOpaqueBlack) {
  Samples s = makeSamples(16, 4, 8, 3, 5);
  // Indexes run over 0..255, so every pixel of index 2 or above falls past the palette.
  s.palette.resize(6);  // two entries
  const std::string png = writePng(s, false);
  skin::PixelPicture out;
  ASSERT_EQ(skin::decodePngStream(png.data(), png.size(), wholePlan(16, 4), out), skin::PngDecode::kDecoded);
  const std::vector<std::uint32_t> truth = expected(s);
  for (std::size_t i = 0; i < truth.size(); ++i) {
    // One value per pixel, since a palette picture has one channel.
    const unsigned index = s.values[i];
    EXPECT_EQ(out.pixels[i], index < 2 ? truth[i] : 0xFF000000u) << "pixel " << i;
  }
}

TEST(PngStream, ACancelledDecodeStops) {
  const std::string photo = gradientPng(3000, 3000);
  // The flag is set before the call, so the decoder has to stop without finishing and hand back no
  // pixels.
  std::atomic<bool> cancel{true};
  skin::PixelPicture out;
  EXPECT_EQ(skin::decodePngStream(photo.data(), photo.size(), wholePlan(3000, 3000), out, &cancel),
            skin::PngDecode::kCancelled);
  EXPECT_TRUE(out.pixels.empty());
}

// --- A huge photo as a window's background.

const DWORD kStyle = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Options for the window being made. hostProc reads them during CreateWindowExA, since WM_CREATE
// arrives before it returns, and makeWindow clears the pointer afterwards so that later windows of
// the class are made without them.
const skin::SkinOptions* feed = nullptr;

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE && feed) skin::applySkin(window, *feed);
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* hostClass() {
  // Function-static initialisation registers the class on the first call only; the name is
  // returned whatever RegisterClassA returns.
  static const char* name = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CwLaterPictureHost";
    RegisterClassA(&wc);
    return "CwLaterPictureHost";
  }();
  return name;
}

// The window made, skinned with `options`, shown and painted once, with no
// message pumped in between (a worker's message cannot come before).
HWND makeWindow(const skin::SkinOptions& options) {
  feed = &options;
  // The sample points and the stretched test's divisor of 800 rest on this 1280x800 window.
  HWND window = CreateWindowExA(0, hostClass(), "Later picture", kStyle, 40, 40, 1280, 800, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  feed = nullptr;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return window;
}

COLORREF pixelAt(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  // The grabbed value holds red in bits 16 to 23; RGB repacks it with red in the low byte,
  // COLORREF's order. An empty grab gives CLR_INVALID.
  const std::vector<DWORD> pixels = testsupport::grabPixels(dc, RECT{x, y, x + 1, y + 1});
  ReleaseDC(window, dc);
  if (pixels.empty()) return CLR_INVALID;
  const DWORD p = pixels[0];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool closeTo(COLORREF a, COLORREF b, int tolerance) {
  // The tolerance is inclusive and applies to each channel on its own.
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class LaterPicture : public testing::Test {
 protected:
  static void SetUpTestSuite() { skin::startEngine(); }
  static const std::string& photo() {
    // The 12000x12000 PNG is made on first use and then shared by every test of the suite.
    static const std::string bytes = gradientPng(12000, 12000);
    return bytes;
  }
};

TEST_F(LaterPicture, TheWindowShowsItsColourThenThePhoto) {
  skin::SkinOptions options;
  options.drawCaption = false;
  options.backgroundColour = RGB(40, 60, 90);
  options.backgroundAlpha = 0;
  options.backgroundPicture = photo();
  options.pictureMode = 0;
  HWND window = makeWindow(options);
  ASSERT_TRUE(IsWindowVisible(window));
  ASSERT_NE(skin::registryIndexOf(window), 0) << "skinned at once";
  // Before the photo: the fill under a picture that is not there (black).
  const POINT points[] = {{300, 300}, {700, 120}, {1000, 650}, {64, 500}};
  // No message has been pumped since makeWindow, so the worker's result cannot have arrived yet.
  for (const POINT& p : points) EXPECT_TRUE(closeTo(pixelAt(window, p.x, p.y), RGB(0, 0, 0), 2)) << p.x << "," << p.y;

  // The photo, placed at its size: red is x mod 256, green y * 255 / 12000,
  // blue 128 (its faded edges lie far outside the window).
  const auto photoShown = [&] {
    for (const POINT& p : points) {
      // For example, (700,120) wants red 700 % 256 = 188, green 120*255/12000 = 2 and blue 128.
      const COLORREF want = RGB(p.x % 256, p.y * 255 / 12000, 128);
      if (!closeTo(pixelAt(window, p.x, p.y), want, 3)) return false;
    }
    return true;
  };
  EXPECT_TRUE(testsupport::waitFor(photoShown, 60000)) << "the photo drawn within a minute";
  EXPECT_EQ(skin::laterPicturesPending(), 0);
  DestroyWindow(window);
  pump();
  // Destruction must leave no decode worker alive, within ten seconds.
  EXPECT_TRUE(testsupport::waitFor([] { return skin::laterPictureDecodesAlive() == 0; }, 10000));
}

TEST_F(LaterPicture, StretchedPhotoShowsScaled) {
  skin::SkinOptions options;
  options.drawCaption = false;
  options.backgroundAlpha = 0;
  options.backgroundPicture = photo();
  options.pictureMode = 3;
  HWND window = makeWindow(options);
  // Stretched over the window: green follows the height (0 at the top, 255 at
  // the bottom), blue stays 128 (red, ramps of 256 source pixels, is left
  // out: scaled down they still show as a saw).
  COLORREF top = 0, bottom = 0;
  const auto photoShown = [&] {
    top = pixelAt(window, 640, 100);
    bottom = pixelAt(window, 640, 700);
    // 800 window rows stand for 12000 photo rows, so green at row y is about y*255/800: 31 at row
    // 100 and 223 at row 700, each within 4.
    return std::abs(GetGValue(top) - 100 * 255 / 800) <= 4 && std::abs(GetGValue(bottom) - 700 * 255 / 800) <= 4 &&
           std::abs(GetBValue(top) - 128) <= 4 && std::abs(GetBValue(bottom) - 128) <= 4;
  };
  EXPECT_TRUE(testsupport::waitFor(photoShown, 120000))
      << "the stretched photo drawn within two minutes: " << std::hex << top << ", " << bottom;
  DestroyWindow(window);
  pump();
  EXPECT_TRUE(testsupport::waitFor([] { return skin::laterPictureDecodesAlive() == 0; }, 10000));
}

TEST_F(LaterPicture, AWindowDestroyedWhileItsPhotoDecodesLeavesNothing) {
  // Taken before the rounds, so the last check sees only the images the rounds leave.
  const std::size_t imagesBefore = testsupport::workingImageCount();
  for (int round = 0; round < 4; ++round) {
    skin::SkinOptions options;
    options.backgroundPicture = photo();
    // Rounds alternate between the two modes the tests above use. Rounds 2 and 3 wait before
    // destroying, and round 3 also removes the skin first.
    options.pictureMode = round % 2 ? 3 : 0;
    HWND window = makeWindow(options);
    ASSERT_NE(skin::registryIndexOf(window), 0);
    const skin::SkinRecord* record = skin::skinRegistry.at(skin::registryIndexOf(window));
    // The canvas DC and bitmap are taken while the window lives. GetObjectType returns 0 for a
    // handle that no longer names a GDI object, so the checks below show that both were freed.
    HDC canvas = record->frameCanvas.dc();
    HBITMAP canvasBitmap = record->frameCanvas.bitmap();
    // Right after creation the photo's decode is the one pending picture.
    EXPECT_EQ(skin::laterPicturesPending(), 1);
    if (round >= 2) Sleep(50);  // the worker well under way
    if (round == 3) {
      skin::removeSkin(window);
    }
    DestroyWindow(window);
    pump();
    // The pending picture and the registry entry must be gone as soon as the destroy and the pump
    // are done. The worker itself may end later, hence waitFor.
    EXPECT_EQ(skin::laterPicturesPending(), 0);
    EXPECT_EQ(skin::skinRegistry.count(), 0);
    if (canvas) {
      EXPECT_EQ(GetObjectType(canvas), 0u);
    }
    if (canvasBitmap) {
      EXPECT_EQ(GetObjectType(canvasBitmap), 0u);
    }
    EXPECT_TRUE(testsupport::waitFor([] { return skin::laterPictureDecodesAlive() == 0; }, 20000))
        << "the worker ends and frees its memory";
  }
  // Nothing came later: no message for a window that is gone, no image kept.
  testsupport::pumpFor(200);
  EXPECT_EQ(testsupport::workingImageCount(), imagesBefore);
}

}  // namespace
