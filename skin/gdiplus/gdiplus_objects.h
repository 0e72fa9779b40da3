// The drawing object layer: one small owning class per GDI+ object kind, over
// the GDI+ flat interface.
//
// Conventions every painter relies on:
// - each forwarding call stores the flat function's status in `lastStatus` and
//   returns true exactly when it is Ok (0); nothing throws, failures are ignored;
// - coordinates, sizes, widths and font sizes are floats (integer forms end in I);
// - colours are GDI+ ARGB values (0xAARRGGBB);
// - texts are UTF-16, or ANSI (code page 936 here) converted with
//   MultiByteToWideChar;
// - an object is empty (null handle) until a create call succeeds; destroying or
//   disposing deletes the native object. Objects are move-only.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace skin {

namespace gdip = Gdiplus;
namespace flat = Gdiplus::DllExports;

// GDI+ status of the most recent call made through the layer on the calling
// thread; 0 is Ok.
extern thread_local int lastStatus;

// Records a status in lastStatus; true when it is Ok.
inline bool statusOk(gdip::GpStatus status) {
  // lastStatus is thread_local, so each thread reads the status of its own most recent call. The
  // raw enum value is stored as an int, for example InvalidParameter becomes 2.
  lastStatus = static_cast<int>(status);
  // Only Ok counts as success. Every other status returns false, including non-fatal ones, and
  // callers decide whether to look at lastStatus.
  return status == gdip::Ok;
}

// GDI+ start-up and shutdown. After shutdown the objects still alive only
// forget their handles (GDI+ has freed them already).
ULONG_PTR gdiplusStartup();
// Invalidates the running state that GdipObject::dispose checks before each flat delete call.
// After this, wrappers still holding handles drop them without calling into GDI+.
void gdiplusShutdown(ULONG_PTR token);
// dispose asks this before each delete. When it is false, a wrapper gives up its handle without a
// flat call, because shutdown has already freed the native object.
bool gdiplusRunning();

// ANSI (CP_ACP) text to UTF-16.
std::wstring widen(const std::string& text);
// UTF-16 to ANSI (CP_ACP).
std::string narrow(const std::wstring& text);

namespace detail {

// Owns one native handle; Traits::destroy(handle) deletes it.
template <class Native, class Traits>
class GdipObject {
 public:
  // A default-constructed wrapper is empty. Every forwarding method on an empty wrapper passes a
  // null handle, and the flat call fails with a recorded status.
  GdipObject() = default;
  // Copying is disabled so that two wrappers can never delete the same native handle.
  GdipObject(const GdipObject&) = delete;
  GdipObject& operator=(const GdipObject&) = delete;
  // The source is left empty, so its destructor does nothing and ownership moves to the new
  // object.
  GdipObject(GdipObject&& other) noexcept : native_(std::exchange(other.native_, nullptr)) {}
  // Move assignment first deletes the current handle, then adopts the other's, leaving the other
  // empty.
  GdipObject& operator=(GdipObject&& other) noexcept {
    // Without this self-check, the object would delete its own handle and then adopt the null it
    // had just written.
    if (this != &other) {
      // The old handle must be deleted before it is overwritten, or the native object would leak.
      dispose();
      native_ = std::exchange(other.native_, nullptr);
    }
    return *this;
  }
  // Any failure status from the delete is recorded in lastStatus but otherwise ignored, because
  // destructors cannot report it.
  ~GdipObject() { dispose(); }

  // Returns the raw handle without giving up ownership. Other wrappers use it to pass this object
  // to flat calls, such as a pen given to drawLine.
  Native* native() const { return native_; }
  bool empty() const { return native_ == nullptr; }
  // Explicit, so a wrapper tests as a boolean in if statements but never converts silently to an
  // integer.
  explicit operator bool() const { return native_ != nullptr; }
  // Takes a handle; the previous one is not deleted.
  void setNative(Native* native) { native_ = native; }
  // Gives the handle up without deleting it.
  Native* release() { return std::exchange(native_, nullptr); }
  // Deletes the native object; false (and nothing done) when empty.
  bool dispose() {
    // An empty wrapper returns false without touching lastStatus.
    if (!native_) return false;
    // The handle is cleared before the running check. This way, even after shutdown the wrapper
    // becomes empty, and a second dispose returns false at the line above.
    Native* native = std::exchange(native_, nullptr);
    // After shutdown the handle is simply forgotten. lastStatus keeps whatever the previous call
    // left.
    if (!gdiplusRunning()) return false;
    // The delete's status goes into lastStatus, so a failed delete still leaves the wrapper empty
    // but returns false.
    return statusOk(Traits::destroy(native));
  }

 protected:
  // Protected so that subclasses can cast the handle to their own flat type, as solid() and line()
  // do, and pass it on.
  Native* native_ = nullptr;
};

// Each traits struct supplies the one flat delete for its handle type. GdipObject calls it only
// from dispose.
struct GraphicsTraits {
  static gdip::GpStatus destroy(gdip::GpGraphics* g) { return flat::GdipDeleteGraphics(g); }
};
struct PenTraits {
  static gdip::GpStatus destroy(gdip::GpPen* p) { return flat::GdipDeletePen(p); }
};
struct PathTraits {
  static gdip::GpStatus destroy(gdip::GpPath* p) { return flat::GdipDeletePath(p); }
};
// All brush kinds share one flat delete, which lets every brush subclass inherit a single
// GdipObject base.
struct BrushTraits {
  static gdip::GpStatus destroy(gdip::GpBrush* b) { return flat::GdipDeleteBrush(b); }
};
struct FontTraits {
  static gdip::GpStatus destroy(gdip::GpFont* f) { return flat::GdipDeleteFont(f); }
};
struct FontFamilyTraits {
  static gdip::GpStatus destroy(gdip::GpFontFamily* f) { return flat::GdipDeleteFontFamily(f); }
};
struct StringFormatTraits {
  static gdip::GpStatus destroy(gdip::GpStringFormat* f) { return flat::GdipDeleteStringFormat(f); }
};
struct RegionTraits {
  static gdip::GpStatus destroy(gdip::GpRegion* r) { return flat::GdipDeleteRegion(r); }
};

}  // namespace detail

// Forward declarations let methods take references to classes defined further down, such as
// BitmapObj::fromGraphics taking a GraphicsObj.
class GraphicsObj;
class PenObj;
class PathObj;
class BrushObj;
class FontObj;
class FontFamilyObj;
class StringFormatObj;
class RegionObj;

// ---------------------------------------------------------------------------
// Images. An image made from bytes in memory keeps the movable global block and
// the stream over it for its lifetime and releases both with the image.
class ImageObj {
 public:
  // ImageObj does not use GdipObject because, besides the image handle, it must own the memory
  // block and stream behind images loaded from bytes.
  ImageObj() = default;
  ImageObj(const ImageObj&) = delete;
  ImageObj& operator=(const ImageObj&) = delete;
  ImageObj(ImageObj&& other) noexcept;
  ImageObj& operator=(ImageObj&& other) noexcept;
  ~ImageObj() { dispose(); }

  gdip::GpImage* native() const { return native_; }
  bool empty() const { return native_ == nullptr; }
  explicit operator bool() const { return native_ != nullptr; }
  // Replaces the image handle only. The previous image is not deleted, and block_ and stream_ are
  // left as they are.
  void setNative(gdip::GpImage* native) { native_ = native; }
  // Disposes the image, then releases the stream and frees the block.
  bool dispose();

  bool loadFromFile(const std::string& path, bool icm = false);
  // GDI+ may keep reading from the stream after loading, so the stream must stay valid for as long
  // as the image lives. loadFromBytes keeps its own stream for that reason.
  bool loadFromStream(IStream* stream, bool icm = false);
  // GdipLoadImageFromStream over a copy of the bytes.
  bool loadFromBytes(const void* data, std::size_t size);
  // The string is treated as raw bytes of the given size, so encoded image data containing zero
  // bytes passes through whole.
  bool loadFromBytes(const std::string& bytes) { return loadFromBytes(bytes.data(), bytes.size()); }

  // The clone is a separate native image owned by target. Any image target already held is that
  // object's concern.
  bool cloneTo(ImageObj& target) const;
  bool saveToFile(const std::string& path, const CLSID& encoder) const;
  // The stream is the caller's. The encoder CLSID comes from encoderClsid, for example with
  // "image/png".
  bool saveToStream(IStream* stream, const CLSID& encoder) const;
  // Encodes the image as PNG; empty on failure.
  std::string encodePng() const;

  // Pixel width as reported by GDI+. No bool is returned, so a failure shows only through
  // lastStatus.
  UINT width() const;
  UINT height() const;
  bool getBounds(gdip::RectF& bounds) const;
  // The dimension is in the image's own units, which for bitmaps are pixels. It is kept as floats
  // so that metafile sizes fit.
  bool getDimension(float& width, float& height) const;
  bool getRawFormat(GUID& format) const;
  bool getPixelFormat(gdip::PixelFormat& format) const;
  bool getFlags(UINT& flags) const;
  bool getType(gdip::ImageType& type) const;
  bool getResolution(float& dpiX, float& dpiY) const;
  // count receives the number of frames along the given dimension, for example the time dimension
  // of an animated image. selectActiveFrame takes an index below that count.
  bool getFrameCount(const GUID& dimension, UINT& count) const;
  // Switches which frame later drawing and pixel reads use. The index runs from 0 to count-1 of
  // getFrameCount for the same dimension.
  bool selectActiveFrame(const GUID& dimension, UINT index);
  // Rotates or flips the pixels in place rather than applying a drawing transform.
  bool rotateFlip(gdip::RotateFlipType type);
  // The thumbnail is a new image owned by the thumbnail argument, with the requested width and
  // height.
  bool getThumbnail(UINT width, UINT height, ImageObj& thumbnail) const;

 protected:
  // Copies the bytes into a GMEM_MOVEABLE | GMEM_ZEROINIT block and opens a
  // stream over it (the stream does not free the block); false on failure.
  bool openStream(const void* data, std::size_t size);
  // Releases the stream and frees the block, leaving both null. dispose uses this after deleting
  // the image, since the image may still read from the stream.
  void closeStream();

  // The image handle. Depending on the load path it may be a bitmap or a metafile.
  gdip::GpImage* native_ = nullptr;
  // The global block that holds copied image bytes. It is null unless the image came from
  // loadFromBytes.
  HGLOBAL block_ = nullptr;
  // The stream over block_. It stays open while the image lives, because GDI+ may read from it
  // lazily.
  IStream* stream_ = nullptr;
};

// Encoder CLSID for a MIME type such as "image/png"; false when none.
bool encoderClsid(const wchar_t* mimeType, CLSID& clsid);

class BitmapObj : public ImageObj {
 public:
  // An unchecked static_cast. The result is a valid bitmap only when native_ was made by one of
  // the from... calls below.
  gdip::GpBitmap* bitmap() const { return static_cast<gdip::GpBitmap*>(native_); }

  bool fromFile(const std::string& path, bool icm = false);
  bool fromStream(IStream* stream, bool icm = false);
  // The skin pictures: PNG (or any decodable) bytes held in memory.
  bool fromBytes(const void* data, std::size_t size);
  bool fromBytes(const std::string& bytes) { return fromBytes(bytes.data(), bytes.size()); }
  // With the defaults, GDI+ allocates the pixels itself. When scan0 is supplied, the caller's
  // memory is used, stride is bytes per row (a multiple of four, e.g. 40 for 10 pixels at 32 bpp),
  // and the memory must outlive the bitmap.
  bool fromScan0(int width, int height, int stride = 0,
                 gdip::PixelFormat format = PixelFormat32bppARGB, BYTE* scan0 = nullptr);
  // The new bitmap takes its resolution from the given graphics. Its pixels start blank rather
  // than as a copy of that surface.
  bool fromGraphics(int width, int height, const GraphicsObj& graphics);
  bool fromGdiDib(const BITMAPINFO* info, void* bits);
  // The HBITMAP and palette remain the caller's to delete. Nothing in this object keeps them.
  bool fromHbitmap(HBITMAP bitmap, HPALETTE palette = nullptr);
  bool fromHicon(HICON icon);
  // The resource name is ANSI text and needs the layer's UTF-16 conversion. Lookup uses the given
  // module handle.
  bool fromResource(HINSTANCE module, const std::string& name);

  // A new GDI bitmap (the caller owns it); background for non-alpha targets.
  bool createHbitmap(HBITMAP& result, gdip::ARGB background = 0) const;
  // The new HICON belongs to the caller and is released with DestroyIcon.
  bool createHicon(HICON& result) const;
  // The region is copied into a new bitmap held by target, converted to the requested pixel
  // format.
  bool cloneArea(float x, float y, float width, float height, gdip::PixelFormat format,
                 BitmapObj& target) const;
  // Integer form of cloneArea, for whole-pixel rectangles.
  bool cloneAreaI(int x, int y, int width, int height, gdip::PixelFormat format,
                  BitmapObj& target) const;
  // Each successful lock must be followed by unlockBits with the same data object. A null rect
  // locks the whole bitmap, and data.Scan0 and data.Stride describe the buffer until then.
  bool lockBits(const gdip::Rect* rect, UINT flags, gdip::PixelFormat format,
                gdip::BitmapData& data);
  bool unlockBits(gdip::BitmapData& data);
  // x and y are pixel coordinates. Out-of-range positions fail with a recorded status.
  bool getPixel(int x, int y, gdip::ARGB& colour) const;
  bool setPixel(int x, int y, gdip::ARGB colour);
  // Changes only the DPI metadata. This affects drawImage at a point, which scales by resolution,
  // but leaves the pixels untouched.
  bool setResolution(float dpiX, float dpiY);
};

// ---------------------------------------------------------------------------
class PenObj : public detail::GdipObject<gdip::GpPen, detail::PenTraits> {
 public:
  // With UnitWorld, the width scales with the graphics' world transform. A 1.0 pen drawn under a
  // 2x scale is 2 pixels wide.
  bool create(gdip::ARGB colour, float width = 1.0f, gdip::Unit unit = gdip::UnitWorld);
  // The pen's stroke is painted with the brush instead of a single colour.
  bool create(const BrushObj& brush, float width = 1.0f, gdip::Unit unit = gdip::UnitWorld);
  bool cloneTo(PenObj& target) const;

  // Every forwarding call passes native_ unchecked. On an empty pen the flat call fails and the
  // status lands in lastStatus.
  bool setWidth(float width) { return statusOk(flat::GdipSetPenWidth(native_, width)); }
  bool getWidth(float& width) const { return statusOk(flat::GdipGetPenWidth(native_, &width)); }
  bool setUnit(gdip::Unit unit) { return statusOk(flat::GdipSetPenUnit(native_, unit)); }
  bool setColour(gdip::ARGB colour) { return statusOk(flat::GdipSetPenColor(native_, colour)); }
  bool getColour(gdip::ARGB& colour) const { return statusOk(flat::GdipGetPenColor(native_, &colour)); }
  bool setBrush(const BrushObj& brush);
  bool setLineCap(gdip::LineCap start, gdip::LineCap end, gdip::DashCap dash) {
    // Sets the start cap, end cap and dash cap in one flat call. The flat function's name is
    // GDI+'s own export name.
    return statusOk(flat::GdipSetPenLineCap197819(native_, start, end, dash));
  }
  bool setStartCap(gdip::LineCap cap) { return statusOk(flat::GdipSetPenStartCap(native_, cap)); }
  bool setEndCap(gdip::LineCap cap) { return statusOk(flat::GdipSetPenEndCap(native_, cap)); }
  bool setLineJoin(gdip::LineJoin join) { return statusOk(flat::GdipSetPenLineJoin(native_, join)); }
  bool setMiterLimit(float limit) { return statusOk(flat::GdipSetPenMiterLimit(native_, limit)); }
  // The flat interface calls pen alignment the pen mode. It controls whether the stroke is centred
  // on the outline or drawn inside it.
  bool setAlignment(gdip::PenAlignment mode) { return statusOk(flat::GdipSetPenMode(native_, mode)); }
  bool setDashStyle(gdip::DashStyle style) { return statusOk(flat::GdipSetPenDashStyle(native_, style)); }
  bool setDashOffset(float offset) { return statusOk(flat::GdipSetPenDashOffset(native_, offset)); }
  // Dash and gap lengths are multiples of the pen width. For a 2.0 pen, {3, 1} gives 6-unit dashes
  // with 2-unit gaps.
  bool setDashArray(const float* dashes, int count) {
    return statusOk(flat::GdipSetPenDashArray(native_, dashes, count));
  }
  // Values are increasing fractions of the pen width from 0 to 1, taken in pairs. {0, 0.3, 0.7, 1}
  // draws two parallel strips.
  bool setCompoundArray(const float* values, int count) {
    return statusOk(flat::GdipSetPenCompoundArray(native_, values, count));
  }
  bool resetTransform() { return statusOk(flat::GdipResetPenTransform(native_)); }
  bool translateTransform(float dx, float dy) {
    // Prepend applies the new translation before the existing pen transform, in the pen's local
    // space. The graphics and brush transforms below follow the same order.
    return statusOk(flat::GdipTranslatePenTransform(native_, dx, dy, gdip::MatrixOrderPrepend));
  }
  bool scaleTransform(float sx, float sy) {
    return statusOk(flat::GdipScalePenTransform(native_, sx, sy, gdip::MatrixOrderPrepend));
  }
};

// ---------------------------------------------------------------------------
class PathObj : public detail::GdipObject<gdip::GpPath, detail::PathTraits> {
 public:
  // Creates an empty path. Figures are then added with the add... calls, and the fill mode decides
  // which overlaps count as inside.
  bool create(gdip::FillMode mode = gdip::FillModeAlternate);
  // Builds the path from matching arrays of points and point-type bytes. Both arrays hold count
  // entries.
  bool create(const gdip::PointF* points, const BYTE* types, int count,
              gdip::FillMode mode = gdip::FillModeAlternate);
  bool createI(const gdip::Point* points, const BYTE* types, int count,
               gdip::FillMode mode = gdip::FillModeAlternate);
  bool cloneTo(PathObj& target) const;

  bool reset() { return statusOk(flat::GdipResetPath(native_)); }
  bool setFillMode(gdip::FillMode mode) { return statusOk(flat::GdipSetPathFillMode(native_, mode)); }
  // Returns the point count directly. On failure the status is left in lastStatus.
  int pointCount() const;
  std::vector<gdip::PointF> points() const;
  // With a pen, the bounds grow to cover the stroke width. With null, only the geometry is
  // measured.
  bool getBounds(gdip::RectF& bounds, const PenObj* pen = nullptr) const;
  bool startFigure() { return statusOk(flat::GdipStartPathFigure(native_)); }
  bool closeFigure() { return statusOk(flat::GdipClosePathFigure(native_)); }
  bool closeFigures() { return statusOk(flat::GdipClosePathFigures(native_)); }
  // Marks the current point so the path can later be split into sections at markers.
  bool setMarker() { return statusOk(flat::GdipSetPathMarker(native_)); }

  bool addLine(float x1, float y1, float x2, float y2) {
    return statusOk(flat::GdipAddPathLine(native_, x1, y1, x2, y2));
  }
  bool addLineI(int x1, int y1, int x2, int y2) {
    return statusOk(flat::GdipAddPathLineI(native_, x1, y1, x2, y2));
  }
  bool addLines(const gdip::PointF* points, int count) {
    return statusOk(flat::GdipAddPathLine2(native_, points, count));
  }
  // Angles are in degrees, measured clockwise from the positive x-axis because the y-axis points
  // down. start 0 with sweep 90 draws the lower-right quarter.
  bool addArc(float x, float y, float w, float h, float start, float sweep) {
    return statusOk(flat::GdipAddPathArc(native_, x, y, w, h, start, sweep));
  }
  bool addArcI(int x, int y, int w, int h, float start, float sweep) {
    return statusOk(flat::GdipAddPathArcI(native_, x, y, w, h, start, sweep));
  }
  bool addBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    return statusOk(flat::GdipAddPathBezier(native_, x1, y1, x2, y2, x3, y3, x4, y4));
  }
  // Adds a cardinal spline through every point, using GDI+'s default tension.
  bool addCurve(const gdip::PointF* points, int count) {
    return statusOk(flat::GdipAddPathCurve(native_, points, count));
  }
  bool addClosedCurve(const gdip::PointF* points, int count) {
    return statusOk(flat::GdipAddPathClosedCurve(native_, points, count));
  }
  bool addRectangle(float x, float y, float w, float h) {
    return statusOk(flat::GdipAddPathRectangle(native_, x, y, w, h));
  }
  bool addRectangleI(int x, int y, int w, int h) {
    return statusOk(flat::GdipAddPathRectangleI(native_, x, y, w, h));
  }
  bool addEllipse(float x, float y, float w, float h) {
    return statusOk(flat::GdipAddPathEllipse(native_, x, y, w, h));
  }
  bool addEllipseI(int x, int y, int w, int h) {
    return statusOk(flat::GdipAddPathEllipseI(native_, x, y, w, h));
  }
  bool addPie(float x, float y, float w, float h, float start, float sweep) {
    return statusOk(flat::GdipAddPathPie(native_, x, y, w, h, start, sweep));
  }
  bool addPolygon(const gdip::PointF* points, int count) {
    return statusOk(flat::GdipAddPathPolygon(native_, points, count));
  }
  // When connect is true, the first figure of other joins the current open figure with a line
  // instead of starting a new one.
  bool addPath(const PathObj& other, bool connect) {
    return statusOk(flat::GdipAddPathPath(native_, other.native(), connect ? TRUE : FALSE));
  }
  // The text is ANSI and is converted to UTF-16. style uses the same bits as FontObj, and emSize
  // is in world units, giving glyph outlines that can be filled or stroked.
  bool addString(const std::string& text, const FontFamilyObj& family, int style, float emSize,
                 const gdip::RectF& layout, const StringFormatObj* format = nullptr);

  // Moves every point of the path by dx, dy.
  bool translate(float dx, float dy);
  // A null matrix means no transform is applied. flatness is the largest allowed distance between
  // a curve and its line segments, so smaller values produce more points.
  bool flatten(float flatness = 0.25f) { return statusOk(flat::GdipFlattenPath(native_, nullptr, flatness)); }
  // Replaces the path with the outline of the area the pen would stroke, which can then be filled
  // or used for hit tests.
  bool widen(const PenObj& pen, float flatness = 0.25f) {
    return statusOk(flat::GdipWidenPath(native_, pen.native(), nullptr, flatness));
  }
  // Replaces the path with its outline under the winding fill mode, removing inner overlaps.
  bool outline(float flatness = 0.25f) { return statusOk(flat::GdipWindingModeOutline(native_, nullptr, flatness)); }
  // The result is the hit test itself. A false return may also mean the call failed, which only
  // lastStatus tells apart.
  bool isVisible(float x, float y, const GraphicsObj* graphics = nullptr) const;
  bool isOutlineVisible(float x, float y, const PenObj& pen, const GraphicsObj* graphics = nullptr) const;
};

// ---------------------------------------------------------------------------
// Brushes share delete, clone and type.
class BrushObj : public detail::GdipObject<gdip::GpBrush, detail::BrushTraits> {
 public:
  // The clone keeps the source's kind, even though the target is taken as the base type. A
  // subclass accessor on the target assumes the matching kind.
  bool cloneTo(BrushObj& target) const;
  bool getType(gdip::BrushType& type) const {
    return statusOk(flat::GdipGetBrushType(native_, &type));
  }
};

class SolidBrushObj : public BrushObj {
 public:
  // An unchecked cast. It is only valid once create below has succeeded.
  gdip::GpSolidFill* solid() const { return static_cast<gdip::GpSolidFill*>(native_); }
  bool create(gdip::ARGB colour);
  bool setColour(gdip::ARGB colour) { return statusOk(flat::GdipSetSolidFillColor(solid(), colour)); }
  bool getColour(gdip::ARGB& colour) const { return statusOk(flat::GdipGetSolidFillColor(solid(), &colour)); }
};

class LinearGradientBrushObj : public BrushObj {
 public:
  gdip::GpLineGradient* line() const { return static_cast<gdip::GpLineGradient*>(native_); }
  // With WrapModeTile, the gradient repeats beyond the two points.
  bool create(const gdip::PointF& from, const gdip::PointF& to, gdip::ARGB colour1, gdip::ARGB colour2,
              gdip::WrapMode wrap = gdip::WrapModeTile);
  bool createI(const gdip::Point& from, const gdip::Point& to, gdip::ARGB colour1, gdip::ARGB colour2,
               gdip::WrapMode wrap = gdip::WrapModeTile);
  // mode: 0 horizontal, 1 vertical, 2 forward diagonal, 3 backward diagonal.
  bool createFromRect(const gdip::RectF& rect, gdip::ARGB colour1, gdip::ARGB colour2,
                      gdip::LinearGradientMode mode, gdip::WrapMode wrap = gdip::WrapModeTile);
  bool createFromRectI(const gdip::Rect& rect, gdip::ARGB colour1, gdip::ARGB colour2,
                       gdip::LinearGradientMode mode, gdip::WrapMode wrap = gdip::WrapModeTile);
  // The angle is in degrees clockwise from the x-axis. With scalable true, the angle is adjusted
  // for the rectangle's aspect ratio.
  bool createFromRectWithAngle(const gdip::RectF& rect, gdip::ARGB colour1, gdip::ARGB colour2,
                               float angle, bool scalable = false,
                               gdip::WrapMode wrap = gdip::WrapModeTile);

  bool setColours(gdip::ARGB colour1, gdip::ARGB colour2) {
    return statusOk(flat::GdipSetLineColors(line(), colour1, colour2));
  }
  // colours must point to at least two elements, which receive the start and end colours.
  bool getColours(gdip::ARGB colours[2]) const { return statusOk(flat::GdipGetLineColors(line(), colours)); }
  bool getRect(gdip::RectF& rect) const { return statusOk(flat::GdipGetLineRect(line(), &rect)); }
  bool setGammaCorrection(bool on) {
    return statusOk(flat::GdipSetLineGammaCorrection(line(), on ? TRUE : FALSE));
  }
  // factors and positions each hold count entries. Positions run from 0 to 1, with the first at 0
  // and the last at 1, and each factor is the share of colour2 at that position.
  bool setBlend(const float* factors, const float* positions, int count) {
    return statusOk(flat::GdipSetLineBlend(line(), factors, positions, count));
  }
  // The preset colours replace the two-colour blend. With colours {red, white, blue} at {0, 0.5,
  // 1}, the middle is white.
  bool setPresetBlend(const gdip::ARGB* colours, const float* positions, int count) {
    return statusOk(flat::GdipSetLinePresetBlend(line(), colours, positions, count));
  }
  // Gives a bell-shaped blend that peaks at focus (0 to 1) with strength scale. setLinearBlend
  // does the same with a triangular profile.
  bool setSigmaBlend(float focus, float scale = 1.0f) {
    return statusOk(flat::GdipSetLineSigmaBlend(line(), focus, scale));
  }
  bool setLinearBlend(float focus, float scale = 1.0f) {
    return statusOk(flat::GdipSetLineLinearBlend(line(), focus, scale));
  }
  // Decides how the gradient continues outside its rectangle.
  bool setWrapMode(gdip::WrapMode wrap) { return statusOk(flat::GdipSetLineWrapMode(line(), wrap)); }
  bool resetTransform() { return statusOk(flat::GdipResetLineTransform(line())); }
  bool translateTransform(float dx, float dy) {
    return statusOk(flat::GdipTranslateLineTransform(line(), dx, dy, gdip::MatrixOrderPrepend));
  }
  bool scaleTransform(float sx, float sy) {
    return statusOk(flat::GdipScaleLineTransform(line(), sx, sy, gdip::MatrixOrderPrepend));
  }
  bool rotateTransform(float angle) {
    return statusOk(flat::GdipRotateLineTransform(line(), angle, gdip::MatrixOrderPrepend));
  }
};

class PathGradientBrushObj : public BrushObj {
 public:
  gdip::GpPathGradient* gradient() const { return static_cast<gdip::GpPathGradient*>(native_); }
  // Defaults to WrapModeClamp, unlike the linear gradient's tile, so only the polygon itself is
  // painted.
  bool create(const gdip::PointF* points, int count, gdip::WrapMode wrap = gdip::WrapModeClamp);
  bool createI(const gdip::Point* points, int count, gdip::WrapMode wrap = gdip::WrapModeClamp);
  // The gradient's boundary follows the path's points.
  bool createFromPath(const PathObj& path);

  // The centre colour blends outward towards the surround colours at the boundary points.
  bool setCentreColour(gdip::ARGB colour) {
    return statusOk(flat::GdipSetPathGradientCenterColor(gradient(), colour));
  }
  bool getCentreColour(gdip::ARGB& colour) const {
    return statusOk(flat::GdipGetPathGradientCenterColor(gradient(), &colour));
  }
  // Moves the point the gradient radiates from, which defaults to the centre GDI+ computes for the
  // boundary.
  bool setCentrePoint(const gdip::PointF& point) {
    return statusOk(flat::GdipSetPathGradientCenterPoint(gradient(), &point));
  }
  bool getCentrePoint(gdip::PointF& point) const {
    return statusOk(flat::GdipGetPathGradientCenterPoint(gradient(), &point));
  }
  // count is in/out: the number of colours accepted.
  bool setSurroundColours(const gdip::ARGB* colours, int& count) {
    // On input, count is how many colours to apply. On output it is how many were set. If there
    // are fewer colours than boundary points, the last one is repeated for the rest.
    return statusOk(flat::GdipSetPathGradientSurroundColorsWithCount(gradient(), colours, &count));
  }
  bool setSurroundColour(gdip::ARGB colour) {
    // A single colour is repeated for every boundary point, giving a uniform edge.
    int count = 1;
    return setSurroundColours(&colour, count);
  }
  bool getSurroundColours(gdip::ARGB* colours, int& count) const {
    // count is in/out. On input it is the capacity of colours, and on output the number written.
    return statusOk(flat::GdipGetPathGradientSurroundColorsWithCount(gradient(), colours, &count));
  }
  bool setGammaCorrection(bool on) {
    return statusOk(flat::GdipSetPathGradientGammaCorrection(gradient(), on ? TRUE : FALSE));
  }
  bool setBlend(const float* factors, const float* positions, int count) {
    return statusOk(flat::GdipSetPathGradientBlend(gradient(), factors, positions, count));
  }
  bool setPresetBlend(const gdip::ARGB* colours, const float* positions, int count) {
    return statusOk(flat::GdipSetPathGradientPresetBlend(gradient(), colours, positions, count));
  }
  // Shrinks the centre area that has the solid centre colour. (0.5, 0.5) makes it half the size of
  // the boundary.
  bool setFocusScales(float sx, float sy) {
    return statusOk(flat::GdipSetPathGradientFocusScales(gradient(), sx, sy));
  }
  bool getFocusScales(float& sx, float& sy) const {
    return statusOk(flat::GdipGetPathGradientFocusScales(gradient(), &sx, &sy));
  }
  bool setSigmaBlend(float focus, float scale = 1.0f) {
    return statusOk(flat::GdipSetPathGradientSigmaBlend(gradient(), focus, scale));
  }
  bool setLinearBlend(float focus, float scale = 1.0f) {
    return statusOk(flat::GdipSetPathGradientLinearBlend(gradient(), focus, scale));
  }
  // Decides how the gradient continues outside its boundary.
  bool setWrapMode(gdip::WrapMode wrap) {
    return statusOk(flat::GdipSetPathGradientWrapMode(gradient(), wrap));
  }
  bool resetTransform() { return statusOk(flat::GdipResetPathGradientTransform(gradient())); }
  bool translateTransform(float dx, float dy) {
    return statusOk(flat::GdipTranslatePathGradientTransform(gradient(), dx, dy, gdip::MatrixOrderPrepend));
  }
};

class TextureBrushObj : public BrushObj {
 public:
  gdip::GpTexture* texture() const { return static_cast<gdip::GpTexture*>(native_); }
  // Tiles the whole image according to wrap.
  bool create(const ImageObj& image, gdip::WrapMode wrap = gdip::WrapModeTile);
  // Uses only the given rectangle of the image as the tile.
  bool create(const ImageObj& image, gdip::WrapMode wrap, float x, float y, float w, float h);
  bool createI(const ImageObj& image, gdip::WrapMode wrap, int x, int y, int w, int h);
  bool createIA(const ImageObj& image, float x, float y, float w, float h);
  bool createIAI(const ImageObj& image, int x, int y, int w, int h);

  bool setWrapMode(gdip::WrapMode wrap) { return statusOk(flat::GdipSetTextureWrapMode(texture(), wrap)); }
  bool resetTransform() { return statusOk(flat::GdipResetTextureTransform(texture())); }
  bool translateTransform(float dx, float dy) {
    return statusOk(flat::GdipTranslateTextureTransform(texture(), dx, dy, gdip::MatrixOrderPrepend));
  }
  bool scaleTransform(float sx, float sy) {
    return statusOk(flat::GdipScaleTextureTransform(texture(), sx, sy, gdip::MatrixOrderPrepend));
  }
  // The texture's image; the result is owned by the caller's ImageObj.
  bool getImage(ImageObj& image) const;
};

// ---------------------------------------------------------------------------
class FontFamilyObj : public detail::GdipObject<gdip::GpFontFamily, detail::FontFamilyTraits> {
 public:
  // Looks up an installed family by its ANSI name, converted to UTF-16. An unknown name fails and
  // leaves the object empty.
  bool create(const std::string& name);
  // GDI+'s generic families are standard fallbacks that exist without naming a specific font.
  bool createGenericSansSerif();
  bool createGenericSerif();
  bool createGenericMonospace();
  bool cloneTo(FontFamilyObj& target) const;

  // Returns the family name converted to ANSI.
  std::string name() const;
  // Metrics are in the font's design units. The pixel ascent is emSize * cellAscent / emHeight, so
  // 12 * 1854 / 2048 is about 10.9.
  UINT16 cellAscent(int style = 0) const;
  UINT16 cellDescent(int style = 0) const;
  UINT16 emHeight(int style = 0) const;
  UINT16 lineSpacing(int style = 0) const;
  // Whether this family has a face for the style bits, for example 1 for bold.
  bool isStyleAvailable(int style) const;
};

class FontObj : public detail::GdipObject<gdip::GpFont, detail::FontTraits> {
 public:
  // style: bold 1, italic 2, underline 4, strikeout 8. Sizes in world units
  // (pixels on an untransformed surface) unless a unit is named.
  bool create(const FontFamilyObj& family, float emSize, int style = 0,
              gdip::Unit unit = gdip::UnitWorld);
  // A font of the named family (the family is made and deleted here).
  bool create(const std::string& familyName, float emSize, int style = 0,
              gdip::Unit unit = gdip::UnitWorld);
  // Takes the font currently selected into the DC.
  bool createFromDc(HDC dc);
  bool createFromLogfont(HDC dc, const LOGFONTA& font);
  // The UTF-16 overload, for LOGFONTW input, avoids the ANSI conversion.
  bool createFromLogfont(HDC dc, const LOGFONTW& font);
  bool cloneTo(FontObj& target) const;

  bool getFamily(FontFamilyObj& family) const;
  std::string familyName() const;
  // The em size in the font's own unit (see unit()). It is returned directly, so failure shows
  // only in lastStatus.
  float size() const;
  int style() const;
  gdip::Unit unit() const;
  // The line spacing in the font's unit. A graphics object lets it follow that surface's unit and
  // resolution.
  float height(const GraphicsObj* graphics = nullptr) const;
  // Fills an ANSI LOGFONT. The graphics object supplies the device context for the size
  // conversion.
  bool getLogfont(const GraphicsObj& graphics, LOGFONTA& font) const;
};

class StringFormatObj : public detail::GdipObject<gdip::GpStringFormat, detail::StringFormatTraits> {
 public:
  // Language 0 is LANG_NEUTRAL. flags is the same bit set as setFlags.
  bool create(int flags = 0, LANGID language = 0);
  bool createGenericDefault();
  // The typographic format adds no padding around the text, so measurements match the glyphs more
  // closely than the generic default.
  bool createGenericTypographic();
  bool cloneTo(StringFormatObj& target) const;

  bool setFlags(int flags) { return statusOk(flat::GdipSetStringFormatFlags(native_, flags)); }
  // alignment: 0 near, 1 centre, 2 far.
  bool setAlignment(int alignment) {
    return statusOk(flat::GdipSetStringFormatAlign(native_, static_cast<gdip::StringAlignment>(alignment)));
  }
  // Same values as setAlignment, applied vertically within the layout rectangle.
  bool setLineAlignment(int alignment) {
    return statusOk(flat::GdipSetStringFormatLineAlign(native_, static_cast<gdip::StringAlignment>(alignment)));
  }
  // 0 none, 1 show, 2 hide.
  bool setHotkeyPrefix(int prefix) { return statusOk(flat::GdipSetStringFormatHotkeyPrefix(native_, prefix)); }
  // 0 none, 1 character, 2 word, 3 ellipsis character, 4 ellipsis word, 5 ellipsis path.
  bool setTrimming(int trimming) {
    return statusOk(flat::GdipSetStringFormatTrimming(native_, static_cast<gdip::StringTrimming>(trimming)));
  }
  // The flat function takes the count before the array, so the wrapper reorders its arguments.
  // Each stop is the distance from the previous one.
  bool setTabStops(float firstOffset, const float* stops, int count) {
    return statusOk(flat::GdipSetStringFormatTabStops(native_, firstOffset, count, stops));
  }
  bool setDigitSubstitution(LANGID language, gdip::StringDigitSubstitute method) {
    return statusOk(flat::GdipSetStringFormatDigitSubstitution(native_, language, method));
  }
  // Ranges that a later character-range measurement reports separately. GDI+ accepts at most 32.
  bool setMeasurableCharacterRanges(const gdip::CharacterRange* ranges, int count) {
    return statusOk(flat::GdipSetStringFormatMeasurableCharacterRanges(native_, count, ranges));
  }
};

class RegionObj : public detail::GdipObject<gdip::GpRegion, detail::RegionTraits> {
 public:
  bool create();  // infinite region
  // Creates a region covering the rectangle in float coordinates.
  bool create(const gdip::RectF& rect);
  bool createI(const gdip::Rect& rect);
  // Creates a region covering the area inside the path, according to the path's fill mode.
  bool create(const PathObj& path);
  // GDI+ builds its own region from the HRGN. The HRGN is not kept here and stays the caller's.
  bool create(HRGN region);
  // The data is a serialized region of size bytes, as GDI+ produces for a region.
  bool createFromData(const BYTE* data, int size);
  bool cloneTo(RegionObj& target) const;

  // The mode chooses the set operation: replace, intersect, union, xor, exclude or complement.
  bool combine(const gdip::RectF& rect, gdip::CombineMode mode) {
    return statusOk(flat::GdipCombineRegionRect(native_, &rect, mode));
  }
  bool combineI(const gdip::Rect& rect, gdip::CombineMode mode) {
    return statusOk(flat::GdipCombineRegionRectI(native_, &rect, mode));
  }
  bool combine(const PathObj& path, gdip::CombineMode mode) {
    return statusOk(flat::GdipCombineRegionPath(native_, path.native(), mode));
  }
  bool combine(const RegionObj& region, gdip::CombineMode mode) {
    return statusOk(flat::GdipCombineRegionRegion(native_, region.native(), mode));
  }
  bool translate(float dx, float dy) { return statusOk(flat::GdipTranslateRegion(native_, dx, dy)); }
  // makeEmpty covers nothing and makeInfinite covers everything. isEmpty tests the former.
  bool makeEmpty() { return statusOk(flat::GdipSetEmpty(native_)); }
  bool makeInfinite() { return statusOk(flat::GdipSetInfinite(native_)); }
  // Bounds depend on the graphics' transform, so a surface must be given.
  bool getBounds(const GraphicsObj& graphics, gdip::RectF& bounds) const;
  // A new GDI region (the caller owns it).
  bool getHrgn(const GraphicsObj& graphics, HRGN& region) const;
  // The result is the emptiness test itself, so a failed call also reads as false.
  bool isEmpty(const GraphicsObj& graphics) const;
  bool isVisible(float x, float y, const GraphicsObj* graphics = nullptr) const;
};

// Installed font families (the installed collection is owned by GDI+).
class FontCollectionObj {
 public:
  // Fills native_ with GDI+'s installed collection. This class has no destructor because GDI+ owns
  // that collection.
  bool createInstalled();
  gdip::GpFontCollection* native() const { return native_; }
  bool empty() const { return native_ == nullptr; }
  // Returns the number of families installed when the collection was created.
  int familyCount() const;
  // Family names converted to ANSI, in GDI+'s enumeration order.
  std::vector<std::string> familyNames() const;

 private:
  gdip::GpFontCollection* native_ = nullptr;
};

// ---------------------------------------------------------------------------
class GraphicsObj : public detail::GdipObject<gdip::GpGraphics, detail::GraphicsTraits> {
 public:
  // The DC must stay valid until this graphics object is disposed.
  bool createFromHdc(HDC dc);
  bool createFromHdc2(HDC dc, HANDLE device);
  // With icm true, drawing applies colour management for the window.
  bool createFromHwnd(HWND window, bool icm = false);
  // Drawing goes into the image's pixels. GDI+ refuses indexed pixel formats here.
  bool createFromImage(const ImageObj& image);

  bool flush(bool sync = false) {
    // Sync waits until pending drawing has finished. Flush only queues it.
    return statusOk(flat::GdipFlush(native_, sync ? gdip::FlushIntentionSync : gdip::FlushIntentionFlush));
  }
  // Each getDc must be matched by releaseDc. In between, no GDI+ drawing may be made on this
  // graphics.
  bool getDc(HDC& dc) { return statusOk(flat::GdipGetDC(native_, &dc)); }
  bool releaseDc(HDC dc) { return statusOk(flat::GdipReleaseDC(native_, dc)); }

  // Quality settings. smoothing 4 = anti-alias; text hint 3 = anti-alias grid
  // fit; interpolation 7 = high-quality bicubic; pixel offset 3 = half;
  // compositing quality 3 = gamma corrected.
  bool setCompositingMode(int mode) {
    // 0 blends the source over the destination. 1 copies source pixels, alpha included.
    return statusOk(flat::GdipSetCompositingMode(native_, static_cast<gdip::CompositingMode>(mode)));
  }
  bool setCompositingQuality(int quality) {
    return statusOk(flat::GdipSetCompositingQuality(native_, static_cast<gdip::CompositingQuality>(quality)));
  }
  // The origin used for dithering and hatch brushes, in device pixels.
  bool setRenderingOrigin(int x, int y) { return statusOk(flat::GdipSetRenderingOrigin(native_, x, y)); }
  bool setSmoothingMode(int mode) {
    return statusOk(flat::GdipSetSmoothingMode(native_, static_cast<gdip::SmoothingMode>(mode)));
  }
  bool setTextRenderingHint(int hint) {
    return statusOk(flat::GdipSetTextRenderingHint(native_, static_cast<gdip::TextRenderingHint>(hint)));
  }
  bool setInterpolationMode(int mode) {
    return statusOk(flat::GdipSetInterpolationMode(native_, static_cast<gdip::InterpolationMode>(mode)));
  }
  bool setPixelOffsetMode(int mode) {
    return statusOk(flat::GdipSetPixelOffsetMode(native_, static_cast<gdip::PixelOffsetMode>(mode)));
  }
  // Gamma for antialiased text, from 0 to 12.
  bool setTextContrast(UINT contrast) { return statusOk(flat::GdipSetTextContrast(native_, contrast)); }
  // Sets the page unit. Together with the page scale, it maps world coordinates to device pixels
  // before drawing.
  bool setPageUnit(gdip::Unit unit) { return statusOk(flat::GdipSetPageUnit(native_, unit)); }
  bool setPageScale(float scale) { return statusOk(flat::GdipSetPageScale(native_, scale)); }
  bool getDpi(float& dpiX, float& dpiY) const;

  bool resetTransform() { return statusOk(flat::GdipResetWorldTransform(native_)); }
  bool translateTransform(float dx, float dy) {
    // Prepend applies the new step before the existing world transform. Calling translate(10, 0)
    // and then scale(2, 2) maps x = 1 to 12.
    return statusOk(flat::GdipTranslateWorldTransform(native_, dx, dy, gdip::MatrixOrderPrepend));
  }
  bool scaleTransform(float sx, float sy) {
    return statusOk(flat::GdipScaleWorldTransform(native_, sx, sy, gdip::MatrixOrderPrepend));
  }
  bool rotateTransform(float angle) {
    return statusOk(flat::GdipRotateWorldTransform(native_, angle, gdip::MatrixOrderPrepend));
  }

  // Replaces every pixel inside the clip with the colour, including its alpha, rather than
  // blending.
  bool clear(gdip::ARGB colour) { return statusOk(flat::GdipGraphicsClear(native_, colour)); }

  // Lines and outlines.
  bool drawLine(const PenObj& pen, float x1, float y1, float x2, float y2) {
    // The flat call uses the pen's own width, unit and caps. An empty pen or graphics fails with a
    // recorded status.
    return statusOk(flat::GdipDrawLine(native_, pen.native(), x1, y1, x2, y2));
  }
  bool drawLineI(const PenObj& pen, int x1, int y1, int x2, int y2) {
    return statusOk(flat::GdipDrawLineI(native_, pen.native(), x1, y1, x2, y2));
  }
  bool drawLines(const PenObj& pen, const gdip::PointF* points, int count) {
    return statusOk(flat::GdipDrawLines(native_, pen.native(), points, count));
  }
  bool drawArc(const PenObj& pen, float x, float y, float w, float h, float start, float sweep) {
    return statusOk(flat::GdipDrawArc(native_, pen.native(), x, y, w, h, start, sweep));
  }
  bool drawBezier(const PenObj& pen, float x1, float y1, float x2, float y2, float x3, float y3,
                  float x4, float y4) {
    return statusOk(flat::GdipDrawBezier(native_, pen.native(), x1, y1, x2, y2, x3, y3, x4, y4));
  }
  bool drawRectangle(const PenObj& pen, float x, float y, float w, float h) {
    return statusOk(flat::GdipDrawRectangle(native_, pen.native(), x, y, w, h));
  }
  bool drawRectangleI(const PenObj& pen, int x, int y, int w, int h) {
    return statusOk(flat::GdipDrawRectangleI(native_, pen.native(), x, y, w, h));
  }
  bool drawEllipse(const PenObj& pen, float x, float y, float w, float h) {
    return statusOk(flat::GdipDrawEllipse(native_, pen.native(), x, y, w, h));
  }
  bool drawPie(const PenObj& pen, float x, float y, float w, float h, float start, float sweep) {
    return statusOk(flat::GdipDrawPie(native_, pen.native(), x, y, w, h, start, sweep));
  }
  bool drawPolygon(const PenObj& pen, const gdip::PointF* points, int count) {
    return statusOk(flat::GdipDrawPolygon(native_, pen.native(), points, count));
  }
  bool drawCurve(const PenObj& pen, const gdip::PointF* points, int count) {
    return statusOk(flat::GdipDrawCurve(native_, pen.native(), points, count));
  }
  bool drawClosedCurve(const PenObj& pen, const gdip::PointF* points, int count) {
    return statusOk(flat::GdipDrawClosedCurve(native_, pen.native(), points, count));
  }
  // The path is stroked with its figures as they stand, and open figures stay open.
  bool drawPath(const PenObj& pen, const PathObj& path) {
    return statusOk(flat::GdipDrawPath(native_, pen.native(), path.native()));
  }

  // Fills.
  bool fillRectangle(const BrushObj& brush, float x, float y, float w, float h) {
    // The rectangle is filled without an outline. Antialiasing follows the smoothing mode.
    return statusOk(flat::GdipFillRectangle(native_, brush.native(), x, y, w, h));
  }
  bool fillRectangleI(const BrushObj& brush, int x, int y, int w, int h) {
    return statusOk(flat::GdipFillRectangleI(native_, brush.native(), x, y, w, h));
  }
  bool fillEllipse(const BrushObj& brush, float x, float y, float w, float h) {
    return statusOk(flat::GdipFillEllipse(native_, brush.native(), x, y, w, h));
  }
  bool fillPie(const BrushObj& brush, float x, float y, float w, float h, float start, float sweep) {
    return statusOk(flat::GdipFillPie(native_, brush.native(), x, y, w, h, start, sweep));
  }
  // Alternate fills by the even-odd rule, while winding also fills overlapping loops.
  bool fillPolygon(const BrushObj& brush, const gdip::PointF* points, int count,
                   gdip::FillMode mode = gdip::FillModeAlternate) {
    return statusOk(flat::GdipFillPolygon(native_, brush.native(), points, count, mode));
  }
  bool fillClosedCurve(const BrushObj& brush, const gdip::PointF* points, int count) {
    return statusOk(flat::GdipFillClosedCurve(native_, brush.native(), points, count));
  }
  bool fillPath(const BrushObj& brush, const PathObj& path) {
    return statusOk(flat::GdipFillPath(native_, brush.native(), path.native()));
  }
  bool fillRegion(const BrushObj& brush, const RegionObj& region) {
    return statusOk(flat::GdipFillRegion(native_, brush.native(), region.native()));
  }

  // Text: UTF-16 as it is, ANSI converted to UTF-16.
  bool drawString(const std::wstring& text, const FontObj& font, const gdip::RectF& layout,
                  const StringFormatObj* format, const BrushObj& brush);
  // Converts the ANSI text to UTF-16 on every call before drawing.
  bool drawString(const std::string& text, const FontObj& font, const gdip::RectF& layout,
                  const StringFormatObj* format, const BrushObj& brush) {
    return drawString(widen(text), font, layout, format, brush);
  }
  // codepointsFitted counts UTF-16 units and linesFilled counts lines that fit the layout. With
  // ANSI input both count after conversion, so a two-byte character counts once.
  bool measureString(const std::wstring& text, const FontObj& font, const gdip::RectF& layout,
                     const StringFormatObj* format, gdip::RectF& bounds,
                     int* codepointsFitted = nullptr, int* linesFilled = nullptr);
  bool measureString(const std::string& text, const FontObj& font, const gdip::RectF& layout,
                     const StringFormatObj* format, gdip::RectF& bounds,
                     int* codepointsFitted = nullptr, int* linesFilled = nullptr) {
    return measureString(widen(text), font, layout, format, bounds, codepointsFitted, linesFilled);
  }
  // glyphs are glyph indices in the font, not characters. positions gives one point per glyph
  // unless flags ask GDI+ to lay them out.
  bool drawDriverString(const UINT16* glyphs, int count, const FontObj& font, const BrushObj& brush,
                        const gdip::PointF* positions, int flags);

  // Images. drawImageRectRect uses the whole source image and pixels unless
  // told otherwise.
  bool drawImage(const ImageObj& image, float x, float y) {
    // The drawn size follows the image's resolution. A 72-pixel image at 72 dpi comes out 96
    // pixels wide on a 96-dpi surface.
    return statusOk(flat::GdipDrawImage(native_, image.native(), x, y));
  }
  bool drawImageI(const ImageObj& image, int x, int y) {
    return statusOk(flat::GdipDrawImageI(native_, image.native(), x, y));
  }
  // Stretches the whole image to w by h, ignoring its resolution.
  bool drawImageRect(const ImageObj& image, float x, float y, float w, float h) {
    return statusOk(flat::GdipDrawImageRect(native_, image.native(), x, y, w, h));
  }
  // Draws the whole image, measured in pixels, into target.
  bool drawImageRectRect(const ImageObj& image, const gdip::RectF& target);
  // Maps the source rectangle, in unit, onto the target rectangle. Images and destinations of
  // different sizes are scaled.
  bool drawImageRectRect(const ImageObj& image, const gdip::RectF& target, const gdip::RectF& source,
                         gdip::Unit unit = gdip::UnitPixel);
  // Draws the source part of the image at x, y, keeping its size.
  bool drawImagePointRect(const ImageObj& image, float x, float y, const gdip::RectF& source,
                          gdip::Unit unit = gdip::UnitPixel) {
    return statusOk(flat::GdipDrawImagePointRect(native_, image.native(), x, y, source.X, source.Y,
                                                 source.Width, source.Height, unit));
  }

  // Clipping.
  bool setClipRect(float x, float y, float w, float h,
                   gdip::CombineMode mode = gdip::CombineModeReplace) {
    // The default mode replaces the clip. Other modes combine the rectangle with the existing
    // clip.
    return statusOk(flat::GdipSetClipRect(native_, x, y, w, h, mode));
  }
  bool setClipRectI(int x, int y, int w, int h, gdip::CombineMode mode = gdip::CombineModeReplace) {
    return statusOk(flat::GdipSetClipRectI(native_, x, y, w, h, mode));
  }
  bool setClipPath(const PathObj& path, gdip::CombineMode mode = gdip::CombineModeReplace) {
    return statusOk(flat::GdipSetClipPath(native_, path.native(), mode));
  }
  bool setClipRegion(const RegionObj& region, gdip::CombineMode mode = gdip::CombineModeReplace) {
    return statusOk(flat::GdipSetClipRegion(native_, region.native(), mode));
  }
  bool setClipHrgn(HRGN region, gdip::CombineMode mode = gdip::CombineModeReplace) {
    // The HRGN stays the caller's. Nothing here keeps it.
    return statusOk(flat::GdipSetClipHrgn(native_, region, mode));
  }
  bool setClipGraphics(const GraphicsObj& other, gdip::CombineMode mode = gdip::CombineModeReplace) {
    // Uses the other graphics' clip as the shape.
    return statusOk(flat::GdipSetClipGraphics(native_, other.native(), mode));
  }
  // Resets the clip to infinite, so all later drawing is visible.
  bool resetClip() { return statusOk(flat::GdipResetClip(native_)); }
  bool getClipBounds(gdip::RectF& bounds) const { return statusOk(flat::GdipGetClipBounds(native_, &bounds)); }
  // Hit-tests the point against this graphics' clip.
  bool isVisible(float x, float y) const;

  // State.
  bool save(gdip::GraphicsState& state) { return statusOk(flat::GdipSaveGraphics(native_, &state)); }
  // Restores transform, clip and quality settings as they were when saved. States saved after this
  // one are dropped.
  bool restore(gdip::GraphicsState state) { return statusOk(flat::GdipRestoreGraphics(native_, state)); }
  bool beginContainer(gdip::GraphicsContainer& container) {
    // Inside a container, transform and clip start fresh relative to the outer state. Each
    // beginContainer must be closed by endContainer with the same value.
    return statusOk(flat::GdipBeginContainer2(native_, &container));
  }
  bool endContainer(gdip::GraphicsContainer container) {
    return statusOk(flat::GdipEndContainer(native_, container));
  }
};

}  // namespace skin
