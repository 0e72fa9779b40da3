// Tab controls: apply routine, window procedure and painter.
#include "skin/controls/tab.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skin/controls/drawn_kind.h"
#include "skin/controls/host_text.h"
#include "skin/controls/image_list_look.h"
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
constexpr COLORREF kDisabledText = 0x00808080;
constexpr int kCorner = 6;       // corner arc size (96 DPI)
constexpr int kAccentBar = 3;    // the selected tab's accent bar
constexpr int kSelectedGrow = 2; // the selected tab stands out this far
constexpr int kIconGap = 4;      // between a tab's icon and its text
constexpr int kTextBufferSize = 260;
// ItemData reserves this room so application bytes the control copies behind lParam land inside
// the struct.
constexpr int kItemExtraRoom = 1024;  // room for application bytes beyond lParam

enum class Side { Top, Bottom, Left, Right };

struct Item {
  // The rectangle is moved from client to window coordinates by Tabs::offset, because the image
  // covers the whole window.
  RECT rect = {};  // in the image (window coordinates)
  std::wstring text;
  int image = -1;
  bool highlighted = false;
  LPARAM data = 0;
};

// Everything one paint is drawn from.
struct Tabs {
  Side side = Side::Top;
  bool buttons = false;
  bool ownerDrawn = false;
  bool enabled = true;
  bool focused = false;
  bool hideFocus = false;
  bool hidePrefix = false;
  int selected = -1;
  int hot = -1;
  HIMAGELIST images = nullptr;
  HFONT font = nullptr;
  COLORREF colour = 0;
  // offset is subtracted again when rectangles go to the host, whose DC is the client DC.
  POINT offset = {};  // of the client area in the window rectangle
  RECT body = {};
  std::vector<Item> items;
};

TabRecord* tabRecordOf(HWND window) { return recordOf(window, &SkinRecord::tabRecords); }

// TCS_VERTICAL picks left or right by TCS_RIGHT; otherwise TCS_BOTTOM picks top or bottom.
Side sideOf(LONG_PTR style) {
  if (style & TCS_VERTICAL) return (style & TCS_RIGHT) ? Side::Right : Side::Left;
  return (style & TCS_BOTTOM) ? Side::Bottom : Side::Top;
}

// An item as TCM_GETITEMW fills it; the host may have given its items more
// application bytes than lParam holds (TCM_SETITEMEXTRA), all copied behind it.
struct ItemData {
  TCITEMW item = {};
  BYTE extra[kItemExtraRoom] = {};
};

// The item's rectangle, text, image and state; its application data only for
// owner-drawn tabs (the host's draw requests carry it).
Item readItem(HWND control, int index, POINT offset, bool withData) {
  Item item;
  SendMessageW(control, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item.rect));
  OffsetRect(&item.rect, offset.x, offset.y);
  wchar_t text[kTextBufferSize] = {};
  ItemData data;
  // lParam is fetched only for owner-drawn tabs, and only the highlighted state bit is asked for.
  data.item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE | (withData ? TCIF_PARAM : 0u);
  data.item.dwStateMask = TCIS_HIGHLIGHTED;
  data.item.pszText = text;
  data.item.cchTextMax = kTextBufferSize;
  SendMessageW(control, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&data));
  text[kTextBufferSize - 1] = L'\0';
  // The control may point pszText at its own storage instead of copying into the buffer; that
  // string is then used.
  item.text = data.item.pszText && data.item.pszText != text ? data.item.pszText : text;
  item.image = data.item.iImage;
  item.highlighted = (data.item.dwState & TCIS_HIGHLIGHTED) != 0;
  item.data = data.item.lParam;
  return item;
}

Tabs readTabs(HWND control, const TabRecord& record) {
  Tabs tabs;
  const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
  tabs.side = sideOf(style);
  tabs.buttons = (style & TCS_BUTTONS) != 0;
  tabs.ownerDrawn = (style & TCS_OWNERDRAWFIXED) != 0;
  tabs.enabled = IsWindowEnabled(control) != FALSE;
  tabs.focused = GetFocus() == control;
  const LRESULT ui = SendMessageW(control, WM_QUERYUISTATE, 0, 0);
  tabs.hideFocus = (ui & UISF_HIDEFOCUS) != 0;
  tabs.hidePrefix = (ui & UISF_HIDEACCEL) != 0;
  tabs.selected = static_cast<int>(SendMessageW(control, TCM_GETCURSEL, 0, 0));
  tabs.hot = record.hotItem;
  tabs.images = reinterpret_cast<HIMAGELIST>(SendMessageW(control, TCM_GETIMAGELIST, 0, 0));
  tabs.font = hostFontOf(control);
  tabs.colour = tabs.enabled ? enabledTextColourOf(control) : disabledTextColourOf(control, kDisabledText);
  // The client rectangle is expressed in window coordinates, and its corner becomes the offset for
  // every item.
  RECT client = clientAreaInWindow(control);
  tabs.offset = {client.left, client.top};
  const int count = static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) tabs.items.push_back(readItem(control, i, tabs.offset, tabs.ownerDrawn));
  // The body: the client area less the rows of tabs.
  tabs.body = client;
  for (const Item& item : tabs.items) {
    switch (tabs.side) {
      // For top tabs the body's top is pushed below the lowest tab over all rows. With a client
      // top of 2 and rows ending at 22 and 42, the body starts at 42. The other sides mirror this.
      case Side::Top: tabs.body.top = std::max(tabs.body.top, item.rect.bottom); break;
      case Side::Bottom: tabs.body.bottom = std::min(tabs.body.bottom, item.rect.top); break;
      case Side::Left: tabs.body.left = std::max(tabs.body.left, item.rect.right); break;
      case Side::Right: tabs.body.right = std::min(tabs.body.right, item.rect.left); break;
    }
  }
  return tabs;
}

LookKey lookOf(const Tabs& tabs) {
  LookKey look;
  look << static_cast<int>(tabs.side) << tabs.buttons << tabs.ownerDrawn << tabs.enabled << tabs.focused
       << tabs.hideFocus << tabs.hidePrefix << tabs.selected << tabs.hot << tabs.font << tabs.colour << tabs.body
       << static_cast<int>(tabs.items.size());
  // Item data stays out of the key; owner-drawn tabs are drawn by the host again after every
  // paint.
  for (const Item& item : tabs.items) look << item.rect << item.text << item.image << item.highlighted;
  addImageListTo(look, tabs.images);
  return look;
}

// The tab's rectangle as drawn: the selected one larger and reaching into the
// body's edge, so the two are one shape.
RECT drawnRect(const Tabs& tabs, int index, const Scale& s) {
  // Button tabs and unselected tabs keep their own rectangle. At 96 DPI a selected top tab
  // {10,2,60,22} becomes {8,0,62,23}: 2 pixels wider on each side, 2 taller and 1 into the body.
  RECT r = tabs.items[static_cast<std::size_t>(index)].rect;
  if (tabs.buttons || index != tabs.selected) return r;
  const int grow = s.px(kSelectedGrow), join = s.px(1);
  switch (tabs.side) {
    case Side::Top: InflateRect(&r, grow, 0); r.top -= grow; r.bottom += join; break;
    case Side::Bottom: InflateRect(&r, grow, 0); r.bottom += grow; r.top -= join; break;
    case Side::Left: InflateRect(&r, 0, grow); r.left -= grow; r.right += join; break;
    case Side::Right: InflateRect(&r, 0, grow); r.right += grow; r.left -= join; break;
  }
  return r;
}

// A tab's outline, rounded on its outer side (all round for button tabs).
void addTabShape(PathObj& path, const RECT& rect, Side side, bool buttons, float corner) {
  // The half-pixel offsets centre a one-pixel pen on the pixel grid.
  const float l = static_cast<float>(rect.left) + 0.5f, t = static_cast<float>(rect.top) + 0.5f;
  const float r = static_cast<float>(rect.right) - 0.5f, b = static_cast<float>(rect.bottom) - 0.5f;
  // The arc size is clamped to the tab's width and height, and a degenerate tab adds nothing to
  // the path.
  const float d = std::min({corner, r - l, b - t});
  if (d <= 0) return;
  if (buttons) {
    addRoundedRect(path, l, t, r - l, b - t, d);
    return;
  }
  switch (side) {
    case Side::Top:
      // Only the outer corners are arcs; the straight line along the body side, joined by
      // closeFigure, leaves that side square.
      path.addArc(l, t, d, d, 180, 90);
      path.addArc(r - d, t, d, d, 270, 90);
      path.addLine(r, b, l, b);
      break;
    case Side::Bottom:
      path.addArc(r - d, b - d, d, d, 0, 90);
      path.addArc(l, b - d, d, d, 90, 90);
      path.addLine(l, t, r, t);
      break;
    case Side::Left:
      path.addArc(l, b - d, d, d, 90, 90);
      path.addArc(l, t, d, d, 180, 90);
      path.addLine(r, t, r, b);
      break;
    case Side::Right:
      path.addArc(r - d, t, d, d, 270, 90);
      path.addArc(r - d, b - d, d, d, 0, 90);
      path.addLine(l, b, l, t);
      break;
  }
  path.closeFigure();
}

// The accent bar along the selected tab's outer edge.
RECT accentBar(const RECT& r, Side side, int thickness) {
  switch (side) {
    // The bar runs one pixel inside the outer edge and is shortened by its thickness at both ends.
    // A top tab {8,0,62,23} with thickness 3 gives {11,1,59,4}.
    case Side::Top: return {r.left + thickness, r.top + 1, r.right - thickness, r.top + 1 + thickness};
    case Side::Bottom: return {r.left + thickness, r.bottom - 1 - thickness, r.right - thickness, r.bottom - 1};
    case Side::Left: return {r.left + 1, r.top + thickness, r.left + 1 + thickness, r.bottom - thickness};
    case Side::Right: return {r.right - 1 - thickness, r.top + thickness, r.right - 1, r.bottom - thickness};
  }
  return r;
}

void drawBody(GraphicsObj& graphics, const Tabs& tabs, const Scale& s) {
  const RECT& b = tabs.body;
  // Button tabs have no body, and a body under 2 pixels in either direction is not drawn.
  if (tabs.buttons || b.right - b.left < 2 || b.bottom - b.top < 2) return;
  const float one = s.f(1.0f);
  PathObj outline;
  outline.create();
  addRoundedRect(outline, static_cast<float>(b.left) + one / 2, static_cast<float>(b.top) + one / 2,
                 static_cast<float>(b.right - b.left) - one, static_cast<float>(b.bottom - b.top) - one, s.f(kCorner));
  // See-through, the body is left untinted: the controls of its pages show
  // the window's background as it is, and a tint would stand out around them.
  if (!transparentControls) {
    SolidBrushObj ground;
    ground.create(argbFromColour(kWhite, 255));
    graphics.fillPath(ground, outline);
  }
  // The selected tab opens into the body: no edge where they meet.
  if (tabs.selected >= 0 && tabs.selected < static_cast<int>(tabs.items.size())) {
    // The selected tab's drawn shape, shrunk by a pixel and stretched 2 pixels across the join, is
    // clipped out. The body's edges are therefore not stroked where the tab meets it. resetClip at
    // the end clears this before the tabs are drawn.
    RECT r = drawnRect(tabs, tabs.selected, s);
    InflateRect(&r, -s.px(1), -s.px(1));
    if (tabs.side == Side::Top || tabs.side == Side::Bottom) InflateRect(&r, 0, s.px(2));
    else InflateRect(&r, s.px(2), 0);
    graphics.setClipRectI(r.left, r.top, r.right - r.left, r.bottom - r.top, Gdiplus::CombineModeExclude);
  }
  // A light line inside a dark one: an etched edge over any background.
  PathObj inner;
  inner.create();
  addRoundedRect(inner, static_cast<float>(b.left) + one * 1.5f, static_cast<float>(b.top) + one * 1.5f,
                 static_cast<float>(b.right - b.left) - one * 3, static_cast<float>(b.bottom - b.top) - one * 3,
                 s.f(kCorner));
  PenObj light;
  light.create(argbFromColour(kWhite, 140), one);
  graphics.drawPath(light, inner);
  PenObj dark;
  dark.create(argbFromColour(kBlack, 70), one);
  graphics.drawPath(dark, outline);
  graphics.resetClip();
}

void drawTab(GraphicsObj& graphics, const Tabs& tabs, int index, const Scale& s) {
  const Item& item = tabs.items[static_cast<std::size_t>(index)];
  const RECT r = drawnRect(tabs, index, s);
  const bool selected = index == tabs.selected, hot = index == tabs.hot && tabs.enabled;
  PathObj shape;
  shape.create();
  addTabShape(shape, r, tabs.side, tabs.buttons, s.f(kCorner));
  // When see-through, the selected tab takes controlAlpha, a hot one 130 and others 80; otherwise
  // all are opaque. A tab is hot only while the control is enabled.
  int alpha = selected ? controlAlpha : hot ? 130 : 80;
  SolidBrushObj ground;
  ground.create(argbFromColour(kWhite, transparentControls ? alpha : 255));
  graphics.fillPath(ground, shape);
  // The accent wash runs top to bottom on horizontal tabs and left to right on vertical ones. It
  // is stronger (110) for highlighted or selected tabs than for hot ones (60).
  if (hot || item.highlighted || (tabs.buttons && selected)) {
    const bool vertical = tabs.side == Side::Left || tabs.side == Side::Right;
    LinearGradientBrushObj wash;
    wash.create(makePoint(static_cast<float>(r.left), static_cast<float>(r.top)),
                vertical ? makePoint(static_cast<float>(r.right), static_cast<float>(r.top))
                         : makePoint(static_cast<float>(r.left), static_cast<float>(r.bottom)),
                argbFromColour(accentColour, item.highlighted || selected ? 110 : 60), argbFromColour(kWhite, 30));
    graphics.fillPath(wash, shape);
  }
  const bool joined = selected && !tabs.buttons;
  if (joined) {
    // No edge on the side that opens into the body.
    const int edge = s.px(2);
    RECT open = r;
    InflateRect(&open, -s.px(1), -s.px(1));
    switch (tabs.side) {
      case Side::Top: open.top = r.bottom - edge; open.bottom = r.bottom + 1; break;
      case Side::Bottom: open.bottom = r.top + edge; open.top = r.top - 1; break;
      case Side::Left: open.left = r.right - edge; open.right = r.right + 1; break;
      case Side::Right: open.right = r.left + edge; open.left = r.left - 1; break;
    }
    graphics.setClipRectI(open.left, open.top, open.right - open.left, open.bottom - open.top,
                          Gdiplus::CombineModeExclude);
  }
  PenObj dark;
  dark.create(argbFromColour(kBlack, selected ? 80 : 55), s.f(1.0f));
  graphics.drawPath(dark, shape);
  graphics.resetClip();
  if (joined) {
    // The accent bar is drawn after resetClip, so the clip never cuts it. It is fainter when the
    // control is disabled.
    RECT bar = accentBar(r, tabs.side, s.px(kAccentBar));
    SolidBrushObj accent;
    accent.create(argbFromColour(accentColour, tabs.enabled ? 230 : 110));
    graphics.fillRectangleI(accent, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top);
  }
}

// The font turned for vertical tabs (left: read upwards, right: downwards).
ScopedFont turnedFont(HFONT font, Side side) {
  LOGFONTW shape = {};
  // When the font cannot be read, an empty ScopedFont comes back and drawContent draws no text.
  if (!GetObjectW(font, sizeof(shape), &shape)) return ScopedFont();
  // Escapement is in tenths of a degree: 900 is 90° and 2700 is 270°.
  shape.lfEscapement = shape.lfOrientation = side == Side::Left ? 900 : 2700;
  return ScopedFont(CreateFontIndirectW(&shape));
}

// Icon and text, centred together along the tab.
void drawContent(HDC dc, const Tabs& tabs, int index, const Scale& s) {
  const Item& item = tabs.items[static_cast<std::size_t>(index)];
  const RECT r = drawnRect(tabs, index, s);
  int iconWidth = 0, iconHeight = 0;
  const bool withIcon = tabs.images && item.image >= 0 && ImageList_GetIconSize(tabs.images, &iconWidth, &iconHeight);
  const SIZE text = measureHostText(tabs.font, item.text);
  const int gap = withIcon && !item.text.empty() ? s.px(kIconGap) : 0;
  // The run is icon, gap and text width together. The gap is used only when both icon and text
  // exist.
  const int length = (withIcon ? iconWidth : 0) + gap + text.cx;
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const UINT prefix = tabs.hidePrefix ? DT_HIDEPREFIX : 0u;
  if (tabs.side == Side::Left || tabs.side == Side::Right) {
    // Along the tab from its bottom (left tabs) or its top (right tabs).
    const bool up = tabs.side == Side::Left;
    // Left tabs read upwards, so the run starts at cy + length / 2 and the icon sits above that
    // point before the position moves up past it. Right tabs start at cy - length / 2 and move
    // down.
    int along = up ? cy + length / 2 : cy - length / 2;
    if (withIcon) {
      ImageList_Draw(tabs.images, item.image, dc, cx - iconWidth / 2, up ? along - iconHeight : along, ILD_TRANSPARENT);
      along += up ? -(iconHeight + gap) : iconHeight + gap;
    }
    ScopedFont turned = turnedFont(tabs.font, tabs.side);
    if (!turned || item.text.empty()) return;
    HGDIOBJ old = SelectObject(dc, turned.get());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, tabs.colour);
    // Half the text height is shifted across the tab: left of the centre for upward text and right
    // of it for downward text, since the glyph tops face that way.
    if (up)
      TextOutW(dc, cx - text.cy / 2, along, item.text.c_str(), static_cast<int>(item.text.size()));
    else
      TextOutW(dc, cx + text.cy / 2, along, item.text.c_str(), static_cast<int>(item.text.size()));
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
    return;
  }
  // With cx 35, a 16-pixel icon, a 4-pixel gap and 30 pixels of text, length is 50. The icon is
  // drawn at x 10 and the text at 30.
  int x = cx - length / 2;
  if (withIcon) {
    ImageList_Draw(tabs.images, item.image, dc, x, cy - iconHeight / 2, ILD_TRANSPARENT);
    x += iconWidth + gap;
  }
  RECT place = {x, r.top, x + text.cx + 1, r.bottom};
  drawHostText(dc, tabs.font, item.text, place, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | prefix, tabs.colour);
}

// Tabs are stroked with GDI+ before finish() and their contents drawn with GDI after it. The
// selected tab is drawn last so its larger shape and accent overlap its neighbours.
void draw(SeeThroughImage& image, const Tabs& tabs, const Scale& s) {
  const int count = static_cast<int>(tabs.items.size());
  {
    GraphicsObj& graphics = image.canvas().graphics();
    graphics.setSmoothingMode(4);
    drawBody(graphics, tabs, s);
    for (int i = 0; i < count; ++i)
      if (i != tabs.selected) drawTab(graphics, tabs, i, s);
    if (tabs.selected >= 0 && tabs.selected < count) drawTab(graphics, tabs, tabs.selected, s);
  }
  image.finish();
  if (!tabs.ownerDrawn)
    for (int i = 0; i < count; ++i) drawContent(image.dc(), tabs, i, s);
  // The focus rectangle sits 4 pixels inside the selected tab's drawn shape. It is skipped when
  // the control is not focused, when UI state hides focus, or when that inset leaves nothing.
  if (tabs.focused && !tabs.hideFocus && tabs.selected >= 0 && tabs.selected < count) {
    RECT focus = drawnRect(tabs, tabs.selected, s);
    InflateRect(&focus, -s.px(4), -s.px(4));
    if (focus.right > focus.left && focus.bottom > focus.top) DrawFocusRect(image.dc(), &focus);
  }
}

// With TCS_OWNERDRAWFIXED the host draws each tab's inside, as the control
// would have asked it to.
void askHostToDraw(HWND control, const Tabs& tabs, const Scale& s) {
  HWND parent = GetParent(control);
  if (!parent || !tabs.ownerDrawn) return;
  WindowDc dc(control, GetDC(control));
  if (!dc.get()) return;
  for (int i = 0; i < static_cast<int>(tabs.items.size()); ++i) {
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_TAB;
    item.CtlID = static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID));
    item.itemID = static_cast<UINT>(i);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = i == tabs.selected ? ODS_SELECTED : 0;
    if (i == tabs.selected && tabs.focused) item.itemState |= ODS_FOCUS;
    item.hwndItem = control;
    item.hDC = dc.get();
    // The host gets the drawn rectangle, enlarged for the selected tab, moved back into client
    // coordinates for the client DC.
    item.rcItem = drawnRect(tabs, i, s);
    OffsetRect(&item.rcItem, -tabs.offset.x, -tabs.offset.y);
    item.itemData = static_cast<ULONG_PTR>(tabs.items[static_cast<std::size_t>(i)].data);
    SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  }
}

void paint(HWND control) {
  const TabRecord* record = tabRecordOf(control);
  // Painting is skipped when the control has no record or is not visible.
  if (!record || !IsWindowVisible(control)) return;
  Tabs tabs = readTabs(control, *record);
  const Scale s = scaleOfControl(control);
  SeeThroughImage image(control, SeeThroughImage::Area::Window, lookOf(tabs));
  if (!image) return;
  if (!image.reused()) draw(image, tabs, s);
  showUnderSiblings(image, control);
  // The host draws owner-drawn tabs after the image is shown, so its drawing lands on top.
  askHostToDraw(control, tabs, s);
}

void setHot(HWND control, int item) {
  TabRecord* record = tabRecordOf(control);
  // Repainting happens only when the hot tab changes; FALSE keeps the background from being erased
  // first.
  if (!record || record->hotItem == item) return;
  record->hotItem = item;
  InvalidateRect(control, nullptr, FALSE);
}

void onMouseMove(HWND control, LPARAM point) {
  // Leave tracking is asked for on every move so WM_MOUSELEAVE follows when the pointer goes.
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, control, 0};
  TrackMouseEvent(&track);
  if (SkinRecord* skin = ownerOf(control)) enterHover(*skin, propInt(control, prop::kRecordIndex), hover::kTab);
  TCHITTESTINFO hit = {};
  // The coordinates pass through short so negative client coordinates keep their sign.
  hit.pt = {static_cast<short>(loWord(point)), static_cast<short>(hiWord(point))};
  // TCM_HITTEST answers -1 away from any tab, which clears the hot tab.
  setHot(control, static_cast<int>(SendMessageW(control, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))));
}

LRESULT CALLBACK tabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  HostLookScope looks(window, isPaintMessage(message));
  LRESULT result = 0;
  if (answerDrawnKindMessage(paint, window, message, wParam, result)) return result;
  switch (message) {
    // Mouse messages update the hot state and then still reach the previous procedure, so the
    // control keeps its own handling.
    case WM_MOUSEMOVE:
      onMouseMove(window, lParam);
      break;
    case WM_MOUSELEAVE:
      // Leaving resets the owner's hover index to 0 and clears the hot tab.
      if (SkinRecord* skin = ownerOf(window)) skin->lastHoverIndex = 0;
      setHot(window, -1);
      break;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

}  // namespace

bool skinTab(int owner, HWND control) {
  // The class name, the record array and tabProc are what make skinDrawnControl treat this as a
  // tab control.
  return skinDrawnControl(owner, control, WC_TABCONTROLA, &SkinRecord::tabRecords, tabProc);
}

void applyTabs(int owner, HWND parent) {
  forEachChildOfClass(parent, WC_TABCONTROLA, [owner](HWND control) { skinTab(owner, control); });
}

void renumberTabs(SkinRecord& skin, int owner) { renumberRecords(skin, &SkinRecord::tabRecords, owner); }

}  // namespace skin
