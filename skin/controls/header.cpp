// Header controls: apply routine, window procedure and painter.
#include "skin/controls/header.h"

#include <optional>
#include <utility>
#include <vector>

#include "skin/controls/image_list_look.h"
#include "skin/core/control_kit.h"
#include "skin/core/dib_canvas.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"
#include "skin/core/system_look.h"
#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr int kItemEndZone = 5;  // pixels (at 96 DPI) at each end of an item that belong to no item (the divider)
constexpr int kTextBufferSize = 260;

// An icon from ImageList_GetIcon, destroyed with the owner.
class ScopedIcon {
 public:
  explicit ScopedIcon(HICON icon) : icon_(icon) {}
  ScopedIcon(const ScopedIcon&) = delete;
  ScopedIcon& operator=(const ScopedIcon&) = delete;
  ~ScopedIcon() {
    if (icon_) DestroyIcon(icon_);
  }
  HICON get() const { return icon_; }

 private:
  HICON icon_;
};

// A memory device context, deleted with the owner.
class ScopedMemoryDc {
 public:
  ScopedMemoryDc() : dc_(CreateCompatibleDC(nullptr)) {}
  ScopedMemoryDc(const ScopedMemoryDc&) = delete;
  ScopedMemoryDc& operator=(const ScopedMemoryDc&) = delete;
  ~ScopedMemoryDc() {
    if (dc_) DeleteDC(dc_);
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// Texts measured in one font on a surface over a memory device context
// compatible with the screen. A paint makes one for all its items: under
// Wine, finding a font family by name costs more than the rest of an item.
class TextMeasure {
 public:
  TextMeasure(const std::string& family, int size, int style) {
    if (dc_.get()) graphics_.createFromHdc(dc_.get());
    createTextFont(font_, family, static_cast<float>(size), style, Gdiplus::UnitWorld);
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  const FontObj& font() const { return font_; }
  // The bounding width without a layout size or format, rounded down, plus 1.
  int width(const std::wstring& text) {
    Gdiplus::RectF bounds(0, 0, 0, 0);
    graphics_.measureString(text, font_, realRect(0, 0, 0, 0), nullptr, bounds);
    return static_cast<int>(bounds.Width) + 1;
  }

 private:
  ScopedMemoryDc dc_;
  GraphicsObj graphics_;
  FontObj font_;
};

HeaderRecord* headerRecordOf(HWND window) { return recordOf(window, &SkinRecord::headerRecords); }

int itemCount(HWND header) { return static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)); }

RECT itemRect(HWND header, int item) {
  RECT r = {};
  SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(item - 1), reinterpret_cast<LPARAM>(&r));
  return r;
}

// What one paint needs of the record, copied before the header is asked for
// its items (a callback item text goes to the host, which may do anything).
struct PaintState {
  bool buttons = false;
  int hotItem = 0;  // 0 when the header is not hot
  int pressedItem = 0;
  HIMAGELIST imageList = nullptr;
  int margin = 0;
  std::string fontName;
  int fontSize = 0;
  int fontStyle = 0;
  COLORREF textColour = 0;
};

struct HeaderItem {
  RECT rect = {};
  std::wstring text;
  int format = 0;
  int image = 0;
};

HeaderItem readItem(HWND header, int item) {
  HeaderItem result;
  result.rect = itemRect(header, item);
  wchar_t text[kTextBufferSize] = {};
  HDITEMW data = {};
  data.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_IMAGE;
  data.pszText = text;
  data.cchTextMax = kTextBufferSize;
  SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(item - 1), reinterpret_cast<LPARAM>(&data));
  text[kTextBufferSize - 1] = L'\0';
  result.text = text;
  result.format = data.fmt;
  result.image = data.iImage;
  return result;
}

// The 1-based number of the item shown rightmost (columns may be reordered).
int lastOnScreen(HWND header, int count) {
  if (count < 1) return 0;
  std::vector<int> order(static_cast<std::size_t>(count), 0);
  if (!SendMessageA(header, HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data())))
    return count;
  int last = order.back() + 1;
  return last >= 1 && last <= count ? last : count;
}

// The list view's client right edge when the header belongs to one, else -1.
int listViewRight(HWND header) {
  HWND parent = GetParent(header);
  if (!parent || className(parent) != WC_LISTVIEWA) return -1;
  RECT client = {};
  GetClientRect(parent, &client);
  return client.right;
}

void fillVertical(GraphicsObj& graphics, int x, int top, int width, int height, Gdiplus::ARGB from, Gdiplus::ARGB to) {
  LinearGradientBrushObj gradient;
  gradient.create(makePoint(0, 0), makePoint(0, static_cast<float>(top + height)), from, to);
  graphics.fillRectangleI(gradient, x, top, width, height);
}

// Where the icon starts: at the margin, unless a right-aligned or centred
// item has room for icon and text.
int iconX(int format, int width, int iconWidth, int textWidth, int margin) {
  bool fits = textWidth + iconWidth + margin < width;
  if (format & HDF_RIGHT) return fits ? width - iconWidth - textWidth : margin;
  if (format & HDF_CENTER) return fits ? (width - iconWidth - margin - textWidth) / 2 : margin;
  return margin;
}

// Everything an item's image is drawn from besides its rectangle and the
// engine-wide options.
LookKey itemLook(const PaintState& state, const HeaderItem& data, int item, int w, bool withIcon) {
  LookKey look;
  look << w << data.text << data.format << state.buttons << (item == state.hotItem) << (item == state.pressedItem)
       << state.margin << state.fontName << state.fontSize << state.fontStyle << state.textColour << withIcon;
  if (withIcon) {
    look << data.image;
    addImageListTo(look, state.imageList);
  }
  return look;
}

// Draws item `item` into an image of its rectangle (the last item of a list
// view's header widened to the list view's right edge) and shows it on `dc`.
// The font is made for the first item that is not a kept look.
void paintItem(HWND header, const PaintState& state, std::optional<TextMeasure>& measure, int item, bool last,
               int listRight, HDC dc) {
  HeaderItem data = readItem(header, item);
  RECT r = data.rect;
  int top = r.top;
  int h = r.bottom - r.top;
  int w = r.right - r.left;
  int c = w;
  if (last && listRight >= 0 && r.right < listRight) {
    c = listRight - r.left;
    r.right = listRight;
  }
  bool withIcon = (data.format & HDF_IMAGE) && state.imageList;
  SeeThroughImage image(header, r, SeeThroughImage::Area::Client, itemLook(state, data, item, w, withIcon));
  if (!image) return;
  if (image.reused()) {
    image.show(dc);
    return;
  }
  if (!measure) measure.emplace(state.fontName, state.fontSize, state.fontStyle);
  DibCanvas& canvas = image.canvas();
  canvas.blend({0, top, c, top + h}, kWhite, transparentControls ? controlAlpha : 255);
  GraphicsObj& graphics = canvas.graphics();
  if (state.buttons)
    fillVertical(graphics, 0, top, c, h, argbFromColour(kWhite, 80), argbFromColour(accentColour, 120));
  else
    fillVertical(graphics, 0, top, c, h, argbFromColour(accentColour, 60), argbFromColour(accentColour, 10));
  if (state.buttons && item == state.hotItem)
    fillVertical(graphics, 0, top, w, h, argbFromColour(accentColour, 60), argbFromColour(kBlack, 30));
  if (state.buttons && item == state.pressedItem)
    fillVertical(graphics, 0, top, w, h, argbFromColour(kBlack, 30), argbFromColour(kWhite, 120));

  // The divider covers the item's last pixel column (its last few away from
  // 96 DPI): a whole-pixel pen centred on them.
  const int dividerWidth = scaleOfControl(header).px(1);
  float divider = static_cast<float>(w) - static_cast<float>(dividerWidth) / 2.0f - 0.5f;
  LinearGradientBrushObj shade;
  shade.create(makePoint(divider, static_cast<float>(top)), makePoint(divider, static_cast<float>(top + h)),
               argbFromColour(kBlack, 60), argbFromColour(kWhite, 50));
  PenObj line;
  line.create(shade, static_cast<float>(dividerWidth));
  graphics.drawLine(line, divider, static_cast<float>(top), divider, static_cast<float>(top + h));

  ScopedIcon icon(withIcon ? ImageList_GetIcon(state.imageList, data.image, ILD_TRANSPARENT) : nullptr);
  BitmapObj picture;
  int iw = 0;
  int ih = 0;
  if (icon.get() && picture.fromHicon(icon.get())) {
    iw = static_cast<int>(picture.width());
    ih = static_cast<int>(picture.height());
  }
  int tw = measure->width(data.text);
  int x = iconX(data.format, w, iw, tw, state.margin);
  if (iw > 0)
    graphics.drawImageRect(picture, static_cast<float>(x), static_cast<float>(h - ih) / 2, static_cast<float>(iw),
                           static_cast<float>(ih));

  StringFormatObj format;
  format.create(0);
  format.setTrimming(3);  // ellipsis character
  SolidBrushObj ink;
  ink.create(argbFromColour(state.textColour));
  graphics.drawString(data.text, measure->font(),
                      realRect(static_cast<float>(iw + x), 0, static_cast<float>(w - iw - 2 * state.margin),
                               static_cast<float>(h)),
                      &format, ink);
  image.show(dc);
}

void paintStored(HWND window) {
  if (headerRecordOf(window)) PaintHeader(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex));
}

LRESULT onPaint(HWND window) {
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  paintStored(window);
  EndPaint(window, &ps);
  return 0;
}

// Repaints when the mouse enters another item, unless the button is held;
// over no item (a divider zone) the hot look is cleared on every move.
void onMouseMove(HWND window, LPARAM point) {
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  HeaderRecord* record = headerRecordOf(window);
  SkinRecord* skin = ownerOf(window);
  if (!record || !skin) return;
  int owner = propInt(window, prop::kOwnerIndex);
  int index = propInt(window, prop::kRecordIndex);
  enterHover(*skin, index, hover::kHeader);
  record->hot = 1;
  record->hotItem = HeaderItemAt(owner, index, point);
  if (record->hotItem >= 1) {
    if (record->hotItem == record->paintedHotItem || record->pressed) return;
    PaintHeader(owner, index);
    record->paintedHotItem = record->hotItem;
  } else {
    record->paintedHotItem = 0;
    record->hot = 0;
    PaintHeader(owner, index);
  }
}

void onLeftButtonDown(HWND window) {
  HeaderRecord* record = headerRecordOf(window);
  if (!record) return;
  record->pressed = 1;
  if (record->hotItem > 0) record->pressedItem = record->hotItem;
}

void onLeftButtonUp(HWND window) {
  HeaderRecord* record = headerRecordOf(window);
  if (!record) return;
  record->pressed = 0;
  record->pressedItem = 0;
}

void onMouseLeave(HWND window) {
  HeaderRecord* record = headerRecordOf(window);
  if (!record) return;
  if (SkinRecord* skin = ownerOf(window)) skin->lastHoverIndex = 0;
  record->paintedHotItem = 0;
  record->hotItem = 0;
  record->hot = 0;
  paintStored(window);
}

// Records and subclasses one header. Its font is read now: a list view's
// header has the list view's, a stand-alone header its own ("宋体" 12 without one).
void skinHeader(int skinIndex, HWND header) {
  ControlFont font = captureControlFont(header);
  subclassControl(skinIndex, header, &SkinRecord::headerRecords, HeaderWindowProc, [&](HeaderRecord& record) {
    record.buttons = (GetWindowLongPtrA(header, GWL_STYLE) & HDS_BUTTONS) ? 1 : 0;
    record.fontName = std::move(font.name);
    record.fontStyle = font.style;
    record.fontSize = font.size;
  });
}

}  // namespace

bool SkinHeaderOf(int skinIndex, HWND control) {
  if (!skinChildControls) return false;
  // A list view's header is its child.
  HWND header = hasClass(control, WC_HEADERA) ? control
                : hasClass(control, WC_LISTVIEWA) ? FindWindowExA(control, nullptr, WC_HEADERA, nullptr)
                                                  : nullptr;
  if (!header || readProp(header, prop::kPreviousProc)) return false;
  skinHeader(skinIndex, header);
  return true;
}

void ApplyHeaderSkin(int skinIndex, HWND parent) {
  forEachChildOfClass(parent, WC_HEADERA, [skinIndex](HWND header) { SkinHeaderOf(skinIndex, header); });
  forEachChildOfClass(parent, WC_LISTVIEWA, [skinIndex](HWND list) { SkinHeaderOf(skinIndex, list); });
}

int HeaderItemAt(int skinIndex, int headerIndex, LPARAM point) {
  const HeaderRecord* record = recordAt(skinIndex, headerIndex, &SkinRecord::headerRecords);
  if (!record || !record->hwnd) return 0;
  int x = static_cast<short>(loWord(point));
  int count = itemCount(record->hwnd);
  const int zone = scaleOfControl(record->hwnd).px(kItemEndZone);
  for (int item = 1; item <= count; ++item) {
    RECT r = itemRect(record->hwnd, item);
    if (r.left + zone <= x && x <= r.right - zone) return item;
  }
  return 0;
}

int MeasureTextWidth(const std::string& text, const std::string& fontFamily, int fontSize, int fontStyle) {
  return TextMeasure(fontFamily, fontSize, fontStyle).width(widen(text));
}

void PaintHeader(int skinIndex, int headerIndex, HDC dc) {
  const HeaderRecord* record = recordAt(skinIndex, headerIndex, &SkinRecord::headerRecords);
  if (!record || !record->hwnd) return;
  HWND header = record->hwnd;
  PaintState state;
  state.buttons = record->buttons != 0;
  // While the button is held the hot shade stays where the last hover paint
  // put it: the header repaints itself as the pressed mouse moves, and the
  // item under the mouse is not hot then.
  state.hotItem = !record->hot ? 0 : record->pressed ? record->paintedHotItem : record->hotItem;
  state.pressedItem = record->pressedItem;
  // The image list is the program's, and it may set another and destroy the
  // old one at any time: it is asked for on every paint.
  state.imageList = reinterpret_cast<HIMAGELIST>(SendMessageA(header, HDM_GETIMAGELIST, 0, 0));
  state.margin = static_cast<int>(SendMessageA(header, HDM_GETBITMAPMARGIN, 0, 0));
  state.fontName = record->fontName;
  state.fontSize = record->fontSize;
  state.fontStyle = record->fontStyle;
  state.textColour = textColourKeepingEnabled(header, !IsWindowEnabled(header));
  std::optional<TextMeasure> measure;
  int count = itemCount(header);
  int listRight = listViewRight(header);
  WindowDc own;
  if (!dc) {
    own = WindowDc(header, GetDC(header));
    dc = own.get();
  }
  if (!dc) return;
  int last = lastOnScreen(header, count);
  for (int item = 1; item <= count; ++item) paintItem(header, state, measure, item, item == last, listRight, dc);
  copyToBackBuffer(header, dc, false, false);
}

LRESULT CALLBACK HeaderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
    case WM_MOUSEMOVE:
      onMouseMove(window, lParam);
      break;
    case WM_LBUTTONDOWN:
      onLeftButtonDown(window);
      break;
    case WM_LBUTTONUP:
      onLeftButtonUp(window);
      break;
    case WM_MOUSELEAVE:
      onMouseLeave(window);
      break;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

}  // namespace skin
