// Operations shared by the top-level window procedure, the frame renderer and
// the control painters.
#include "skin/core/shared_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "skin/core/control_kit.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/host_changes.h"
#include "skin/core/per_thread.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"

namespace skin {

namespace {

int floorHalf(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// Registry index of the skinned window a control belongs to, from its
// properties: "Kj_FuID" (via container) or "Hw_FuID", else "Hw_lbID".
int ownerIndexFromProps(HWND control, bool viaContainer) {
  int index = propInt(control, viaContainer ? prop::kToolbarOwner : prop::kOwnerIndex);
  return index ? index : propInt(control, prop::kRecordIndex);
}

// A child's window rectangle in the parent's client coordinates.
RECT childRectInClient(HWND parent, HWND child) {
  RECT r = {};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

template <class Visit>
void forEachVisibleChild(HWND window, Visit visit) {
  for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(window, child, nullptr, nullptr)) {
    if (IsWindowVisible(child)) visit(child);
  }
}

}  // namespace

RECT clientAreaInWindow(HWND window) {
  RECT windowRect = {}, client = {};
  GetWindowRect(window, &windowRect);
  GetClientRect(window, &client);
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  int w = client.right - client.left;
  int h = client.bottom - client.top;
  int dpi = (style & (WS_HSCROLL | WS_VSCROLL)) ? scaleOfControl(window).dpi : kBaseDpi;
  int barHeight = (style & WS_HSCROLL) ? systemMetricForDpi(SM_CYHSCROLL, dpi) : 0;
  int barWidth = (style & WS_VSCROLL) ? systemMetricForDpi(SM_CXVSCROLL, dpi) : 0;
  int top = floorHalf(windowRect.bottom - windowRect.top - h - barHeight);
  int left = floorHalf(windowRect.right - windowRect.left - w - barWidth);
  return RECT{left, top, left + w, top + h};
}

void strokeCrispRect(GraphicsObj& graphics, Gdiplus::ARGB colour, int x, int y, int w, int h, int thickness) {
  if (thickness <= 1) {
    PenObj pen;
    pen.create(colour, 1.0f);
    graphics.drawRectangleI(pen, x, y, w - 1, h - 1);
    return;
  }
  SolidBrushObj brush;
  brush.create(colour);
  int t = std::min(thickness, std::min(w, h) / 2);
  if (t < 1) return;
  graphics.fillRectangleI(brush, x, y, w, t);
  graphics.fillRectangleI(brush, x, y + h - t, w, t);
  graphics.fillRectangleI(brush, x, y + t, t, h - 2 * t);
  graphics.fillRectangleI(brush, x + w - t, y + t, t, h - 2 * t);
}

void strokeCrispLine(GraphicsObj& graphics, Gdiplus::ARGB colour, int x1, int y1, int x2, int y2, int thickness) {
  if (thickness <= 1) {
    PenObj pen;
    pen.create(colour, 1.0f);
    graphics.drawLine(pen, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                      static_cast<float>(y2));
    return;
  }
  SolidBrushObj brush;
  brush.create(colour);
  int left = std::min(x1, x2), top = std::min(y1, y2);
  if (y1 == y2)
    graphics.fillRectangleI(brush, left, top, std::abs(x2 - x1) + 1, thickness);
  else
    graphics.fillRectangleI(brush, left, top, thickness, std::abs(y2 - y1) + 1);
}

bool controlsSeeThrough() { return skinChildControls && transparentControls; }

const SkinRecord* textSkinOf(HWND control) {
  if (!control) return nullptr;
  const SkinRecord* skin = skinRegistry.at(propInt(control, prop::kOwnerIndex));
  if (!skin) skin = skinRegistry.at(propInt(control, prop::kToolbarOwner));
  if (!skin) skin = skinRegistry.at(registryIndexOf(GetAncestor(control, GA_ROOT)));
  return skin;
}

COLORREF windowTextColour(const SkinRecord* skin, COLORREF fallback) {
  return skin && skin->textColour >= 0 ? static_cast<COLORREF>(skin->textColour) : fallback;
}

COLORREF windowDisabledTextColour(const SkinRecord* skin, COLORREF fallback) {
  return skin && skin->disabledTextColour >= 0 ? static_cast<COLORREF>(skin->disabledTextColour) : fallback;
}

bool windowGivesDisabledText(HWND control) {
  const SkinRecord* skin = textSkinOf(control);
  return skin && skin->disabledTextColour >= 0;
}

COLORREF enabledTextColourOf(HWND control, COLORREF fallback) {
  if (COLORREF own = propColour(control, prop::kTextColour)) return own;
  return windowTextColour(textSkinOf(control), fallback);
}

COLORREF disabledTextColourOf(HWND control, COLORREF fallback) {
  if (COLORREF own = propColour(control, prop::kDisabledTextColour)) return own;
  return windowDisabledTextColour(textSkinOf(control), fallback);
}

COLORREF textColourOf(HWND control) {
  return IsWindowEnabled(control) ? enabledTextColourOf(control) : disabledTextColourOf(control, 0);
}

COLORREF textColourKeepingEnabled(HWND control, bool disabled) {
  if (disabled && windowGivesDisabledText(control)) return disabledTextColourOf(control, 0);
  return enabledTextColourOf(control);
}

void defaultTextColours(HWND control, int owner, bool text, COLORREF disabled) {
  const SkinRecord* skin = skinRegistry.at(owner);
  // Noted as the engine's: taking the skin off removes them, and leaves the host's.
  if (text && !readProp(control, prop::kTextColour)) {
    setPropInt(control, prop::kTextColour, windowTextColour(skin, 0));
    noteEngineProperty(control, prop::kTextColour);
  }
  if (!readProp(control, prop::kDisabledTextColour)) {
    setPropInt(control, prop::kDisabledTextColour, windowDisabledTextColour(skin, disabled));
    noteEngineProperty(control, prop::kDisabledTextColour);
  }
}

int borderKind(HWND window) {
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (style & WS_BORDER) return 1;
  if (exStyle & (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME)) return 2;
  if ((exStyle & 0x188) == 0x188) return 2;
  return 0;
}

BackgroundTint backgroundTintOf(HWND control, std::optional<int> unsetAlpha) {
  if (propInt(control, prop::kContainerTinted) == 1)
    return {propColour(control, prop::kContainerColour), propInt(control, prop::kContainerAlpha)};
  COLORREF colour = propColour(control, prop::kBackColour);
  int alpha = propInt(control, prop::kBackAlpha);
  if (colour == 0 && alpha == 0) return {0x00FFFFFF, unsetAlpha.value_or(controlAlpha)};
  return {colour, alpha};
}

constexpr int kColourAnswerSlot = 1;

namespace {

// The colour answer's background on a skinned window, the tint over what lies
// behind the control's client area, handed to `use`; null when it cannot be
// made. Kept in a slot of its own, beside the image of the same rectangle
// that erases an edit (drawn another way).
template <class Use>
auto withColourAnswerBackground(HWND control, Use use) -> decltype(use(std::declval<SeeThroughImage&>())) {
  BackgroundTint tint = backgroundTintOf(control);
  LookKey look(kColourAnswerSlot);
  look << tint.colour << tint.alpha;
  SeeThroughImage capture(control, clientAreaInWindow(control), SeeThroughImage::Area::Window, look);
  if (!capture) return nullptr;
  if (!capture.reused()) {
    GraphicsObj g;
    g.createFromHdc(capture.dc());
    SolidBrushObj brush;
    brush.create(argbFromColour(tint.colour, tint.alpha));
    g.fillRectangleI(brush, 0, 0, capture.width(), capture.height());
  }
  return use(capture);
}

}  // namespace

HBITMAP seeThroughBitmap(HWND control) {
  if (skinnedAncestorIndex(control)) {
    return withColourAnswerBackground(control, [](SeeThroughImage& capture) -> HBITMAP {
      HBITMAP result = createDibSection(capture.width(), capture.height());
      if (!result) return nullptr;
      HDC dc = CreateCompatibleDC(nullptr);
      {
        ScopedSelect select(dc, result);
        capture.showAt(dc, 0, 0);
      }
      DeleteDC(dc);
      return result;
    });
  }
  // Not on a skinned window (a dropped-down list belongs to the desktop):
  // white shaded with black at alpha 30.
  RECT r = {};
  GetWindowRect(control, &r);
  BitmapObj bitmap;
  if (!bitmap.fromScan0(std::max(1, static_cast<int>(r.right - r.left)),
                        std::max(1, static_cast<int>(r.bottom - r.top))))
    return nullptr;
  {
    GraphicsObj g;
    g.createFromImage(bitmap);
    g.clear(0xFFFFFFFF);
    SolidBrushObj shade;
    shade.create(argbFromColour(0, 30));
    g.fillRectangleI(shade, 0, 0, r.right - r.left, r.bottom - r.top);
  }
  HBITMAP result = nullptr;
  bitmap.createHbitmap(result);
  return result;
}

void copyToBackBufferKeyed(HWND control, HDC image, COLORREF keyColour, bool viaContainer) {
  SkinRecord* record = skinRegistry.at(ownerIndexFromProps(control, viaContainer));
  if (!record || !record->backBuffer || !image) return;
  RECT r = rectInTopLevel(control);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  HDC back = record->backBuffer.dc();
  excludeChildren(control, back);
  TransparentBlt(back, r.left, r.top, w, h, image, 0, 0, w, h, keyColour);
  SelectClipRgn(back, nullptr);
}

HDC GetDcExcludingChildren(HWND window, HDC dc) {
  // A skinned window that draws its own non-client area is drawn whole, in
  // window coordinates.
  const SkinRecord* top = skinRegistry.at(registryIndexOf(window));
  const bool wholeWindow = !dc && top && top->drawsNonClient;
  if (!dc) dc = wholeWindow ? GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS) : GetDC(window);
  if (!dc) return dc;
  // Children are clamped to the size of the last full render (or of the
  // container when it was registered), so parts outside it stay drawable.
  bool limited = false;
  int maxWidth = 0, maxHeight = 0;
  if (const SkinRecord* record = skinRegistry.at(registryIndexOf(window))) {
    limited = true;
    maxWidth = record->renderWidth;
    maxHeight = record->renderHeight;
  } else {
    for (int owner = 1; owner <= skinRegistry.count() && !limited; ++owner) {
      if (int container = containerIndexOf(owner, window)) {
        const ContainerRecord& c = skinRegistry[owner].containerRecords[container];
        limited = true;
        maxWidth = c.width;
        maxHeight = c.height;
      }
    }
  }
  forEachVisibleChild(window, [&](HWND child) {
    RECT r = wholeWindow ? rectRelativeTo(window, child) : childRectInClient(window, child);
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    if (limited) {
      r.right = std::min<LONG>(r.right, maxWidth);
      r.bottom = std::min<LONG>(r.bottom, maxHeight);
    }
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    if (!isClickThrough(child) || transparentControls) ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  });
  return dc;
}

HDC GetDcExcludingUnskinnedChildren(HWND window, HDC dc) {
  if (!dc) dc = GetDC(window);
  if (!dc) return dc;
  forEachVisibleChild(window, [&](HWND child) {
    if (isClickThrough(child)) return;
    // Skinned children draw themselves from the same back buffer: keep them in.
    bool skinned = readProp(child, prop::kOwnerIndex) != nullptr && className(child) != "Edit" &&
                   propInt(child, prop::kContainerIndex) <= 0;
    if (skinned) return;
    RECT r = childRectInClient(window, child);
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  });
  return dc;
}

void RepaintFromBackBuffer(HWND control, bool viaContainerIndex, bool skinnedChildrenOnly, HDC dc) {
  SkinRecord* record = skinRegistry.at(ownerIndexFromProps(control, viaContainerIndex));
  if (!record || !record->backBuffer) return;
  RECT r = clientRectInTopLevel(control);
  auto copy = [&](HDC target) {
    BitBlt(target, 0, 0, r.right - r.left, r.bottom - r.top, record->backBuffer.dc(), r.left, r.top, SRCCOPY);
  };
  if (skinnedChildrenOnly || !dc) {
    // A device context of our own (the skinned-children form always takes one).
    HDC own = skinnedChildrenOnly ? GetDcExcludingUnskinnedChildren(control) : GetDcExcludingChildren(control);
    if (!own) return;
    copy(own);
    ReleaseDC(control, own);
    return;
  }
  // A given device context stays the caller's: its clip region is put back.
  int saved = SaveDC(dc);
  copy(GetDcExcludingChildren(control, dc));
  if (saved) RestoreDC(dc, saved);
}

void MarkParentForRelayout(HWND control) {
  HWND parent = GetParent(control);
  if (!parent) return;
  int owner = propInt(parent, prop::kOwnerIndex);
  SkinRecord* record = skinRegistry.at(owner);
  if (!record) return;
  int container = containerIndexOf(owner, parent);
  if (container && !GetPropA(parent, prop::kFrameIndex)) record->containerRecords[container].relayout = 1;
}

namespace {

// The brush of each control's last colour answer and the number of the kept
// background it was made from (the calling thread's controls).
struct AnswerBrush {
  std::uint64_t generation = 0;
  HANDLE brush = nullptr;
};
std::unordered_map<HWND, AnswerBrush>& answerBrushes() {
  thread_local std::unordered_map<HWND, AnswerBrush>* brushes = nullptr;
  return perThread(brushes);
}

}  // namespace

void releaseControlHandles(HWND control) {
  if (!control) return;
  for (const char* name : {prop::kColourBrush, prop::kHeldHandle})
    if (HANDLE handle = takeProp(control, name)) DeleteObject(handle);
  answerBrushes().erase(control);
}

// The pattern brush of a colour answer. On a skinned window it is made
// straight from the background image (kept between answers while its inputs
// stay the same), the pixels seeThroughBitmap would copy out of it; while that
// kept image is the one the control's `previous` answer was made from, the
// previous brush is the answer again (no brush made, no property written).
HBRUSH seeThroughBrush(HWND control, HANDLE previous) {
  if (!skinnedAncestorIndex(control)) {
    ScopedBitmap background(seeThroughBitmap(control));
    return background ? CreatePatternBrush(background.get()) : nullptr;
  }
  return withColourAnswerBackground(control, [control, previous](SeeThroughImage& capture) -> HBRUSH {
    HBITMAP bitmap = capture.bitmap();
    if (!bitmap) return nullptr;
    auto& brushes = answerBrushes();
    const std::uint64_t generation = capture.lookGeneration();
    auto made = brushes.find(control);
    if (generation && previous && made != brushes.end() && made->second.generation == generation &&
        made->second.brush == previous)
      return static_cast<HBRUSH>(previous);
    HBRUSH brush = CreatePatternBrush(bitmap);
    if (brush && generation) {
      brushes[control] = AnswerBrush{generation, brush};
      if (brushes.size() % 256 == 0)
        for (auto it = brushes.begin(); it != brushes.end();) it = IsWindow(it->first) ? std::next(it) : brushes.erase(it);
    } else if (made != brushes.end()) {
      brushes.erase(made);
    }
    return brush;
  });
}

LRESULT seeThroughColourAnswer(HWND control, HDC dc, COLORREF text) {
  SetTextColor(dc, text);
  SetBkMode(dc, TRANSPARENT);
  if (HANDLE held = takeProp(control, prop::kHeldHandle)) DeleteObject(held);
  // A new brush takes the previous answer's place in the property (one
  // write, where removing it first and setting it again were two round trips
  // to the window server); the previous brush goes once it is replaced.
  HANDLE previous = readProp(control, prop::kColourBrush);
  HBRUSH brush = seeThroughBrush(control, previous);
  if (brush == previous) return reinterpret_cast<LRESULT>(brush);
  if (brush)
    writeProp(control, prop::kColourBrush, brush);
  else if (previous)
    takeProp(control, prop::kColourBrush);
  if (previous) DeleteObject(previous);
  return reinterpret_cast<LRESULT>(brush);
}

}  // namespace skin
