// Check boxes and radio buttons: skinning and the two painters. A radio button
// is drawn as shapes, a check box from the engine's picture set; both captions
// are drawn with GDI+ to the right of the glyph.
#include "skin/controls/check_box.h"

#include "skin/controls/push_button.h"
#include "skin/core/control_kit.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/layers.h"
#include "skin/core/picture_set.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"

namespace skin {

namespace detail {
std::vector<CheckFrame>* checkFrameTrace = nullptr;
void(WINAPI* checkAnimationPause)(DWORD milliseconds) = &Sleep;
}  // namespace detail

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Picture set numbers of the check box.
constexpr int kLargeMark = 1;
constexpr int kBoxHot = 2;
constexpr int kCheckMark = 3;
constexpr int kSmallMark = 4;
constexpr int kBoxNormal = 5;
constexpr int kBoxDisabled = 6;

// Sizes at 96 DPI.
constexpr int kRadioGlyph = 12;       // diameter of the radio circle
constexpr int kRadioGlyphWidth = 13;  // what the caption leaves to the circle
constexpr int kNoMarkGlyphWidth = 21;

// The caption's colour. A disabled radio button's is grey ("Kj_Jzzts" where
// the window gives a disabled colour); a disabled check box keeps its text
// colour unless the window gives a disabled one.
COLORREF captionColour(HWND window, bool radio, bool disabled) {
  if (radio && disabled)
    return windowGivesDisabledText(window) ? disabledTextColourOf(window, kDisabledTextColour) : kDisabledTextColour;
  return textColourKeepingEnabled(window, disabled);
}

struct Look {
  bool checked = false;
  bool disabled = false;
  bool hot = false;
};

Look lookOf(HWND window, UINT state) {
  Look look;
  look.checked = SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  look.disabled = (state & ODS_DISABLED) != 0 || !IsWindowEnabled(window);
  look.hot = (state & ODS_HOTLIGHT) != 0 && !look.disabled;
  return look;
}

// The caption right of the glyph: never wrapped, an ampersand drawn as it is.
void drawCaption(GraphicsObj& graphics, const ButtonRecord& button, COLORREF colour,
                 const gdip::RectF& layout) {
  SolidBrushObj brush;
  brush.create(argbFromColour(colour, 254));
  FontObj font;
  createTextFont(font, button.fontName, static_cast<float>(button.fontSize), button.fontStyle);
  StringFormatObj format;
  format.create(0x1000);  // StringFormatFlagsNoWrap
  format.setAlignment(0);
  format.setLineAlignment(1);
  format.setHotkeyPrefix(1);  // "&Remember": the R underlined, as push buttons draw it
  graphics.drawString(button.text, font, layout, &format, brush);
}

PathObj ellipse(float x, float y, float diameter) {
  PathObj path;
  path.create();
  path.addEllipse(x, y, diameter, diameter);
  return path;
}

void fillRadial(GraphicsObj& graphics, const PathObj& path, gdip::ARGB centre, gdip::ARGB surround,
                float focus = -1.0f) {
  PathGradientBrushObj brush;
  if (!brush.createFromPath(path)) return;
  brush.setCentreColour(centre);
  brush.setSurroundColour(surround);
  if (focus >= 0) brush.setFocusScales(focus, focus);
  graphics.fillPath(brush, path);
}

void strokeEllipse(GraphicsObj& graphics, COLORREF colour, int alpha, float x, float y, float diameter,
                   float penWidth) {
  PenObj pen;
  pen.create(argbFromColour(colour, alpha), penWidth);
  graphics.drawEllipse(pen, x, y, diameter, diameter);
}

// The circle (and its glow and dot), which depends only on the size and look.
void drawRadioGlyph(GraphicsObj& graphics, const Look& look, const RECT& client, const Scale& s) {
  const int x = client.left, y = client.top;
  const int w = client.right - client.left, h = client.bottom - client.top;
  const float fx = static_cast<float>(x);
  const int diameter = s.px(kRadioGlyph);
  const float d = static_cast<float>(diameter);
  const float g = static_cast<float>(y + (h - diameter) / 2);  // the glyph's top
  const float left = static_cast<float>(x + s.px(2));          // the circle's left
  const float pen = s.f(1.0f);
  const COLORREF accent = accentColour;
  graphics.setSmoothingMode(4);

  PathObj circle = ellipse(left, g, d);
  SolidBrushObj white;
  white.create(argbFromColour(kWhite, 254));
  graphics.fillPath(white, circle);
  LinearGradientBrushObj shadow;  // darker towards the upper left
  shadow.create(makePoint(left + s.f(1), g + s.f(1)), makePoint(left + s.f(8), g + s.f(11)),
                argbFromColour(kBlack, 100), argbFromColour(kBlack, 0));
  graphics.fillPath(shadow, circle);

  if (look.hot) {
    // Only the ring between the circle and an 18-pixel circle round it is drawn.
    PathObj glow = ellipse(left - s.f(3), g - s.f(3), s.f(18));
    graphics.setClipPath(circle, gdip::CombineModeIntersect);
    graphics.setClipPath(glow, gdip::CombineModeXor);
    fillRadial(graphics, glow, argbFromColour(kWhite, 254), argbFromColour(kWhite, 0), 0.4f);
    fillRadial(graphics, glow, argbFromColour(accent, 255), argbFromColour(kWhite, 0), 0.3f);
    graphics.setClipRect(fx, static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
  }

  strokeEllipse(graphics, kBlack, 200, left, g, d, pen);
  strokeEllipse(graphics, kWhite, 254, static_cast<float>(x + s.px(3)),
                static_cast<float>(y + (h - s.px(11)) / 2 + s.px(1)), static_cast<float>(s.px(9)), pen);

  if (look.checked) {
    PathObj dot = ellipse(left + s.f(3), g + s.f(3), s.f(6));
    PenObj outline;
    outline.create(argbFromColour(kBlack, 150), pen);
    graphics.drawPath(outline, dot);
    outline.setColour(argbFromColour(accent, 150));
    graphics.drawPath(outline, dot);
    fillRadial(graphics, dot, argbFromColour(kWhite, 80),
               argbFromColour(look.disabled ? kDisabledTextColour : accent, 254));
  }
}

// The caption right of the circle.
void drawRadioCaption(GraphicsObj& graphics, const ButtonRecord& button, const Look& look, HWND window,
                      const RECT& client, const Scale& s) {
  const int x = client.left, y = client.top;
  const int w = client.right - client.left, h = client.bottom - client.top;
  drawCaption(graphics, button, captionColour(window, true, look.disabled),
              realRect(static_cast<float>(x + s.px(kRadioGlyphWidth) + s.px(2)), static_cast<float>(y + s.px(2)),
                       static_cast<float>(w), static_cast<float>(h)));
}

// Draws picture n of the set (at its size for the DPI) at (x, vertically
// centred), scaled about its centre; returns the picture's width (0 when
// there is none).
int drawPicture(GraphicsObj& graphics, int n, int x, const RECT& client, const Scale& s, float scale = 1.0f) {
  const BitmapObj& picture = pictureSet.decoded(n, s);
  if (picture.empty()) return 0;
  const int width = static_cast<int>(picture.width());
  const int height = static_cast<int>(picture.height());
  const int top = client.top + (client.bottom - client.top - height) / 2;
  const float w = static_cast<float>(width) * scale;
  const float h = static_cast<float>(height) * scale;
  graphics.drawImageRect(picture, static_cast<float>(x) + (static_cast<float>(width) - w) / 2,
                         static_cast<float>(top) + (static_cast<float>(height) - h) / 2, w, h);
  return width;
}

// An animation frame's mark: the small mark at 60 % when the box is checked,
// 50 % when not; the others at full size, none for frame 0.
float markScale(const Look& look, int frame) {
  return frame == kSmallMark ? (look.checked ? 0.6f : 0.5f) : (frame == 0 ? 0.0f : 1.0f);
}

// What picture n of the set is wide at the DPI (0 when there is none).
int pictureWidth(int n, const Scale& s) {
  const BitmapObj& picture = pictureSet.decoded(n, s);
  return picture.empty() ? 0 : static_cast<int>(picture.width());
}

// The box and its mark (an animation frame's mark, scaled), which depend only
// on the size, look and frame.
void drawCheckGlyph(GraphicsObj& graphics, const Look& look, const RECT& client, const Scale& s, bool animate,
                    int frame) {
  const int x = client.left;
  if (animate) {
    drawPicture(graphics, kBoxNormal, x, client, s);
    if (frame >= 1 && frame <= 4) drawPicture(graphics, frame, x, client, s, markScale(look, frame));
    return;
  }
  drawPicture(graphics, look.disabled ? kBoxDisabled : (look.hot ? kBoxHot : kBoxNormal), x, client, s);
  if (look.checked) drawPicture(graphics, kCheckMark, x, client, s);
}

// The caption right of the glyph: where it starts follows the last picture
// the glyph drew (the box, or the mark over it).
void drawCheckCaption(GraphicsObj& graphics, const ButtonRecord& button, const Look& look, HWND window,
                      const RECT& client, const Scale& s, bool animate, int frame) {
  const int x = client.left, y = client.top;
  const int w = client.right - client.left, h = client.bottom - client.top;
  int glyphWidth = 0;
  if (animate && detail::checkFrameTrace) detail::checkFrameTrace->push_back({window, frame, markScale(look, frame)});
  if (animate)
    glyphWidth = frame >= 1 && frame <= 4 ? pictureWidth(frame, s) : s.px(kNoMarkGlyphWidth);
  else
    glyphWidth = pictureWidth(look.checked ? kCheckMark
                                           : (look.disabled ? kBoxDisabled : (look.hot ? kBoxHot : kBoxNormal)), s);
  drawCaption(graphics, button, captionColour(window, false, look.disabled),
              realRect(static_cast<float>(x + glyphWidth - s.px(4)), static_cast<float>(y + s.px(2)),
                       static_cast<float>(w), static_cast<float>(h + s.px(1))));
}

// The frame both painters share: capture what lies behind the control, lay
// the glyph from the window's kept layers (drawn once per size and look) when
// `layered`, else draw it, draw the caption, copy into the back buffer and
// onto the control. `look` holds what the glyph depends on; the caption's
// inputs are added here.
template <class Glyph, class Caption>
void paintCheckButton(HWND window, LookKey look, COLORREF captionColour, bool layered, Glyph glyph, Caption caption) {
  const ButtonRecord* button = buttonRecordOf(window);
  if (!button) return;
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;
  LookKey layers = look;
  layers << button->kind << accentColour << scaleOfControl(window).dpi;
  look << button->kind << button->text << button->fontName << button->fontSize << button->fontStyle << captionColour;
  SeeThroughImage image(window, client, SeeThroughImage::Area::Client, look);
  if (!image) return;
  if (!image.reused()) {
    auto clip = [&](GraphicsObj& graphics) {
      graphics.setClipRect(static_cast<float>(client.left), static_cast<float>(client.top),
                           static_cast<float>(width), static_cast<float>(height));
    };
    SkinRecord* skin = ownerOf(window);
    const bool laid = layered && skin && layLayers(*skin, image.dc(), client.left, client.top, width, height, layers,
                                        [&](GraphicsObj& graphics) {
                                          clip(graphics);
                                          glyph(graphics, client);
                                        });
    GraphicsObj graphics;
    if (graphics.createFromHdc(image.dc())) {
      clip(graphics);
      if (!laid) glyph(graphics, client);
      caption(graphics, *button, client);
    }
  }  // the graphics object is gone (and flushed) before the image is copied
  image.copyBack();
  image.show();
}

struct AnimationStep {
  int frame;
  DWORD pause;
};
// Pressing a checked box shrinks the mark away; pressing an unchecked one
// grows it in with an overshoot.
constexpr AnimationStep kUncheckSteps[] = {{1, 50}, {3, 45}, {4, 30}, {0, 0}};
constexpr AnimationStep kCheckSteps[] = {{4, 50}, {3, 45}, {1, 40}, {3, 0}};

LookKey keyOf(const Look& look, bool animate, int frame) {
  LookKey key;
  key << look.checked << look.disabled << look.hot << animate << frame;
  return key;
}

}  // namespace


int checkButtonKind(LONG_PTR style) {
  if ((style & BS_OWNERDRAW) == BS_OWNERDRAW) return 0;
  if (!(style & 0x2) && (style & 0x1) && (style & 0x8) && !(style & 0x4)) return kRadioButton;
  if ((style & 0x2) && !(style & 0x4)) return kCheckBox;
  return 0;
}

bool skinCheckButton(int windowIndex, HWND child) {
  if (!skinChildControls || !hasClass(child, "Button")) return false;
  SkinRecord* skin = skinRegistry.at(windowIndex);
  if (!skin) return false;
  const int kind = checkButtonKind(GetWindowLongPtrA(child, GWL_STYLE));
  if (kind == 0 || skin->buttons.find(child)) return false;
  if (kind == kCheckBox) SetPropA(child, prop::kAnimatedCheck, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
  recordButton(windowIndex, child, kind);
  return true;
}

void applyCheckButtons(int windowIndex, HWND parent) {
  forEachChildOfClass(parent, "BUTTON", [windowIndex](HWND child) { skinCheckButton(windowIndex, child); });
}

// Glyphs of one layer laid at once come out at most two levels off drawing
// them over the background; a hot glyph (glow and circle) or a box with its
// mark over it is drawn, as it could come out three levels off.
void paintRadioButton(HWND window, UINT state) {
  const Look look = lookOf(window, state);
  const Scale s = scaleOfControl(window);
  paintCheckButton(
      window, keyOf(look, false, 0), captionColour(window, true, look.disabled), !look.hot,
      [&](GraphicsObj& graphics, const RECT& client) { drawRadioGlyph(graphics, look, client, s); },
      [&](GraphicsObj& graphics, const ButtonRecord& button, const RECT& client) {
        graphics.setSmoothingMode(4);
        drawRadioCaption(graphics, button, look, window, client, s);
      });
}

void paintCheckBox(HWND window, UINT state, bool animate, int frame) {
  const Look look = lookOf(window, state);
  const Scale s = scaleOfControl(window);
  paintCheckButton(
      window, keyOf(look, animate, frame), captionColour(window, false, look.disabled),
      !look.hot && !look.checked && !animate,
      [&](GraphicsObj& graphics, const RECT& client) { drawCheckGlyph(graphics, look, client, s, animate, frame); },
      [&](GraphicsObj& graphics, const ButtonRecord& button, const RECT& client) {
        drawCheckCaption(graphics, button, look, window, client, s, animate, frame);
      });
}

void playCheckAnimation(HWND window) {
  const bool checked = SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  const AnimationStep* steps = checked ? kUncheckSteps : kCheckSteps;
  for (int i = 0; i < 4; ++i) {
    paintCheckBox(window, 0, true, steps[i].frame);
    if (steps[i].pause) detail::checkAnimationPause(steps[i].pause);
  }
}

}  // namespace skin
