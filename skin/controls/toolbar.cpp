// Toolbars: recording, window procedure, renderer and button painter.
#include "skin/controls/toolbar.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "skin/controls/container.h"
#include "skin/controls/image_list_look.h"
#include "skin/core/control_kit.h"
#include "skin/core/dib_canvas.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/pictures.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"
#include "skin/core/system_look.h"
#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/core/per_thread.h"

namespace skin {

namespace {

// Button state bits and style values as the painter reads them.
constexpr int kChecked = 0x01;
constexpr int kPressed = 0x02;
constexpr int kEnabled = 0x04;
constexpr int kHidden = 0x08;
constexpr int kIndeterminate = 0x10;
constexpr int kStyleButton = 0x00;
constexpr int kStyleSeparator = 0x01;
constexpr int kStyleCheck = 0x02;
constexpr int kStyleCheckGroup = 0x06;
constexpr int kStyleDropDown = 0x08;
constexpr int kStyleWholeDropDown = 0x80;

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kGreyText = 0x00808080;
// Sizes at 96 DPI (scaled to the toolbar's DPI where drawn).
constexpr float kCornerSize = 5;
// Room on the right of a drop-down button for its divider and arrow.
constexpr int kDropDownRoom = 12;
// The arrow's left edge lies this far from the button's right edge.
constexpr int kArrowInset = 8;
// The engine's text size for a toolbar without a font of its own.
constexpr int kDefaultTextSize = 12;
// TBSTYLE_LIST: icon and text side by side.
constexpr LRESULT kListStyle = 0x1000;

LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return passOnToPrevious(window, message, wParam, lParam, prop::kToolbarProc);
}

// The 7 x 5 drop-down arrow, decoded once per GDI+ session and thread
// (decoding a PNG costs more under Wine than drawing a whole button; a GDI+
// picture must not be drawn by two threads at once).
const BitmapObj& dropDownArrow() {
  thread_local SessionPicture* picture = nullptr;
  return perThread(picture).get(pictures::drop_down_arrow_png, pictures::drop_down_arrow_png_size);
}

// What the painter reads of one button.
struct ButtonData {
  int image = 0;
  int command = 0;
  int state = 0;
  int style = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::wstring text;

  bool isDropDown() const { return style == kStyleDropDown || style == kStyleWholeDropDown; }
};

// Asks the toolbar's own procedure directly: the painter's questions need not
// pass through the skin's procedures (under Wine each costs window-property
// look-ups, several times the answer itself).
LRESULT ask(HWND toolbar, WNDPROC own, UINT message, WPARAM wParam, LPARAM lParam) {
  return own ? callProcedure(own, toolbar, message, wParam, lParam) : SendMessageW(toolbar, message, wParam, lParam);
}

ButtonData readButton(HWND toolbar, WNDPROC own, int index) {
  ButtonData data;
  TBBUTTON button = {};
  if (!ask(toolbar, own, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return data;
  data.image = button.iBitmap;
  data.command = button.idCommand;
  data.state = button.fsState;
  data.style = button.fsStyle;
  RECT r = {};
  ask(toolbar, own, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  data.left = r.left;
  data.top = r.top;
  data.width = r.right - r.left;
  data.height = r.bottom - r.top;
  LRESULT length = ask(toolbar, own, TB_GETBUTTONTEXTW, static_cast<WPARAM>(data.command), 0);
  if (length > 0) {
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    ask(toolbar, own, TB_GETBUTTONTEXTW, static_cast<WPARAM>(data.command), reinterpret_cast<LPARAM>(text.data()));
    data.text = text.data();
  }
  return data;
}

// --- One button's parts.

void fillSolid(GraphicsObj& graphics, const PathObj& shape, Gdiplus::ARGB colour) {
  SolidBrushObj brush;
  brush.create(colour);
  graphics.fillPath(brush, shape);
}

// A path gradient over the shape: `centre` inside the focus, `surround` at the edge.
void fillGlow(GraphicsObj& graphics, const PathObj& shape, float scaleX, float scaleY, Gdiplus::ARGB centre,
              Gdiplus::ARGB surround) {
  PathGradientBrushObj brush;
  if (!brush.createFromPath(shape)) return;
  brush.setCentreColour(centre);
  brush.setSurroundColour(surround);
  brush.setFocusScales(scaleX, scaleY);
  graphics.fillPath(brush, shape);
}

// An engraved line: dark, and light one line beside it (right of it when
// `vertical`, else below it); each line is `line` pixels wide.
void engrave(GraphicsObj& graphics, int x1, int y1, int x2, int y2, bool vertical, int line) {
  int dx = vertical ? line : 0, dy = vertical ? 0 : line;
  strokeCrispLine(graphics, argbFromColour(kBlack, 100), x1, y1, x2, y2, line);
  strokeCrispLine(graphics, argbFromColour(kWhite, 150), x1 + dx, y1 + dy, x2 + dx, y2 + dy, line);
}

// The rounded body of a hot, pressed or checked button, its outline and the
// divider of a drop-down button.
void drawBody(GraphicsObj& graphics, const Scale& scale, const ButtonData& b, bool hot) {
  bool pressed = (b.state & kPressed) != 0;
  bool checked = (b.state & kChecked) != 0;
  if (!hot && !pressed && !checked) return;
  float l = static_cast<float>(b.left), t = static_cast<float>(b.top);
  float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
  const float corner = scale.f(kCornerSize);
  const float one = static_cast<float>(scale.px(1)), two = static_cast<float>(scale.px(2));
  const float four = static_cast<float>(scale.px(4)), six = static_cast<float>(scale.px(6));
  PathObj shape;
  shape.create();
  addRoundedRect(shape, l, t, w, h, corner);
  if (pressed) {
    LinearGradientBrushObj gradient;
    gradient.create(makePoint(l, t), makePoint(l, t + h), argbFromColour(kBlack, 60), argbFromColour(kWhite, 100));
    graphics.fillPath(gradient, shape);
  } else if (checked) {
    fillSolid(graphics, shape, argbFromColour(kWhite, 100));
    fillSolid(graphics, shape, argbFromColour(accentColour, 16));
    fillGlow(graphics, shape, (w - four) / w, (h - four) / h, argbFromColour(kWhite, 100),
             argbFromColour(accentColour, 80));
  } else {
    fillSolid(graphics, shape, argbFromColour(kWhite, 100));
    fillSolid(graphics, shape, argbFromColour(accentColour, 10));
    fillGlow(graphics, shape, (w - four) / w, (h - six) / h, argbFromColour(kWhite, 10),
             argbFromColour(accentColour, 60));
  }
  if (b.style != kStyleSeparator) {
    PenObj dark;
    dark.create(argbFromColour(kBlack, 100), scale.f(1));
    graphics.drawPath(dark, shape);
    PathObj inner;
    inner.create();
    addRoundedRect(inner, l + one, t + one, w - two, h - two, corner);
    PenObj light;
    light.create(argbFromColour(kWhite, 60), scale.f(1));
    graphics.drawPath(light, inner);
  }
  if (b.isDropDown()) {
    int x = b.left + b.width - scale.px(kDropDownRoom);
    engrave(graphics, x, b.top + scale.px(3), x, b.top + b.height - scale.px(3), true, scale.px(1));
  }
}

// What every button of one render shares, read from the toolbar once.
struct ToolbarLook {
  HWND toolbar = nullptr;
  WNDPROC own = nullptr;  // the toolbar's own procedure (below the skin's)
  HIMAGELIST images = nullptr;  // the toolbar's own ("Kj_wtjb")
  int imageCount = 0;
  SIZE iconSize = {0, 0};
  bool list = false;  // icon and text side by side
  int clientWidth = 0;
  Scale scale;
  COLORREF textColour = 0;      // of enabled buttons ("Kj_Ztys", else the window's)
  COLORREF greyTextColour = 0;  // of disabled and indeterminate ones
  FontObj font;
  StringFormatObj format;
};

// The toolbar's scale: that of the skinned window it is registered with.
Scale toolbarScale(HWND toolbar) {
  if (const SkinRecord* skin = skinRegistry.at(propInt(toolbar, prop::kToolbarOwner))) return scaleOf(*skin);
  return scaleOfControl(toolbar);
}

// What the buttons share, without the font and format (made only to draw).
void readShared(HWND toolbar, ToolbarLook& look) {
  look.toolbar = toolbar;
  look.own = reinterpret_cast<WNDPROC>(readProp(toolbar, prop::kToolbarProc));
  look.images = static_cast<HIMAGELIST>(readProp(toolbar, prop::kHeldHandle));
  look.imageCount = look.images ? ImageList_GetImageCount(look.images) : 0;
  int cx = 0, cy = 0;
  if (look.imageCount > 0 && ImageList_GetIconSize(look.images, &cx, &cy)) look.iconSize = {cx, cy};
  look.list = (ask(toolbar, look.own, TB_GETSTYLE, 0, 0) & kListStyle) != 0;
  RECT client = {};
  GetClientRect(toolbar, &client);
  look.clientWidth = client.right;
  look.textColour = enabledTextColourOf(toolbar);
  look.greyTextColour = disabledTextColourOf(toolbar, kGreyText);
  look.scale = toolbarScale(toolbar);
}

// The toolbar's font as the record holds it: family, size, style.
// The engine's own size (no font of the toolbar's) is a size at 96 DPI; the
// toolbar's font is in its own pixels already.
struct FontChoice {
  std::string name = kDefaultFontName;
  int size = kDefaultTextSize;
  int style = 0;
};

FontChoice fontOf(HWND toolbar, const Scale& scale) {
  FontChoice font;
  font.size = scale.px(kDefaultTextSize);
  if (const ToolbarRecord* record = toolbarRecordOf(toolbar)) {
    font.name = record->fontName;
    font.size = record->engineFontSize ? scale.px(record->fontSize) : record->fontSize;
    font.style = record->fontStyle;
  }
  return font;
}

void makeTextTools(ToolbarLook& look, const FontChoice& font) {
  createTextFont(look.font, font.name, static_cast<float>(font.size), font.style);
  look.format.create(0x800);  // measure trailing spaces
  look.format.setAlignment(1);
  look.format.setLineAlignment(1);
  look.format.setTrimming(3);  // ellipsis character
}

void readLook(HWND toolbar, ToolbarLook& look) {
  readShared(toolbar, look);
  makeTextTools(look, fontOf(toolbar, look.scale));
}

// A separator that begins a new row (at the left edge, not the first button)
// runs across the toolbar; any other stands upright in its place.
void drawSeparator(GraphicsObj& graphics, const ToolbarLook& look, int index, const ButtonData& b) {
  const Scale& s = look.scale;
  const int line = s.px(1);
  if (b.left <= s.px(9) && index >= 1) {
    int y = b.top + b.height - s.px(5);
    engrave(graphics, b.left + s.px(3), y, b.left + look.clientWidth - s.px(6), y, false, line);
  } else {
    int x = b.left + (b.width - s.px(2)) / 2;
    engrave(graphics, x, b.top + s.px(3), x, b.top + b.height - s.px(3), true, line);
  }
}

// Where the icon goes: beside the text in list layout, above it otherwise;
// an enabled drop-down icon moves left to leave room for the arrow.
POINT iconPlace(const ButtonData& b, SIZE icon, bool list, bool besideArrow, const Scale& s) {
  if (list) return {b.left + s.px(2), b.top + (b.height - icon.cy) / 2};
  int room = besideArrow ? s.px(10) : 0;
  return {b.left + (b.width - icon.cx - room) / 2, b.top + s.px(2)};
}

// The icon is drawn straight from the image list, as an icon made from it
// (ImageList_GetIcon) would draw itself: making one costs about a millisecond
// under Wine, more than the rest of the button.
void drawIcon(HDC dc, const ToolbarLook& look, const ButtonData& b, bool besideArrow, bool greyed) {
  POINT at = iconPlace(b, look.iconSize, look.list, besideArrow, look.scale);
  if (greyed)
    DrawDisabledIcon(dc, at.x, at.y, look.images, b.image, b.state);
  else
    ImageList_Draw(look.images, b.image, dc, at.x, at.y, ILD_TRANSPARENT);
}

// Icon (and arrow) by style; other style values (any extra bit) get neither.
void drawIconByStyle(DibCanvas& canvas, HDC dc, const ToolbarLook& look, const ButtonData& b, bool hasIcon) {
  bool greyed = (b.state & kIndeterminate) || !(b.state & kEnabled);
  switch (b.style) {
    case kStyleButton:
    case kStyleCheck:
    case kStyleCheckGroup:
      if (hasIcon) drawIcon(dc, look, b, false, greyed);
      return;
    case kStyleDropDown:
      if (hasIcon) drawIcon(dc, look, b, !greyed, greyed);
      break;
    case kStyleWholeDropDown:
      // Greyed only when no bit but the indeterminate one is set.
      greyed = (b.state & ~kIndeterminate) == 0;
      if (hasIcon) drawIcon(dc, look, b, !greyed, greyed);
      break;
    default:
      return;
  }
  // GDI drew the icon; the arrow goes on with GDI+ over the same pixels.
  GdiFlush();
  const BitmapObj& arrow = dropDownArrow();
  if (arrow.empty()) return;
  const Scale& s = look.scale;
  int aw = s.px(arrow.width()), ah = s.px(arrow.height());
  float x = static_cast<float>(b.left + b.width - s.px(kArrowInset));
  float y = static_cast<float>(b.top + (b.height - ah) / 2);
  GraphicsObj& graphics = canvas.graphics();
  // A picture drawn larger than it is is smoothed.
  if (!s.unscaled()) graphics.setInterpolationMode(7);
  graphics.drawImageRect(arrow, x, y, static_cast<float>(aw), static_cast<float>(ah));
}

void drawText(GraphicsObj& graphics, const ToolbarLook& look, const ButtonData& b, SIZE icon) {
  if (b.text.empty()) return;
  COLORREF colour = look.greyTextColour;
  if (!(b.state & kIndeterminate) && (b.state & kEnabled)) colour = look.textColour;
  SolidBrushObj brush;
  brush.create(argbFromColour(colour));
  float room = b.isDropDown() ? static_cast<float>(look.scale.px(kDropDownRoom)) : 0;
  float two = static_cast<float>(look.scale.px(2));
  float l = static_cast<float>(b.left), t = static_cast<float>(b.top);
  float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
  float cx = static_cast<float>(icon.cx), cy = static_cast<float>(icon.cy);
  Gdiplus::RectF layout =
      look.list ? realRect(l + cx, t + two, w - cx - room, h) : realRect(l, t + cy, w - room, h - cy);
  graphics.drawString(b.text, look.font, layout, &look.format, brush);
}

// One button, as read, into `dc` (the toolbar's client image).
void drawButtonData(const ToolbarLook& look, int index, const ButtonData& b, HDC dc, bool hot) {
  if (b.state & kHidden) return;
  bool hasIcon = b.image >= 0 && b.image < look.imageCount;
  SIZE icon = hasIcon ? look.iconSize : SIZE{0, 0};
  DibCanvas canvas(dc);
  drawBody(canvas.graphics(), look.scale, b, hot);
  if (b.style == kStyleSeparator) drawSeparator(canvas.graphics(), look, index, b);
  // The icon is drawn with GDI: GDI+ lets go of the pixels first.
  canvas.finish();
  drawIconByStyle(canvas, dc, look, b, hasIcon);
  GdiFlush();
  drawText(canvas.graphics(), look, b, icon);
}

void drawButton(const ToolbarLook& look, int index, HDC dc, bool hot) {
  drawButtonData(look, index, readButton(look.toolbar, look.own, index), dc, hot);
}

// Everything a render reads: the shared values, the font, the image list's
// pictures, the hot item and every button as read.
LookKey renderLook(const ToolbarLook& look, const FontChoice& font, int hot, const std::vector<ButtonData>& buttons) {
  LookKey key;
  key << look.imageCount << look.iconSize.cx << look.iconSize.cy << look.list << look.clientWidth << look.scale.dpi
      << look.textColour << look.greyTextColour
      << font.name << font.size << font.style << hot << static_cast<int>(buttons.size());
  addImageListTo(key, look.images);
  for (const ButtonData& b : buttons)
    key << b.image << b.command << b.state << b.style << b.left << b.top << b.width << b.height << b.text;
  return key;
}

// The greyed form of one pixel (0x00RRGGBB, as a 32-bit DIB holds it): black,
// grey and white become 0, which the copy leaves out; any other becomes the
// grey of its mean, reddened by `redLift`.
DWORD greyedPixel(DWORD pixel, int redLift) {
  int red = static_cast<int>((pixel >> 16) & 0xFF);
  int green = static_cast<int>((pixel >> 8) & 0xFF);
  int blue = static_cast<int>(pixel & 0xFF);
  if (red == green && green == blue) return 0;
  int mean = (red + green + blue) / 3;
  // A near-white pixel of an indeterminate button stays within one byte.
  DWORD r = static_cast<DWORD>(std::min(mean + redLift, 255));
  DWORD g = static_cast<DWORD>(mean);
  return (r << 16) | (g << 8) | g;
}

// --- Window procedure rows.

LRESULT onPaint(HWND window, ToolbarRecord& record) {
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  if (record.dirty)
    RenderToolbar(window);
  else
    RepaintFromBackBuffer(window, true, false, paint.hdc);
  EndPaint(window, &paint);
  return 0;
}

LRESULT onEraseBackground(HWND window, ToolbarRecord& record, HDC dc) {
  if (!record.dirty) record.dirty = ToolbarNeedsRender(window) ? 1 : 0;
  SetBkMode(dc, TRANSPARENT);
  return 1;
}

// The painter follows a new image list: the program may destroy the old one.
LRESULT onSetImageList(HWND window, ToolbarRecord& record, WPARAM wParam, LPARAM lParam) {
  record.dirty = 1;
  LRESULT previous = passOn(window, TB_SETIMAGELIST, wParam, lParam);
  writeProp(window, prop::kHeldHandle, reinterpret_cast<HANDLE>(SendMessageA(window, TB_GETIMAGELIST, 0, 0)));
  return previous;
}

void onMouseMove(HWND window, ToolbarRecord& record) {
  record.dirty = 1;
  if (record.leaveTracked) return;
  record.leaveTracked = 1;
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
}

}  // namespace

ToolbarRecord* toolbarRecordOf(HWND toolbar) {
  if (!toolbar) return nullptr;
  ToolbarRecord* record = recordAt(propInt(toolbar, prop::kToolbarOwner), propInt(toolbar, prop::kToolbarIndex),
                                   &SkinRecord::toolbarRecords);
  return record && record->hwnd == toolbar ? record : nullptr;
}

bool SkinToolbar(int, HWND toolbar) {
  if (!hasClass(toolbar, TOOLBARCLASSNAMEA) || toolbarRecordOf(toolbar)) return false;
  // The toolbar's own image list: read when drawing, never deleted here.
  writeProp(toolbar, prop::kHeldHandle, reinterpret_cast<HANDLE>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0)));
  RegisterToolbar(toolbar);
  return true;
}

void ApplyToolbarSkin(int skinIndex, HWND parent) {
  forEachChildOfClass(parent, TOOLBARCLASSNAMEA, [skinIndex](HWND toolbar) { SkinToolbar(skinIndex, toolbar); });
}

void RegisterToolbar(HWND toolbar) {
  int owner = skinnedAncestorIndex(toolbar);
  SkinRecord* skin = skinRegistry.at(owner);
  if (!skin || !toolbar || skin->toolbarRecords.find(toolbar)) return;
  int index = skin->toolbarRecords.addRecord();
  ToolbarRecord& record = skin->toolbarRecords[index];
  record.dirty = 1;
  ControlFont font = captureControlFont(toolbar);
  record.fontName = font.name.empty() ? std::string(kDefaultFontName) : font.name;
  // Without a font of its own the toolbar's text has the engine's size.
  record.engineFontSize = SendMessageA(toolbar, WM_GETFONT, 0, 0) == 0 || font.size == 0 ? 1 : 0;
  record.fontSize = font.size != 0 ? font.size : kDefaultTextSize;
  record.fontStyle = font.style;
  record.hwnd = toolbar;
  // Properties first: the procedure may see a message as soon as it is in place.
  WNDPROC previous = procedureToReplace(toolbar);
  record.previousProc = previous;
  setPropInt(toolbar, prop::kToolbarIndex, index);
  setPropInt(toolbar, prop::kToolbarOwner, owner);
  writeProp(toolbar, prop::kToolbarProc, reinterpret_cast<HANDLE>(previous));
  installProcedure(toolbar, &ToolbarWindowProc);
  if (FindWindowExA(toolbar, nullptr, nullptr, nullptr)) RegisterContainer(toolbar);
}

void RenderToolbar(HWND toolbar) {
  ToolbarLook look;
  readShared(toolbar, look);
  FontChoice font = fontOf(toolbar, look.scale);
  int count = static_cast<int>(ask(toolbar, look.own, TB_BUTTONCOUNT, 0, 0));
  int hot = static_cast<int>(ask(toolbar, look.own, TB_GETHOTITEM, 0, 0));
  std::vector<ButtonData> buttons;
  for (int i = 0; i < count; ++i) buttons.push_back(readButton(toolbar, look.own, i));
  // The client area in window coordinates, where the back-buffer copy and the
  // repaint from it place the toolbar's image too. With nothing read changed,
  // the kept look is shown and copied back as it is.
  SeeThroughImage image(toolbar, clientAreaWithScrollBars(toolbar), SeeThroughImage::Area::Client,
                        renderLook(look, font, hot, buttons));
  if (image) {
    if (!image.reused()) {
      makeTextTools(look, font);
      for (int i = 0; i < count; ++i)
        drawButtonData(look, i, buttons[static_cast<std::size_t>(i)], image.dc(), i == hot);
    }
    image.copyBack(false, false, true);
    WindowDc dc(toolbar, GetDcExcludingChildren(toolbar));
    if (dc.get()) image.showAt(dc.get(), 0, 0);
  }
  if (ToolbarRecord* record = toolbarRecordOf(toolbar)) record->dirty = 0;
}

void DrawToolbarButton(HWND toolbar, int index, HDC dc, bool hot) {
  ToolbarLook look;
  readLook(toolbar, look);
  drawButton(look, index, dc, hot);
}

void DrawDisabledIcon(HDC dc, int x, int y, HIMAGELIST images, int image, int buttonState) {
  int cx = 0, cy = 0;
  if (!dc || !images || !ImageList_GetIconSize(images, &cx, &cy) || cx <= 0 || cy <= 0) return;
  MemoryImage icon = MemoryImage::create(cx, cy);
  if (!icon) return;
  ImageList_Draw(images, image, icon.dc(), 0, 0, ILD_TRANSPARENT);
  GdiFlush();
  DIBSECTION section = {};
  if (GetObjectA(icon.bitmap(), sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits) return;
  auto* pixels = static_cast<DWORD*>(section.dsBm.bmBits);
  int redLift = (buttonState & kIndeterminate) ? 20 : 0;
  std::size_t count = static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy);
  for (std::size_t i = 0; i < count; ++i) pixels[i] = greyedPixel(pixels[i], redLift);
  TransparentBlt(dc, x, y, cx, cy, icon.dc(), 0, 0, cx, cy, 0);
}

bool ToolbarNeedsRender(HWND toolbar) {
  const SkinRecord* skin = skinRegistry.at(propInt(toolbar, prop::kToolbarOwner));
  if (!skin) return false;
  return skin->moving ? skin->sizing != 0 : skin->active != 0;
}

LRESULT CALLBACK ToolbarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer, prop::kToolbarProc)) return answer;
  ToolbarRecord* record = toolbarRecordOf(window);
  if (!record) return passOn(window, message, wParam, lParam);
  switch (message) {
    case WM_MOVE:
      // What lies behind it changed: rendered again, not shown from the back buffer.
      record->dirty = 1;
      if (transparentControls) InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_SIZE:
      record->dirty = 1;
      break;
    case WM_PAINT:
      if (skinChildControls) return onPaint(window, *record);
      break;
    case WM_ERASEBKGND:
      if (transparentControls) return onEraseBackground(window, *record, reinterpret_cast<HDC>(wParam));
      break;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(window);
      break;
    case WM_MOUSEMOVE:
      onMouseMove(window, *record);
      break;
    case WM_LBUTTONDOWN:
      record->dirty = 1;
      break;
    case WM_MOUSELEAVE:
      record->leaveTracked = 0;
      record->dirty = 1;
      break;
    case TB_SETIMAGELIST:
      return onSetImageList(window, *record, wParam, lParam);
    default:
      // The program changed buttons (enabled, checked, hidden, added, ...):
      // nothing else would ask for a new render while the window is inactive
      // or its controls are opaque.
      if (message >= WM_USER) record->dirty = 1;
      break;
  }
  return passOn(window, message, wParam, lParam);
}

void renumberToolbars(SkinRecord& skin, int owner) {
  for (ToolbarRecord& toolbar : skin.toolbarRecords) setPropInt(toolbar.hwnd, prop::kToolbarOwner, owner);
  renumberRecords(skin, &SkinRecord::containerRecords, owner);
}

void releaseToolbarHandles(HWND toolbar) {
  if (HANDLE brush = takeProp(toolbar, prop::kColourBrush)) DeleteObject(brush);
}

}  // namespace skin
