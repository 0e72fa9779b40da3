// Group boxes: apply routine, window procedure and painter.
#include "skin/controls/group_box.h"

#include <algorithm>
#include <string>

#include "skin/controls/drawn_kind.h"
#include "skin/controls/host_text.h"
#include "skin/controls/overlaid.h"
#include "skin/core/control_kit.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"
#include "skin/core/subclass.h"
#include "skin/core/system_look.h"

namespace skin {

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kDisabledText = 0x00707070;
constexpr int kCorner = 8;         // corner arc size (96 DPI)
constexpr int kCaptionIndent = 9;  // from the box's edge to the caption
constexpr int kCaptionGap = 3;     // free line on each side of the caption
constexpr int kAccentWidth = 3;    // the accent mark before the caption
constexpr int kAccentGap = 4;      // between the mark and the caption

bool isGroupBox(HWND control) {
  return (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX && className(control) == "Button";
}

// The frame line from the caption's right end round the box back to its left
// end (a closed figure when there is no caption).
void addFrame(PathObj& path, float left, float top, float right, float bottom, float corner, float gapLeft,
              float gapRight) {
  path.startFigure();
  if (gapRight > gapLeft) path.addLine(gapRight, top, right - corner, top);
  path.addArc(right - corner, top, corner, corner, 270, 90);
  path.addArc(right - corner, bottom - corner, corner, corner, 0, 90);
  path.addArc(left, bottom - corner, corner, corner, 90, 90);
  path.addArc(left, top, corner, corner, 180, 90);
  if (gapRight > gapLeft)
    path.addLine(left + corner / 2, top, gapLeft, top);
  else
    path.closeFigure();
}

struct Caption {
  std::wstring text;
  HFONT font = nullptr;
  SIZE size = {};
  int align = 0;  // BS_LEFT, BS_CENTER or BS_RIGHT bits
  bool hidePrefix = false;
  COLORREF colour = 0;
};

Caption captionOf(HWND control) {
  Caption caption;
  caption.text = windowTextW(control);
  caption.font = hostFontOf(control);
  caption.size = measureHostText(caption.font, caption.text);
  caption.align = static_cast<int>(GetWindowLongPtrW(control, GWL_STYLE) & BS_CENTER);
  caption.hidePrefix = (SendMessageW(control, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) != 0;
  caption.colour = textColourOf(control);
  return caption;
}

void draw(SeeThroughImage& image, const Caption& caption, const Scale& s) {
  const int w = image.width(), h = image.height();
  const int indent = s.px(kCaptionIndent), gap = s.px(kCaptionGap);
  // The caption's run: the accent mark, a gap, the text.
  const int mark = s.px(kAccentWidth) + s.px(kAccentGap);
  const int run = mark + caption.size.cx;
  int runLeft = indent;
  if (caption.align == BS_CENTER)
    runLeft = (w - run) / 2;
  else if (caption.align == BS_RIGHT)
    runLeft = w - indent - run;
  const int textLeft = runLeft + mark;
  const bool hasText = !caption.text.empty();
  const float one = s.f(1.0f);
  const float top = static_cast<float>(caption.size.cy / 2);
  const float corner = s.f(kCorner);
  {
    GraphicsObj& graphics = image.canvas().graphics();
    graphics.setSmoothingMode(4);
    float gapLeft = hasText ? static_cast<float>(runLeft - gap) : 0;
    float gapRight = hasText ? static_cast<float>(textLeft + caption.size.cx + gap) : 0;
    // A light line under a dark one: an etched edge over any background.
    PenObj light;
    light.create(argbFromColour(kWhite, 150), one);
    PathObj lower;
    lower.create();
    addFrame(lower, one * 1.5f, top + one, static_cast<float>(w) - one * 0.5f, static_cast<float>(h) - one * 0.5f,
             corner, gapLeft, gapRight);
    graphics.drawPath(light, lower);
    PenObj dark;
    dark.create(argbFromColour(kBlack, 70), one);
    PathObj upper;
    upper.create();
    addFrame(upper, one * 0.5f, top, static_cast<float>(w) - one * 1.5f, static_cast<float>(h) - one * 1.5f, corner,
             gapLeft, gapRight);
    graphics.drawPath(dark, upper);
    if (hasText) {
      // The accent: a short bar before the caption.
      SolidBrushObj accent;
      accent.create(argbFromColour(accentColour, 220));
      const int height = std::max<int>(s.px(4), caption.size.cy - s.px(6));
      graphics.fillRectangleI(accent, runLeft, (caption.size.cy - height) / 2, s.px(kAccentWidth), height);
    }
  }
  image.finish();
  if (!hasText) return;
  RECT r = {textLeft, 0, textLeft + caption.size.cx, caption.size.cy};
  drawHostText(image.dc(), caption.font, caption.text, r,
               DT_SINGLELINE | DT_NOCLIP | (caption.hidePrefix ? DT_HIDEPREFIX : 0u), caption.colour);
}

void paint(HWND control) {
  if (!IsWindowVisible(control)) return;
  Caption caption = captionOf(control);
  LookKey look;
  look << caption.text << caption.font << caption.align << caption.hidePrefix << caption.colour
       << IsWindowEnabled(control);
  SeeThroughImage image(control, SeeThroughImage::Area::Window, look);
  if (!image) return;
  if (!image.reused()) draw(image, caption, scaleOfControl(control));
  showUnderSiblings(image, control);
}

// Messages after which the system's button procedure has drawn the box its
// own way (or would on its next paint): the skin's look goes over it.
bool redrawsItself(UINT message) {
  return message == WM_SETTEXT || message == WM_ENABLE || message == WM_SETFONT || message == WM_UPDATEUISTATE ||
         message == BM_SETSTATE || message == BM_SETSTYLE || message == WM_STYLECHANGED;
}

LRESULT CALLBACK groupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  HostLookScope looks(window, isPaintMessage(message));
  LRESULT answer = 0;
  if (answerDrawnKindMessage(paint, window, message, wParam, answer)) return answer;
  LRESULT result = passOnToPrevious(window, message, wParam, lParam);
  if (redrawsItself(message) && isGroupBox(window)) paintGuarded(paint, window);
  return result;
}

}  // namespace

bool skinGroupBox(int owner, HWND control) {
  if (!control || !isGroupBox(control)) return false;
  if (!skinDrawnControl(owner, control, "Button", &SkinRecord::groupBoxRecords, groupBoxProc)) return false;
  defaultTextColours(control, owner, false, kDisabledText);
  return true;
}

void applyGroupBoxes(int owner, HWND parent) {
  forEachChildOfClass(parent, "Button", [owner](HWND control) { skinGroupBox(owner, control); });
}

void renumberGroupBoxes(SkinRecord& skin, int owner) { renumberRecords(skin, &SkinRecord::groupBoxRecords, owner); }

}  // namespace skin
