// Simulated scroll bars: creation, placement, painting and hit testing.
#include "skin/controls/scroll_bar.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "skin/core/later_windows.h"
#include "skin/core/control_kit.h"
#include "skin/core/dib_canvas.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/pictures.h"
#include "skin/core/primitives.h"
#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/core/properties.h"
#include "skin/core/per_thread.h"
#include "skin/core/system_look.h"

namespace skin {

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;

// Where a scrolled control keeps its simulated bars: its edit or list record.
struct ScrolledRecord {
  HWND* overlay[2] = {nullptr, nullptr};        // [0] horizontal, [1] vertical
  ScrollBarParts* parts[2] = {nullptr, nullptr};
  // Counts as found when the horizontal pointer is set; a found record fills both directions at
  // once, so index 0 is always the horizontal and 1 the vertical, matching a `bool vertical` used
  // as the index.
  explicit operator bool() const { return overlay[0] != nullptr; }
};

template <class Record>
ScrolledRecord scrolledFields(Record& record) {
  ScrolledRecord fields;
  fields.overlay[0] = &record.hScrollOverlay;
  fields.overlay[1] = &record.vScrollOverlay;
  fields.parts[0] = &record.hScrollParts;
  fields.parts[1] = &record.vScrollParts;
  return fields;
}

// The record through "Hw_FuID" and "Hw_lbID", checked against the window (an
// edit and a list may share an index); else by searching both arrays.
ScrolledRecord findScrolledRecord(HWND control) {
  // Empty when the control is null or has no skinned owner. Search order: the recorded index in
  // edits, then in lists, each accepted only if its hwnd matches, then a scan of both arrays. A
  // find result of 0 means not found, since indices are 1-based.
  SkinRecord* skin = ownerOf(control);
  if (!control || !skin) return {};
  int index = propInt(control, prop::kRecordIndex);
  if (EditRecord* edit = skin->edits.at(index); edit && edit->hwnd == control) return scrolledFields(*edit);
  if (ListRecord* list = skin->listRecords.at(index); list && list->hwnd == control) return scrolledFields(*list);
  if (int i = skin->edits.find(control)) return scrolledFields(skin->edits[i]);
  if (int i = skin->listRecords.find(control)) return scrolledFields(skin->listRecords[i]);
  return {};
}

bool readRealBar(HWND control, bool vertical, SCROLLBARINFO& info) {
  // The structure is zeroed and cbSize set before the call, as GetScrollBarInfo requires; the
  // result is false when the call fails.
  info = SCROLLBARINFO();
  info.cbSize = sizeof(info);
  return GetScrollBarInfo(control, vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &info) != FALSE;
}

// The style bit that must be set for the control to show a real bar in this direction.
LONG_PTR scrollStyle(bool vertical) { return vertical ? WS_VSCROLL : WS_HSCROLL; }

void fillPathSolid(GraphicsObj& graphics, const PathObj& path, Gdiplus::ARGB colour) {
  // Each fill or stroke helper creates its brush or pen for this one call.
  SolidBrushObj brush;
  brush.create(colour);
  graphics.fillPath(brush, path);
}

void fillPathGradient(GraphicsObj& graphics, const PathObj& path, Gdiplus::PointF from, Gdiplus::PointF to,
                      Gdiplus::ARGB colour1, Gdiplus::ARGB colour2) {
  LinearGradientBrushObj brush;
  brush.create(from, to, colour1, colour2);
  graphics.fillPath(brush, path);
}

void strokePath(GraphicsObj& graphics, const PathObj& path, Gdiplus::ARGB colour, float width) {
  PenObj pen;
  pen.create(colour, width);
  graphics.drawPath(pen, path);
}

// An arrow picture drawn at its size at the bar's scale; `place` gives its
// top-left corner from that size.
template <class Place>
void drawArrow(GraphicsObj& graphics, const Scale& scale, Arrow which, Place place) {
  const BitmapObj& arrow = arrowPicture(which);
  // An empty picture draws no arrow and never calls `place`.
  if (arrow.empty()) return;
  float w = static_cast<float>(scale.px(arrow.width()));
  float h = static_cast<float>(scale.px(arrow.height()));
  // `place` gets the scaled width and height and returns the top-left corner, which is how the
  // callers centre the arrow in its button.
  Gdiplus::PointF at = place(w, h);
  graphics.drawImageRect(arrow, at.X, at.Y, w, h);
}

// Positions truncate toward zero.
float truncated(float value) { return static_cast<float>(static_cast<int>(value)); }

// One arrow button: a rounded rectangle, hot with a white body and an accent
// gradient along the bar's cross axis.
void drawButton(GraphicsObj& graphics, const Scale& scale, float x, float y, float w, float h, bool hot,
                Gdiplus::PointF from, Gdiplus::PointF to) {
  PathObj path;
  path.create();
  addRoundedRect(path, x, y, w, h, scale.f(1));
  if (hot) {
    // Hot look, in order: white at alpha 180, an accent gradient from alpha 20 to 80, then a dark
    // outline at alpha 80.
    fillPathSolid(graphics, path, argbFromColour(kWhite, 180));
    fillPathGradient(graphics, path, from, to, argbFromColour(accentColour, 20), argbFromColour(accentColour, 80));
    strokePath(graphics, path, argbFromColour(kBlack, 80), scale.f(1));
  }
  // Every button gets this faint outline, hot or not; on a hot button it is drawn over the darker
  // one.
  strokePath(graphics, path, argbFromColour(kBlack, 30), scale.f(1));
}

void drawThumb(GraphicsObj& graphics, const Scale& scale, float x, float y, float w, float h, bool hot,
               Gdiplus::PointF from, Gdiplus::PointF to) {
  PathObj path;
  path.create();
  // Corner radius is 2 at the bar's scale, against 1 for the arrow buttons.
  addRoundedRect(path, x, y, w, h, scale.f(2));
  if (hot) {
    fillPathSolid(graphics, path, argbFromColour(kWhite, 100));
    fillPathGradient(graphics, path, from, to, argbFromColour(accentColour, 20), argbFromColour(accentColour, 80));
  } else {
    // Normal look: two stacked gradients, white into accent at alpha 50, then clear into white at
    // alpha 150.
    fillPathGradient(graphics, path, from, to, argbFromColour(kWhite, 50), argbFromColour(accentColour, 50));
    fillPathGradient(graphics, path, from, to, argbFromColour(kWhite, 0), argbFromColour(kWhite, 150));
  }
  strokePath(graphics, path, argbFromColour(kBlack, 60), scale.f(1));
}

// The bar's background: the control's own colour, else white at controlAlpha;
// then the track's white gradient.
void drawTrack(DibCanvas& canvas, HWND control, int w, int h) {
  COLORREF colour = static_cast<COLORREF>(propInt(control, prop::kBackColour));
  int alpha = propInt(control, prop::kBackAlpha);
  // A colour and alpha both zero count as unset, so an explicit black at alpha 0 also falls back
  // to white at controlAlpha.
  if (colour == 0 && alpha == 0) {
    colour = kWhite;
    alpha = controlAlpha;
  }
  canvas.blend({0, 0, w, h}, colour, alpha);
  float fw = static_cast<float>(w);
  float fh = static_cast<float>(h);
  GraphicsObj& graphics = canvas.graphics();
  LinearGradientBrushObj track;
  // The gradient always runs left to right across the whole bar, whatever the bar's direction.
  track.create(makePoint(0, 0), makePoint(fw, 0), argbFromColour(kWhite, 40), argbFromColour(kWhite, 80));
  graphics.fillRectangle(track, 0, 0, fw, fh);
}

// Geometry read from the real bar for one paint.
struct BarState {
  int b = 0;           // arrow-button length, used as the bar's drawn thickness
  int thumbTop = 0;    // along the bar, in bar coordinates
  int thumbBottom = 0;
  bool hasThumb = false;
};

// Windows reports the arrow button's length in dxyLineButton; Wine reports the
// thumb's length there. Either way the buttons and thumb are drawn no thicker
// than the bar. A bar without a thumb (unavailable, or the content fits) is
// drawn without one rather than left showing an old thumb.
BarState barState(const SCROLLBARINFO& info, int thickness) {
  BarState state;
  state.b = info.dxyLineButton;
  // Example: with a thickness of 17, a reported 0 or a Wine thumb length of 40 both give b = 17.
  if (state.b < 1 || state.b > thickness) state.b = thickness;
  state.thumbTop = info.xyThumbTop;
  state.thumbBottom = info.xyThumbBottom;
  // A thumb needs a length of at least one pixel and a bar not marked unavailable.
  state.hasThumb = state.thumbBottom - state.thumbTop >= 1 && !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  return state;
}

// The sizes of a bar's parts at 96 DPI, in whole pixels at the bar's scale.
struct BarSizes {
  int one, two, three, four;
  int button;  // an arrow button's drawn length
  int room;    // an arrow button's length with the gaps around it
  // At 96 DPI these are 1, 2, 3, 4, 15 and 17; other scales round through Scale::px.
  explicit BarSizes(const Scale& s)
      : one(s.px(1)), two(s.px(2)), three(s.px(3)), four(s.px(4)), button(s.px(15)), room(s.px(17)) {}
};

// Stores the hit areas in bar-window coordinates: [1] up or left button, [2] down or right button,
// [3] thumb. hitTestScrollBar reads them until the next paint replaces them.
void recordParts(ScrollBarParts& parts, bool vertical, int w, int h, const BarState& s, const BarSizes& z) {
  if (vertical) {
    parts[1] = {z.one, z.one, w - z.two, z.room};
    parts[2] = {z.one, h - z.room, w - z.two, h - z.one};
    parts[3] = {z.one, s.thumbTop, s.b + z.one, s.thumbBottom};
  } else {
    parts[1] = {z.one, z.one, z.room, h - z.two};
    parts[2] = {w - z.room, z.one, w - z.four, h - z.one};
    parts[3] = {s.thumbTop, z.one, s.thumbBottom, s.b + z.one};
  }
  // No thumb: a rectangle no point lies in.
  if (!s.hasThumb) parts[3] = {0, 0, -1, -1};
}

void drawVertical(GraphicsObj& graphics, const Scale& scale, int w, int h, const BarState& s, int hotPart,
                  bool available) {
  const BarSizes z(scale);
  const float one = static_cast<float>(z.one), two = static_cast<float>(z.two), three = static_cast<float>(z.three);
  const float button = static_cast<float>(z.button), room = static_cast<float>(z.room);
  float b = static_cast<float>(s.b);
  float fh = static_cast<float>(h);
  if (s.hasThumb) {
    float top = static_cast<float>(s.thumbTop);
    // The thumb is centred across the bar, (w - b) / 2 + one, and is three pixels narrower than b
    // and one pixel shorter than its reported length.
    drawThumb(graphics, scale, (static_cast<float>(w) - b) / 2 + one, top, b - three,
              static_cast<float>(s.thumbBottom - s.thumbTop) - one, hotPart == kScrollPartThumb, makePoint(one, top),
              makePoint(b - two, top));
  }
  // A button is drawn hot only while the bar is available; the thumb's hot look ignores
  // availability.
  drawButton(graphics, scale, one, one, b - three, button, available && hotPart == kScrollPartUp, makePoint(one, one),
             makePoint(b - two, one));
  drawArrow(graphics, scale, Arrow::kUp, [&](float pw, float ph) {
    // Example: b = 17 and a 7-pixel arrow give x = 5; its y centres it in the 15-pixel button,
    // shifted down by two.
    return makePoint(truncated((b - pw) / 2), truncated((button - ph) / 2 + two));
  });
  // The lower button starts `room` from the bottom, leaving the gap counted in `room` below it.
  drawButton(graphics, scale, one, fh - room, b - three, button, available && hotPart == kScrollPartDown,
             makePoint(one, fh - room), makePoint(b - two, fh - room));
  drawArrow(graphics, scale, Arrow::kDown, [&](float pw, float ph) {
    return makePoint(truncated((b - pw) / 2), truncated(fh - button + (button - ph) / 2));
  });
}

void drawHorizontal(GraphicsObj& graphics, const Scale& scale, int w, int h, const BarState& s, int hotPart,
                    bool available) {
  const BarSizes z(scale);
  const float one = static_cast<float>(z.one), two = static_cast<float>(z.two), three = static_cast<float>(z.three);
  const float button = static_cast<float>(z.button), room = static_cast<float>(z.room);
  float b = static_cast<float>(s.b);
  float fw = static_cast<float>(w);
  if (s.hasThumb) {
    float left = static_cast<float>(s.thumbTop);
    // Mirrors drawVertical with the axes swapped: the thumb runs from thumbTop along x and is
    // centred across the height.
    drawThumb(graphics, scale, left, (static_cast<float>(h) - b) / 2 + one,
              static_cast<float>(s.thumbBottom - s.thumbTop) - one, b - three, hotPart == kScrollPartThumb,
              makePoint(left, one), makePoint(left, b - two));
  }
  drawButton(graphics, scale, one, one, button, b - three, available && hotPart == kScrollPartUp, makePoint(one, one),
             makePoint(one, b - two));
  drawArrow(graphics, scale, Arrow::kLeft, [&](float pw, float ph) {
    return makePoint(truncated((button - pw) / 2 + one), truncated((b - ph) / 2));
  });
  // The right button starts `room` from the right edge; its arrow is centred in it and shifted
  // right by one.
  drawButton(graphics, scale, fw - room, one, button, b - three, available && hotPart == kScrollPartDown,
             makePoint(fw - room, one), makePoint(fw - room, b - two));
  drawArrow(graphics, scale, Arrow::kRight, [&](float pw, float ph) {
    return makePoint(truncated(fw - room + (button - pw) / 2 + one), truncated((b - ph) / 2));
  });
}

}  // namespace

const BitmapObj& arrowPicture(Arrow arrow) {
  // Per thread: a GDI+ picture is never drawn by two threads at once.
  thread_local std::array<SessionPicture, 4>* perThreadPictures = nullptr;
  // The decoded pictures belong to the calling thread, so each thread draws its own copies.
  std::array<SessionPicture, 4>& decoded = perThread(perThreadPictures);
  static const unsigned char* const data[4] = {pictures::arrow_up_png, pictures::arrow_down_png,
                                               pictures::arrow_left_png, pictures::arrow_right_png};
  static const std::size_t sizes[4] = {pictures::arrow_up_png_size, pictures::arrow_down_png_size,
                                       pictures::arrow_left_png_size, pictures::arrow_right_png_size};
  // The enumerator's value indexes both tables, which are in the order up, down, left, right.
  const int n = static_cast<int>(arrow);
  return decoded[n].get(data[n], sizes[n]);
}

ScrollBarOverlays scrollBarOverlaysOf(HWND control) {
  ScrolledRecord record = findScrolledRecord(control);
  if (!record) return {};
  // Returned vertical first, then horizontal; both null when the control has no edit or list
  // record.
  return {*record.overlay[1], *record.overlay[0]};
}

HWND createScrollBar(HWND control, bool vertical, bool visible) {
  // While the system's look shows, the real bars show; the skin's look places it later.
  visible = visible && !systemLook;
  SCROLLBARINFO info;
  readRealBar(control, vertical, info);
  HWND parent = GetParent(control);
  RECT p = {};
  GetWindowRect(parent, &p);
  RECT r = {0, 0, 10, 10};
  if (visible) {
    r = info.rcScrollBar;
    // The real bar's rectangle is in screen coordinates; subtracting the parent's window origin
    // gives its place relative to the parent's window, not its client area.
    OffsetRect(&r, -p.left, -p.top);
  }
  // Disabled, the static receives no mouse or keyboard input of its own.
  DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_DISABLED | (visible ? WS_VISIBLE : 0);
  OwnWindowScope own;
  HWND bar = CreateWindowExA(0, "Static", "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!bar) return nullptr;
  // The paint handler finds the scrolled control through this property.
  SetPropA(bar, prop::kScrolledControl, control);
  setPropInt(bar, prop::kOwnerIndex, skinnedAncestorIndex(control));
  WNDPROC proc = vertical ? verticalScrollBarProc : horizontalScrollBarProc;
  // The previous procedure is saved before the new one is installed, so passOnToPrevious can still
  // reach it.
  writeProp(bar, prop::kPreviousProc, reinterpret_cast<HANDLE>(procedureToReplace(bar)));
  installProcedure(bar, proc);
  // Also brings the bar to the top of its siblings, above the control.
  SetWindowPos(bar, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
  return bar;
}

void placeScrollBars(HWND control, std::optional<bool> show) {
  ScrolledRecord record = findScrolledRecord(control);
  if (!record) return;
  LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
  bool controlVisible = IsWindowVisible(control) != FALSE;
  for (int vertical = 0; vertical <= 1; ++vertical) {
    HWND bar = *record.overlay[vertical];
    if (!bar) continue;
    if (style & scrollStyle(vertical)) {
      // An explicit `show` overrides the control's own visibility; a bar whose style bit is
      // cleared is hidden either way.
      bool visible = show ? *show : controlVisible;
      ShowWindow(bar, visible ? SW_SHOWNA : SW_HIDE);
    } else if (IsWindowVisible(bar)) {
      ShowWindow(bar, SW_HIDE);
    }
  }
  // A hidden control keeps its bars where they are; they are moved only while it shows.
  if (!controlVisible) return;
  RECT p = {};
  GetWindowRect(GetParent(control), &p);
  for (int vertical = 0; vertical <= 1; ++vertical) {
    HWND bar = *record.overlay[vertical];
    if (!bar) continue;
    SCROLLBARINFO info;
    readRealBar(control, vertical, info);
    const RECT& r = info.rcScrollBar;
    // Same conversion as createScrollBar: screen rectangle to the parent's window origin.
    SetWindowPos(bar, nullptr, r.left - p.left, r.top - p.top, r.right - r.left, r.bottom - r.top, 0);
  }
}

void paintScrollBar(HWND control, bool vertical, int hotPart) {
  ScrolledRecord record = findScrolledRecord(control);
  if (!record) return;
  HWND bar = *record.overlay[vertical];
  // A hidden bar (e.g. the 10 x 10 placeholder) would only stamp its picture
  // into the back buffer at the wrong place.
  if (!bar || !IsWindowVisible(bar)) return;
  SCROLLBARINFO info;
  if (!readRealBar(control, vertical, info)) return;
  RECT window = {};
  GetWindowRect(bar, &window);
  int w = window.right - window.left;
  int h = window.bottom - window.top;
  if (w < 1 || h < 1) return;
  // The bar's thickness is its width when vertical and its height when horizontal; barState caps b
  // by it.
  BarState state = barState(info, vertical ? w : h);
  const Scale scale = scaleOfControl(control);
  // The hit areas are refreshed on every paint, even when the cached picture is reused below.
  recordParts(*record.parts[vertical], vertical, w, h, state, BarSizes(scale));

  bool available = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  LookKey look;
  // Every input that changes the picture goes into the key; an unchanged key lets the image reuse
  // its earlier drawing and skip the painting.
  look << vertical << hotPart << available << state.b << state.thumbTop << state.thumbBottom << state.hasThumb
       << propInt(control, prop::kBackColour) << propInt(control, prop::kBackAlpha);
  // The bar has no border: its window and client areas are the same.
  SeeThroughImage image(bar, RECT{0, 0, w, h}, SeeThroughImage::Area::Client, look);
  if (!image) return;
  if (!image.reused()) {
    DibCanvas& canvas = image.canvas();
    drawTrack(canvas, control, w, h);
    GraphicsObj& graphics = canvas.graphics();
    graphics.setInterpolationMode(6);
    graphics.setCompositingQuality(3);
    if (vertical) {
      drawVertical(graphics, scale, w, h, state, hotPart, available);
    } else {
      drawHorizontal(graphics, scale, w, h, state, hotPart, available);
    }
  }
  // The picture is copied back and shown whether it was drawn now or reused.
  image.copyBack();
  image.show();
}

int hitTestScrollBar(HWND control, bool vertical, LPARAM screenPoint) {
  ScrolledRecord record = findScrolledRecord(control);
  if (!record || !*record.overlay[vertical]) return kScrollPartNone;
  RECT window = {};
  GetWindowRect(*record.overlay[vertical], &window);
  // The packed screen point is made relative to the bar window's top-left, the coordinates
  // recordParts used.
  int x = loWord(screenPoint) - window.left;
  int y = hiWord(screenPoint) - window.top;
  const ScrollBarParts& parts = *record.parts[vertical];
  // Bounds are inclusive on all four sides; the first matching part wins, in the order up, down,
  // thumb.
  auto inside = [x, y](const RECT& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
  if (inside(parts[1])) return kScrollPartUp;
  if (inside(parts[2])) return kScrollPartDown;
  if (inside(parts[3])) return kScrollPartThumb;
  return kScrollPartNone;
}

void refreshScrollBars(HWND control) {
  ScrolledRecord record = findScrolledRecord(control);
  if (!record) return;
  LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
  // Only bars that exist and whose style bit is set are repainted, each with no hot part.
  if (*record.overlay[1] && (style & WS_VSCROLL)) paintScrollBar(control, true, kScrollPartNone);
  if (*record.overlay[0] && (style & WS_HSCROLL)) paintScrollBar(control, false, kScrollPartNone);
}

namespace {

LRESULT scrollBarMessage(HWND bar, UINT message, WPARAM wParam, LPARAM lParam, bool vertical) {
  // When the helper passes the message on for a released thread, its answer is returned and
  // nothing below runs.
  if (LRESULT answer = 0; passedOnWhenThreadReleased(bar, message, wParam, lParam, answer)) return answer;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint validate the update region; the picture itself is drawn by
      // paintScrollBar, not into ps.hdc.
      BeginPaint(bar, &ps);
      paintScrollBar(static_cast<HWND>(GetPropA(bar, prop::kScrolledControl)), vertical, kScrollPartNone);
      EndPaint(bar, &ps);
      return 0;
    }
  }
  return passOnToPrevious(bar, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK verticalScrollBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  // The direction is fixed by which procedure createScrollBar installed.
  return scrollBarMessage(bar, message, wParam, lParam, true);
}

LRESULT CALLBACK horizontalScrollBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  return scrollBarMessage(bar, message, wParam, lParam, false);
}

}  // namespace skin
