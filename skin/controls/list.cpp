// Lists and views: apply routine, window procedure, frame painter and the
// transparent-mode renderings.
#include "skin/controls/list.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "skin/controls/edit.h"
#include "skin/core/host_changes.h"
#include "skin/core/control_kit.h"
#include "skin/core/dib_canvas.h"
#include "skin/core/dpi.h"
#include "skin/core/layered.h"
#include "skin/core/look_cache.h"
#include "skin/core/primitives.h"
#include "skin/core/shared_ops.h"
#include "skin/core/system_look.h"

namespace skin {

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;

// A combo list drawn by its owner (LBS_OWNERDRAWFIXED), and a list view with
// the same style bit (LVS_SORTASCENDING), keep the system look.
constexpr LONG_PTR kUnskinnedStyleBit = 0x10;

// Window procedure arguments, handed on unchanged.
struct Message {
  UINT id;
  WPARAM wParam;
  LPARAM lParam;
};

LONG_PTR styleOf(HWND window) { return GetWindowLongPtrA(window, GWL_STYLE); }

void invalidate(HWND window) { InvalidateRect(window, nullptr, TRUE); }

bool isTransparentRendered(const std::string& kind) {
  return kind == "SysListView32" || kind == "SysTreeView32" || kind == "ListBox" || kind == "ComboLBox" ||
         kind == "SysDateTimePick32" || kind == "SysIPAddress32";
}

// --- Applying.

// Simulated bars over both real bars; a bar the list does not show yet is a
// hidden placeholder that placeScrollBars shows once the list has the bar.
void createOverlays(ListRecord& record, HWND list) {
  LONG_PTR style = styleOf(list);
  bool visible = (style & WS_VISIBLE) != 0;
  record.vScrollOverlay = createScrollBar(list, true, visible && (style & WS_VSCROLL));
  record.hScrollOverlay = createScrollBar(list, false, visible && (style & WS_HSCROLL));
}

void skinList(int skinIndex, HWND list, bool withOverlays) {
  subclassControl(skinIndex, list, &SkinRecord::listRecords, ListWindowProc, [&](ListRecord& record) {
    if (withOverlays) createOverlays(record, list);
    record.dirty = 1;
  });
}

// A list or tree view's text colour becomes the window's, when it gives one
// (a list item's custom-draw colour still wins); taking the skin off gives the
// view its own back.
void giveViewTextColour(HWND view, const SkinRecord& skin, UINT getMessage, UINT setMessage) {
  if (skin.textColour < 0) return;
  noteListColour(view, setMessage, SendMessageA(view, getMessage, 0, 0));
  SendMessageA(view, setMessage, 0, static_cast<LPARAM>(skin.textColour));
}

// The edit fields of an IP-address control paint themselves see-through, as
// edits, with black text (or the window's text colour).
void skinAddressFields(int skinIndex, HWND address) {
  forEachChildOfClass(address, "Edit", [&](HWND field) { skinEdit(skinIndex, field, false); });
}

// --- Scroll bars.

// Redraws each simulated bar the list has, with `part` drawn hot.
void redrawBars(HWND window, const ListRecord& record, int part) {
  if (record.vScrollOverlay) paintScrollBar(window, true, part);
  if (record.hScrollOverlay) paintScrollBar(window, false, part);
}

// Back to the normal look when a part was drawn hot.
void clearHotScrollPart(HWND window, ListRecord& record) {
  if (record.hotScrollPart < 1) return;
  redrawBars(window, record, kScrollPartNone);
  record.hotScrollPart = kScrollPartNone;
}

// Which simulated bar a non-client hit code names, when the list shows it.
std::optional<bool> barAt(HWND window, const ListRecord& record, WPARAM hitCode) {
  LONG_PTR style = styleOf(window);
  if (hitCode == HTVSCROLL && (style & WS_VSCROLL) && record.vScrollOverlay) return true;
  if (hitCode == HTHSCROLL && (style & WS_HSCROLL) && record.hScrollOverlay) return false;
  return std::nullopt;
}

// --- Window procedure rows.

void repaintFrame(HWND window) {
  PaintListFrame(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex));
}

LRESULT onNcPaint(HWND window, const ListRecord& record, LPARAM lParam) {
  repaintFrame(window);
  LONG_PTR style = styleOf(window);
  if ((style & WS_VSCROLL) && record.vScrollOverlay) paintScrollBar(window, true, kScrollPartNone);
  if ((style & WS_HSCROLL) && record.hScrollOverlay) paintScrollBar(window, false, kScrollPartNone);
  // An invalid region: the default procedure draws no border or real bar of its own.
  return defaultProcedure(window, WM_NCPAINT, static_cast<WPARAM>(0xFFFFFFFF), lParam);
}

void onNcMouseMove(HWND window, ListRecord& record, WPARAM hitCode, LPARAM screenPoint) {
  if (std::optional<bool> vertical = barAt(window, record, hitCode)) {
    record.hotScrollPart = hitTestScrollBar(window, *vertical, screenPoint);
    paintScrollBar(window, *vertical, record.hotScrollPart);
    return;
  }
  clearHotScrollPart(window, record);
}

void onNcLeftButtonDown(HWND window, const ListRecord& record, WPARAM hitCode, LPARAM screenPoint) {
  if (std::optional<bool> vertical = barAt(window, record, hitCode))
    paintScrollBar(window, *vertical, hitTestScrollBar(window, *vertical, screenPoint));
}

// The list moves its real bars while it handles the key, so the simulated
// bars are read afterwards.
LRESULT onKeyDown(HWND window, ListRecord& record, const Message& m) {
  record.dirty = 1;
  if (m.wParam >= VK_LEFT && m.wParam <= VK_DOWN) record.arrowKeyDown = 1;
  LRESULT result = passOnToPrevious(window, m.id, m.wParam, m.lParam);
  if (ListRecord* again = listRecordOf(window)) redrawBars(window, *again, kScrollPartNone);
  return result;
}

LRESULT onScroll(HWND window, ListRecord& record, const Message& m) {
  record.dirty = 1;
  if (transparentControls) invalidate(window);
  LRESULT result = passOnToPrevious(window, m.id, m.wParam, m.lParam);
  ListRecord* again = listRecordOf(window);
  if (!again) return result;
  if (m.id != WM_HSCROLL && again->vScrollOverlay) paintScrollBar(window, true, again->hotScrollPart);
  if (m.id != WM_VSCROLL && again->hScrollOverlay) paintScrollBar(window, false, again->hotScrollPart);
  return result;
}

void onMouseMove(HWND window, ListRecord& record) {
  if (!record.hoverTracked && hoverTracking) {
    TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
  }
  SkinRecord* skin = ownerOf(window);
  int index = propInt(window, prop::kRecordIndex);
  if (skin && index >= 1 && enterHover(*skin, index, hover::kList)) {
    record.hot = 1;
    PaintListFrame(propInt(window, prop::kOwnerIndex), index, true);
  }
  clearHotScrollPart(window, record);
}

void onMouseLeave(HWND window, ListRecord& record) {
  record.hoverTracked = 0;
  if (SkinRecord* skin = ownerOf(window)) skin->lastHoverIndex = 0;
  int index = propInt(window, prop::kRecordIndex);
  if (index > 0) {
    record.hot = 0;
    PaintListFrame(propInt(window, prop::kOwnerIndex), index, false);
  }
  if (record.hotScrollPart >= 1) redrawBars(window, record, kScrollPartNone);
}

// The colour answer for a child of the list (the edit fields of an
// IP-address control) in transparent-controls mode.
std::optional<LRESULT> childColourAnswer(const Message& m) {
  if (!controlsSeeThrough()) return std::nullopt;
  HWND child = reinterpret_cast<HWND>(m.lParam);
  if (m.id == WM_CTLCOLOREDIT && className(GetParent(child)) == "ComboBox") return std::nullopt;
  return seeThroughColourAnswer(child, reinterpret_cast<HDC>(m.wParam), textColourOf(child));
}

// Simulated bars left behind would go on showing over the parent.
void onDestroy(HWND window, ListRecord& record) {
  releaseControlHandles(window);
  for (HWND* bar : {&record.vScrollOverlay, &record.hScrollOverlay}) {
    if (*bar && IsWindow(*bar) && GetPropA(*bar, prop::kScrolledControl) == window) DestroyWindow(*bar);
    *bar = nullptr;
  }
}

// --- Painting.

// BeginPaint/EndPaint only validate the control.
void validate(HWND window) {
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
}

// While the window is dragged the list shows its part of the back buffer.
LRESULT paintFromBackBuffer(HWND window, const Message& m) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RepaintFromBackBuffer(window, false, false, dc);
  EndPaint(window, &paint);
  return defaultProcedure(window, WM_PAINT, m.wParam, m.lParam);
}

// Shows a finished client image on the control (children left out) and
// copies it into the back buffer.
void showClientImage(HWND window, const MemoryImage& image, int width, int height) {
  HDC dc = GetDcExcludingChildren(window);
  if (dc) {
    BitBlt(dc, 0, 0, width, height, image.dc(), 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
  }
  copyToBackBuffer(window, image.dc(), false, false);
}

// The content is up to date (looked up again: the control's own paint ran).
void markRendered(HWND window) {
  if (ListRecord* record = listRecordOf(window)) record->dirty = 0;
}

RECT windowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

RECT clientRect(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  return r;
}

// The control's content painted into a new w x h image that starts out in
// `background` and has it as its background colour.
MemoryImage paintContentOn(HWND window, int w, int h, COLORREF background) {
  MemoryImage content = MemoryImage::create(w, h);
  if (!content) return content;
  {
    DibCanvas canvas(content.dc());
    canvas.blend({0, 0, w, h}, background, 255);
  }
  SetBkColor(content.dc(), background);
  passOnToPrevious(window, WM_PAINT, reinterpret_cast<WPARAM>(content.dc()), 0);
  GdiFlush();
  return content;
}

// The 32-bit pixels of a memory image of w x h, or null.
BYTE* pixelsOf(const MemoryImage& image, int w, int h) {
  DIBSECTION section = {};
  HBITMAP bitmap = image.bitmap();
  if (!bitmap || GetObjectA(bitmap, sizeof(section), &section) != sizeof(section)) return nullptr;
  const BITMAP& b = section.dsBm;
  if (b.bmBitsPixel != 32 || b.bmWidth != w || std::abs(b.bmHeight) != h) return nullptr;
  return static_cast<BYTE*>(b.bmBits);
}

// A tree view's background is the key colour (set when it was skinned), so
// keyed onto the tint only its items show; an IP-address control fills its
// background with the window colour, which is its key. The image starts out
// in the key colour, since a tree view painting into a given device context
// does not always fill its background first (Wine's does not).
void paintKeyedOnto(HWND window, const MemoryImage& tinted, int w, int h, COLORREF key) {
  MemoryImage content = paintContentOn(window, w, h, key);
  if (content) TransparentBlt(tinted.dc(), 0, 0, w, h, content.dc(), 0, 0, w, h, key);
}

// Where the list painted over white and over black agree it drew opaquely,
// where they differ by the full range it drew nothing, and in between (text
// edges) the difference is how much of the tint shows through.
void matteOnto(const MemoryImage& onWhite, const MemoryImage& onBlack, const MemoryImage& tinted, int w, int h) {
  BYTE* light = pixelsOf(onWhite, w, h);
  BYTE* dark = pixelsOf(onBlack, w, h);
  BYTE* out = pixelsOf(tinted, w, h);
  if (!light || !dark || !out) return;
  GdiFlush();
  std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  for (std::size_t i = 0; i < bytes; ++i) {
    if (i % 4 == 3) continue;  // no alpha
    int through = std::max(0, light[i] - dark[i]);
    out[i] = static_cast<BYTE>(std::min(255, dark[i] + (through * out[i] + 127) / 255));
  }
}

// The rows a list box fills with the highlight colour, within its client
// area: opaque whatever lies behind them.
std::vector<RECT> selectedRows(HWND window, int w, int h) {
  std::vector<RECT> rows;
  const bool columns = (styleOf(window) & LBS_MULTICOLUMN) != 0;
  const LRESULT count = SendMessageW(window, LB_GETCOUNT, 0, 0);
  LRESULT top = SendMessageW(window, LB_GETTOPINDEX, 0, 0);
  for (LRESULT i = std::max<LRESULT>(top, 0); i < count; ++i) {
    RECT row = {};
    if (SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&row)) == LB_ERR) break;
    if (columns ? row.left >= w : row.top >= h) break;
    RECT shown = {};
    RECT client = {0, 0, w, h};
    if (SendMessageW(window, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 && IntersectRect(&shown, &row, &client))
      rows.push_back(shown);
  }
  return rows;
}

// A list's text colour. A dropped-down combo list lies over whatever the
// screen shows, on a light background of its own: it keeps its own colour
// ("Kj_Ztys", else black) rather than taking the window's.
COLORREF listTextColour(HWND list, bool disabled) {
  if (GetParent(list) == GetDesktopWindow()) return propColour(list, prop::kTextColour);
  return textColourKeepingEnabled(list, disabled);
}

// Whether everything a list box draws outside its selected rows is black text
// on its background: then painted over black it would draw nothing but black,
// and one paint over white tells all the matting needs. Not so for a list
// drawn by its owner, a disabled list (grey text), one whose text colour is
// not black, or a focused list with the focus rectangle on an unselected row.
bool drawsOnlyBlackText(HWND window) {
  LONG_PTR style = styleOf(window);
  if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) return false;
  if (!IsWindowEnabled(window) || listTextColour(window, false) != kBlack) return false;
  if (GetFocus() == window) {
    LRESULT caret = SendMessageW(window, LB_GETCARETINDEX, 0, 0);
    if (caret >= 0 && SendMessageW(window, LB_GETSEL, static_cast<WPARAM>(caret), 0) <= 0) return false;
  }
  return true;
}

// The matting when the paint over black would be all black outside the
// selected rows: the tint shows through by the white paint's level; the
// selected rows are the same over both and are copied.
void matteBlackTextOnto(HWND window, const MemoryImage& onWhite, const MemoryImage& tinted, int w, int h) {
  BYTE* light = pixelsOf(onWhite, w, h);
  BYTE* out = pixelsOf(tinted, w, h);
  if (!light || !out) return;
  GdiFlush();
  std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  for (std::size_t i = 0; i < bytes; ++i) {
    if (i % 4 == 3) continue;  // no alpha
    out[i] = static_cast<BYTE>((light[i] * out[i] + 127) / 255);
  }
  // Memory images keep their rows bottom-up.
  for (const RECT& row : selectedRows(window, w, h))
    for (int y = row.top; y < row.bottom; ++y) {
      std::size_t start = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(row.left)) * 4;
      std::memcpy(out + start, light + start, static_cast<std::size_t>(row.right - row.left) * 4);
    }
}

// A list box fills its rows with the device context's background colour
// (Wine's fills every row so), which would hide the tint; keying one colour
// out would leave its smoothed text edges in that colour. So the list is
// matted: painted over white, and over black unless it draws only black text
// there (composing afresh always paints both, so the looks test compares the
// two ways).
void paintListOnto(HWND window, const MemoryImage& tinted, int w, int h) {
  MemoryImage onWhite = paintContentOn(window, w, h, kWhite);
  if (!onWhite) return;
  if (detail::lookCacheEnabled && drawsOnlyBlackText(window) && GetTextColor(onWhite.dc()) == kBlack) {
    matteBlackTextOnto(window, onWhite, tinted, w, h);
    return;
  }
  MemoryImage onBlack = paintContentOn(window, w, h, kBlack);
  matteOnto(onWhite, onBlack, tinted, w, h);
}

// The content rendered over the tinted background, shown and copied into the
// back buffer; then the control's children (a list view's header, an
// IP-address control's fields) repaint on top.
LRESULT renderOverTint(HWND window, const std::string& kind) {
  RECT client = clientRect(window);
  int w = client.right, h = client.bottom;
  MemoryImage tinted = MakeTintedBackground(window);
  if (tinted && w > 0 && h > 0) {
    if (kind == "ListBox" || kind == "ComboLBox")
      paintListOnto(window, tinted, w, h);
    else if (kind == "SysTreeView32")
      paintKeyedOnto(window, tinted, w, h, kKeyColour);
    else if (kind == "SysIPAddress32")
      paintKeyedOnto(window, tinted, w, h, GetSysColor(COLOR_WINDOW));
    else
      passOnToPrevious(window, WM_PAINT, reinterpret_cast<WPARAM>(tinted.dc()), 0);
    if (kind == "SysIPAddress32") DrawAddressSeparators(window, tinted.dc());
    GdiFlush();
    showClientImage(window, tinted, w, h);
  }
  tinted.reset();
  if (kind != "SysTreeView32") InvalidateVisibleChildren(window);
  markRendered(window);
  return defaultProcedure(window, WM_PAINT, 0, 0);
}

LRESULT onPaint(HWND window, ListRecord& record, const Message& m) {
  repaintFrame(window);
  SkinRecord* skin = ownerOf(window);
  if (!skin) return passOnToPrevious(window, m.id, m.wParam, m.lParam);
  if (!skin->moving || record.hoverTracked) record.dirty = 1;
  if (!record.dirty) return paintFromBackBuffer(window, m);
  std::string kind = className(window);
  if (!transparentControls || !isTransparentRendered(kind)) return passOnToPrevious(window, m.id, m.wParam, m.lParam);
  if (kind == "SysListView32" && skin->restoring) {
    validate(window);
    return defaultProcedure(window, m.id, m.wParam, m.lParam);
  }
  return renderOverTint(window, kind);
}

// --- Frame.

// A border line `width` pixels wide along the edge of a w x h image: what a
// pen of that width draws along the rectangle inset by width - 1, corners
// blended once.
void drawOutline(DibCanvas& canvas, int w, int h, int width, COLORREF colour, int alpha) {
  canvas.blend({0, 0, w, width}, colour, alpha);
  canvas.blend({0, h - width, w, h}, colour, alpha);
  canvas.blend({0, width, width, h - width}, colour, alpha);
  canvas.blend({w - width, width, w, h - width}, colour, alpha);
}

// The ring around the client area: white (translucent in transparent-controls
// mode) and the border line of the state: 1 pixel, or 2 for the hot look with
// hover tracking (a 2-pixel pen along the rectangle inset by one), at 96 DPI.
void drawFrameRing(DibCanvas& canvas, const RECT& client, int w, int h, bool hot, bool focused, const Scale& scale) {
  int alpha = transparentControls ? controlAlpha : 255;
  canvas.blend({0, 0, w, client.top}, kWhite, alpha);
  canvas.blend({0, client.bottom, w, h}, kWhite, alpha);
  canvas.blend({0, client.top, client.left, client.bottom}, kWhite, alpha);
  canvas.blend({client.right, client.top, w, client.bottom}, kWhite, alpha);
  if (hot && hoverTracking)
    drawOutline(canvas, w, h, scale.px(2), accentColour, 200);
  else if (!hot && !focused)
    drawOutline(canvas, w, h, scale.px(1), kBlack, 90);
  else
    drawOutline(canvas, w, h, scale.px(1), accentColour, 200);
}

// What of the window rectangle is not the frame's: the client area (the
// control's own) and the real scroll bars, which lie under the simulated ones.
struct FrameHoles {
  RECT rects[3] = {};
  int count = 0;
};

FrameHoles frameHoles(HWND window, const RECT& client) {
  FrameHoles holes;
  holes.rects[holes.count++] = client;
  LONG_PTR style = styleOf(window);
  RECT outer = windowRect(window);
  for (LONG id : {OBJID_VSCROLL, OBJID_HSCROLL}) {
    if (!(style & (id == OBJID_VSCROLL ? WS_VSCROLL : WS_HSCROLL))) continue;
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetScrollBarInfo(window, id, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) continue;
    RECT bar = info.rcScrollBar;
    OffsetRect(&bar, -outer.left, -outer.top);
    holes.rects[holes.count++] = bar;
  }
  return holes;
}

void excludeHoles(HDC dc, const FrameHoles& holes, int dx, int dy) {
  for (int i = 0; i < holes.count; ++i) {
    const RECT& r = holes.rects[i];
    ExcludeClipRect(dc, r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
  }
}

// The ring onto the control's window device context and into the window's
// back buffer at the control's place, the holes clipped away. (Clipped plain
// copies give what keyed ones would, at a fraction of TransparentBlt's cost
// under Wine.)
void showFrame(HWND window, SeeThroughImage& image, const FrameHoles& holes) {
  int w = image.width(), h = image.height();
  WindowDc dc(window, GetWindowDC(window));
  if (dc.get()) excludeHoles(dc.get(), holes, 0, 0);
  // Shown through the image, which keeps it as the control's look.
  image.showAt(dc.get(), 0, 0);
  SkinRecord* skin = ownerOf(window);
  if (!skin || !skin->backBuffer) return;
  HDC back = skin->backBuffer.dc();
  RECT place = rectInTopLevel(window);
  int saved = SaveDC(back);
  excludeHoles(back, holes, place.left, place.top);
  BitBlt(back, place.left, place.top, w, h, image.dc(), 0, 0, SRCCOPY);
  RestoreDC(back, saved);
}

}  // namespace

ListRecord* listRecordOf(HWND window) { return recordOf(window, &SkinRecord::listRecords); }

namespace {
const char* const kListKinds[] = {"ListBox", "ComboBox", "SysListView32", "SysTreeView32", "SysIPAddress32",
                                  "SysDateTimePick32"};
}  // namespace

bool SkinListControl(int skinIndex, HWND control) {
  SkinRecord* skin = skinRegistry.at(skinIndex);
  if (!skinChildControls || !skin || !control) return false;
  const std::string name = className(control);
  if (lstrcmpiA(name.c_str(), "ComboBox") == 0) {
    HWND list = FindWindowExA(control, nullptr, "ComboLBox", nullptr);
    if (!list || (styleOf(list) & kUnskinnedStyleBit) || skin->listRecords.find(list)) return false;
    StripListBorder(list);
    skinList(skinIndex, list, false);
    return true;
  }
  bool known = false;
  for (const char* kind : kListKinds) known = known || lstrcmpiA(name.c_str(), kind) == 0;
  if (!known || skin->listRecords.find(control)) return false;
  if (lstrcmpiA(name.c_str(), "SysListView32") == 0) {
    if (styleOf(control) & kUnskinnedStyleBit) return false;
    if (transparentControls) {
      noteListColour(control, LVM_SETTEXTBKCOLOR, SendMessageA(control, LVM_GETTEXTBKCOLOR, 0, 0));
      SendMessageA(control, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
      giveViewTextColour(control, *skin, LVM_GETTEXTCOLOR, LVM_SETTEXTCOLOR);
    }
    skinList(skinIndex, control, true);
  } else if (lstrcmpiA(name.c_str(), "SysTreeView32") == 0) {
    if (transparentControls) {
      noteListColour(control, TVM_SETBKCOLOR, SendMessageA(control, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(kKeyColour)));
      giveViewTextColour(control, *skin, TVM_GETTEXTCOLOR, TVM_SETTEXTCOLOR);
    }
    skinList(skinIndex, control, true);
    takeSystemTreeColour(control);
  } else if (lstrcmpiA(name.c_str(), "SysIPAddress32") == 0) {
    skinList(skinIndex, control, false);
    if (transparentControls) skinAddressFields(skinIndex, control);
  } else {
    skinList(skinIndex, control, lstrcmpiA(name.c_str(), "ListBox") == 0);
  }
  return true;
}

void ApplyListSkin(int skinIndex, HWND parent) {
  for (const char* kind : kListKinds)
    forEachChildOfClass(parent, kind, [skinIndex](HWND control) { SkinListControl(skinIndex, control); });
}

void StripListBorder(HWND window) {
  changeStyleBits(window, GWL_STYLE, WS_BORDER, 0);
  changeStyleBits(window, GWL_EXSTYLE, WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, 0);
}

void PaintListFrame(int skinIndex, int listIndex, std::optional<bool> hot, std::optional<bool> focused) {
  ListRecord* record = recordAt(skinIndex, listIndex, &SkinRecord::listRecords);
  if (!record || !record->hwnd) return;
  HWND window = record->hwnd;
  // A combo list or a borderless control has no frame at all.
  if (className(window) == "ComboLBox" || borderKind(window) == 0) return;
  RECT client = clientAreaInWindow(window);
  bool isHot = hot.value_or(record->hot != 0);
  bool isFocused = focused.value_or(record->focused != 0);
  LookKey look;
  look << client << isHot << isFocused;
  SeeThroughImage image(window, SeeThroughImage::Area::Window, look);
  if (!image) return;
  if (!image.reused())
    drawFrameRing(image.canvas(), client, image.width(), image.height(), isHot, isFocused, scaleOfControl(window));
  image.finish();
  showFrame(window, image, frameHoles(window, client));
}

MemoryImage MakeTintedBackground(HWND window) {
  RECT client = clientAreaInWindow(window);
  int w = client.right - client.left, h = client.bottom - client.top;
  if (w < 1 || h < 1) return MemoryImage();
  // The tinted background is kept as the look of the client rectangle (in
  // window coordinates, where it is captured); the control's content goes
  // onto a copy of it on every paint.
  BackgroundTint tint = backgroundTintOf(window);
  LookKey look;
  look << tint.colour << tint.alpha;
  SeeThroughImage image(window, client, SeeThroughImage::Area::Window, look);
  if (!image) return MemoryImage();
  if (!image.reused()) image.canvas().blend({0, 0, w, h}, tint.colour, tint.alpha);
  return image.take();
}

void InvalidateVisibleChildren(HWND window) {
  forEachChildOfClass(window, nullptr, [](HWND child) {
    if (IsWindowVisible(child)) invalidate(child);
  });
}

void DrawAddressSeparators(HWND window, HDC dc) {
  int middle = clientRect(window).bottom / 2;
  const Scale scale = scaleOfControl(window);
  DibCanvas canvas(dc);
  GraphicsObj& graphics = canvas.graphics();
  PenObj pen;
  pen.create(argbFromColour(kBlack), scale.f(1));
  forEachChildOfClass(window, "Edit", [&](HWND field) {
    // In client coordinates, as `dc` is: measured from the window rectangle, a
    // bordered control's dots would shift by its border and the last one fall
    // outside.
    RECT r = windowRect(field);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    graphics.drawEllipse(pen, static_cast<float>(r.right + scale.px(1)), static_cast<float>(middle), scale.f(1),
                         scale.f(1));
  });
}

LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  HostLookScope looks(window, isPaintMessage(message));
  ListRecord* found = listRecordOf(window);
  if (!found) return passOnToPrevious(window, message, wParam, lParam);
  ListRecord& record = *found;
  const Message m = {message, wParam, lParam};
  switch (message) {
    case WM_DESTROY:
      onDestroy(window, record);
      break;
    case WM_MOVE:
      if (transparentControls) invalidate(window);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      record.focused = message == WM_SETFOCUS ? 1 : 0;
      repaintFrame(window);
      break;
    case WM_SETTEXT:
      record.dirty = 1;
      break;
    case WM_PAINT:
      return onPaint(window, record, m);
    case WM_ERASEBKGND:
      if (!transparentControls) break;
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_SHOWWINDOW:
      placeScrollBars(window, wParam != 0);
      break;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(window);
      break;
    case WM_WINDOWPOSCHANGED:
      placeScrollBars(window);
      record.dirty = 1;
      break;
    case WM_NCPAINT:
      return onNcPaint(window, record, lParam);
    case WM_NCMOUSEMOVE:
      onNcMouseMove(window, record, wParam, lParam);
      break;
    case WM_NCLBUTTONDOWN:
      onNcLeftButtonDown(window, record, wParam, lParam);
      break;
    case WM_KEYDOWN:
      return onKeyDown(window, record, m);
    case WM_KEYUP:
      record.dirty = 1;
      record.arrowKeyDown = 0;
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
      return onScroll(window, record, m);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (std::optional<LRESULT> brush = childColourAnswer(m)) return *brush;
      break;
    case WM_MOUSEMOVE:
      onMouseMove(window, record);
      break;
    case WM_MOUSEHOVER:
      record.hoverTracked = 1;
      break;
    case WM_MOUSELEAVE:
      onMouseLeave(window, record);
      break;
    case WM_NCMOUSELEAVE:
      clearHotScrollPart(window, record);
      break;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

// --- The parent's relays and renumbering.

void renumberLists(SkinRecord& skin, int owner) {
  for (ListRecord& list : skin.listRecords)
    for (HWND window : {list.hwnd, list.vScrollOverlay, list.hScrollOverlay}) setPropInt(window, prop::kOwnerIndex, owner);
}

bool listParentRelay(UINT message, WPARAM wParam, LPARAM lParam, HWND sender, LRESULT& result) {
  std::string kind = className(sender);
  switch (message) {
    case WM_CTLCOLORLISTBOX: {
      bool list = kind == "ListBox" && skinChildControls;
      bool comboList = kind == "ComboLBox" && transparentControls;
      if (!list && !comboList) return false;
      // A dropped-down combo list belongs to the desktop: it is made translucent.
      if (comboList && GetParent(sender) == GetDesktopWindow()) applyLayeredAlpha(sender, 220);
      result = seeThroughColourAnswer(sender, reinterpret_cast<HDC>(wParam),
                                      listTextColour(sender, !IsWindowEnabled(sender)));
      return true;
    }
    case WM_CTLCOLOREDIT:
      // An IP-address or date-time field asking for its own background.
      if (!controlsSeeThrough() || className(GetParent(sender)) == "ComboBox") return false;
      result = seeThroughColourAnswer(sender, reinterpret_cast<HDC>(wParam), textColourOf(sender));
      return true;
    case WM_COMMAND: {
      int code = HIWORD(wParam);
      if (controlsSeeThrough() && (kind == "ListBox" || kind == "ComboLBox") &&
          (code == LBN_SELCHANGE || code == LBN_SELCANCEL))
        InvalidateRect(sender, nullptr, TRUE);
      return false;
    }
    case WM_NOTIFY: {
      // An expanding or collapsing tree view is redrawn over its see-through
      // background. On a toolbar it notifies in Unicode (the toolbar asks for it).
      NMHDR header;
      std::memcpy(&header, reinterpret_cast<const void*>(lParam), sizeof(header));
      if (header.code == TVN_ITEMEXPANDEDA || header.code == TVN_ITEMEXPANDINGA || header.code == TVN_ITEMEXPANDEDW ||
          header.code == TVN_ITEMEXPANDINGW)
        InvalidateRect(header.hwndFrom, nullptr, TRUE);
      return false;
    }
    default:
      return false;
  }
}

}  // namespace skin
