// Up-down controls: apply routine, window procedure and painter.
#include "skin/controls/up_down.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "skin/controls/scroll_bar.h"
#include "skin/core/control_kit.h"
#include "skin/core/dib_canvas.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/picture_set.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"
#include "skin/core/system_look.h"
#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/core/per_thread.h"

namespace skin {

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr float kCornerSize = 3;  // at 96 DPI

enum class Half { None, First, Second };

UpDownRecord* upDownRecordOf(HWND window) { return recordOf(window, &SkinRecord::upDownRecords); }

SIZE windowSize(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// 1 when the point lies beyond the middle along the control's axis.
int secondHalfAt(const UpDownRecord& record, LPARAM point) {
  SIZE size = windowSize(record.hwnd);
  if (record.horizontal) return size.cx / 2 < static_cast<short>(loWord(point)) ? 1 : 0;
  return size.cy / 2 < hiWord(point) ? 1 : 0;
}

// How one half is drawn: its outline and the two ends of its gradient.
struct HalfLook {
  Gdiplus::ARGB pen;
  Gdiplus::ARGB from;
  Gdiplus::ARGB to;
};

// A highlighted half is outlined in the accent colour; pressed, its gradient
// runs the other way. A resting half starts its gradient at white
// `restingAlpha`.
HalfLook lookOf(bool highlighted, bool pressed, int restingAlpha) {
  if (!highlighted) return {argbFromColour(kBlack, 100), argbFromColour(kWhite, restingAlpha), argbFromColour(accentColour, 100)};
  if (pressed) return {argbFromColour(accentColour, 200), argbFromColour(accentColour, 100), argbFromColour(kWhite, 150)};
  return {argbFromColour(accentColour, 200), argbFromColour(kWhite, 100), argbFromColour(accentColour, 150)};
}

// The chevron pictures at the size asked for last, one per direction: the
// scaled size, held to the half's shape (the host may make the control
// narrower than the scaled picture: Wine keeps a vertical one 16 pixels wide).
const BitmapObj& chevronPicture(Arrow chevron, const Scale& s, const Gdiplus::RectF& shape) {
  thread_local std::array<ScaledPicture, 4>* perThreadPictures = nullptr;  // per thread, as arrowPicture
  std::array<ScaledPicture, 4>& scaled = perThread(perThreadPictures);
  const BitmapObj& natural = arrowPicture(chevron);
  if (s.unscaled() || natural.empty()) return natural;
  const int room = static_cast<int>(std::min(shape.Width, shape.Height));
  const int w = s.px(static_cast<int>(natural.width())), h = s.px(static_cast<int>(natural.height()));
  const int side = std::max(static_cast<int>(natural.width()), std::min(w, room));
  return scaled[static_cast<int>(chevron)].get(natural, side, MulDiv(side, h, w));
}

// One half: the rounded shape filled with its gradient, the chevron at its
// size for the DPI with its top-left corner at `chevronAt(width, height)`,
// then the outline.
template <class Place>
void drawHalf(GraphicsObj& graphics, PathObj& path, const Gdiplus::RectF& shape, Gdiplus::PointF from,
              Gdiplus::PointF to, const HalfLook& look, Arrow chevron, const Scale& s, Place chevronAt) {
  path.reset();
  addRoundedRect(path, shape.X, shape.Y, shape.Width, shape.Height, s.f(kCornerSize));
  LinearGradientBrushObj gradient;
  gradient.create(from, to, look.from, look.to);
  graphics.fillPath(gradient, path);
  const BitmapObj& picture = chevronPicture(chevron, s, shape);
  if (!picture.empty()) {
    float pw = static_cast<float>(picture.width());
    float ph = static_cast<float>(picture.height());
    Gdiplus::PointF at = chevronAt(pw, ph);
    graphics.drawImageRect(picture, at.X, at.Y, pw, ph);
  }
  PenObj pen;
  pen.create(look.pen, s.f(1.0f));
  graphics.drawPath(pen, path);
}

void render(DibCanvas& canvas, bool horizontal, int width, int height, Half hotHalf, bool pressed, const Scale& s) {
  GraphicsObj& graphics = canvas.graphics();
  graphics.setSmoothingMode(4);
  graphics.setCompositingQuality(2);
  float w = static_cast<float>(width);
  float h = static_cast<float>(height);
  // Each half is truncated: an odd length leaves its last pixel to the panel.
  float n = horizontal ? static_cast<float>(width / 2) : w;
  float o = horizontal ? h : static_cast<float>(height / 2);

  // Each shape ends a pen's width inside its half.
  const float one = static_cast<float>(s.px(1));

  PathObj path;
  path.create();
  addRoundedRect(path, 0, 0, w - one, h - one, s.f(kCornerSize));
  SolidBrushObj panel;
  panel.create(argbFromColour(kWhite, 160));
  graphics.fillPath(panel, path);

  HalfLook first = lookOf(hotHalf == Half::First, pressed, horizontal ? 20 : 60);
  HalfLook second = lookOf(hotHalf == Half::Second, pressed, 20);
  if (horizontal) {
    drawHalf(graphics, path, realRect(0, 0, n - one, o - one), makePoint(0, 0), makePoint(n - one, 0), first,
             Arrow::kLeft, s, [&](float pw, float ph) { return makePoint((n - pw) / 2, (o - ph) / 2); });
    drawHalf(graphics, path, realRect(n, 0, n - one, o - one), makePoint(n - one, 0), makePoint(w, 0), second,
             Arrow::kRight, s, [&](float pw, float ph) { return makePoint(n + (n - pw) / 2, (o - ph) / 2); });
  } else {
    drawHalf(graphics, path, realRect(0, 0, n - one, o - one), makePoint(0, 0), makePoint(0, o - one), first,
             Arrow::kUp, s, [&](float pw, float ph) { return makePoint((n - pw) / 2, (o - ph) / 2); });
    drawHalf(graphics, path, realRect(0, o, n - one, o - one), makePoint(0, o), makePoint(0, h), second,
             Arrow::kDown, s, [&](float pw, float ph) { return makePoint((n - pw) / 2, o + (o - ph) / 2); });
  }
}

// The paint of the stored states, for the control's own window.
void paintStored(HWND window) {
  if (upDownRecordOf(window)) PaintUpDown(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex));
}

LRESULT onPaint(HWND window) {
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  paintStored(window);
  EndPaint(window, &ps);
  return 0;
}

// Repaints when the control is newly hovered or the mouse crossed into the
// other half.
void onMouseMove(HWND window, LPARAM point) {
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  UpDownRecord* record = upDownRecordOf(window);
  SkinRecord* skin = ownerOf(window);
  if (!record || !skin) return;
  int owner = propInt(window, prop::kOwnerIndex);
  int index = propInt(window, prop::kRecordIndex);
  int half = secondHalfAt(*record, point);
  if (!enterHover(*skin, index, hover::kUpDown) && half == record->hotHalf) return;
  PaintUpDown(owner, index, true, std::nullopt, point);
  record->hot = 1;
  record->hotHalf = half;
}

void onButton(HWND window, int pressed, LPARAM point) {
  if (UpDownRecord* record = upDownRecordOf(window)) {
    record->pressed = pressed;
    record->pressPoint = point;
  }
}

void onMouseLeave(HWND window) {
  UpDownRecord* record = upDownRecordOf(window);
  if (!record) return;
  if (SkinRecord* skin = ownerOf(window)) skin->lastHoverIndex = 0;
  record->hot = 0;
  PaintUpDown(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex), false);
}

}  // namespace

bool SkinUpDown(int skinIndex, HWND control) {
  if (!skinChildControls || !hasClass(control, UPDOWN_CLASSA)) return false;
  return subclassControl(skinIndex, control, &SkinRecord::upDownRecords, UpDownWindowProc,
                         [control](UpDownRecord& record) {
                           record.horizontal = (GetWindowLongPtrA(control, GWL_STYLE) & UDS_HORZ) ? 1 : 0;
                         }) != 0;
}

void ApplyUpDownSkin(int skinIndex, HWND parent) {
  forEachChildOfClass(parent, UPDOWN_CLASSA, [skinIndex](HWND control) { SkinUpDown(skinIndex, control); });
}

int UpDownHalfAt(int skinIndex, int upDownIndex, LPARAM point) {
  const UpDownRecord* record = recordAt(skinIndex, upDownIndex, &SkinRecord::upDownRecords);
  return record && record->hwnd ? secondHalfAt(*record, point) : 0;
}

void PaintUpDown(int skinIndex, int upDownIndex, std::optional<bool> hot, std::optional<bool> pressed,
                 std::optional<LPARAM> point) {
  const UpDownRecord* record = recordAt(skinIndex, upDownIndex, &SkinRecord::upDownRecords);
  if (!record || !record->hwnd) return;
  bool isHot = hot.value_or(record->hot != 0);
  bool isPressed = pressed.value_or(record->pressed != 0);
  Half hotHalf = Half::None;
  if (isHot) {
    // Without a point: the hovered half while no button is held (the control
    // repaints itself on hover), else the half the button went down on.
    int second = point ? secondHalfAt(*record, *point)
                       : (isPressed ? secondHalfAt(*record, record->pressPoint) : record->hotHalf);
    hotHalf = second ? Half::Second : Half::First;
  }
  bool horizontal = record->horizontal != 0;
  LookKey look;
  look << horizontal << hotHalf << isPressed;
  const Scale s = scaleOfControl(record->hwnd);
  paintSeeThrough(record->hwnd, SeeThroughImage::Area::Window, look, [&](DibCanvas& canvas, int w, int h) {
    render(canvas, horizontal, w, h, hotHalf, isPressed, s);
  });
}

LRESULT CALLBACK UpDownWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  switch (message) {
    case WM_MOVE:
      paintStored(window);
      break;
    case WM_PAINT:
      return onPaint(window);
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_NCPAINT:
      return 1;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(window);
      break;
    case WM_MOUSEMOVE:
      onMouseMove(window, lParam);
      break;
    case WM_LBUTTONDOWN:
      onButton(window, 1, lParam);
      break;
    case WM_LBUTTONUP:
      onButton(window, 0, lParam);
      break;
    case WM_MOUSELEAVE:
      onMouseLeave(window);
      break;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

}  // namespace skin
