// The drawing object layer over the GDI+ flat interface.
#include "skin/gdiplus/gdiplus_objects.h"

#include <atomic>
#include <cstring>

namespace skin {

// Each thread keeps its own last status, so a failure recorded on one thread is never seen by
// another. This file writes it directly in two cases: OutOfMemory when a byte buffer cannot be
// turned into a stream, and InvalidParameter from BitmapObj::fromBytes when the value is still
// zero after a failed creation.
thread_local int lastStatus = 0;

namespace {

// Number of successful GdiplusStartup calls not yet shut down (read on every thread).
std::atomic<int> gdiplusUsers{0};

// The length GDI+ is given: up to the first NUL, as lstrlenW counts.
int textLength(const std::wstring& text) { return lstrlenW(text.c_str()); }

}  // namespace

// Returns the GDI+ token, or 0 when startup fails. 0 is therefore the failure value that
// gdiplusShutdown ignores. Only a successful start raises the shared user count.
ULONG_PTR gdiplusStartup() {
  gdip::GdiplusStartupInput input;  // version 1, no callback, thread and codecs enabled
  input.GdiplusVersion = 1;
  input.DebugEventCallback = nullptr;
  input.SuppressBackgroundThread = FALSE;
  input.SuppressExternalCodecs = FALSE;
  ULONG_PTR token = 0;
  // A failed startup returns before the count is raised, so gdiplusRunning stays false if no other
  // start succeeded.
  if (!statusOk(gdip::GdiplusStartup(&token, &input, nullptr))) return 0;
  ++gdiplusUsers;
  return token;
}

// A zero token, meaning a start that failed or never happened, is ignored. This keeps the user
// count matched to successful starts only.
void gdiplusShutdown(ULONG_PTR token) {
  if (!token) return;
  gdip::GdiplusShutdown(token);
  // The count is lowered only while it is above zero, so an extra shutdown cannot push it negative
  // and make gdiplusRunning misreport.
  if (gdiplusUsers > 0) --gdiplusUsers;
}

// ImageObj::dispose asks this before calling GdipDisposeImage. Once every start has been shut
// down, image handles are dropped without a call into GDI+.
bool gdiplusRunning() { return gdiplusUsers > 0; }

// Converts from the ANSI code page. Empty input, or a failed measurement, gives an empty string.
// The explicit size means embedded NULs are converted too; for example, "abc" measures 3 and
// yields a three-character string with no extra terminator inside it.
std::wstring widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  // Measure first, then convert into a zeroed buffer of that many characters.
  int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // A zero or negative measure means the conversion failed; returning early avoids building a
  // string with a negative size.
  if (needed <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], needed);
  return wide;
}

// The mirror of widen: converts to the ANSI code page, measuring first. Characters with no ANSI
// form are replaced by the system default character, because no default or flag is passed.
std::string narrow(const std::wstring& text) {
  if (text.empty()) return std::string();
  int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
  if (needed <= 0) return std::string();
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], needed, nullptr,
                      nullptr);
  return out;
}

// Follows GDI+'s two-call pattern: ask for the count and the total byte size, then fill one
// buffer. The ImageCodecInfo array sits at the start of that buffer, and its string fields point
// into the same buffer, so the vector must outlive the search loop.
bool encoderClsid(const wchar_t* mimeType, CLSID& clsid) {
  UINT count = 0, size = 0;
  // A size of zero means no encoders are installed; returning false here avoids reading from an
  // empty buffer.
  if (!statusOk(flat::GdipGetImageEncodersSize(&count, &size)) || size == 0) return false;
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<gdip::ImageCodecInfo*>(buffer.data());
  if (!statusOk(flat::GdipGetImageEncoders(count, size, codecs))) return false;
  for (UINT i = 0; i < count; ++i) {
    // The MIME match ignores case, and the first matching encoder wins. A codec with no MIME
    // string is skipped rather than compared.
    if (codecs[i].MimeType && lstrcmpiW(codecs[i].MimeType, mimeType) == 0) {
      clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// ImageObj

ImageObj::ImageObj(ImageObj&& other) noexcept
    : native_(std::exchange(other.native_, nullptr)),
      block_(std::exchange(other.block_, nullptr)),
      stream_(std::exchange(other.stream_, nullptr)) {}

// The self-check matters: without it, dispose would release this object's own image before it took
// the nulled handles from itself.
ImageObj& ImageObj::operator=(ImageObj&& other) noexcept {
  if (this != &other) {
    // The current image and stream are released before the other object's handles are taken, so
    // nothing this object held is leaked.
    dispose();
    native_ = std::exchange(other.native_, nullptr);
    block_ = std::exchange(other.block_, nullptr);
    stream_ = std::exchange(other.stream_, nullptr);
  }
  return *this;
}

// Returns true only when there was an image, GDI+ is still running, and GdipDisposeImage
// succeeded. Any other case returns false even though the handle is cleared. The stream is always
// closed afterwards.
bool ImageObj::dispose() {
  bool result = false;
  if (native_) {
    gdip::GpImage* native = std::exchange(native_, nullptr);
    // The handle is cleared before disposal, so a second dispose, or one reached through the move
    // operations, never frees it twice.
    if (gdiplusRunning()) result = statusOk(flat::GdipDisposeImage(native));
  }
  // The stream is closed after the image is released, because an image loaded from stream_ is
  // built on it.
  closeStream();
  return result;
}

// Copies the caller's bytes into a movable global block and wraps it in a COM stream. On success
// this object owns both handles. On any failure both are freed and the members stay null, because
// closeStream ran first.
bool ImageObj::openStream(const void* data, std::size_t size) {
  closeStream();
  // At least one byte is allocated, so a zero-length buffer still gets a valid block. The image
  // load then fails on the empty data rather than on the allocation.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);  // 0x42
  if (!block) return false;
  if (void* target = GlobalLock(block)) {
    if (size) std::memcpy(target, data, size);
    GlobalUnlock(block);
  } else {
    GlobalFree(block);
    return false;
  }
  IStream* stream = nullptr;
  // FALSE tells the stream not to free the block when it is released. closeStream frees block_
  // itself, and each error path here frees it directly.
  if (FAILED(CreateStreamOnHGlobal(block, FALSE, &stream)) || !stream) {
    GlobalFree(block);
    return false;
  }
  block_ = block;
  stream_ = stream;
  return true;
}

// The stream is released before its memory block is freed, since the stream reads from that block.
// Exchanging to null first makes a second call a no-op.
void ImageObj::closeStream() {
  if (stream_) std::exchange(stream_, nullptr)->Release();
  if (block_) GlobalFree(std::exchange(block_, nullptr));
}

// Any earlier image is released first. The path is widened through the ANSI code page, so
// characters outside it cannot be named. The icm flag selects the colour-managed loader.
bool ImageObj::loadFromFile(const std::string& path, bool icm) {
  dispose();
  std::wstring wide = widen(path);
  return statusOk(icm ? flat::GdipLoadImageFromFileICM(wide.c_str(), &native_)
                      : flat::GdipLoadImageFromFile(wide.c_str(), &native_));
}

bool ImageObj::loadFromStream(IStream* stream, bool icm) {
  dispose();
  return statusOk(icm ? flat::GdipLoadImageFromStreamICM(stream, &native_)
                      : flat::GdipLoadImageFromStream(stream, &native_));
}

// On success the stream stays in stream_ for the life of the image. On failure the handle is
// cleared and the stream closed, so the object ends up empty.
bool ImageObj::loadFromBytes(const void* data, std::size_t size) {
  dispose();
  if (!openStream(data, size)) {
    // The only failure here is allocation or stream creation, so out-of-memory is recorded for the
    // caller to read.
    lastStatus = gdip::OutOfMemory;
    return false;
  }
  if (statusOk(flat::GdipLoadImageFromStream(stream_, &native_)) && native_) return true;
  native_ = nullptr;
  closeStream();
  return false;
}

// The target's previous image is released first. The clone is a separate GDI+ image that the
// target disposes on its own.
bool ImageObj::cloneTo(ImageObj& target) const {
  target.dispose();
  return statusOk(flat::GdipCloneImage(native_, &target.native_));
}

bool ImageObj::saveToFile(const std::string& path, const CLSID& encoder) const {
  std::wstring wide = widen(path);
  return statusOk(flat::GdipSaveImageToFile(native_, wide.c_str(), &encoder, nullptr));
}

bool ImageObj::saveToStream(IStream* stream, const CLSID& encoder) const {
  return statusOk(flat::GdipSaveImageToStream(native_, stream, &encoder, nullptr));
}

// Returns the image as PNG bytes, or an empty string when there is no image, no PNG encoder, or
// any stream step fails. The stream owns its block (TRUE), so its Release frees the memory.
std::string ImageObj::encodePng() const {
  CLSID png;
  if (!native_ || !encoderClsid(L"image/png", png)) return std::string();
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) || !stream) return std::string();
  std::string bytes;
  if (saveToStream(stream, png)) {
    HGLOBAL block = nullptr;
    STATSTG stat{};
    if (SUCCEEDED(GetHGlobalFromStream(stream, &block)) &&
        SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))) {
      std::size_t size = static_cast<std::size_t>(stat.cbSize.QuadPart);
      if (const void* data = GlobalLock(block)) {
        // The bytes are copied out before the stream is released, because releasing the stream
        // frees the block they live in.
        bytes.assign(static_cast<const char*>(data), size);
        GlobalUnlock(block);
      }
    }
  }
  stream->Release();
  return bytes;
}

// Gives 0 when GDI+ fails, since the status is discarded and the value starts at zero. A zero
// width therefore also means "no image".
UINT ImageObj::width() const {
  UINT value = 0;
  statusOk(flat::GdipGetImageWidth(native_, &value));
  return value;
}

UINT ImageObj::height() const {
  UINT value = 0;
  statusOk(flat::GdipGetImageHeight(native_, &value));
  return value;
}

// GDI+ also reports the unit of the bounds, which is discarded here; callers get the rectangle
// only.
bool ImageObj::getBounds(gdip::RectF& bounds) const {
  gdip::Unit unit;
  return statusOk(flat::GdipGetImageBounds(native_, &bounds, &unit));
}

bool ImageObj::getDimension(float& width, float& height) const {
  return statusOk(flat::GdipGetImageDimension(native_, &width, &height));
}

bool ImageObj::getRawFormat(GUID& format) const {
  return statusOk(flat::GdipGetImageRawFormat(native_, &format));
}

bool ImageObj::getPixelFormat(gdip::PixelFormat& format) const {
  return statusOk(flat::GdipGetImagePixelFormat(native_, &format));
}

bool ImageObj::getFlags(UINT& flags) const { return statusOk(flat::GdipGetImageFlags(native_, &flags)); }

bool ImageObj::getType(gdip::ImageType& type) const {
  return statusOk(flat::GdipGetImageType(native_, &type));
}

// The two reads are joined with &&, so when the horizontal read fails, dpiY is never written.
bool ImageObj::getResolution(float& dpiX, float& dpiY) const {
  return statusOk(flat::GdipGetImageHorizontalResolution(native_, &dpiX)) &&
         statusOk(flat::GdipGetImageVerticalResolution(native_, &dpiY));
}

bool ImageObj::getFrameCount(const GUID& dimension, UINT& count) const {
  return statusOk(flat::GdipImageGetFrameCount(native_, &dimension, &count));
}

bool ImageObj::selectActiveFrame(const GUID& dimension, UINT index) {
  return statusOk(flat::GdipImageSelectActiveFrame(native_, &dimension, index));
}

bool ImageObj::rotateFlip(gdip::RotateFlipType type) {
  return statusOk(flat::GdipImageRotateFlip(native_, type));
}

// The thumbnail's previous image is released first. No abort callback is passed, so the call runs
// to completion.
bool ImageObj::getThumbnail(UINT width, UINT height, ImageObj& thumbnail) const {
  thumbnail.dispose();
  return statusOk(flat::GdipGetImageThumbnail(native_, width, height, &thumbnail.native_, nullptr, nullptr));
}

// ---------------------------------------------------------------------------
// BitmapObj

bool BitmapObj::fromFile(const std::string& path, bool icm) {
  dispose();
  std::wstring wide = widen(path);
  gdip::GpBitmap* bitmap = nullptr;
  bool ok = statusOk(icm ? flat::GdipCreateBitmapFromFileICM(wide.c_str(), &bitmap)
                         : flat::GdipCreateBitmapFromFile(wide.c_str(), &bitmap));
  // native_ is assigned even when creation fails. Because bitmap starts as null, the object is
  // left empty unless GDI+ wrote a handle. The same pattern runs through every creator below.
  native_ = bitmap;
  return ok;
}

bool BitmapObj::fromStream(IStream* stream, bool icm) {
  dispose();
  gdip::GpBitmap* bitmap = nullptr;
  bool ok = statusOk(icm ? flat::GdipCreateBitmapFromStreamICM(stream, &bitmap)
                         : flat::GdipCreateBitmapFromStream(stream, &bitmap));
  native_ = bitmap;
  return ok;
}

// Works like ImageObj::loadFromBytes: on success the bitmap keeps stream_ open for its life, and
// on failure the stream is closed.
bool BitmapObj::fromBytes(const void* data, std::size_t size) {
  dispose();
  if (!openStream(data, size)) {
    lastStatus = gdip::OutOfMemory;
    return false;
  }
  gdip::GpBitmap* bitmap = nullptr;
  if (statusOk(flat::GdipCreateBitmapFromStream(stream_, &bitmap)) && bitmap) {
    native_ = bitmap;
    return true;
  }
  // InvalidParameter is recorded only while lastStatus is still zero, so a non-zero status already
  // on this thread is kept.
  if (lastStatus == 0) lastStatus = gdip::InvalidParameter;
  closeStream();
  return false;
}

bool BitmapObj::fromScan0(int width, int height, int stride, gdip::PixelFormat format, BYTE* scan0) {
  dispose();
  gdip::GpBitmap* bitmap = nullptr;
  bool ok = statusOk(flat::GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &bitmap));
  native_ = bitmap;
  return ok;
}

bool BitmapObj::fromGraphics(int width, int height, const GraphicsObj& graphics) {
  dispose();
  gdip::GpBitmap* bitmap = nullptr;
  bool ok = statusOk(flat::GdipCreateBitmapFromGraphics(width, height, graphics.native(), &bitmap));
  native_ = bitmap;
  return ok;
}

bool BitmapObj::fromGdiDib(const BITMAPINFO* info, void* bits) {
  dispose();
  gdip::GpBitmap* bitmap = nullptr;
  bool ok = statusOk(flat::GdipCreateBitmapFromGdiDib(info, bits, &bitmap));
  native_ = bitmap;
  return ok;
}

bool BitmapObj::fromHbitmap(HBITMAP source, HPALETTE palette) {
  dispose();
  gdip::GpBitmap* bitmap = nullptr;
  bool ok = statusOk(flat::GdipCreateBitmapFromHBITMAP(source, palette, &bitmap));
  native_ = bitmap;
  return ok;
}

bool BitmapObj::fromHicon(HICON icon) {
  dispose();
  gdip::GpBitmap* bitmap = nullptr;
  bool ok = statusOk(flat::GdipCreateBitmapFromHICON(icon, &bitmap));
  native_ = bitmap;
  return ok;
}

bool BitmapObj::fromResource(HINSTANCE module, const std::string& name) {
  dispose();
  std::wstring wide = widen(name);
  gdip::GpBitmap* bitmap = nullptr;
  bool ok = statusOk(flat::GdipCreateBitmapFromResource(module, wide.c_str(), &bitmap));
  native_ = bitmap;
  return ok;
}

// result is cleared first, so a failure always leaves it null. The background colour fills the
// bitmap's transparent areas in the new HBITMAP.
bool BitmapObj::createHbitmap(HBITMAP& result, gdip::ARGB background) const {
  result = nullptr;
  return statusOk(flat::GdipCreateHBITMAPFromBitmap(bitmap(), &result, background));
}

// result is cleared first, so a failure leaves no stale icon handle behind.
bool BitmapObj::createHicon(HICON& result) const {
  result = nullptr;
  return statusOk(flat::GdipCreateHICONFromBitmap(bitmap(), &result));
}

// The target's previous image is released first, then it receives the copied area in the requested
// pixel format. On failure the target is left empty.
bool BitmapObj::cloneArea(float x, float y, float width, float height, gdip::PixelFormat format,
                          BitmapObj& target) const {
  target.dispose();
  gdip::GpBitmap* clone = nullptr;
  bool ok = statusOk(flat::GdipCloneBitmapArea(x, y, width, height, format, bitmap(), &clone));
  target.native_ = clone;
  return ok;
}

bool BitmapObj::cloneAreaI(int x, int y, int width, int height, gdip::PixelFormat format,
                           BitmapObj& target) const {
  target.dispose();
  gdip::GpBitmap* clone = nullptr;
  bool ok = statusOk(flat::GdipCloneBitmapAreaI(x, y, width, height, format, bitmap(), &clone));
  target.native_ = clone;
  return ok;
}

// Each successful lock must be followed by unlockBits with the same BitmapData, which carries the
// locked area back to GDI+.
bool BitmapObj::lockBits(const gdip::Rect* rect, UINT flags, gdip::PixelFormat format,
                         gdip::BitmapData& data) {
  return statusOk(flat::GdipBitmapLockBits(bitmap(), rect, flags, format, &data));
}

bool BitmapObj::unlockBits(gdip::BitmapData& data) {
  return statusOk(flat::GdipBitmapUnlockBits(bitmap(), &data));
}

bool BitmapObj::getPixel(int x, int y, gdip::ARGB& colour) const {
  return statusOk(flat::GdipBitmapGetPixel(bitmap(), x, y, &colour));
}

bool BitmapObj::setPixel(int x, int y, gdip::ARGB colour) {
  return statusOk(flat::GdipBitmapSetPixel(bitmap(), x, y, colour));
}

bool BitmapObj::setResolution(float dpiX, float dpiY) {
  return statusOk(flat::GdipBitmapSetResolution(bitmap(), dpiX, dpiY));
}

// ---------------------------------------------------------------------------
// PenObj

bool PenObj::create(gdip::ARGB colour, float width, gdip::Unit unit) {
  // Each create starts by releasing any pen this object already holds, so calling create twice
  // does not leak the first pen.
  dispose();
  return statusOk(flat::GdipCreatePen1(colour, width, unit, &native_));
}

// The pen draws with the brush's fill instead of a single colour.
bool PenObj::create(const BrushObj& brush, float width, gdip::Unit unit) {
  dispose();
  return statusOk(flat::GdipCreatePen2(brush.native(), width, unit, &native_));
}

// The target's previous pen is released first; the clone is independent of this pen.
bool PenObj::cloneTo(PenObj& target) const {
  target.dispose();
  return statusOk(flat::GdipClonePen(native_, &target.native_));
}

bool PenObj::setBrush(const BrushObj& brush) {
  return statusOk(flat::GdipSetPenBrushFill(native_, brush.native()));
}

// ---------------------------------------------------------------------------
// PathObj

bool PathObj::create(gdip::FillMode mode) {
  dispose();
  return statusOk(flat::GdipCreatePath(mode, &native_));
}

bool PathObj::create(const gdip::PointF* points, const BYTE* types, int count, gdip::FillMode mode) {
  dispose();
  return statusOk(flat::GdipCreatePath2(points, types, count, mode, &native_));
}

bool PathObj::createI(const gdip::Point* points, const BYTE* types, int count, gdip::FillMode mode) {
  dispose();
  return statusOk(flat::GdipCreatePath2I(points, types, count, mode, &native_));
}

bool PathObj::cloneTo(PathObj& target) const {
  target.dispose();
  return statusOk(flat::GdipClonePath(native_, &target.native_));
}

int PathObj::pointCount() const {
  INT count = 0;
  statusOk(flat::GdipGetPointCount(native_, &count));
  return count;
}

// Returns an empty vector when the path is empty, when the count cannot be read, or when reading
// the points fails.
std::vector<gdip::PointF> PathObj::points() const {
  int count = pointCount();
  std::vector<gdip::PointF> result(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0 && !statusOk(flat::GdipGetPathPoints(native_, result.data(), count))) result.clear();
  return result;
}

// No transform matrix is applied. With a pen, the bounds are widened to cover the stroked outline.
bool PathObj::getBounds(gdip::RectF& bounds, const PenObj* pen) const {
  return statusOk(flat::GdipGetPathWorldBounds(native_, &bounds, nullptr, pen ? pen->native() : nullptr));
}

// The text is widened through the ANSI code page, and its length is cut at the first NUL. For
// example, "ab\0c" adds only "ab". A null format uses GDI+'s defaults.
bool PathObj::addString(const std::string& text, const FontFamilyObj& family, int style, float emSize,
                        const gdip::RectF& layout, const StringFormatObj* format) {
  std::wstring wide = skin::widen(text);
  return statusOk(flat::GdipAddPathString(native_, wide.c_str(), textLength(wide), family.native(), style,
                                          emSize, &layout, format ? format->native() : nullptr));
}

bool PathObj::translate(float dx, float dy) {
  gdip::GpMatrix* matrix = nullptr;
  // The matrix (1, 0, 0, 1, dx, dy) has no scale or rotation, so it only moves each point by dx
  // and dy.
  if (!statusOk(flat::GdipCreateMatrix2(1, 0, 0, 1, dx, dy, &matrix))) return false;
  bool ok = statusOk(flat::GdipTransformPath(native_, matrix));
  // The matrix is deleted whether or not the transform succeeded, so no matrix leaks on failure.
  flat::GdipDeleteMatrix(matrix);
  return ok;
}

// A failed call reads as not visible, since result starts as FALSE.
bool PathObj::isVisible(float x, float y, const GraphicsObj* graphics) const {
  BOOL result = FALSE;
  statusOk(flat::GdipIsVisiblePathPoint(native_, x, y, graphics ? graphics->native() : nullptr, &result));
  return result != FALSE;
}

// Tests the point against the outline the pen would draw, not against the filled interior.
bool PathObj::isOutlineVisible(float x, float y, const PenObj& pen, const GraphicsObj* graphics) const {
  BOOL result = FALSE;
  statusOk(flat::GdipIsOutlineVisiblePathPoint(native_, x, y, pen.native(),
                                                graphics ? graphics->native() : nullptr, &result));
  return result != FALSE;
}

// ---------------------------------------------------------------------------
// Brushes

bool BrushObj::cloneTo(BrushObj& target) const {
  // The target's previous brush is released first; the clone keeps this brush's kind and settings.
  target.dispose();
  return statusOk(flat::GdipCloneBrush(native_, &target.native_));
}

// The fill is stored in the base class's handle, so BrushObj::cloneTo and Pen creation from brush
// handle it the same way as other brushes.
bool SolidBrushObj::create(gdip::ARGB colour) {
  dispose();
  gdip::GpSolidFill* fill = nullptr;
  bool ok = statusOk(flat::GdipCreateSolidFill(colour, &fill));
  native_ = fill;
  return ok;
}

// Colour1 is used at the from point and colour2 at the to point. The wrap mode decides what fills
// the area beyond the two points.
bool LinearGradientBrushObj::create(const gdip::PointF& from, const gdip::PointF& to, gdip::ARGB colour1,
                                    gdip::ARGB colour2, gdip::WrapMode wrap) {
  dispose();
  gdip::GpLineGradient* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateLineBrush(&from, &to, colour1, colour2, wrap, &brush));
  native_ = brush;
  return ok;
}

bool LinearGradientBrushObj::createI(const gdip::Point& from, const gdip::Point& to, gdip::ARGB colour1,
                                     gdip::ARGB colour2, gdip::WrapMode wrap) {
  dispose();
  gdip::GpLineGradient* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateLineBrushI(&from, &to, colour1, colour2, wrap, &brush));
  native_ = brush;
  return ok;
}

// The mode sets the gradient's direction inside the rectangle, for example horizontal or one of
// the diagonals.
bool LinearGradientBrushObj::createFromRect(const gdip::RectF& rect, gdip::ARGB colour1, gdip::ARGB colour2,
                                            gdip::LinearGradientMode mode, gdip::WrapMode wrap) {
  dispose();
  gdip::GpLineGradient* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateLineBrushFromRect(&rect, colour1, colour2, mode, wrap, &brush));
  native_ = brush;
  return ok;
}

bool LinearGradientBrushObj::createFromRectI(const gdip::Rect& rect, gdip::ARGB colour1, gdip::ARGB colour2,
                                             gdip::LinearGradientMode mode, gdip::WrapMode wrap) {
  dispose();
  gdip::GpLineGradient* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateLineBrushFromRectI(&rect, colour1, colour2, mode, wrap, &brush));
  native_ = brush;
  return ok;
}

// A scalable gradient's angle is adjusted by the rectangle's shape; otherwise the angle is used as
// given.
bool LinearGradientBrushObj::createFromRectWithAngle(const gdip::RectF& rect, gdip::ARGB colour1,
                                                     gdip::ARGB colour2, float angle, bool scalable,
                                                     gdip::WrapMode wrap) {
  dispose();
  gdip::GpLineGradient* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateLineBrushFromRectWithAngle(&rect, colour1, colour2, angle,
                                                                scalable ? TRUE : FALSE, wrap, &brush));
  native_ = brush;
  return ok;
}

// The gradient runs across the polygon given by count points.
bool PathGradientBrushObj::create(const gdip::PointF* points, int count, gdip::WrapMode wrap) {
  dispose();
  gdip::GpPathGradient* brush = nullptr;
  bool ok = statusOk(flat::GdipCreatePathGradient(points, count, wrap, &brush));
  native_ = brush;
  return ok;
}

bool PathGradientBrushObj::createI(const gdip::Point* points, int count, gdip::WrapMode wrap) {
  dispose();
  gdip::GpPathGradient* brush = nullptr;
  bool ok = statusOk(flat::GdipCreatePathGradientI(points, count, wrap, &brush));
  native_ = brush;
  return ok;
}

// The gradient is built on the shape of an existing path.
bool PathGradientBrushObj::createFromPath(const PathObj& path) {
  dispose();
  gdip::GpPathGradient* brush = nullptr;
  bool ok = statusOk(flat::GdipCreatePathGradientFromPath(path.native(), &brush));
  native_ = brush;
  return ok;
}

// The whole image is used as the tile, repeated as the wrap mode says.
bool TextureBrushObj::create(const ImageObj& image, gdip::WrapMode wrap) {
  dispose();
  gdip::GpTexture* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateTexture(image.native(), wrap, &brush));
  native_ = brush;
  return ok;
}

// Only the part of the image given by x, y, w, h is used as the tile.
bool TextureBrushObj::create(const ImageObj& image, gdip::WrapMode wrap, float x, float y, float w,
                             float h) {
  dispose();
  gdip::GpTexture* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateTexture2(image.native(), wrap, x, y, w, h, &brush));
  native_ = brush;
  return ok;
}

bool TextureBrushObj::createI(const ImageObj& image, gdip::WrapMode wrap, int x, int y, int w, int h) {
  dispose();
  gdip::GpTexture* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateTexture2I(image.native(), wrap, x, y, w, h, &brush));
  native_ = brush;
  return ok;
}

// No image attributes are passed, so the image's colours are used as they are.
bool TextureBrushObj::createIA(const ImageObj& image, float x, float y, float w, float h) {
  dispose();
  gdip::GpTexture* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateTextureIA(image.native(), nullptr, x, y, w, h, &brush));
  native_ = brush;
  return ok;
}

bool TextureBrushObj::createIAI(const ImageObj& image, int x, int y, int w, int h) {
  dispose();
  gdip::GpTexture* brush = nullptr;
  bool ok = statusOk(flat::GdipCreateTextureIAI(image.native(), nullptr, x, y, w, h, &brush));
  native_ = brush;
  return ok;
}

// The image is released first, then it takes the texture's image handle through setNative. On
// failure it receives null and stays empty.
bool TextureBrushObj::getImage(ImageObj& image) const {
  image.dispose();
  gdip::GpImage* native = nullptr;
  bool ok = statusOk(flat::GdipGetTextureImage(texture(), &native));
  image.setNative(native);
  return ok;
}

// ---------------------------------------------------------------------------
// Fonts and text formats

bool FontFamilyObj::create(const std::string& name) {
  // The family name goes through the ANSI code page. The null collection makes GDI+ look among the
  // installed fonts.
  dispose();
  std::wstring wide = widen(name);
  return statusOk(flat::GdipCreateFontFamilyFromName(wide.c_str(), nullptr, &native_));
}

bool FontFamilyObj::createGenericSansSerif() {
  dispose();
  return statusOk(flat::GdipGetGenericFontFamilySansSerif(&native_));
}

bool FontFamilyObj::createGenericSerif() {
  dispose();
  return statusOk(flat::GdipGetGenericFontFamilySerif(&native_));
}

bool FontFamilyObj::createGenericMonospace() {
  dispose();
  return statusOk(flat::GdipGetGenericFontFamilyMonospace(&native_));
}

// The target's previous family is released first, so a reused target does not leak.
bool FontFamilyObj::cloneTo(FontFamilyObj& target) const {
  target.dispose();
  return statusOk(flat::GdipCloneFontFamily(native_, &target.native_));
}

// The buffer holds LF_FACESIZE characters, the largest face name GDI+ returns. Language 0 asks for
// the neutral name. A failed call gives an empty string.
std::string FontFamilyObj::name() const {
  WCHAR buffer[LF_FACESIZE] = {};
  if (!statusOk(flat::GdipGetFamilyName(native_, buffer, 0))) return std::string();
  return narrow(buffer);
}

// The four metrics below are in font design units, and each gives 0 when the call fails.
UINT16 FontFamilyObj::cellAscent(int style) const {
  UINT16 value = 0;
  statusOk(flat::GdipGetCellAscent(native_, style, &value));
  return value;
}

UINT16 FontFamilyObj::cellDescent(int style) const {
  UINT16 value = 0;
  statusOk(flat::GdipGetCellDescent(native_, style, &value));
  return value;
}

UINT16 FontFamilyObj::emHeight(int style) const {
  UINT16 value = 0;
  statusOk(flat::GdipGetEmHeight(native_, style, &value));
  return value;
}

UINT16 FontFamilyObj::lineSpacing(int style) const {
  UINT16 value = 0;
  statusOk(flat::GdipGetLineSpacing(native_, style, &value));
  return value;
}

// A failed call reads as not available.
bool FontFamilyObj::isStyleAvailable(int style) const {
  BOOL value = FALSE;
  statusOk(flat::GdipIsStyleAvailable(native_, style, &value));
  return value != FALSE;
}

bool FontObj::create(const FontFamilyObj& family, float emSize, int style, gdip::Unit unit) {
  dispose();
  return statusOk(flat::GdipCreateFont(family.native(), emSize, style, unit, &native_));
}

// Builds a temporary family from the name and creates the font from it. If the name is not found,
// any earlier font is released, so the object ends up empty rather than holding the old font.
bool FontObj::create(const std::string& familyName, float emSize, int style, gdip::Unit unit) {
  FontFamilyObj family;
  if (!family.create(familyName)) {
    dispose();
    return false;
  }
  return create(family, emSize, style, unit);
}

bool FontObj::createFromDc(HDC dc) {
  dispose();
  return statusOk(flat::GdipCreateFontFromDC(dc, &native_));
}

bool FontObj::createFromLogfont(HDC dc, const LOGFONTA& font) {
  dispose();
  return statusOk(flat::GdipCreateFontFromLogfontA(dc, &font, &native_));
}

bool FontObj::createFromLogfont(HDC dc, const LOGFONTW& font) {
  dispose();
  return statusOk(flat::GdipCreateFontFromLogfontW(dc, &font, &native_));
}

bool FontObj::cloneTo(FontObj& target) const {
  target.dispose();
  return statusOk(flat::GdipCloneFont(native_, &target.native_));
}

// The family is released first, then it takes the returned handle. On failure it receives null and
// stays empty.
bool FontObj::getFamily(FontFamilyObj& family) const {
  family.dispose();
  gdip::GpFontFamily* native = nullptr;
  bool ok = statusOk(flat::GdipGetFamily(native_, &native));
  family.setNative(native);
  return ok;
}

// Gives an empty string when the family cannot be obtained or named.
std::string FontObj::familyName() const {
  FontFamilyObj family;
  if (!getFamily(family)) return std::string();
  return family.name();
}

float FontObj::size() const {
  gdip::REAL value = 0;
  statusOk(flat::GdipGetFontSize(native_, &value));
  return value;
}

int FontObj::style() const {
  INT value = 0;
  statusOk(flat::GdipGetFontStyle(native_, &value));
  return value;
}

// UnitWorld is only the value reported when the call fails.
gdip::Unit FontObj::unit() const {
  gdip::Unit value = gdip::UnitWorld;
  statusOk(flat::GdipGetFontUnit(native_, &value));
  return value;
}

// With no graphics, the height is computed without a device, and 0 means the call failed.
float FontObj::height(const GraphicsObj* graphics) const {
  gdip::REAL value = 0;
  statusOk(flat::GdipGetFontHeight(native_, graphics ? graphics->native() : nullptr, &value));
  return value;
}

// Converts the font for that graphics context into an ANSI LOGFONT structure.
bool FontObj::getLogfont(const GraphicsObj& graphics, LOGFONTA& font) const {
  return statusOk(flat::GdipGetLogFontA(native_, graphics.native(), &font));
}

bool StringFormatObj::create(int flags, LANGID language) {
  dispose();
  return statusOk(flat::GdipCreateStringFormat(flags, language, &native_));
}

bool StringFormatObj::createGenericDefault() {
  dispose();
  gdip::GpStringFormat* generic = nullptr;
  // When the shared format cannot be fetched, the object stays empty, having been disposed above.
  if (!statusOk(flat::GdipStringFormatGetGenericDefault(&generic))) return false;
  // The generic formats belong to GDI+; keep a clone we may delete.
  return statusOk(flat::GdipCloneStringFormat(generic, &native_));
}

bool StringFormatObj::createGenericTypographic() {
  dispose();
  gdip::GpStringFormat* generic = nullptr;
  if (!statusOk(flat::GdipStringFormatGetGenericTypographic(&generic))) return false;
  return statusOk(flat::GdipCloneStringFormat(generic, &native_));
}

bool StringFormatObj::cloneTo(StringFormatObj& target) const {
  target.dispose();
  return statusOk(flat::GdipCloneStringFormat(native_, &target.native_));
}

// ---------------------------------------------------------------------------
// Regions

bool RegionObj::create() {
  dispose();
  return statusOk(flat::GdipCreateRegion(&native_));
}

bool RegionObj::create(const gdip::RectF& rect) {
  dispose();
  return statusOk(flat::GdipCreateRegionRect(&rect, &native_));
}

bool RegionObj::createI(const gdip::Rect& rect) {
  dispose();
  return statusOk(flat::GdipCreateRegionRectI(&rect, &native_));
}

bool RegionObj::create(const PathObj& path) {
  dispose();
  return statusOk(flat::GdipCreateRegionPath(path.native(), &native_));
}

bool RegionObj::create(HRGN region) {
  dispose();
  return statusOk(flat::GdipCreateRegionHrgn(region, &native_));
}

// data and size describe region data in the layout GDI+ itself produces.
bool RegionObj::createFromData(const BYTE* data, int size) {
  dispose();
  return statusOk(flat::GdipCreateRegionRgnData(data, size, &native_));
}

bool RegionObj::cloneTo(RegionObj& target) const {
  target.dispose();
  return statusOk(flat::GdipCloneRegion(native_, &target.native_));
}

bool RegionObj::getBounds(const GraphicsObj& graphics, gdip::RectF& bounds) const {
  return statusOk(flat::GdipGetRegionBounds(native_, graphics.native(), &bounds));
}

// region is cleared first, so a failure leaves no stale handle. A new HRGN is created for the
// caller.
bool RegionObj::getHrgn(const GraphicsObj& graphics, HRGN& region) const {
  region = nullptr;
  return statusOk(flat::GdipGetRegionHRgn(native_, graphics.native(), &region));
}

// A failed call reads as not empty, since result starts as FALSE.
bool RegionObj::isEmpty(const GraphicsObj& graphics) const {
  BOOL result = FALSE;
  statusOk(flat::GdipIsEmptyRegion(native_, graphics.native(), &result));
  return result != FALSE;
}

bool RegionObj::isVisible(float x, float y, const GraphicsObj* graphics) const {
  BOOL result = FALSE;
  statusOk(flat::GdipIsVisibleRegionPoint(native_, x, y, graphics ? graphics->native() : nullptr, &result));
  return result != FALSE;
}

// ---------------------------------------------------------------------------
// Font collection

bool FontCollectionObj::createInstalled() {
  // Unlike the other creators, this does not dispose first; it only fetches the installed
  // collection.
  return statusOk(flat::GdipNewInstalledFontCollection(&native_));
}

int FontCollectionObj::familyCount() const {
  INT count = 0;
  statusOk(flat::GdipGetFontCollectionFamilyCount(native_, &count));
  return count;
}

// Lists up to familyCount families. found may come back lower, and any family whose name cannot be
// read is skipped, so the result can be shorter than the count. An empty vector means no families,
// or that the list failed.
std::vector<std::string> FontCollectionObj::familyNames() const {
  std::vector<std::string> names;
  int count = familyCount();
  if (count <= 0) return names;
  std::vector<gdip::GpFontFamily*> families(static_cast<std::size_t>(count));
  INT found = 0;
  if (!statusOk(flat::GdipGetFontCollectionFamilyList(native_, count, families.data(), &found))) return names;
  for (INT i = 0; i < found; ++i) {
    WCHAR buffer[LF_FACESIZE] = {};
    if (statusOk(flat::GdipGetFamilyName(families[static_cast<std::size_t>(i)], buffer, 0)))
      names.push_back(narrow(buffer));
  }
  return names;
}

// ---------------------------------------------------------------------------
// GraphicsObj

bool GraphicsObj::createFromHdc(HDC dc) {
  dispose();
  return statusOk(flat::GdipCreateFromHDC(dc, &native_));
}

bool GraphicsObj::createFromHdc2(HDC dc, HANDLE device) {
  dispose();
  return statusOk(flat::GdipCreateFromHDC2(dc, device, &native_));
}

// The icm flag picks the colour-managed variant of the context.
bool GraphicsObj::createFromHwnd(HWND window, bool icm) {
  dispose();
  return statusOk(icm ? flat::GdipCreateFromHWNDICM(window, &native_)
                      : flat::GdipCreateFromHWND(window, &native_));
}

// The graphics context draws into the image itself, so the image must stay alive while the context
// is used.
bool GraphicsObj::createFromImage(const ImageObj& image) {
  dispose();
  return statusOk(flat::GdipGetImageGraphicsContext(image.native(), &native_));
}

bool GraphicsObj::getDpi(float& dpiX, float& dpiY) const {
  return statusOk(flat::GdipGetDpiX(native_, &dpiX)) && statusOk(flat::GdipGetDpiY(native_, &dpiY));
}

// Only the text up to the first NUL is drawn. A null format uses GDI+'s default layout.
bool GraphicsObj::drawString(const std::wstring& text, const FontObj& font, const gdip::RectF& layout,
                             const StringFormatObj* format, const BrushObj& brush) {
  return statusOk(flat::GdipDrawString(native_, text.c_str(), textLength(text), font.native(), &layout,
                                       format ? format->native() : nullptr, brush.native()));
}

// bounds is reset before the call, so a failure leaves an empty rectangle. The fitted and line
// counts are written only through non-null pointers, and they are 0 when measuring fails.
bool GraphicsObj::measureString(const std::wstring& text, const FontObj& font, const gdip::RectF& layout,
                                const StringFormatObj* format, gdip::RectF& bounds, int* codepointsFitted,
                                int* linesFilled) {
  INT fitted = 0, lines = 0;
  bounds = gdip::RectF();
  bool ok = statusOk(flat::GdipMeasureString(native_, text.c_str(), textLength(text), font.native(), &layout,
                                             format ? format->native() : nullptr, &bounds, &fitted, &lines));
  if (codepointsFitted) *codepointsFitted = fitted;
  if (linesFilled) *linesFilled = lines;
  return ok;
}

// positions gives the placement of each glyph; flags set how GDI+ reads the glyphs and positions.
// No transform matrix is applied.
bool GraphicsObj::drawDriverString(const UINT16* glyphs, int count, const FontObj& font, const BrushObj& brush,
                                   const gdip::PointF* positions, int flags) {
  return statusOk(flat::GdipDrawDriverString(native_, glyphs, count, font.native(), brush.native(), positions,
                                             flags, nullptr));
}

// Stretches the whole image into the target. For example, a 100 by 50 image drawn into a 200 by
// 100 target is scaled two times in each direction. A failed size read gives a zero source
// rectangle.
bool GraphicsObj::drawImageRectRect(const ImageObj& image, const gdip::RectF& target) {
  // The whole source image, in pixels.
  gdip::RectF source(0, 0, static_cast<float>(image.width()), static_cast<float>(image.height()));
  return drawImageRectRect(image, target, source, gdip::UnitPixel);
}

bool GraphicsObj::drawImageRectRect(const ImageObj& image, const gdip::RectF& target, const gdip::RectF& source,
                                    gdip::Unit unit) {
  // No image attributes and no abort callback are passed, so the draw always runs to completion.
  return statusOk(flat::GdipDrawImageRectRect(native_, image.native(), target.X, target.Y, target.Width,
                                              target.Height, source.X, source.Y, source.Width, source.Height,
                                              unit, nullptr, nullptr, nullptr));
}

// A failed call reads as not visible, since result starts as FALSE.
bool GraphicsObj::isVisible(float x, float y) const {
  BOOL result = FALSE;
  statusOk(flat::GdipIsVisiblePoint(native_, x, y, &result));
  return result != FALSE;
}

}  // namespace skin
