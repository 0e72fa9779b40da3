// Frame rendering, the caption bar and the caption buttons.
#include "skin/core/frame.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "skin/core/bottom_bar.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/core/shared_ops.h"
#include "skin/core/system_look.h"
#include "skin/core/dib_canvas.h"
#include "skin/core/properties.h"
#include "skin/gdiplus/picture_decoder.h"
#include "skin/core/per_thread.h"

namespace skin {

namespace gdip = Gdiplus;

namespace {

const gdip::ARGB kWhite = 0x00FFFFFF;  // colour bytes only; alpha added per use
const gdip::ARGB kBlack = 0x00000000;

gdip::ARGB withAlpha(gdip::ARGB rgb, int alpha) {
  return (static_cast<gdip::ARGB>(alpha & 0xFF) << 24) | (rgb & 0x00FFFFFF);
}

SkinRecord* recordAt(int index) { return skinRegistry.at(index); }

FramePartHook partHook = nullptr;

void partDone(FramePart part) {
  if (partHook) partHook(part);
}

}  // namespace

// A background picture decoded at one scale, shared by every window that
// shows it: windows that share a skin, or a window made again, take it ready
// instead of decoding it (and drawing it the first time) anew.
struct BackgroundPicture {
  std::string bytes;
  int dpi = 96;
  ULONG_PTR session = 0;  // GDI+ session the picture belongs to
  BitmapObj picture;
  // The picture drawn at its natural size over `edge`, as a render's pixels
  // (rows top first); kept from a window's second render that places the
  // picture on whole pixels.
  COLORREF edge = CLR_INVALID;
  std::vector<std::uint32_t> composed;
  int placements = 0;  // renders, in any window, that placed the picture on whole pixels
  const std::vector<std::uint32_t>* composedOver(COLORREF fill) const {
    return edge == fill && !composed.empty() ? &composed : nullptr;
  }
};

// The frame's pictures, decoded once per window (pictures never change after
// the skin is applied); the background picture once per process.
struct FramePictures {
  std::shared_ptr<BackgroundPicture> background;
  std::vector<BitmapObj> buttons;        // caption button i at i - 1
  std::vector<BitmapObj> secondButtons;  // the restore picture of a maximise button
  std::vector<BitmapObj> barItems;       // bottom-bar item i at i - 1
  // Caption-button looks drawn outside a render, kept until the caption band
  // is copied again: a fade steps through the same few alphas over the same
  // clean band, so each look is drawn once and then copied.
  struct HoverLook {
    int button = 0;
    int alpha = 0;
    const ImageObj* picture = nullptr;
    RECT area = {};
    std::vector<std::uint32_t> pixels;  // the area's pixels, rows top first
  };
  std::vector<HoverLook> hoverLooks;
};

namespace {

void decode(BitmapObj& target, const std::string& bytes) {
  if (!bytes.empty()) target.fromBytes(bytes);
}

// The background picture at the window's scale: resampled once, with
// high-quality bicubic interpolation, so that every render places it at its
// (scaled) natural size as at 96 DPI.
void scalePicture(BitmapObj& picture, const Scale& s) {
  if (picture.empty() || s.unscaled()) return;
  const int w = s.px(static_cast<int>(picture.width())), h = s.px(static_cast<int>(picture.height()));
  BitmapObj scaled;
  if (w <= 0 || h <= 0 || !scaled.fromScan0(w, h)) return;
  {
    GraphicsObj graphics;
    if (!graphics.createFromImage(scaled)) return;
    graphics.setInterpolationMode(7);  // high-quality bicubic
    graphics.setPixelOffsetMode(4);    // half: pixel centres line up at both sizes
    graphics.drawImageRectRect(picture, realRect(0, 0, static_cast<float>(w), static_cast<float>(h)));
  }
  picture = std::move(scaled);
}

// The background pictures the windows show now, each shared while a window
// holds it (none is kept once its windows are gone), and the one decoded when
// a skin was applied, held until a window's first render takes it. Shared
// among the calling thread's windows only: a GDI+ picture must not be drawn
// by two threads at once.
std::vector<std::weak_ptr<BackgroundPicture>>& liveBackgrounds() {
  thread_local std::vector<std::weak_ptr<BackgroundPicture>>* live = nullptr;
  return perThread(live);
}
std::shared_ptr<BackgroundPicture>& pendingBackground() {
  thread_local std::shared_ptr<BackgroundPicture>* pending = nullptr;
  return perThread(pending);
}

void keepLive(const std::shared_ptr<BackgroundPicture>& entry) {
  auto& live = liveBackgrounds();
  live.erase(std::remove_if(live.begin(), live.end(), [](const auto& old) { return old.expired(); }), live.end());
  live.push_back(entry);
}

std::shared_ptr<BackgroundPicture> backgroundPicture(const SkinRecord& record, const std::string& bytes,
                                                     const Scale& scale) {
  for (const auto& weak : liveBackgrounds()) {
    std::shared_ptr<BackgroundPicture> entry = weak.lock();
    if (!entry || entry->session != gdiplusToken || entry->dpi != scale.dpi || entry->bytes != bytes) continue;
    if (pendingBackground() == entry) pendingBackground().reset();
    return entry;
  }
  auto entry = std::make_shared<BackgroundPicture>();
  if (!bytes.empty()) decodeBackgroundPicture(record, bytes, entry->picture);
  scalePicture(entry->picture, scale);
  if (bytes.empty() || entry->picture.empty()) return entry;
  entry->bytes = bytes;
  entry->dpi = scale.dpi;
  entry->session = gdiplusToken;
  keepLive(entry);
  return entry;
}

FramePictures& picturesOf(SkinRecord& record) {
  if (!record.framePictures) {
    auto pictures = std::make_shared<FramePictures>();
    pictures->background = backgroundPicture(record, record.backgroundPicture, scaleOf(record));
    pictures->buttons.resize(static_cast<std::size_t>(record.captionButtons.count()));
    pictures->secondButtons.resize(pictures->buttons.size());
    for (int i = 1; i <= record.captionButtons.count(); ++i) {
      decode(pictures->buttons[i - 1], record.captionButtons[i].picture);
      decode(pictures->secondButtons[i - 1], record.captionButtons[i].secondPicture);
    }
    pictures->barItems.resize(static_cast<std::size_t>(record.bottomBarItems.count()));
    const PictureBound barBound{kBarPictureWidth, kBarPictureHeight, PictureFit::kScale};
    for (int i = 1; i <= record.bottomBarItems.count(); ++i)
      decodePicture(record.bottomBarItems[i].picture, barBound, pictures->barItems[i - 1]);
    record.framePictures = std::move(pictures);
  }
  return *record.framePictures;
}

const ImageObj* nonEmpty(const BitmapObj& bitmap) { return bitmap.empty() ? nullptr : &bitmap; }

// The picture a caption button shows: the restore picture for a maximised window.
const ImageObj* buttonPicture(SkinRecord& record, int button) {
  FramePictures& pictures = picturesOf(record);
  std::size_t i = static_cast<std::size_t>(button - 1);
  if (button < 1 || i >= pictures.buttons.size()) return nullptr;
  if (record.captionButtons[button].kind == kMaximize && record.maximized && !pictures.secondButtons[i].empty())
    return &pictures.secondButtons[i];
  return nonEmpty(pictures.buttons[i]);
}


// Vertical linear gradient between two heights (x is irrelevant to the colour).
bool verticalGradient(LinearGradientBrushObj& brush, float x, float top, float bottom, gdip::ARGB from,
                      gdip::ARGB to) {
  return brush.create(makePoint(x, top), makePoint(x, bottom), from, to);
}

// Open shape with rounded top corners of size c over (x, y, w, h): up the left
// side, over the top, down the right side.
void addRoundedTop(PathObj& path, float x, float y, float w, float h, float c) {
  path.addLine(x, y + h, x, y + c);
  path.addArc(x, y, c, c, 180, 90);
  path.addArc(x + w - c, y, c, c, 270, 90);
  path.addLine(x + w, y + c, x + w, y + h);
}

// The close button's shape: only the top-right corner (radius box r) is
// rounded, matching the window's own rounded corner.
void addCloseShape(PathObj& path, float x, float y, float w, float h, float r) {
  path.addLine(x, y + h, x, y);
  path.addLine(x, y, x + w - r, y);
  path.addArc(x + w - r, y, r, r, 270, 90);
  path.addLine(x + w, y + r, x + w, y + h);
}

void drawPicture(GraphicsObj& graphics, const ImageObj* picture, float x, float y, float w, float h) {
  if (picture) graphics.drawImageRectRect(*picture, realRect(x, y, w, h));
}

// A vertical separator line at x from the strip's top + 1 to its bottom - 4,
// fading from black at `alpha` to nothing.
void drawSeparator(GraphicsObj& graphics, const SkinRecord& record, float x, int alpha) {
  const Scale s = scaleOf(record);
  float top = static_cast<float>(record.buttonStripTop);
  float height = static_cast<float>(record.buttonStripHeight);
  LinearGradientBrushObj fade;
  if (!verticalGradient(fade, x, top, top + height - s.f(3), withAlpha(kBlack, alpha), withAlpha(kBlack, 0)))
    return;
  // A line of whole pixels starting at column x.
  const int width = s.px(1);
  const float centre = x + (width - 1) / 2.0f;
  PenObj pen;
  if (pen.create(fade, static_cast<float>(width)))
    graphics.drawLine(pen, centre, top + s.f(1), centre, top + height - s.f(4));
}

// The gloss over a caption button drawn at (x, y, w, h): white at alpha 50
// fading to nothing, from one pixel left of the button.
void drawGloss(GraphicsObj& graphics, const Scale& s, float x, float y, float w, float h) {
  LinearGradientBrushObj gloss;
  const float one = static_cast<float>(s.px(1));
  if (verticalGradient(gloss, x, y, y + h, withAlpha(kWhite, 50), withAlpha(kBlack, 0)))
    graphics.fillRectangle(gloss, x - one, y, w + one, h - one);
}

// Copies a rectangle of the clean caption band back into the frame canvas.
void restoreFromCaptionCopy(SkinRecord& record, int x, int y, int w, int h) {
  if (!record.captionCopy || !record.frameCanvas) return;
  ++record.frameGeneration;
  BitBlt(record.frameCanvas.dc(), x, y, w, h, record.captionCopy.dc(), x, y, SRCCOPY);
  GdiFlush();
}

void copyCanvasToWindow(SkinRecord& record, int x, int y, int w, int h) {
  WindowDc dc(record.hwnd, record.drawsNonClient ? GetWindowDC(record.hwnd) : GetDC(record.hwnd));
  if (dc.get()) BitBlt(dc.get(), x, y, w, h, record.frameCanvas.dc(), x, y, SRCCOPY);
}

// --- Full render pieces.

// The window's rounded shape. Setting a region costs a round trip to the
// window system and a repaint of what it uncovers, so it is set again only
// when the window's size or scale changed, or the region in place is gone.
void shapeWindow(SkinRecord& record, const Scale& s) {
  HWND window = record.hwnd;
  SIZE size = surfaceSize(window);
  RECT box = {};
  if (record.shapeWidth == size.cx && record.shapeHeight == size.cy && record.shapeDpi == s.dpi &&
      GetWindowRgnBox(window, &box) != ERROR)
    return;
  SetWindowRgn(window, nullptr, TRUE);
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  size = surfaceSize(window);
  // The system owns the region once it is set.
  SetWindowRgn(window, CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, s.px(5), s.px(5)), TRUE);
  record.shapeWidth = size.cx;
  record.shapeHeight = size.cy;
  record.shapeDpi = s.dpi;
}

// The pixels of a memory image's 32-bit DIB section, top row first.
struct DibPixels {
  BYTE* top = nullptr;
  std::ptrdiff_t stride = 0;  // negative for a bottom-up section
  int width = 0;
  int height = 0;
  BYTE* at(int x, int y) const { return top + y * stride + std::ptrdiff_t{4} * x; }
};

DibPixels pixelsOf(HDC image) {
  DibPixels pixels;
  HBITMAP bitmap = image ? static_cast<HBITMAP>(GetCurrentObject(image, OBJ_BITMAP)) : nullptr;
  DIBSECTION section = {};
  if (!bitmap || GetObjectA(bitmap, sizeof(section), &section) != sizeof(section)) return pixels;
  if (section.dsBm.bmBitsPixel != 32 || !section.dsBm.bmBits) return pixels;
  GdiFlush();
  pixels.width = section.dsBm.bmWidth;
  pixels.height = section.dsBm.bmHeight;
  pixels.stride = section.dsBm.bmWidthBytes;
  pixels.top = static_cast<BYTE*>(section.dsBm.bmBits);
  if (section.dsBmih.biHeight > 0) {
    pixels.top += static_cast<std::ptrdiff_t>(pixels.height - 1) * pixels.stride;
    pixels.stride = -pixels.stride;
  }
  return pixels;
}

// Copies an area of the canvas out to `pixels` (rows top first), or back.
void copyArea(const DibPixels& canvas, const RECT& area, std::uint32_t* pixels, bool toCanvas) {
  const std::size_t width = static_cast<std::size_t>(area.right - area.left);
  for (LONG y = area.top; y < area.bottom; ++y, pixels += width) {
    void* row = canvas.at(area.left, y);
    if (toCanvas)
      std::memcpy(row, pixels, width * 4);
    else
      std::memcpy(pixels, row, width * 4);
  }
}

void fillWithGdi(HDC dc, const RECT& area, COLORREF colour) {
  ScopedBrush brush(CreateSolidBrush(colour));
  if (brush) FillRect(dc, &area, brush.get());
  GdiFlush();
}

// The background picture drawn at (0, 0) over the picture fill, as pixels;
// empty when it cannot be made.
std::vector<std::uint32_t> composeBackground(const SkinRecord& record, const BitmapObj& picture) {
  std::vector<std::uint32_t> composed;
  const int iw = static_cast<int>(picture.width()), ih = static_cast<int>(picture.height());
  MemoryImage image = MemoryImage::create(iw, ih);
  if (!image) return composed;
  fillWithGdi(image.dc(), RECT{0, 0, iw, ih}, record.pictureEdgeColour);
  {
    DibCanvas surface(image.dc());
    surface.graphics().drawImageRectRect(picture, realRect(0, 0, static_cast<float>(iw), static_cast<float>(ih)));
  }
  DibPixels pixels = pixelsOf(image.dc());
  if (!pixels.top || pixels.width != iw || pixels.height != ih) return composed;
  composed.resize(static_cast<std::size_t>(iw) * static_cast<std::size_t>(ih));
  copyArea(pixels, RECT{0, 0, iw, ih}, composed.data(), false);
  return composed;
}

// Places the picture at its natural size with its top left at (x, y), both
// whole pixels, over the picture fill. Drawing it at an offset of whole pixels
// gives the pixels of drawing it at (0, 0), shifted: from the picture's
// second placement on (in this window or another that shows it), those pixels
// are kept with the picture (taken from the canvas when the whole picture lies
// inside it, else drawn once on their own) and copied, which is far cheaper
// than drawing the picture again. The first placement only draws, as a
// window may render once.
void placeBackgroundPicture(SkinRecord& record, GraphicsObj& graphics, BackgroundPicture& shared, int x, int y,
                            int w, int h) {
  const BitmapObj& picture = shared.picture;
  const int iw = static_cast<int>(picture.width()), ih = static_cast<int>(picture.height());
  DibPixels canvas = pixelsOf(record.frameCanvas.dc());
  const bool usable = canvas.top && w <= canvas.width && h <= canvas.height;
  const bool inside = x >= 0 && y >= 0 && x + iw <= w && y + ih <= h;
  const bool keep = usable && ++shared.placements >= 2;
  const COLORREF fill = record.pictureEdgeColour;
  if (keep && !shared.composedOver(fill) && !inside) {
    shared.composed = composeBackground(record, picture);
    shared.edge = fill;
  }
  const std::vector<std::uint32_t>* composed = usable ? shared.composedOver(fill) : nullptr;
  if (!composed) {
    graphics.drawImageRectRect(picture, realRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(iw),
                                                 static_cast<float>(ih)));
    if (!keep || !inside) return;
    graphics.flush(true);
    shared.composed.resize(static_cast<std::size_t>(iw) * static_cast<std::size_t>(ih));
    copyArea(canvas, RECT{x, y, x + iw, y + ih}, shared.composed.data(), false);
    shared.edge = fill;
    return;
  }
  const RECT visible = {std::max(x, 0), std::max(y, 0), std::min(x + iw, w), std::min(y + ih, h)};
  for (LONG row = visible.top; row < visible.bottom; ++row)
    std::memcpy(canvas.at(visible.left, row),
                &(*composed)[static_cast<std::size_t>(row - y) * static_cast<std::size_t>(iw) +
                             static_cast<std::size_t>(visible.left - x)],
                static_cast<std::size_t>(std::max<LONG>(visible.right - visible.left, 0)) * 4);
}

void drawBackgroundPicture(SkinRecord& record, GraphicsObj& graphics, int w, int h) {
  BackgroundPicture& shared = *picturesOf(record).background;
  const BitmapObj& picture = shared.picture;
  if (picture.empty()) return;  // undecodable: the fill stays
  const int iwi = static_cast<int>(picture.width()), ihi = static_cast<int>(picture.height());
  float iw = static_cast<float>(iwi);
  float ih = static_cast<float>(ihi);
  switch (record.pictureMode) {
    case 0:
      placeBackgroundPicture(record, graphics, shared, 0, 0, w, h);
      break;
    case 1:
      placeBackgroundPicture(record, graphics, shared, w - iwi, 0, w, h);
      break;
    case 2:
      // On whole pixels only when both spare widths are even.
      if ((w - iwi) % 2 == 0 && (h - ihi) % 2 == 0)
        placeBackgroundPicture(record, graphics, shared, (w - iwi) / 2, (h - ihi) / 2, w, h);
      else
        graphics.drawImageRectRect(picture, realRect((w - iw) / 2, (h - ih) / 2, iw, ih));
      break;
    case 3:
      graphics.drawImageRectRect(picture, realRect(0, 0, static_cast<float>(w), static_cast<float>(h)));
      break;
    case 4: {
      // Repeated along the top, every second copy mirrored.
      BitmapObj strip;
      if (!strip.fromScan0(w, static_cast<int>(ih))) break;
      {
        GraphicsObj stripGraphics;
        TextureBrushObj texture;
        if (stripGraphics.createFromImage(strip) && texture.create(picture, gdip::WrapModeTileFlipX))
          stripGraphics.fillRectangle(texture, 0, 0, static_cast<float>(w), ih);
      }
      graphics.drawImageRectRect(strip, realRect(0, 0, static_cast<float>(w), ih));
      break;
    }
    default:
      break;
  }
}

void paintBackground(SkinRecord& record, GraphicsObj& graphics, int w, int h) {
  HDC dc = record.frameCanvas.dc();
  bool hasPicture = !record.backgroundPicture.empty();
  fillWithGdi(dc, RECT{0, 0, w, h}, hasPicture ? record.pictureEdgeColour : 0);
  partDone(FramePart::kBackgroundFill);
  if (hasPicture) drawBackgroundPicture(record, graphics, w, h);
  partDone(FramePart::kBackgroundPicture);

  if (record.backgroundColour >= 0) {
    int top = record.fillBelowCaption ? record.captionHeight : 0;
    COLORREF colour = static_cast<COLORREF>(record.backgroundColour);
    if (record.backgroundAlpha == 255) {
      fillWithGdi(dc, RECT{0, top, w, h}, colour);
    } else {
      SolidBrushObj brush;
      if (brush.create(argbFromColour(colour, record.backgroundAlpha & 0xFF)))
        graphics.fillRectangle(brush, 0, static_cast<float>(top), static_cast<float>(w),
                               static_cast<float>(h - top));
    }
  }

  if (record.fillBelowCaption) {
    float band = static_cast<float>(record.captionHeight);
    gdip::ARGB from, to;
    if (record.backgroundColour < 1) {
      from = withAlpha(kWhite, 150);
      to = withAlpha(kWhite, 0);
    } else {
      COLORREF colour = static_cast<COLORREF>(record.backgroundColour);
      from = argbFromColour(colour, static_cast<int>(record.backgroundAlpha * 0.2));
      to = argbFromColour(colour, record.backgroundAlpha);
    }
    LinearGradientBrushObj gradient;
    if (verticalGradient(gradient, 0, 0, band, from, to))
      graphics.fillRectangle(gradient, 0, 0, static_cast<float>(w), band);
  }
  partDone(FramePart::kBackgroundColour);
}

// Both outlines lie within kBorderReach pixels of the window's edges. GDI+
// works over the whole area of the surface a path may touch, so the outlines
// are drawn onto four thin surfaces over the canvas's own pixels (top and
// bottom bands, then the sides between them), each shifted by whole pixels:
// the same pixels as one window-sized pass, for a fraction of the work.
const int kBorderReach = 8;

// Each outline a line of whole pixels: `line` wide, its outer edge `offset`
// pixels inside the window's edge.
void drawBorderPaths(GraphicsObj& graphics, int w, int h, const Scale& s) {
  const int line = s.px(1);
  const float half = (line - 1) / 2.0f;
  PathObj outer;
  PenObj outerPen;
  if (outer.create() && outerPen.create(withAlpha(kBlack, 155), static_cast<float>(line))) {
    addRoundedRect(outer, half, half, w - 1 - 2 * half, h - 1 - 2 * half, s.f(7));
    graphics.drawPath(outerPen, outer);
  }
  PathObj inner;
  PenObj innerPen;
  if (inner.create() && innerPen.create(withAlpha(kWhite, 140), static_cast<float>(line))) {
    const float at = line + half;
    addRoundedRect(inner, at, at, w - 1 - 2 * at, h - 1 - 2 * at, s.f(6));
    graphics.drawPath(innerPen, inner);
  }
}

}  // namespace

PictureBound backgroundPictureBound(const SkinRecord& record) {
  static const PictureFit fits[] = {PictureFit::kCropTopLeft, PictureFit::kCropTopRight, PictureFit::kCropCentre,
                                    PictureFit::kScale, PictureFit::kCropTopLeft};
  PictureBound bound;
  bound.fit = record.pictureMode >= 0 && record.pictureMode <= 4 ? fits[record.pictureMode] : PictureFit::kCropTopLeft;
  bound.width = systemMetricForDpi(SM_CXMAXTRACK, record.dpi);
  bound.height = systemMetricForDpi(SM_CYMAXTRACK, record.dpi);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoA(MonitorFromWindow(record.hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
    bound.width = std::max<int>(bound.width, monitor.rcMonitor.right - monitor.rcMonitor.left);
    bound.height = std::max<int>(bound.height, monitor.rcMonitor.bottom - monitor.rcMonitor.top);
  }
  return bound;
}

bool decodeBackgroundPicture(const SkinRecord& record, const std::string& bytes, BitmapObj& out, SIZE* source) {
  return decodePicture(bytes, backgroundPictureBound(record), out, source);
}

void keepDecodedBackground(const std::string& bytes, BitmapObj picture) {
  if (bytes.empty() || picture.empty()) return;
  auto entry = std::make_shared<BackgroundPicture>();
  entry->bytes = bytes;
  entry->session = gdiplusToken;
  entry->picture = std::move(picture);
  keepLive(entry);
  pendingBackground() = std::move(entry);
}

void forgetBackgroundPictures() {
  auto& pending = pendingBackground();
  if (pending && pending->session != gdiplusToken) pending->picture.setNative(nullptr);  // gone with its session
  pending.reset();
  liveBackgrounds().clear();
}

void paintFrameBorder(HDC canvas, int w, int h, int dpi) {
  const Scale s{dpi};
  const int r = s.px(kBorderReach);
  DibPixels pixels = pixelsOf(canvas);
  if (!pixels.top || w <= 2 * r || h <= 2 * r || w > pixels.width || h > pixels.height) {
    DibCanvas surface(canvas);
    drawBorderPaths(surface.graphics(), w, h, s);
    return;
  }
  const RECT bands[] = {{0, 0, w, r}, {0, h - r, w, h}, {0, r, r, h - r}, {w - r, r, w, h - r}};
  for (const RECT& band : bands) {
    BitmapObj surface;
    GraphicsObj graphics;
    if (!surface.fromScan0(band.right - band.left, band.bottom - band.top, static_cast<int>(pixels.stride),
                           PixelFormat32bppRGB, pixels.at(band.left, band.top)) ||
        !graphics.createFromImage(surface))
      continue;
    statusOk(flat::GdipTranslateWorldTransform(graphics.native(), static_cast<float>(-band.left),
                                               static_cast<float>(-band.top), gdip::MatrixOrderPrepend));
    drawBorderPaths(graphics, w, h, s);
  }
}

namespace {

// Makes `image` a memory image of at least w x h: the one it is when that is
// large enough and not over four times the area (every render draws all of
// its top-left w x h again; nothing reads past it), else a new w x h one.
// Fresh memory is dear (each page is faulted in on first use), so a render at
// an unchanged or smaller size allocates nothing.
void fitImage(MemoryImage& image, int w, int h) {
  BITMAP info = {};
  HBITMAP bitmap = image ? image.bitmap() : nullptr;
  if (bitmap && GetObjectA(bitmap, sizeof(info), &info) == sizeof(info) && info.bmWidth >= w && info.bmHeight >= h &&
      static_cast<long long>(info.bmWidth) * info.bmHeight <= 4LL * w * h)
    return;
  image.reset();
  image = MemoryImage::create(w, h);
}

// captionCopy: w x captionHeight, the caption band as rendered before title and
// buttons.
void copyCaptionBand(SkinRecord& record, int w) {
  picturesOf(record).hoverLooks.clear();
  fitImage(record.captionCopy, w, record.captionHeight);
  if (record.captionCopy)
    BitBlt(record.captionCopy.dc(), 0, 0, w, record.captionHeight, record.frameCanvas.dc(), 0, 0, SRCCOPY);
}

// The area a caption button's look outside a render covers: its rectangle
// widened by one pixel each side and one row down, and the next button's
// first column, all restored from captionCopy before drawing, so the look
// depends on nothing else. Empty when that does not hold (no caption band
// kept, or the area not all inside it).
RECT hoverArea(const SkinRecord& record, int button) {
  const CaptionButton& caption = record.captionButtons[button];
  const int one = scaleOf(record).px(1);
  const int X = static_cast<int>(caption.rect.X) - one;
  const int Y = record.buttonStripTop + one;
  RECT area = {X - one, Y, X + caption.width + one, Y + caption.height + one};
  if (const CaptionButton* next = record.captionButtons.at(button + 1)) {
    int column = static_cast<int>(next->rect.X) - 2 * one;
    if (column < area.left - one || column > area.right) return RECT{};
    area.left = std::min<LONG>(area.left, column);
    area.right = std::max<LONG>(area.right, column + one);
  }
  DibPixels canvas = pixelsOf(record.frameCanvas.dc());
  BITMAP band = {};
  HBITMAP bandBitmap = record.captionCopy ? record.captionCopy.bitmap() : nullptr;
  if (!bandBitmap || GetObjectA(bandBitmap, sizeof(band), &band) != sizeof(band) || area.left < 0 || area.top < 0 ||
      area.right > band.bmWidth || area.bottom > band.bmHeight || !canvas.top || area.right > canvas.width ||
      area.bottom > canvas.height)
    return RECT{};
  return area;
}

FramePictures::HoverLook* findHoverLook(SkinRecord& record, int button, int alpha, const ImageObj* picture) {
  for (FramePictures::HoverLook& look : picturesOf(record).hoverLooks)
    if (look.button == button && look.alpha == alpha && look.picture == picture) return &look;
  return nullptr;
}

// Keeps the look just drawn for `button` at `alpha`.
void keepHoverLook(SkinRecord& record, int button, int alpha, const ImageObj* picture) {
  RECT area = hoverArea(record, button);
  if (IsRectEmpty(&area)) return;
  FramePictures::HoverLook look;
  look.button = button;
  look.alpha = alpha;
  look.picture = picture;
  look.area = area;
  look.pixels.resize(static_cast<std::size_t>(area.right - area.left) * static_cast<std::size_t>(area.bottom - area.top));
  copyArea(pixelsOf(record.frameCanvas.dc()), area, look.pixels.data(), false);
  picturesOf(record).hoverLooks.push_back(std::move(look));
}

// Puts a kept look of `button` at `alpha` back into the frame canvas; false
// when there is none.
bool restoreHoverLook(SkinRecord& record, int button, int alpha, const ImageObj* picture) {
  FramePictures::HoverLook* look = findHoverLook(record, button, alpha, picture);
  if (!look) return false;
  RECT area = hoverArea(record, button);
  if (!EqualRect(&area, &look->area)) return false;
  ++record.frameGeneration;
  copyArea(pixelsOf(record.frameCanvas.dc()), area, look->pixels.data(), true);
  return true;
}

void invalidateAll(HWND control, BOOL erase) {
  if (control) InvalidateRect(control, nullptr, erase);
}

// After a render shown on the window, the controls that sit directly on it
// draw themselves again over the new frame.
void refreshChildControls(SkinRecord& record) {
  HWND window = record.hwnd;
  for (ListRecord& list : record.listRecords) {
    if (!list.hwnd || GetParent(list.hwnd) != window) continue;
    list.dirty = 1;
    invalidateAll(list.hwnd, TRUE);
    for (HWND child = FindWindowExA(list.hwnd, nullptr, nullptr, nullptr); child;
         child = FindWindowExA(list.hwnd, child, nullptr, nullptr))
      if (IsWindowVisible(child)) invalidateAll(child, TRUE);
  }
  for (ComboRecord& combo : record.combos)
    if (combo.hwnd && GetParent(combo.hwnd) == window) invalidateAll(combo.hwnd, TRUE);
  for (EditRecord& edit : record.edits)
    if (edit.hwnd && GetParent(edit.hwnd) == window) invalidateAll(edit.hwnd, TRUE);
  for (ButtonRecord& button : record.buttons)
    if (button.hwnd && GetParent(button.hwnd) == window) invalidateAll(button.hwnd, FALSE);
  for (TrackbarRecord& trackbar : record.trackbarRecords)
    if (trackbar.hwnd && GetParent(trackbar.hwnd) == window) invalidateAll(trackbar.hwnd, FALSE);
  for (ProgressRecord& progress : record.progressRecords)
    if (progress.hwnd && GetParent(progress.hwnd) == window) invalidateAll(progress.hwnd, FALSE);
  for (UpDownRecord& upDown : record.upDownRecords)
    if (upDown.hwnd && GetParent(upDown.hwnd) == window) invalidateAll(upDown.hwnd, FALSE);
  // A toolbar's paint with nothing changed copies the back buffer, which the
  // render has just replaced: every toolbar (also one inside a container)
  // renders again.
  for (ToolbarRecord& toolbar : record.toolbarRecords) {
    if (!toolbar.hwnd) continue;
    toolbar.dirty = 1;
    invalidateAll(toolbar.hwnd, FALSE);
  }
}

}  // namespace

const ImageObj* bottomBarPicture(SkinRecord& record, int item) {
  FramePictures& pictures = picturesOf(record);
  std::size_t i = static_cast<std::size_t>(item - 1);
  return item >= 1 && i < pictures.barItems.size() ? nonEmpty(pictures.barItems[i]) : nullptr;
}


// --- Full render.

void setFramePartHook(FramePartHook hook) { partHook = hook; }

void renderFrame(int registryIndex, HDC dc, bool ontoWindow) {
  SkinRecord* record = recordAt(registryIndex);
  if (!record) return;
  HWND window = record->hwnd;
  partDone(FramePart::kBegin);
  if (record->drawsCaption && ontoWindow) shapeWindow(*record, scaleOf(*record));
  partDone(FramePart::kShape);
  SIZE size = surfaceSize(window);
  int w = size.cx, h = size.cy;
  // A window without a client area (minimised) keeps its last frame.
  if (w <= 0 || h <= 0) return;

  fitImage(record->frameCanvas, w, h);
  ++record->frameGeneration;
  if (!record->frameCanvas) return;
  if (systemLook) {
    renderSystemFrame(registryIndex, w, h);
  } else {
    DibCanvas surface(record->frameCanvas.dc());
    GraphicsObj& graphics = surface.graphics();
    partDone(FramePart::kCanvas);
    paintBackground(*record, graphics, w, h);
    if (record->drawsCaption) {
      paintFrameBorder(record->frameCanvas.dc(), w, h, scaleOf(*record).dpi);
      partDone(FramePart::kBorder);
      copyCaptionBand(*record, w);
      partDone(FramePart::kCaptionBand);
      if (record->showTitle) paintTitle(registryIndex, &graphics, true, nullptr);
      partDone(FramePart::kTitle);
      // Anti-aliased as in the hover steps, so a button that fades out ends
      // exactly as it was rendered.
      graphics.setSmoothingMode(4);
      for (int i = 1; i <= record->captionButtons.count(); ++i)
        paintCaptionButton(registryIndex, i, &graphics, true, false, 0);
      partDone(FramePart::kCaptionButtons);
    }
    if (record->bottomBarHeight > 0)
      for (int i = 1; i <= record->bottomBarItems.count(); ++i) paintBottomBarItem(registryIndex, graphics, i);
    partDone(FramePart::kBottomBar);
  }

  fitImage(record->backBuffer, w, h);
  if (record->backBuffer)
    BitBlt(record->backBuffer.dc(), 0, 0, w, h, record->frameCanvas.dc(), 0, 0, SRCCOPY);
  SetPropA(window, prop::kBackBuffer, reinterpret_cast<HANDLE>(record->backBuffer.dc()));
  partDone(FramePart::kBackBuffer);

  if (ontoWindow) {
    int saved = dc ? SaveDC(dc) : 0;
    HDC target = GetDcExcludingChildren(window, dc);
    if (target) BitBlt(target, 0, 0, w, h, record->frameCanvas.dc(), 0, 0, SRCCOPY);
    if (dc)
      RestoreDC(dc, saved);
    else if (target)
      ReleaseDC(window, target);
    refreshChildControls(*record);
    partDone(FramePart::kShow);
  }
  record->needsFullRepaint = 0;
  record->renderWidth = w;
  record->renderHeight = h;
}

void showFromBackBuffer(int registryIndex) {
  SkinRecord* record = recordAt(registryIndex);
  if (!record || !record->frameCanvas) return;
  RECT bounds = {};
  GetWindowRect(record->hwnd, &bounds);
  HDC target = GetDcExcludingChildren(record->hwnd);
  if (!target) return;
  BitBlt(target, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top, record->frameCanvas.dc(), 0, 0,
         SRCCOPY);
  ReleaseDC(record->hwnd, target);
}

// --- Caption buttons.

void layoutCaptionButtons(int registryIndex) {
  SkinRecord* record = recordAt(registryIndex);
  if (!record) return;
  SIZE size = surfaceSize(record->hwnd);
  const Scale s = scaleOf(*record);
  record->buttonStripLeft = size.cx - record->buttonStripWidth + s.px(1);
  record->buttonStripHeight = s.px(22);
  for (int i = 1; i <= record->captionButtons.count(); ++i) {
    CaptionButton& button = record->captionButtons[i];
    const int width = s.px(button.kind == kClose ? 40 : 26);
    button.rect = realRect(static_cast<float>(record->buttonStripLeft + s.px(2 + 27 * (i - 1))),
                           static_cast<float>(record->buttonStripTop + s.px(1)), static_cast<float>(width),
                           static_cast<float>(s.px(18)));
    if (!record->tooltips) continue;
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = record->hwnd;
    tool.uId = static_cast<UINT_PTR>(i);
    // Tools are placed in client coordinates; the buttons lie in window coordinates.
    tool.rect = {static_cast<LONG>(button.rect.X), static_cast<LONG>(button.rect.Y),
                 static_cast<LONG>(button.rect.X + button.rect.Width),
                 static_cast<LONG>(button.rect.Y + button.rect.Height)};
    OffsetRect(&tool.rect, -record->clientLeft, -record->clientTop);
    SendMessageA(record->tooltips, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    tool.lpszText = const_cast<char*>(button.tooltipText.c_str());
    SendMessageA(record->tooltips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void paintTitle(int registryIndex, GraphicsObj* graphics, bool insideRender, const std::wstring* text) {
  SkinRecord* record = recordAt(registryIndex);
  if (!record || !record->frameCanvas) return;
  HWND window = record->hwnd;
  const Scale s = scaleOf(*record);
  int inset = s.px(frameInset);
  int x0 = s.px(frameInset + 6), y0 = s.px(frameInset + 1);
  int width = surfaceSize(window).cx - record->buttonStripWidth - s.px(10) - 2 * inset;
  const int height = s.px(42);
  if (width <= 0) return;
  // Without the icon the text starts 3 pixels left of the title area and its
  // outline one more; the area wiped and copied out reaches that far.
  int areaLeft = record->hideIcon ? x0 - s.px(4) : x0;
  int areaWidth = width + (x0 - areaLeft);

  ++record->frameGeneration;
  std::optional<DibCanvas> own;
  if (!insideRender || !graphics) {
    own.emplace(record->frameCanvas.dc());
    graphics = &own->graphics();
  }
  if (!insideRender)  // wipe the old title; captionCopy holds only the caption band's rows
    restoreFromCaptionCopy(*record, areaLeft, y0, areaWidth, std::min(height, record->captionHeight - y0));

  if (HICON icon = record->captionIcon ? record->captionIcon : skinIcon; !record->hideIcon && icon) {
    DrawIconEx(record->frameCanvas.dc(), x0, y0, icon, s.px(17), s.px(17), 0, nullptr, DI_NORMAL);
    GdiFlush();
  }

  const std::wstring title = text ? *text : windowTextW(window);
  float x = static_cast<float>(record->hideIcon ? x0 - s.px(3) : x0 + s.px(20));
  gdip::RectF layout(x, static_cast<float>(y0 + s.px(3)), static_cast<float>(width), static_cast<float>(height));
  FontObj font;
  StringFormatObj format;
  if (!title.empty() &&
      createTextFont(font, record->titleFont, s.f(record->titleFontSize), record->titleBold ? 1 : 0,
                     gdip::UnitWorld) &&
      format.create(0x2000)) {
    format.setAlignment(0);
    format.setLineAlignment(0);
    if (record->titleGlowColour >= 0) {
      SolidBrushObj glow;
      glow.create(argbFromColour(static_cast<COLORREF>(record->titleGlowColour), 150));
      const float d = s.f(1);
      const float offsets[4][2] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}};
      for (const auto& offset : offsets) {
        gdip::RectF moved(layout.X + offset[0], layout.Y + offset[1], layout.Width, layout.Height);
        graphics->drawString(title, font, moved, &format, glow);
      }
    }
    SolidBrushObj body;
    body.create(argbFromColour(record->titleColour, 255));
    graphics->drawString(title, font, layout, &format, body);
  }

  if (!insideRender) {
    own.reset();
    if (record->backBuffer)
      BitBlt(record->backBuffer.dc(), areaLeft, y0, areaWidth, height, record->frameCanvas.dc(), areaLeft, y0, SRCCOPY);
    HDC target = GetDcExcludingChildren(window);
    if (target) {
      BitBlt(target, areaLeft, y0, areaWidth, height, record->frameCanvas.dc(), areaLeft, y0, SRCCOPY);
      ReleaseDC(window, target);
    }
  }
}

void paintCaptionButton(int registryIndex, int button, GraphicsObj* graphics, bool insideRender, bool pressed,
                        int alpha) {
  SkinRecord* record = recordAt(registryIndex);
  if (!record || !record->frameCanvas || !record->captionButtons.valid(button)) return;
  if (systemLook) {
    const RECT drawn = paintSystemCaptionButton(*record, button, pressed);
    if (!insideRender)
      copyCanvasToWindow(*record, drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top);
    return;
  }
  CaptionButton& caption = record->captionButtons[button];
  const Scale s = scaleOf(*record);
  const int one = s.px(1);
  const int X = static_cast<int>(caption.rect.X) - one;
  const int Y = record->buttonStripTop + one;
  const int W = caption.width, H = caption.height;
  const float x = static_cast<float>(X), y = static_cast<float>(Y);
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  const bool close = caption.kind == kClose;

  if (pressed) {
    restoreFromCaptionCopy(*record, X, Y, W, H);
    std::optional<DibCanvas> surface(std::in_place, record->frameCanvas.dc());
    GraphicsObj& own = surface->graphics();
    PathObj shape;
    shape.create();
    if (close)
      addCloseShape(shape, x, y, w, h, s.f(5));
    else
      shape.addRectangle(x, y, w, h);
    LinearGradientBrushObj fill;
    if (close)
      verticalGradient(fill, x, y, y + h, argbFromColour(0x000000FF, 255), withAlpha(kWhite, 30));
    else
      verticalGradient(fill, x, y, y + h, withAlpha(kBlack, 80), withAlpha(kWhite, 5));
    own.fillPath(fill, shape);
    drawPicture(own, buttonPicture(*record, lastButtonHit), x, y, w - one, h);
    surface.reset();
    copyCanvasToWindow(*record, X, Y, W, H);
    return;
  }

  // Hover layer at alpha A; A = 0 leaves only the restored background.
  const ImageObj* picture = buttonPicture(*record, button);
  if (!insideRender && !graphics && restoreHoverLook(*record, button, alpha, picture)) {
    copyCanvasToWindow(*record, X, Y, W, H);
    return;
  }
  restoreFromCaptionCopy(*record, X - one, Y, W + 2 * one, H + one);
  std::optional<DibCanvas> own;
  if (!insideRender || !graphics) {
    own.emplace(record->frameCanvas.dc());
    graphics = &own->graphics();
    graphics->setSmoothingMode(4);
  }
  const float gradientEnd = y + h + one;
  {
    PathObj top;
    top.create();
    addRoundedTop(top, x, y, w, h, s.f(1));
    LinearGradientBrushObj shade;
    if (verticalGradient(shade, x, y, gradientEnd, withAlpha(kBlack, alpha / 5), withAlpha(kWhite, 0)))
      graphics->fillPath(shade, top);
    LinearGradientBrushObj tint;
    PathObj closeShape;
    if (close) {
      closeShape.create();
      addCloseShape(closeShape, x, y, w, h, s.f(5));
      if (verticalGradient(tint, x, y, gradientEnd, argbFromColour(0x000000FF, alpha), withAlpha(kWhite, 0)))
        graphics->fillPath(tint, closeShape);
    } else if (verticalGradient(tint, x, y, gradientEnd, argbFromColour(accentColour, alpha),
                                withAlpha(kWhite, 0))) {
      graphics->fillPath(tint, top);
    }
    PathObj outline;
    outline.create();
    float outlineHeight = static_cast<float>(static_cast<int>(h * 0.8f));
    if (close)
      addCloseShape(outline, x, y, w - one, outlineHeight, s.f(5));
    else
      addRoundedTop(outline, x, y, w - one, outlineHeight, s.f(1));
    LinearGradientBrushObj rim;
    PenObj pen;
    if (verticalGradient(rim, x, y, gradientEnd, withAlpha(kWhite, static_cast<int>(alpha * 0.8)),
                         withAlpha(kWhite, 0)) &&
        pen.create(rim, s.f(1)))
      graphics->drawPath(pen, outline);
  }
  drawGloss(*graphics, s, x, y, w, h);
  drawPicture(*graphics, picture, x, y, w, h);
  drawSeparator(*graphics, *record, static_cast<float>(static_cast<int>(caption.rect.X) - 2 * one),
                button == 1 ? 100 : 60);
  if (CaptionButton* next = record->captionButtons.at(button + 1)) {
    // The restored rectangle took the next button's first column (its
    // separator and the edge of its gloss); outside a render, where the next
    // button is not drawn again, that column is put back as the render left it.
    int column = static_cast<int>(next->rect.X) - 2 * one;
    if (!insideRender) {
      restoreFromCaptionCopy(*record, column, Y, one, H + one);
      graphics->setClipRectI(column, Y, one, H + one);
      drawGloss(*graphics, s, static_cast<float>(static_cast<int>(next->rect.X) - one), y,
                static_cast<float>(next->width), static_cast<float>(next->height));
      graphics->resetClip();
    }
    drawSeparator(*graphics, *record, static_cast<float>(column), 60);
  }

  if (own) {
    own.reset();
    if (!insideRender) keepHoverLook(*record, button, alpha, picture);
    copyCanvasToWindow(*record, X, Y, W, H);
  }
}

bool pointInButtonStrip(int registryIndex, LPARAM point) {
  const SkinRecord* record = recordAt(registryIndex);
  if (!record) return false;
  int x = static_cast<short>(LOWORD(point));
  int y = static_cast<short>(HIWORD(point));
  return x >= record->buttonStripLeft - scaleOf(*record).px(2) && x <= record->buttonStripLeft + record->buttonStripWidth &&
         y <= record->buttonStripHeight && y >= 0;
}

int hitTestCaptionButton(int registryIndex, int x, int y) {
  const SkinRecord* record = recordAt(registryIndex);
  if (!record) return 0;
  if (x < record->buttonStripLeft || y < record->buttonStripTop ||
      y > record->buttonStripTop + record->buttonStripHeight)
    return 0;
  const double tolerance = 1e-7;
  for (int i = 1; i <= record->captionButtons.count(); ++i) {
    const gdip::RectF& r = record->captionButtons[i].rect;
    if (x - r.X > tolerance && (r.X + r.Width) - x > tolerance && y - r.Y > tolerance &&
        (r.Y + r.Height) - y > tolerance)
      return i;
  }
  return 0;
}

int findMaximizeButton(int registryIndex) {
  const SkinRecord* record = recordAt(registryIndex);
  if (!record) return 0;
  for (int i = 1; i <= record->captionButtons.count(); ++i)
    if (record->captionButtons[i].kind == kMaximize) return i;
  return 0;
}

void performButtonAction(int registryIndex, int button) {
  SkinRecord* record = recordAt(registryIndex);
  if (!record || !record->captionButtons.valid(button)) return;
  CaptionButton& caption = record->captionButtons[button];
  switch (caption.kind) {
    case kClose:
      PostMessageA(record->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case kMaximize:
      record->needsFullRepaint = 1;
      record->minimized = 0;
      if (record->maximized) {
        record->maximized = 0;
        caption.tooltipText = "\xd7\xee\xb4\xf3\xbb\xaf";  // "最大化"
        PostMessageA(record->hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      } else {
        record->maximized = 1;
        caption.tooltipText = "\xbb\xb9\xd4\xad";  // "还原"
        PostMessageA(record->hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      }
      break;
    case kMinimize:
      record->minimized = 1;
      PostMessageA(record->hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case kHelp:
      // A window that asks for context help gets the system's help mode.
      if (GetWindowLongPtrA(record->hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP)
        PostMessageA(record->hwnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
      break;
    default:  // the main menu has no action of its own
      break;
  }
}

}  // namespace skin
