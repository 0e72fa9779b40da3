// Bounded picture decoding: header sizes, then the streaming PNG decoder or
// WIC (clip, convert, scale, copy into plain pixels), GDI+ where WIC is
// missing.
#include "skin/gdiplus/picture_decoder.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

namespace skin {

namespace {

// The identifiers used, by value: they are the same on every system and
// need no import library.
const GUID kWicFactoryClsid = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
const GUID kWicFactoryIid = {0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};
const GUID kWicBgra32 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};

// Owns one COM interface pointer.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p_) p_->Release();
  }
  // Hands out the slot that a creating COM call fills. It does not release what is already held,
  // so each ComRef is filled once.
  T** out() { return &p_; }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// COM for this thread while a decode runs: started here unless the host has
// started it already (in either model), and ended again only if started here.
class ComScope {
 public:
  // If the thread is already in a single-threaded apartment, this returns S_FALSE. That still
  // counts as success, so the CoUninitialize below balances it. If the thread is in the
  // multithreaded apartment, the call fails, and then nothing is undone.
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_;
};

// Big-endian readers serve PNG and JPEG, little-endian ones BMP and GIF. Each header parser below
// checks the input length before every read it makes with them.
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
int be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
int le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::int32_t le32(const unsigned char* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                   (std::uint32_t{p[3]} << 24));
}

// The 8-byte signature and IHDR's length and type (8 more) come before its 13 data bytes, so 29
// bytes are needed. Width is at offset 16 and height at 20. Sizes over INT_MAX are broken because
// an int cannot return them.
PictureHeader pngSize(const unsigned char* p, std::size_t n, int& width, int& height) {
  // Signature, then the IHDR chunk: length 13, type, width, height, ...
  if (n < 8 + 8 + 13 || be32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return PictureHeader::kBroken;
  const std::uint32_t w = be32(p + 16), h = be32(p + 20);
  if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return PictureHeader::kBroken;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return PictureHeader::kSize;
}

PictureHeader jpegSize(const unsigned char* p, std::size_t n, int& width, int& height) {
  // Starts just after the two-byte start-of-image marker. Each step needs the marker and its two
  // length bytes in range.
  std::size_t at = 2;
  while (at + 4 <= n) {
    if (p[at] != 0xFF) return PictureHeader::kBroken;
    const unsigned char marker = p[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // TEM, restart and start-of-image markers stand alone. Every other marker is followed by a
    // length that counts its own two bytes. The next marker is at at + 2 + length, so an APP0 of
    // length 16 at offset 2 leads to offset 20.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return PictureHeader::kBroken;  // end or scan before any frame
    const int length = be16(p + at + 2);
    if (length < 2) return PictureHeader::kBroken;
    // Start-of-frame markers run from C0 to CF, less C4, C8 and CC. A frame holds length,
    // precision, height and width. Height is at at + 5 and width at at + 7, so nine bytes from the
    // marker must be present.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > n) return PictureHeader::kBroken;
      height = be16(p + at + 5);
      width = be16(p + at + 7);
      return width > 0 && height > 0 ? PictureHeader::kSize : PictureHeader::kBroken;
    }
    at += 2 + static_cast<std::size_t>(length);
  }
  return PictureHeader::kBroken;
}

// The 14-byte file header is followed by the info header, whose own size at offset 14 picks the
// layout.
PictureHeader bmpSize(const unsigned char* p, std::size_t n, int& width, int& height) {
  if (n < 18) return PictureHeader::kBroken;
  const std::int32_t header = le32(p + 14);
  if (header == 12) {  // OS/2 core header: 16-bit sizes
    if (n < 22) return PictureHeader::kBroken;
    width = le16(p + 18);
    height = le16(p + 20);
  } else {
    if (header < 16 || n < 26) return PictureHeader::kBroken;
    const std::int32_t w = le32(p + 18), h = le32(p + 22);
    // A width of 0 or below is refused outright. For height only 0 is refused, since its sign
    // gives the row order. INT_MIN is refused because negating it would overflow.
    if (w <= 0 || h == 0 || h == INT_MIN) return PictureHeader::kBroken;
    width = w;
    height = h < 0 ? -h : h;  // negative: rows top down
  }
  return width > 0 && height > 0 ? PictureHeader::kSize : PictureHeader::kBroken;
}

// The logical screen size sits right after the six-byte signature, little-endian at offsets 6 and
// 8.
PictureHeader gifSize(const unsigned char* p, std::size_t n, int& width, int& height) {
  if (n < 10) return PictureHeader::kBroken;
  width = le16(p + 6);
  height = le16(p + 8);
  return width > 0 && height > 0 ? PictureHeader::kSize : PictureHeader::kBroken;
}

// long long keeps the product from overflowing. Two sides of 32767 give about 1.07 billion pixels,
// which is representable and correctly over the pixel limit.
bool withinLimits(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// Copies a source's pixels (32-bit BGRA, straight alpha: GDI+'s ARGB) into
// `out`, a band of rows at a time: a scaler may read every source row a
// request covers at once (Wine's does), so one request for the whole picture
// would hold the whole source.
bool copyInto(IWICBitmapSource* source, int width, int height, PixelPicture& out) {
  out.width = width;
  out.height = height;
  // Every pixel is zeroed first, so rows a failed band never reached stay transparent black.
  out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // A height of 40 is copied as bands of 16, 16 and 8 rows. Each band's buffer size is the stride
  // times that band's height, and the band lands at row y of out.pixels.
  const int band = 16;
  const UINT stride = static_cast<UINT>(width) * 4;
  for (int y = 0; y < height; y += band) {
    const WICRect rows = {0, y, width, std::min(band, height - y)};
    if (FAILED(source->CopyPixels(&rows, stride, stride * static_cast<UINT>(rows.Height),
                                  reinterpret_cast<BYTE*>(&out.pixels[static_cast<std::size_t>(y) * width]))))
      return false;
  }
  return true;
}

enum class WicResult { kDecoded, kRefused, kNoWic };

WicResult decodeWithWic(const void* data, std::size_t size, const PictureBound& bound, PixelPicture& out,
                        SIZE& own) {
  // Declared before the ComRefs so that it is destroyed after them. Every interface is therefore
  // released while COM is still initialised on this thread.
  ComScope com;
  ComRef<IWICImagingFactory> factory;
  // Only a failure to create the factory means WIC is missing. Every later failure refuses the
  // picture instead of falling back to GDI+.
  if (FAILED(CoCreateInstance(kWicFactoryClsid, nullptr, CLSCTX_INPROC_SERVER, kWicFactoryIid,
                              reinterpret_cast<void**>(factory.out()))) ||
      !factory)
    return WicResult::kNoWic;
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  UINT w = 0, h = 0;
  // InitializeFromMemory takes a DWORD size, so larger inputs are refused rather than truncated.
  // The stream reads the caller's bytes in place, so they must outlive every object below.
  if (size > MAXDWORD || FAILED(factory->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), static_cast<DWORD>(size))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&w, &h)))
    return WicResult::kRefused;
  own = {static_cast<LONG>(w), static_cast<LONG>(h)};
  PicturePlan plan;
  // The limits are checked on the UINT values before the int casts, so a size over INT_MAX cannot
  // wrap into a small one.
  if (!withinLimits(w, h) || !planPicture(static_cast<int>(w), static_cast<int>(h), bound, plan))
    return WicResult::kRefused;

  IWICBitmapSource* source = frame.get();
  ComRef<IWICBitmapClipper> clipper;
  const WICRect clip = {plan.x, plan.y, plan.clipWidth, plan.clipHeight};
  // Each stage wraps the one before: frame, then clipper, converter and scaler. The clipper and
  // scaler are added only when they change something. Clipping comes first, so only the kept part
  // is converted and scaled.
  if (clip.Width != static_cast<INT>(w) || clip.Height != static_cast<INT>(h)) {
    if (FAILED(factory->CreateBitmapClipper(clipper.out())) || FAILED(clipper->Initialize(source, &clip)))
      return WicResult::kRefused;
    source = clipper.get();
  }
  ComRef<IWICFormatConverter> converter;
  // The converter is always used, since the frame may be in any pixel format and copyInto expects
  // four bytes per pixel.
  if (FAILED(factory->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(source, kWicBgra32, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return WicResult::kRefused;
  source = converter.get();
  ComRef<IWICBitmapScaler> scaler;
  if (plan.width != plan.clipWidth || plan.height != plan.clipHeight) {
    if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
        FAILED(scaler->Initialize(source, static_cast<UINT>(plan.width), static_cast<UINT>(plan.height),
                                  WICBitmapInterpolationModeFant)))
      return WicResult::kRefused;
    source = scaler.get();
  }
  // Pixels are pulled through the whole chain only now. The ComRefs holding each stage stay alive
  // until this call returns.
  return copyInto(source, plan.width, plan.height, out) ? WicResult::kDecoded : WicResult::kRefused;
}

// Without WIC: GDI+ decodes the whole picture, then it is drawn into one of
// the planned size.
bool decodeWithGdiplus(const void* data, std::size_t size, const PictureBound& bound, BitmapObj& out,
                       SIZE& own) {
  // Unlike the WIC path, this decodes the whole picture before the limits and the plan are
  // checked. own is filled either way.
  BitmapObj whole;
  if (!whole.fromBytes(data, size)) return false;
  const int w = static_cast<int>(whole.width()), h = static_cast<int>(whole.height());
  own = {w, h};
  PicturePlan plan;
  if (!withinLimits(w, h) || !planPicture(w, h, bound, plan)) return false;
  if (!out.fromScan0(plan.width, plan.height)) return false;
  GraphicsObj graphics;
  if (!graphics.createFromImage(out)) return false;
  graphics.setInterpolationMode(7);  // high-quality bicubic
  // The source rectangle is the planned clip and the destination is the whole new bitmap, so one
  // draw both crops and scales.
  return statusOk(flat::GdipDrawImageRectRect(
      graphics.native(), whole.native(), 0, 0, static_cast<float>(plan.width), static_cast<float>(plan.height),
      static_cast<float>(plan.x), static_cast<float>(plan.y), static_cast<float>(plan.clipWidth),
      static_cast<float>(plan.clipHeight), gdip::UnitPixel, nullptr, nullptr, nullptr));
}

}  // namespace

PictureHeader declaredPictureSize(const void* data, std::size_t size, int& width, int& height) {
  const auto* p = static_cast<const unsigned char*>(data);
  // Zeroed first so that kUnknown leaves 0 x 0 rather than the caller's old values.
  width = height = 0;
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(p, png, 8) == 0) return pngSize(p, size, width, height);
  // JPEG is recognised by start-of-image plus the next marker's FF, BMP and GIF by their signature
  // letters alone. Each parser then checks its own length.
  if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return jpegSize(p, size, width, height);
  if (size >= 2 && p[0] == 'B' && p[1] == 'M') return bmpSize(p, size, width, height);
  if (size >= 6 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0))
    return gifSize(p, size, width, height);
  return PictureHeader::kUnknown;
}

bool planPicture(int w, int h, const PictureBound& bound, PicturePlan& plan) {
  plan = {0, 0, w, h, w, h};
  // Bounds below 1 count as 1, so every planned side is at least one pixel.
  const int bw = std::max(1, bound.width), bh = std::max(1, bound.height);
  // A picture that fits is decoded whole at its own size, whatever the fit.
  if (w <= bw && h <= bh) return true;
  switch (bound.fit) {
    case PictureFit::kRefuse:
      return false;
    case PictureFit::kScale: {
      // The smaller ratio keeps both sides within the bound: 4000 x 3000 into 800 x 800 gives f =
      // 0.2 and 800 x 600. Results are clamped, so 10000 x 1 into 100 x 100 becomes 100 x 1, not
      // 100 x 0. The clip stays the whole picture.
      const double f = std::min(static_cast<double>(bw) / w, static_cast<double>(bh) / h);
      plan.width = std::max(1, std::min(bw, static_cast<int>(w * f + 0.5)));
      plan.height = std::max(1, std::min(bh, static_cast<int>(h * f + 0.5)));
      return true;
    }
    case PictureFit::kCropTopLeft:
    case PictureFit::kCropTopRight:
    case PictureFit::kCropCentre: {
      // A side that already fits is kept whole. A centred crop of 1000 x 500 into 400 x 400 gives
      // a 400 x 400 clip at x 300, y 50. No scaling follows, since the output size equals the
      // clip.
      const int cw = std::min(w, bw), ch = std::min(h, bh);
      if (bound.fit == PictureFit::kCropTopRight) plan.x = w - cw;
      if (bound.fit == PictureFit::kCropCentre) {
        plan.x = (w - cw) / 2;
        plan.y = (h - ch) / 2;
      }
      plan.clipWidth = plan.width = cw;
      plan.clipHeight = plan.height = ch;
      return true;
    }
  }
  // Reached only for a fit value outside the enumerators, which refuses the picture.
  return false;
}

PixelDecode decodePicturePixels(const void* data, std::size_t size, const PictureBound& bound, PixelPicture& out,
                                SIZE* source, const std::atomic<bool>* cancel) noexcept {
  // out and source are reset first, so every return other than kDecoded leaves them empty.
  out = PixelPicture();
  if (source) *source = SIZE{0, 0};
  if (!data || size == 0) return PixelDecode::kRefused;
  try {
    int width = 0, height = 0;
    const PictureHeader header = declaredPictureSize(data, size, width, height);
    PicturePlan plan;
    // Broken headers are refused before any decoding, and so are known sizes past the limits or a
    // kRefuse bound. An unrecognised format is left for WIC to judge.
    if (header == PictureHeader::kBroken ||
        (header == PictureHeader::kSize && (!withinLimits(width, height) || !planPicture(width, height, bound, plan))))
      return PixelDecode::kRefused;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // kSize with these first bytes can only come from the PNG signature test. The streaming
    // decoder gets the plan made from the IHDR size, and a PNG it refuses is not retried with WIC.
    if (header == PictureHeader::kSize && size >= 8 && bytes[0] == 0x89 && bytes[1] == 'P') {
      const PngDecode result = decodePngStream(data, size, plan, out, cancel);
      if (result == PngDecode::kCancelled) return PixelDecode::kCancelled;
      if (result != PngDecode::kDecoded) return PixelDecode::kRefused;
      if (source) *source = SIZE{width, height};
      return PixelDecode::kDecoded;
    }
    SIZE own = {0, 0};
    // The cancel flag is not passed on, so WIC decodes run to the end.
    const WicResult result = decodeWithWic(data, size, bound, out, own);
    if (result == WicResult::kNoWic) return PixelDecode::kNoWic;
    if (result != WicResult::kDecoded) {
      // copyInto may have filled some bands before failing, so the partial picture is dropped.
      out = PixelPicture();
      return PixelDecode::kRefused;
    }
    if (source) *source = own;
    return PixelDecode::kDecoded;
  } catch (...) {
    out = PixelPicture();
    return PixelDecode::kRefused;
  }
}

bool bitmapFromPixels(const PixelPicture& pixels, BitmapObj& out) {
  // Disposed first so a false return never leaves an older bitmap in out.
  out.dispose();
  // The vector must hold exactly width x height pixels, since the copy below reads that many.
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) ||
      !out.fromScan0(pixels.width, pixels.height))
    return false;
  gdip::Rect whole(0, 0, pixels.width, pixels.height);
  gdip::BitmapData data{};
  if (!out.lockBits(&whole, gdip::ImageLockModeWrite, PixelFormat32bppARGB, data)) {
    out.dispose();
    return false;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
  // Copied row by row because the locked Stride may exceed width x 4. The ptrdiff_t product also
  // allows a negative Stride.
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(static_cast<BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                &pixels.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width)], rowBytes);
  out.unlockBits(data);
  return true;
}

bool decodePicture(const void* data, std::size_t size, const PictureBound& bound, BitmapObj& out,
                   SIZE* source) noexcept {
  out.dispose();
  SIZE own = {0, 0};
  if (source) *source = own;
  try {
    PixelPicture pixels;
    const PixelDecode result = decodePicturePixels(data, size, bound, pixels, &own);
    bool decoded = result == PixelDecode::kDecoded && bitmapFromPixels(pixels, out);
    // Only kNoWic goes to GDI+. A picture that WIC or the PNG decoder refused is not tried again
    // there.
    if (result == PixelDecode::kNoWic) decoded = decodeWithGdiplus(data, size, bound, out, own);
    if (!decoded) {
      out.dispose();
      return false;
    }
    if (source) *source = own;
    return true;
  } catch (...) {
    out.dispose();
    return false;
  }
}

}  // namespace skin
