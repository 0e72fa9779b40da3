// Push buttons: skinning, the window procedure all skinned buttons share, the
// push-button painter (vector look or nine-part image skin) and the hover fade.
#include "skin/controls/push_button.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "skin/controls/check_box.h"
#include "skin/core/host_changes.h"
#include "skin/core/control_kit.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/layers.h"
#include "skin/core/picture_set.h"
#include "skin/core/primitives.h"
#include "skin/core/shared_ops.h"
#include "skin/core/properties.h"
#include "skin/core/system_look.h"

namespace skin {

namespace detail {
std::vector<FadeBlend>* fadeBlendTrace = nullptr;
}  // namespace detail

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kSilver = 0xC0C0C0;
constexpr COLORREF kDarkDisabledFace = 0x4E4A46;  // a disabled button's face under a light text colour
// The focus frame keeps this colour whatever the accent is.
constexpr COLORREF kFocusFrameColour = 0x00DDCA22;
// "宋体"

constexpr UINT kFadeInterval = 20;  // ms between two blends
constexpr int kFadeLastStep = 10;   // steps 2..10 blend with alpha 25 * step

// The button's record and its skinned window's, each property read once.
ButtonRecord* buttonAndSkinOf(HWND window, SkinRecord*& skin) {
  skin = ownerOf(window);
  ButtonRecord* button = skin ? skin->buttons.at(propInt(window, prop::kRecordIndex)) : nullptr;
  return button && button->hwnd == window ? button : nullptr;
}

// A device context that reports no resolution is unusable. A window's own
// (a paint's) always reports one; asking costs a round trip for others.
bool usableDc(HDC dc) { return dc && (GetObjectType(dc) == OBJ_DC || GetDeviceCaps(dc, HORZRES) != 0); }

// --- Painting helpers (colours 0x00BBGGRR with an alpha).

void fillSolid(GraphicsObj& graphics, const PathObj& path, COLORREF colour, int alpha) {
  SolidBrushObj brush;
  brush.create(argbFromColour(colour, alpha));
  graphics.fillPath(brush, path);
}

// Vertical gradient from (x, top) to (x, bottom), `from` at the top.
void fillVertical(GraphicsObj& graphics, const PathObj& path, float x, float top, float bottom,
                  gdip::ARGB from, gdip::ARGB to) {
  LinearGradientBrushObj brush;
  brush.create(makePoint(x, top), makePoint(x, bottom), from, to);
  graphics.fillPath(brush, path);
}

void stroke(GraphicsObj& graphics, const PathObj& path, COLORREF colour, int alpha, float width = 1.0f) {
  PenObj pen;
  pen.create(argbFromColour(colour, alpha), width);
  graphics.drawPath(pen, path);
}

PathObj roundedRect(float x, float y, float width, float height, float corner) {
  PathObj path;
  path.create();
  addRoundedRect(path, x, y, width, height, corner);
  return path;
}

// One part of the image skin: a corner at its natural size, or (tiled) an edge
// or the centre filled into the rectangle, its tiles starting at the top left.
// Away from 96 DPI the part is resampled to its scaled size first.
void drawPart(GraphicsObj& graphics, const ButtonImage::Part& part, float x, float y, float width,
              float height, bool tiled, const Scale& s) {
  if (part.width <= 0 || part.height <= 0 || width <= 0 || height <= 0) return;
  const int w = s.px(part.width), h = s.px(part.height);
  std::vector<unsigned int> scaled;
  if (!s.unscaled()) scaled = resamplePixels(part.pixels.data(), part.width, part.height, w, h);
  const std::vector<unsigned int>& source = s.unscaled() ? part.pixels : scaled;
  if (source.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
  BitmapObj bitmap;
  // The bitmap reads the pixels in place; GDI+ only reads them here.
  auto* pixels = reinterpret_cast<BYTE*>(const_cast<unsigned int*>(source.data()));
  if (!bitmap.fromScan0(w, h, w * 4, PixelFormat32bppARGB, pixels)) return;
  if (!tiled) {
    graphics.drawImageRect(bitmap, x, y, static_cast<float>(w), static_cast<float>(h));
    return;
  }
  TextureBrushObj brush;
  if (!brush.create(bitmap, gdip::WrapModeTile)) return;
  brush.translateTransform(x, y);
  graphics.fillRectangle(brush, x, y, width, height);
}

// Draws one state's nine parts at the image's target rectangle, each part at
// its scaled size.
void drawImageState(GraphicsObj& graphics, const ButtonImage& image, ButtonImage::State state, const Scale& s) {
  const RECT& target = image.target();
  const float x = static_cast<float>(target.left), y = static_cast<float>(target.top);
  const float w = static_cast<float>(target.right - target.left);
  const float h = static_cast<float>(target.bottom - target.top);
  auto pw = [&](int k) { return static_cast<float>(s.px(image.part(state, k).width)); };
  auto ph = [&](int k) { return static_cast<float>(s.px(image.part(state, k).height)); };
  auto part = [&](int k) -> const ButtonImage::Part& { return image.part(state, k); };
  drawPart(graphics, part(1), x, y, pw(1), ph(1), false, s);
  drawPart(graphics, part(2), x, y + h - ph(2), pw(2), ph(2), false, s);
  drawPart(graphics, part(3), x + w - pw(3), y, pw(3), ph(3), false, s);
  drawPart(graphics, part(4), x + w - pw(4), y + h - ph(4), pw(4), ph(4), false, s);
  drawPart(graphics, part(5), x, y + ph(1), pw(5), h - ph(1) - ph(2), true, s);
  drawPart(graphics, part(6), x + pw(1), y, w - pw(1) - pw(3), ph(6), true, s);
  drawPart(graphics, part(7), x + w - pw(7), y + ph(3), pw(7), h - ph(3) - ph(4), true, s);
  drawPart(graphics, part(8), x + pw(1), y + h - ph(8), w - pw(2) - pw(4), ph(8), true, s);
  drawPart(graphics, part(9), x + pw(1), y + ph(1), w - pw(1) - pw(3), h - ph(1) - ph(2), true, s);
}

// The clip inside the image skin's border.
void setInnerClip(GraphicsObj& graphics, const ButtonImage& image, float x, float y, float w, float h,
                  const Scale& s) {
  const float i = static_cast<float>(s.px(image.inset()));
  const float one = static_cast<float>(s.px(1));
  PathObj clip;
  clip.create();
  addRoundedRectInt(clip, x + i - one, y + i - one, w - 2 * i + one, h - 2 * i + one,
                    static_cast<float>(s.px(image.cornerSize())));
  graphics.setClipPath(clip);
}

// Image mode: the state's parts drawn unclipped, then the inner clip again.
void drawImageUnclipped(GraphicsObj& graphics, const ButtonImage& image, ButtonImage::State state,
                        float x, float y, float w, float h, const Scale& s) {
  graphics.resetClip();
  drawImageState(graphics, image, state, s);
  setInnerClip(graphics, image, x, y, w, h, s);
}

// Whether the window's text colour is light (a dark skin): then a button
// without an image skin gets a dark face, washed dark and outlined light,
// which its light caption reads on.
bool darkFaces(const SkinRecord& skin) {
  if (skin.textColour < 0) return false;
  const COLORREF text = static_cast<COLORREF>(skin.textColour);
  return GetRValue(text) + GetGValue(text) + GetBValue(text) > 3 * 128;
}

// The caption's colour in `state`.
COLORREF captionColourOf(HWND window, UINT state) {
  return (state & ODS_DISABLED) ? disabledTextColourOf(window, kDisabledTextColour) : enabledTextColourOf(window);
}

// The button's shapes, which depend only on its size and state: drawn with its
// top left at (0, 0) onto its kept layers.
void drawPushButtonShapes(GraphicsObj& graphics, ButtonImage* image, UINT state, int width, int height,
                          const Scale& s, bool darkFace) {
  const float x = 0, y = 0;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The outline runs a pen's width inside the right and bottom edges.
  const float one = static_cast<float>(s.px(1));
  const float corner = image ? static_cast<float>(s.px(image->cornerSize())) : s.f(5);
  const float pen = s.f(1.0f);
  const COLORREF accent = accentColour;

  if (image) {
    graphics.setSmoothingMode(4);
    graphics.setPixelOffsetMode(2);
    image->setTarget(0, 0, width, height);
    setInnerClip(graphics, *image, x, y, w, h, s);
  }
  const bool dark = darkFace && !image;
  const COLORREF edge = dark ? kWhite : kBlack;
  fillSolid(graphics, roundedRect(x, y, w - one, h - one, corner), dark ? kBlack : kWhite, dark ? 60 : 160);

  if (state & ODS_DISABLED) {
    PathObj body = roundedRect(x, y, w - one, h - one, s.f(5));
    fillSolid(graphics, body, dark ? kDarkDisabledFace : kSilver, 255);
    fillVertical(graphics, body, x, y, y + h, argbFromColour(kWhite, 10), argbFromColour(kWhite, 50));
    if (image) {
      graphics.resetClip();
      drawImageState(graphics, *image, ButtonImage::Disabled, s);
    } else {
      stroke(graphics, body, edge, 80, pen);
    }
    return;
  }
  PathObj body = roundedRect(x, y, w - one, h - one, corner);
  fillVertical(graphics, body, x, y, y + h - one, argbFromColour(kWhite, 30), argbFromColour(kGrey, 60));
  if (state & ODS_HOTLIGHT) {
    if (image) {
      fillVertical(graphics, body, x, y, y + h - one, argbFromColour(accent, 30), argbFromColour(kBlack, 10));
      drawImageUnclipped(graphics, *image, ButtonImage::Hot, x, y, w, h, s);
    } else if (dark) {
      fillVertical(graphics, body, x, y, y + h - one, argbFromColour(accent, 110), argbFromColour(accent, 40));
      stroke(graphics, body, edge, 150, pen);
      stroke(graphics, body, accent, 100, pen);
    } else {
      fillVertical(graphics, body, x, y, y + h - one, argbFromColour(accent, 60), argbFromColour(kWhite, 80));
      fillVertical(graphics, body, x, y, y + h - one, argbFromColour(kWhite, 100), argbFromColour(accent, 30));
      stroke(graphics, body, kBlack, 150, pen);
      stroke(graphics, body, accent, 100, pen);
    }
  } else if (state & ODS_FOCUS) {
    if (image) {
      drawImageUnclipped(graphics, *image, ButtonImage::Focus, x, y, w, h, s);
    } else {
      graphics.setClipPath(body);
      for (float penWidth : {1.0f, 2.0f, 3.0f}) stroke(graphics, body, kFocusFrameColour, 120, s.f(penWidth));
      graphics.resetClip();
      stroke(graphics, body, edge, 80, pen);
    }
  } else if (image) {
    drawImageUnclipped(graphics, *image, ButtonImage::Normal, x, y, w, h, s);
  } else {
    stroke(graphics, body, edge, 120, pen);
  }
  if (state & ODS_SELECTED) {
    const float inset = static_cast<float>(s.px(2));
    PathObj pressed = roundedRect(x + inset, y + inset, w - static_cast<float>(s.px(3)),
                                  h - static_cast<float>(s.px(3)), s.f(5));
    fillVertical(graphics, pressed, inset, inset, h - inset, argbFromColour(accent, dark ? 90 : 60),
                 dark ? argbFromColour(kBlack, 60) : argbFromColour(kWhite, 100));
  }
}

// Composes the whole push button onto `canvas` (which holds its background):
// its shapes laid from the window's kept layers, then its caption, centred
// (an ampersand underlines the next character). With an image skin the
// caption keeps to the inside of the image's border, except when disabled.
// The hot look (one button at a time, faded in) draws its shapes one by one
// over the background: its six layers laid at once would come out up to three
// levels off that, the other states' at most two.
void composePushButton(HDC canvas, HWND window, SkinRecord& skin, const ButtonRecord& button, ButtonImage* image,
                       UINT state, const RECT& rect) {
  const Scale s = scaleOfControl(window);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const bool dark = darkFaces(skin);
  auto shapes = [&](GraphicsObj& graphics) { drawPushButtonShapes(graphics, image, state, width, height, s, dark); };
  LookKey layers;
  layers << state << image << accentColour << s.dpi << dark;
  if ((state & ODS_HOTLIGHT) || !layLayers(skin, canvas, rect.left, rect.top, width, height, layers, shapes)) {
    GraphicsObj graphics;
    if (graphics.createFromHdc(canvas)) shapes(graphics);
  }

  GraphicsObj graphics;
  if (!graphics.createFromHdc(canvas)) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (image) {
    graphics.setSmoothingMode(4);
    graphics.setPixelOffsetMode(2);
    if (!(state & ODS_DISABLED)) setInnerClip(graphics, *image, 0, 0, w, h, s);
  }
  const COLORREF textColour = captionColourOf(window, state);
  SolidBrushObj brush;
  brush.create(argbFromColour(textColour, 255));
  FontObj font;
  createTextFont(font, button.fontName, static_cast<float>(button.fontSize), button.fontStyle);
  StringFormatObj format;
  format.create();
  format.setAlignment(1);
  format.setLineAlignment(1);
  format.setHotkeyPrefix(1);
  graphics.drawString(button.text, font, realRect(0, static_cast<float>(s.px(2)), w, h), &format, brush);
}

// --- Fades.

void endFade(std::size_t position) {
  KillTimer(nullptr, fadeList[position]->timerId);
  fadeList.erase(fadeList.begin() + static_cast<std::ptrdiff_t>(position));  // DC and image go with it
}

VOID CALLBACK fadeTimerProc(HWND, UINT, UINT_PTR timerId, DWORD) { fadeTick(timerId); }

// --- Window procedure rows.

// The button painted hot last drops its hot look when the mouse has come
// straight from it onto another button: its own leave notice may arrive only
// after the new button's first move, too late to be seen as "at once".
void coolPreviousButton(SkinRecord& skin, int index) {
  if (skin.hoverKind != hover::kPushButton || skin.lastHoverIndex == 0 || skin.lastHoverIndex == index) return;
  const ButtonRecord* previous = skin.buttons.at(skin.lastHoverIndex);
  if (!previous || !IsWindow(previous->hwnd) || previous->mouseDown) return;
  repaintButton(previous->hwnd, previous->focused ? ODS_FOCUS : 0, false);
}

// Hover: the button takes the hot look (faded in) when it was not the control
// painted hot last. While the button is held down the pressed look stays.
void onMouseMove(HWND window, SkinRecord& skin, const ButtonRecord& button, int index) {
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  skin.hoverIndex = index;
  if (button.mouseDown) return;
  if (skin.lastHoverIndex != skin.hoverIndex || skin.hoverKind != hover::kPushButton) {
    coolPreviousButton(skin, index);
    repaintButton(window, 0, true);
    skin.lastHoverIndex = skin.hoverIndex;
    skin.hoverKind = hover::kPushButton;
  }
}

void onMouseLeave(HWND window, SkinRecord& skin, const ButtonRecord& button, int index) {
  // Another button has taken the hot look since and repainted this one.
  if (skin.hoverKind == hover::kPushButton && skin.lastHoverIndex != 0 && skin.lastHoverIndex != index) return;
  skin.lastHoverIndex = 0;
  if (button.mouseDown) return;  // dragged off while held: the pressed look stays
  repaintButton(window, button.focused ? ODS_FOCUS : 0, false);
}

// Check boxes and radio buttons paint themselves on WM_PAINT.
LRESULT paintOnPaintMessage(HWND window, int kind) {
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  if (kind == kRadioButton)
    paintRadioButton(window, 0);
  else
    paintCheckBox(window, 0, false, 0);
  EndPaint(window, &paint);
  return 0;
}

// Pass on, then repaint a check box or radio button: the button procedure of
// Windows draws these kinds itself, in the system look, on a change of check
// state, focus, push state, text or enabling. `radioState` is the radio
// button's state.
LRESULT passOnThenRepaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT radioState) {
  const LRESULT result = passOnToPrevious(window, message, wParam, lParam);
  const ButtonRecord* button = buttonRecordOf(window);  // looked up again: the message may have run anything
  if (button && button->kind == kRadioButton) paintRadioButton(window, radioState);
  if (button && button->kind == kCheckBox) paintCheckBox(window, 0, false, 0);
  return result;
}

LRESULT onLeftButtonDown(HWND window, ButtonRecord& button, WPARAM wParam, LPARAM lParam) {
  button.mouseDown = 1;
  if (button.kind == kPushButton) return passOnToPrevious(window, WM_LBUTTONDOWN, wParam, lParam);
  const LRESULT result = passOnToPrevious(window, WM_LBUTTONDOWN, wParam, lParam);
  const ButtonRecord* again = buttonRecordOf(window);
  if (again && again->kind == kRadioButton) paintRadioButton(window, ODS_SELECTED);
  if (again && again->kind == kCheckBox) playCheckAnimation(window);
  return result;
}

}  // namespace

// --- Records and skinning.

ButtonRecord* buttonRecordOf(HWND window) { return recordOf(window, &SkinRecord::buttons); }

bool isSkinnablePushButton(LONG_PTR style) {
  if ((style & BS_OWNERDRAW) == BS_OWNERDRAW) return false;
  if (style & 0x2) return false;
  if ((style & 0x1) && (style & 0x8)) return false;
  return (style & 0x4) == 0;
}

void recordButton(int windowIndex, HWND window, int kind) {
  subclassControl(windowIndex, window, &SkinRecord::buttons, buttonProc, [&](ButtonRecord& button) {
    button.kind = kind;
    button.text = windowTextW(window);
    const ControlFont font = captureControlFont(window);
    button.fontName = font.name.empty() ? kDefaultFontName : font.name;
    button.fontSize = font.size != 0 ? font.size : scaleOfControl(window).px(12);
    button.fontStyle = font.style;
    defaultTextColours(window, windowIndex, false, kDisabledTextColour);
  });
}

bool skinPushButton(int windowIndex, HWND child) {
  if (!skinChildControls || !hasClass(child, "Button")) return false;
  SkinRecord* skin = skinRegistry.at(windowIndex);
  if (!skin) return false;
  const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
  if (!isSkinnablePushButton(style) || skin->buttons.find(child)) return false;
  recordButton(windowIndex, child, kPushButton);
  if (ButtonRecord* button = buttonRecordOf(child)) button->isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  // Owner-drawn from now on: Windows asks the parent to draw the button.
  changeStyleBits(child, GWL_STYLE, 0, BS_OWNERDRAW);
  return true;
}

void applyPushButtons(int windowIndex, HWND parent) {
  forEachChildOfClass(parent, "BUTTON", [windowIndex](HWND child) { skinPushButton(windowIndex, child); });
}

// A push button as the system draws one, in the system's colours.
static void drawSystemPushButton(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  if (item.itemState & ODS_FOCUS) {
    // The default button's dark outline, as the system draws a focused one.
    FrameRect(dc, &area, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&area, -1, -1);
  }
  UINT state = DFCS_BUTTONPUSH | ((item.itemState & ODS_SELECTED) ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0);
  DrawFrameControl(dc, &area, DFC_BUTTON, state);
  const std::wstring text = windowTextW(item.hwndItem);
  if (!text.empty()) {
    RECT textArea = area;
    if (item.itemState & ODS_SELECTED) OffsetRect(&textArea, 1, 1);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    ScopedSelect selected(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (item.itemState & ODS_FOCUS) {
    RECT focus = area;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

bool buttonParentRelay(UINT message, WPARAM, LPARAM lParam, HWND sender, LRESULT& result) {
  if (message != WM_DRAWITEM) return false;
  const int owner = propInt(sender, prop::kOwnerIndex);
  const int index = propInt(sender, prop::kRecordIndex);
  if (owner < 1 || index < 1) return false;
  DRAWITEMSTRUCT item;
  std::memcpy(&item, reinterpret_cast<const void*>(lParam), sizeof(item));
  const ButtonRecord* button = recordAt(owner, index, &SkinRecord::buttons);
  if (button && button->hwnd != sender) button = nullptr;
  // Anything else owner-drawn (a list, a combo box, a list view, a static)
  // is the program's to draw: the request goes on to it.
  if (item.CtlType != ODT_BUTTON || !button || button->kind != kPushButton) return false;
  if (systemLook)
    drawSystemPushButton(item);
  else
    paintPushButton(item.hwndItem, item.hDC, item.itemState, item.rcItem);
  result = 1;
  return true;
}

// --- The shared window procedure.

LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  HostLookScope looks(window, isPaintMessage(message));
  SkinRecord* skin = nullptr;
  ButtonRecord* button = buttonAndSkinOf(window, skin);
  if (!button || !skin) return passOnToPrevious(window, message, wParam, lParam);
  switch (message) {
    case WM_MOVE:
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_SETFOCUS:
      button->focused = 1;
      if (button->kind != kPushButton) return passOnThenRepaint(window, message, wParam, lParam, 0);
      break;
    case WM_KILLFOCUS:
      button->focused = 0;
      if (button->kind != kPushButton) return passOnThenRepaint(window, message, wParam, lParam, 0);
      break;
    case WM_SETTEXT:
      button->text = messageText(window, lParam);
      if (button->kind != kPushButton) return passOnThenRepaint(window, message, wParam, lParam, 0);
      break;
    case WM_ENABLE:
      if (button->kind != kPushButton) return passOnThenRepaint(window, message, wParam, lParam, 0);
      break;
    case WM_PAINT:
      if (button->kind != kPushButton) return paintOnPaintMessage(window, button->kind);
      break;  // the button procedure sends WM_DRAWITEM to the parent
    case WM_LBUTTONDBLCLK:
      return 0;  // a double click counts as one click
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(window);
      break;
    case WM_NCPAINT:
      return defaultProcedure(window, WM_NCPAINT, static_cast<WPARAM>(-1), lParam);
    case BM_SETCHECK:
      if (button->kind != kPushButton) return passOnThenRepaint(window, message, wParam, lParam, ODS_SELECTED);
      break;
    case BM_SETSTATE:
      if (wParam == 0 && button->mouseDown) return 0;  // the pressed look stays while held
      if (button->kind != kPushButton) return passOnThenRepaint(window, message, wParam, lParam, 0);
      break;
    case WM_GETDLGCODE:
      // The dialog manager moves its default from push button to push button
      // by these codes (Enter presses the focused one); an owner-drawn button
      // would answer neither.
      if (button->kind == kPushButton)
        return (passOnToPrevious(window, message, wParam, lParam) & ~(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) |
               (button->isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      break;
    case BM_SETSTYLE:
      // The dialog manager making the button its default, or no longer: noted,
      // and the button stays owner-drawn.
      if (button->kind == kPushButton &&
          ((wParam & BS_TYPEMASK) == BS_PUSHBUTTON || (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)) {
        button->isDefault = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        return passOnToPrevious(window, message, (wParam & ~WPARAM{BS_TYPEMASK}) | BS_OWNERDRAW, lParam);
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && button->kind != kPushButton)
        return passOnThenRepaint(window, message, wParam, lParam, ODS_SELECTED);
      break;
    case WM_MOUSEMOVE:
      onMouseMove(window, *skin, *button, propInt(window, prop::kRecordIndex));
      break;
    case WM_LBUTTONDOWN:
      return onLeftButtonDown(window, *button, wParam, lParam);
    case WM_LBUTTONUP:
      button->mouseDown = 0;
      skin->lastHoverIndex = 0;  // the next mouse move repaints the hot look
      break;
    case WM_CAPTURECHANGED:
      button->mouseDown = 0;  // the press ended elsewhere; do not hold the pressed look
      break;
    case WM_MOUSELEAVE:
      onMouseLeave(window, *skin, *button, propInt(window, prop::kRecordIndex));
      break;
    case WM_DESTROY:
      stopFadesOf(window);  // a fade must not outlive its window's device context
      break;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

// --- Painting.

void repaintButton(HWND window, UINT state, bool hot) {
  const ButtonRecord* button = buttonRecordOf(window);
  if (!button) return;
  if (hot) state |= ODS_HOTLIGHT;
  if (!IsWindowEnabled(window)) state |= ODS_DISABLED;
  RECT client;
  GetClientRect(window, &client);
  switch (button->kind) {
    case kPushButton: {
      ScopedGetDC dc(window);
      paintPushButton(window, dc, state, client);
      break;
    }
    case kRadioButton:
      paintRadioButton(window, state);
      break;
    case kCheckBox:
      paintCheckBox(window, state, false, 0);
      break;
  }
}

void paintPushButton(HWND window, HDC dc, UINT state, const RECT& rect) {
  SkinRecord* skin = nullptr;
  const ButtonRecord* button = buttonAndSkinOf(window, skin);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (!button || !skin || width <= 0 || height <= 0) return;
  std::shared_ptr<ButtonImage> image;
  if (skin->hasButtonImage && skin->buttonImage && skin->buttonImage->loaded()) image = skin->buttonImage;

  // The caption's colour for the state (the other one is not read: each
  // reading is a round trip to the window server).
  LookKey look;
  look << state << button->text << button->fontName << button->fontSize << button->fontStyle << image.get()
       << captionColourOf(window, state);
  SeeThroughImage canvas(window, rect, SeeThroughImage::Area::Client, look);
  if (!canvas) return;
  if (!canvas.reused()) composePushButton(canvas.dc(), window, *skin, *button, image.get(), state, rect);
  canvas.copyBack();
  stopAllFades();
  if (state & ODS_HOTLIGHT) {
    startFade(window, width, height, canvas.take());
    return;
  }
  // An unusable device context: draw on the window's own.
  canvas.show(usableDc(dc) ? dc : nullptr);
}

// --- Fades.

void startFade(HWND window, int width, int height, MemoryImage image) {
  auto fade = std::make_unique<FadeRecord>();
  fade->step = 1;
  fade->window = window;
  fade->windowDc = WindowDc(window, GetDC(window));
  fade->width = width;
  fade->height = height;
  fade->image = std::move(image);
  fade->timerId = SetTimer(nullptr, 0, kFadeInterval, &fadeTimerProc);
  if (!fade->timerId) return;  // no timer: the fade is dropped with its DC and image
  fadeList.push_back(std::move(fade));
}

void fadeTick(UINT_PTR timerId) {
  auto it = std::find_if(fadeList.begin(), fadeList.end(),
                         [timerId](const std::unique_ptr<FadeRecord>& fade) { return fade->timerId == timerId; });
  if (it == fadeList.end()) return;
  const std::size_t position = static_cast<std::size_t>(it - fadeList.begin());
  FadeRecord& fade = **it;
  if (!IsWindow(fade.window)) {  // the button went away under the fade
    endFade(position);
    return;
  }
  ++fade.step;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(25 * fade.step), 0};
  GdiAlphaBlend(fade.windowDc.get(), 0, 0, fade.width, fade.height, fade.image.dc(), 0, 0, fade.width,
                fade.height, blend);
  if (detail::fadeBlendTrace) detail::fadeBlendTrace->push_back({fade.window, 25 * fade.step});
  if (fade.step >= kFadeLastStep) endFade(position);
}

void stopAllFades() {
  for (const auto& fade : fadeList) KillTimer(nullptr, fade->timerId);
  fadeList.clear();
}

void stopFadesOf(HWND window) {
  for (std::size_t i = fadeList.size(); i-- > 0;)
    if (fadeList[i]->window == window) endFade(i);
}

}  // namespace skin
