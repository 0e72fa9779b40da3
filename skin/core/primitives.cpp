// Drawing primitives: memory images, colours, rounded rectangles, where a
// control belongs, background capture, back-buffer copy, glow text.
#include "skin/core/primitives.h"

#include <algorithm>
#include <cmath>

#include "skin/core/engine_state.h"
#include "skin/core/properties.h"

namespace skin {

namespace {

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Floor division (the border halves may be negative for odd windows).
int floorHalf(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// Parent walks stop after this many steps, whatever the window tree says.
constexpr int kMaxDepth = 64;

// A linear search of memoryImageRegistry by device context; an absent DC yields end().
std::vector<MemoryImageEntry>::iterator findEntry(HDC dc) {
  return std::find_if(memoryImageRegistry.begin(), memoryImageRegistry.end(),
                      [dc](const MemoryImageEntry& e) { return e.dc == dc; });
}

}  // namespace

// ---------------------------------------------------------------------------
// Memory images

HBITMAP createDibSection(int width, int height) {
  // A 32-bit BI_RGB DIB section, made without a reference DC. The bits pointer is not passed back.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);  // 40
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// There is one entry per DC. A DC already listed has its bitmap and previous object replaced
// rather than getting a second entry, so releaseMemoryImage frees it once. A null DC is ignored.
void registerMemoryImage(HDC dc, HBITMAP dib, HGDIOBJ previous) {
  if (!dc) return;
  auto it = findEntry(dc);
  if (it != memoryImageRegistry.end()) {
    it->dib = dib;
    it->previous = previous;
    return;
  }
  memoryImageRegistry.push_back(MemoryImageEntry{dc, dib, previous});
}

// The entry is copied before it is erased, because erase invalidates the iterator. The previous
// object is selected back first, so the DIB is no longer selected when it is deleted; then the DC
// goes. Returns 1 when the DC was listed and 0 otherwise.
int releaseMemoryImage(HDC dc) {
  if (!dc) return 0;
  auto it = findEntry(dc);
  if (it == memoryImageRegistry.end()) return 0;
  MemoryImageEntry entry = *it;
  memoryImageRegistry.erase(it);
  if (entry.previous) SelectObject(entry.dc, entry.previous);
  if (entry.dib) DeleteObject(entry.dib);
  DeleteDC(entry.dc);
  return 1;
}

// When the DIB cannot be made, the image still holds its registered DC but reports a size of 0 x
// 0.
MemoryImage MemoryImage::create(int width, int height) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return MemoryImage();
  HBITMAP dib = createDibSection(width, height);
  HGDIOBJ previous = dib ? SelectObject(dc, dib) : nullptr;
  registerMemoryImage(dc, dib, previous);
  MemoryImage image(dc);
  image.width_ = dib ? width : 0;
  image.height_ = dib ? height : 0;
  return image;
}

// The bitmap passes to the image: it is deleted here when no DC can be made, and otherwise
// registered so that releaseMemoryImage deletes it. std::abs covers bitmaps that report a negative
// height.
MemoryImage MemoryImage::fromBitmap(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) {
    if (bitmap) DeleteObject(bitmap);
    return MemoryImage();
  }
  HGDIOBJ previous = bitmap ? SelectObject(dc, bitmap) : nullptr;
  registerMemoryImage(dc, bitmap, previous);
  MemoryImage image(dc);
  BITMAP info = {};
  if (bitmap && GetObjectA(bitmap, sizeof(info), &info)) {
    image.width_ = info.bmWidth;
    image.height_ = std::abs(info.bmHeight);
  }
  return image;
}

// ---------------------------------------------------------------------------
// Colours

Gdiplus::ARGB argbFromColour(COLORREF colour, int alpha, bool alphaGiven) {
  // Alpha is used only when given, masked to its low 8 bits, and is 255 otherwise. For example,
  // RGB(255, 0, 0) with alpha 60 gives 0x3CFF0000.
  DWORD a = alphaGiven ? static_cast<DWORD>(alpha) & 0xFF : 0xFF;
  return (a << 24) | (static_cast<DWORD>(GetRValue(colour)) << 16) |
         (static_cast<DWORD>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// The reverse of argbFromColour: alpha is split off and red, green and blue go back into COLORREF
// order.
ColourAlpha colourFromArgb(Gdiplus::ARGB argb) {
  ColourAlpha result;
  result.alpha = static_cast<int>((argb >> 24) & 0xFF);
  result.colour = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  return result;
}

// ---------------------------------------------------------------------------
// Rounded rectangles

namespace {

// The corner diameter is kept within 1..100.
float clampCorner(float d) { return std::min(100.0f, std::max(1.0f, d)); }

// First failing status of a sequence of path calls, else Ok.
struct StatusChain {
  int status = 0;
  // Only the first failure is kept, with the lastStatus it left at that moment. Later calls still
  // run.
  void add(bool ok) {
    if (!ok && status == 0) status = lastStatus;
  }
};

}  // namespace

// d is the side of each corner arc's square. The corners run clockwise from the top-right at 270
// degrees. For example, x = 0, y = 0, w = 100, h = 40 and d = 10 put the top-right square at (90,
// 0) and the bottom-right one at (89, 29) with side 11.
int addRoundedRect(PathObj& path, float x, float y, float w, float h, float cornerSize) {
  float d = clampCorner(cornerSize);
  StatusChain chain;
  chain.add(path.addArc(x + w - d, y, d, d, 270, 90));
  // The bottom-right arc is a pixel larger and a pixel further up and left.
  chain.add(path.addArc(x + w - d - 1, y + h - d - 1, d + 1, d + 1, 0, 90));
  chain.add(path.addArc(x, y + h - d, d, d, 90, 90));
  chain.add(path.addArc(x, y, d, d, 180, 90));
  chain.add(path.closeFigure());
  // lastStatus is set to the chain's first failure, or 0, rather than to whatever the last call
  // left.
  lastStatus = chain.status;
  return chain.status;
}

// The corners are placed at whole pixels, the float positions truncated toward zero. A top line
// from x + d to x + w - d / 2 follows the arcs before the figure is closed.
int addRoundedRectInt(PathObj& path, float x, float y, float w, float h, float cornerSize) {
  float d = clampCorner(cornerSize);
  int size = static_cast<int>(d);
  int right = static_cast<int>((x + w) - d);
  int bottom = static_cast<int>((y + h) - d);
  int left = static_cast<int>(x);
  int top = static_cast<int>(y);
  StatusChain chain;
  chain.add(path.addArcI(right, top, size, size, 270, 90));
  chain.add(path.addArcI(right, bottom, size, size, 0, 90));
  chain.add(path.addArcI(left, bottom, size, size, 90, 90));
  chain.add(path.addArcI(left, top, size, size, 180, 90));
  chain.add(path.addLine(x + d, y, x + w - d / 2, y));
  chain.add(path.closeFigure());
  lastStatus = chain.status;
  return chain.status;
}

// ---------------------------------------------------------------------------
// Where a window belongs

int registryIndexOf(HWND window) { return skinRegistry.find(window); }

// Index 0 means no skinned window. The window is tested first, then each parent up to its root
// owner, for at most kMaxDepth steps.
int skinnedAncestorIndex(HWND window) {
  if (!window) return 0;
  if (int index = registryIndexOf(window)) return index;
  HWND root = GetAncestor(window, GA_ROOTOWNER);
  HWND current = window;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    if (current == root) break;
    current = GetParent(current);
    if (!current) break;
    if (int index = registryIndexOf(current)) return index;
  }
  return 0;
}

// The number of `window` among the record's containers, or 0 when it is not one or the record does
// not exist.
int containerIndexOf(int registryIndex, HWND window) {
  const SkinRecord* record = skinRegistry.at(registryIndex);
  return record ? record->containerRecords.find(window) : 0;
}

// A registered window, the start included, gives a direct owner. Container records are searched
// only for the start's ancestors, over every registry record 1..count. For example, a button
// inside a container of record 2 gets registryIndex 2 and that container's index, with direct
// false.
Owner findOwner(HWND window) {
  Owner owner;
  HWND current = window;
  for (int depth = 0; current && depth < kMaxDepth; ++depth) {
    if (int index = registryIndexOf(current)) {
      owner.registryIndex = index;
      owner.direct = true;
      return owner;
    }
    if (current != window) {
      for (int i = 1; i <= skinRegistry.count(); ++i) {
        if (int container = containerIndexOf(i, current)) {
          owner.registryIndex = i;
          owner.containerIndex = container;
          return owner;
        }
      }
    }
    current = GetParent(current);
  }
  return owner;
}

// ---------------------------------------------------------------------------
// Geometry

RECT rectRelativeTo(HWND reference, HWND window) {
  // Both rectangles are in screen coordinates. Offsetting by the reference's top-left corner gives
  // `window` relative to the reference's outer corner. Either lookup failing gives an empty
  // rectangle.
  RECT r = {}, base = {};
  if (!GetWindowRect(window, &r) || !GetWindowRect(reference, &base)) return RECT{};
  OffsetRect(&r, -base.left, -base.top);
  return r;
}

// Placed relative to the outer rectangle of the skinned window that contains it, or empty when
// there is none.
RECT rectInTopLevel(HWND window) {
  const SkinRecord* record = skinRegistry.at(skinnedAncestorIndex(window));
  if (!record) return RECT{};
  return rectRelativeTo(record->hwnd, window);
}

RECT rectInOwner(HWND window) {
  // A registered window has no owner rectangle. A window reached through a container is placed
  // relative to that container.
  if (registryIndexOf(window)) return RECT{};
  Owner owner = findOwner(window);
  const SkinRecord* record = skinRegistry.at(owner.registryIndex);
  if (!record) return RECT{};
  if (owner.direct) return rectRelativeTo(record->hwnd, window);
  return rectRelativeTo(record->containerRecords[owner.containerIndex].hwnd, window);
}

// When the engine draws the non-client area, the surface is the whole window, since its canvas
// covers the frame. Otherwise it is the client area.
SIZE surfaceSize(HWND window) {
  RECT r = {};
  const SkinRecord* record = skinRegistry.at(registryIndexOf(window));
  if (record && record->drawsNonClient)
    GetWindowRect(window, &r);
  else
    GetClientRect(window, &r);
  return {width(r), height(r)};
}

RECT clientAreaWithScrollBars(HWND window) {
  // A skinned window drawing its own non-client area knows where its client area lies.
  if (const SkinRecord* record = skinRegistry.at(registryIndexOf(window)); record && record->drawsNonClient) {
    const SIZE size = surfaceSize(window);
    // For example, a 408 x 334 window with widths 4, 30, 4 and 4 gives {4, 30, 404, 330}.
    return RECT{record->clientLeft, record->clientTop, size.cx - record->clientRight, size.cy - record->clientBottom};
  }
  RECT windowRect = {}, client = {};
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &client);
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  // Scroll bars lie outside the client rectangle but inside the window, so their width and height
  // are added back.
  int x = width(client);
  int y = height(client);
  if (style & WS_VSCROLL) {
    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    if (GetScrollBarInfo(window, OBJID_VSCROLL, &bar)) x += width(bar.rcScrollBar);
  }
  if (style & WS_HSCROLL) {
    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    if (GetScrollBarInfo(window, OBJID_HSCROLL, &bar)) y += height(bar.rcScrollBar);
  }
  // The rest of the window is taken as an even border on both sides. floorHalf puts an odd pixel
  // on the right or bottom: 405 - 400 gives left 2 and right 3, and -3 gives -2.
  int left = floorHalf(width(windowRect) - x);
  int top = floorHalf(height(windowRect) - y);
  return RECT{left, top, left + x, top + y};
}

RECT clientRectInTopLevel(HWND window) {
  // The window's place in the top level, shrunk by its client insets. For example, {10, 50, 110,
  // 90} with client {2, 2, 98, 38} becomes {12, 52, 108, 88}.
  if (!skinnedAncestorIndex(window)) return RECT{};
  RECT r = rectInTopLevel(window);
  RECT client = clientAreaWithScrollBars(window);
  int w = width(r), h = height(r);
  r.left += client.left;
  r.top += client.top;
  r.right -= w - client.right;
  r.bottom -= h - client.bottom;
  return r;
}

bool hasClass(HWND window, const char* name) {
  char buffer[64] = {};
  // The comparison ignores case. Class names longer than 63 characters are cut short by the buffer
  // and do not match.
  return window && name && GetClassNameA(window, buffer, sizeof(buffer)) > 0 && lstrcmpiA(buffer, name) == 0;
}

std::string className(HWND window) {
  char buffer[256] = {};
  int length = GetClassNameA(window, buffer, 255);
  // Reads at most 255 characters; a failed read gives an empty string.
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool isClickThrough(HWND window) {
  return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
}

// Each visible child that is not click-through is clipped out at its top-level rectangle, so `dc`
// must use top-level coordinates. The DC is returned for chaining.
HDC excludeChildren(HWND window, HDC dc) {
  if (!dc) return dc;
  for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(window, child, nullptr, nullptr)) {
    if (!IsWindowVisible(child) || isClickThrough(child)) continue;
    RECT r = rectInTopLevel(child);
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  return dc;
}

// ---------------------------------------------------------------------------
// Background capture and back buffer

MemoryImage captureBackground(HWND control, const RECT& rect, const CaptureShape&) {
  int w = width(rect), h = height(rect);
  MemoryImage image = MemoryImage::create(w, h);
  if (!image) return image;
  Owner owner = findOwner(control);
  const SkinRecord* record = skinRegistry.at(owner.registryIndex);
  if (!record || !record->frameCanvas) return image;  // zeroed pixels
  // The frame canvas covers the whole top-level window. A control reached through a container is
  // therefore placed with rectInTopLevel, not relative to its container. The copy starts at the
  // control's place plus rect's offset.
  RECT place = owner.direct ? rectInOwner(control) : rectInTopLevel(control);
  BitBlt(image.dc(), 0, 0, w, h, record->frameCanvas.dc(), place.left + rect.left, place.top + rect.top,
         SRCCOPY);
  return image;
}

void copyToBackBuffer(HWND control, HDC source, bool viaContainer, bool wholeWindow) {
  // The record index comes from the toolbar-owner or owner property, falling back to the control's
  // own record index.
  int index = propInt(control, viaContainer ? prop::kToolbarOwner : prop::kOwnerIndex);
  if (index == 0) index = propInt(control, prop::kRecordIndex);
  SkinRecord* record = skinRegistry.at(index);
  if (!record || !record->backBuffer || !source) return;
  RECT target = wholeWindow ? rectInTopLevel(control) : clientRectInTopLevel(control);
  HDC back = record->backBuffer.dc();
  // Children are clipped out so their pixels already in the back buffer stay. The clip is removed
  // after the copy, so later drawing is not clipped.
  excludeChildren(control, back);
  BitBlt(back, target.left, target.top, width(target), height(target), source, 0, 0, SRCCOPY);
  SelectClipRgn(back, nullptr);
}

// ---------------------------------------------------------------------------
// Text fonts

bool createTextFont(FontObj& font, const std::string& family, float size, int style, Gdiplus::Unit unit) {
  // Fallbacks run in order: the family asked for, then the generic sans-serif, then the installed
  // families.
  if (font.create(family, size, style, unit)) return true;
  FontFamilyObj generic;
  if (generic.createGenericSansSerif() && font.create(generic, size, style, unit)) return true;
  // A system without the generic family either (Wine without its own fonts):
  // the first installed family that makes a font.
  FontCollectionObj installed;
  if (!installed.createInstalled()) return false;
  for (const std::string& name : installed.familyNames())
    if (font.create(name, size, style, unit)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Glow text

namespace {

void setBlurQuality(GraphicsObj& g) {
  g.setSmoothingMode(4);        // anti-alias
  g.setInterpolationMode(7);    // high-quality bicubic
  g.setCompositingQuality(3);   // gamma corrected
  g.setPixelOffsetMode(3);
}

}  // namespace

// A blurred halo is made by shrinking the text bitmap by blurScale, 4 by default, and stretching
// it back. For example, 200 x 40 shrinks to 50 x 10. Then four faint copies at one pixel's offset
// are drawn, and the ink on top.
void drawGlowText(GraphicsObj& graphics, const std::wstring& text, const Gdiplus::RectF& rect,
                  COLORREF textColour, COLORREF glowColour, const GlowTextOptions& options) {
  int w = static_cast<int>(rect.Width);
  int h = static_cast<int>(rect.Height);
  if (w <= 0 || h <= 0) return;
  const Scale& s = options.scale;
  // The blur factor goes through s.f, so the shrink grows with the DPI scale along with the font.
  float scale = s.f(options.blurScale > 0 ? options.blurScale : 4.0f);
  const float pixel = s.f(1.0f);  // the halo's offset step

  FontObj font;
  createTextFont(font, options.fontFamily, s.f(options.fontSize), options.fontStyle);
  StringFormatObj ownFormat;
  const StringFormatObj* format = options.format;
  if (!format) {
    ownFormat.create(options.formatFlags);
    ownFormat.setAlignment(options.alignment);
    ownFormat.setLineAlignment(options.lineAlignment);
    format = &ownFormat;
  }

  // 1. The text in the glow colour on a transparent bitmap.
  BitmapObj sharp;
  sharp.fromScan0(w, h);
  {
    GraphicsObj g;
    g.createFromImage(sharp);
    setBlurQuality(g);
    SolidBrushObj brush;
    brush.create(argbFromColour(glowColour));
    g.drawString(text, font, realRect(0, 0, static_cast<float>(w), static_cast<float>(h)), format, brush);
  }
  // 2. Shrink and stretch back: a blurred copy.
  int sw = std::max(1, static_cast<int>(w / scale));
  int sh = std::max(1, static_cast<int>(h / scale));
  BitmapObj small;
  small.fromScan0(sw, sh);
  {
    GraphicsObj g;
    g.createFromImage(small);
    setBlurQuality(g);
    g.drawImageRectRect(sharp, realRect(0, 0, static_cast<float>(sw), static_cast<float>(sh)));
  }
  BitmapObj blurred;
  blurred.fromScan0(w, h);
  {
    GraphicsObj g;
    g.createFromImage(blurred);
    setBlurQuality(g);
    // The blurred copy is stretched back shifted by one scaled pixel, to sit under the ink drawn
    // at the same offset.
    g.drawImageRectRect(small, realRect(pixel, pixel, static_cast<float>(w), static_cast<float>(h)));
  }
  // 3. The halo, then the text over it.
  graphics.drawImage(blurred, rect.X, rect.Y);
  graphics.setTextRenderingHint(3);  // anti-alias with grid fit
  SolidBrushObj glow;
  glow.create(argbFromColour(glowColour, 60));
  // The four offsets lie one pixel above, left, right and below the ink's (1, 1) offset, so the
  // ink lands at their centre.
  static const float offsets[4][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}};
  for (const auto& o : offsets) {
    graphics.drawString(text, font,
                        realRect(rect.X + o[0] * pixel, rect.Y + o[1] * pixel, rect.Width, rect.Height), format,
                        glow);
  }
  SolidBrushObj ink;
  ink.create(argbFromColour(textColour, 254));
  graphics.drawString(text, font, realRect(rect.X + pixel, rect.Y + pixel, rect.Width, rect.Height), format, ink);
}

// ---------------------------------------------------------------------------
// Font of a control

ControlFont captureControlFont(HWND window) {
  // The name and size defaults, the size scaled for the control, remain when the control has no
  // font or it cannot be read.
  ControlFont result;
  result.name = kDefaultFontName;
  const int defaultSize = scaleOfControl(window).px(12);
  result.size = defaultSize;
  HFONT handle = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  if (!handle) return result;
  LOGFONTA logfont = {};
  if (!GetObjectA(handle, sizeof(logfont), &logfont)) return result;
  ScopedGetDC dc(window);
  FontObj font;
  if (!font.createFromLogfont(dc.get(), logfont)) return result;
  float size = font.size();
  // A size of about zero falls back to the default; any other size is truncated to whole units.
  result.size = std::fabs(size) > 1e-7f ? static_cast<int>(size) : defaultSize;
  result.style = font.style();
  std::string name = font.familyName();
  if (!name.empty()) result.name = name;
  return result;
}

}  // namespace skin
