// Edit boxes: apply routine, window procedure, frame and see-through
// background; and the see-through children.
#include "skin/controls/edit.h"

#include <string>

#include "skin/controls/combo.h"
#include "skin/core/control_kit.h"
#include "skin/core/host_changes.h"
#include "skin/core/dib_canvas.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/core/shared_ops.h"
#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/core/properties.h"
#include "skin/core/system_look.h"

namespace skin {

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kDisabledText = 0x00606060;

SkinRecord* skinOf(HWND window) { return ownerOf(window); }

void invalidate(HWND window) { InvalidateRect(window, nullptr, TRUE); }

bool hasScrollBar(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) != 0; }

RECT windowSize(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return {0, 0, r.right - r.left, r.bottom - r.top};
}


// The frame ring of a W x H edit: the see-through (or white) fill around the
// client area and the lines, each one pixel at 96 DPI.
void drawFrameRing(DibCanvas& canvas, HWND window, const RECT& client, int w, int h, bool focused, bool hot,
                   const Scale& scale) {
  BackgroundTint tint = transparentControls ? backgroundTintOf(window) : BackgroundTint{kWhite, 255};
  const RECT bands[] = {{0, 0, w, client.top},
                        {0, client.bottom, w, h},
                        {0, client.top, client.left, client.bottom},
                        {client.right, client.top, w, client.bottom}};
  for (const RECT& band : bands) canvas.blend(band, tint.colour, tint.alpha);
  int kind = borderKind(window);
  if (kind == 0) return;
  GraphicsObj& graphics = canvas.graphics();
  graphics.setClipRectI(0, 0, w, h);
  graphics.setClipRectI(client.left, client.top, client.right - client.left, client.bottom - client.top,
                        Gdiplus::CombineModeXor);
  const int line = scale.px(1);
  if (hot && kind == 2) {
    strokeCrispRect(graphics, argbFromColour(kWhite, 60), 0, 0, w, h, line);
    strokeCrispRect(graphics, argbFromColour(accentColour, 90), 0, 0, w, h, line);
    strokeCrispRect(graphics, argbFromColour(accentColour, 180), line, line, w - 2 * line, h - 2 * line, line);
  } else {
    strokeCrispRect(graphics, focused ? argbFromColour(accentColour, 180) : argbFromColour(kBlack, 80), 0, 0, w, h,
                    line);
  }
  canvas.finish();
}

// Leaves a real scroll bar of the window out of a window device context.
void excludeRealBar(HWND window, HDC dc, LONG id, const RECT& windowRect) {
  SCROLLBARINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetScrollBarInfo(window, id, &info)) return;
  RECT r = info.rcScrollBar;
  OffsetRect(&r, -windowRect.left, -windowRect.top);
  ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
}

void setFocused(HWND window, int focused) {
  if (EditRecord* record = editRecordOf(window)) record->focused = focused;
}

void setMouseDown(HWND window, int down) {
  if (EditRecord* record = editRecordOf(window)) record->mouseDown = down;
}

bool isFocused(HWND window) {
  EditRecord* record = editRecordOf(window);
  return record && record->focused;
}

// Copies an image of the edit into the back buffer: its window rectangle
// (`wholeWindow`, leaving out the key colour) or its client area with the
// bars. The edit's children and its visible simulated bars are left out: the
// bars lie over the edit and keep their own pixels there, whatever the screen
// showed under them when the edit painted.
void copyEditToBackBuffer(HWND window, HDC source, bool wholeWindow) {
  SkinRecord* skin = skinOf(window);
  if (!skin || !skin->backBuffer || !source) return;
  RECT target = wholeWindow ? rectInTopLevel(window) : clientRectInTopLevel(window);
  int w = target.right - target.left, h = target.bottom - target.top;
  if (w <= 0 || h <= 0) return;
  HDC back = skin->backBuffer.dc();
  excludeChildren(window, back);
  if (const EditRecord* record = editRecordOf(window)) {
    for (HWND bar : {record->vScrollOverlay, record->hScrollOverlay}) {
      if (!bar || !IsWindowVisible(bar)) continue;
      RECT r = rectInTopLevel(bar);
      ExcludeClipRect(back, r.left, r.top, r.right, r.bottom);
    }
  }
  if (wholeWindow)
    TransparentBlt(back, target.left, target.top, w, h, source, 0, 0, w, h, kKeyColour);
  else
    BitBlt(back, target.left, target.top, w, h, source, 0, 0, SRCCOPY);
  SelectClipRgn(back, nullptr);
}

// The edit whose ring its WM_NCPAINT has just shown (on the screen and in the
// back buffer), and the generation of its window's frame then: its WM_PAINT
// of the same update (the WM_NCPAINT before it or sent by its BeginPaint, no
// other message between) shows the ring no more.
thread_local HWND freshRing = nullptr;
thread_local unsigned freshRingGeneration = 0;

bool ringStillFresh(HWND window) {
  const SkinRecord* skin = skinOf(window);
  return freshRing == window && skin && skin->frameGeneration == freshRingGeneration;
}

// --- editProc rows that do more than set a flag.

LRESULT onEditPaint(HWND window, WPARAM wParam, LPARAM lParam) {
  // The ring lies outside the client area the edit paints, so it may follow
  // the edit's paint: a WM_NCPAINT its BeginPaint sends has shown it then.
  LRESULT result = passOnToPrevious(window, WM_PAINT, wParam, lParam);
  if (!ringStillFresh(window)) paintEditFrame(window);
  freshRing = nullptr;
  ScopedGetDC dc(window);
  copyEditToBackBuffer(window, dc, false);
  return result;
}

// The edit itself does not always repaint when it gains the focus (Wine's
// does not when it holds no selection), so the focused frame is asked for here.
LRESULT onEditSetFocus(HWND window, WPARAM wParam, LPARAM lParam) {
  setFocused(window, 1);
  LRESULT result = passOnToPrevious(window, WM_SETFOCUS, wParam, lParam);
  invalidate(window);
  return result;
}

LRESULT onEditKillFocus(HWND window, WPARAM wParam, LPARAM lParam) {
  setFocused(window, 0);
  if (className(GetParent(window)) != "ComboBox")
    invalidate(window);
  else
    paintEditFrame(window);
  return passOnToPrevious(window, WM_KILLFOCUS, wParam, lParam);
}

// The edit part of a combo box shows and hides its linked window with it.
void showLinkedWindow(HWND window, bool shown) {
  if (propInt(window, prop::kContainerTinted) != 1) return;
  if (HWND linked = static_cast<HWND>(GetPropA(window, prop::kLinkedWindow))) ShowWindow(linked, shown ? SW_SHOWNA : SW_HIDE);
}

void paintHotScrollParts(HWND window, LPARAM screenPoint) {
  ScrollBarOverlays bars = scrollBarOverlaysOf(window);
  int hot = kScrollPartNone;
  for (bool vertical : {true, false}) {
    if (!(vertical ? bars.vertical : bars.horizontal)) continue;
    int part = hitTestScrollBar(window, vertical, screenPoint);
    paintScrollBar(window, vertical, part);
    if (part != kScrollPartNone) hot = part;
  }
  if (EditRecord* record = editRecordOf(window)) record->hotScrollPart = hot;
}

// Moving from a scroll bar into the text brings no non-client leave notice, so
// a part drawn hot is drawn normal again here.
void clearHotScrollPart(HWND window) {
  EditRecord* record = editRecordOf(window);
  if (!record || record->hotScrollPart == kScrollPartNone) return;
  record->hotScrollPart = kScrollPartNone;
  refreshScrollBars(window);
}

// Messages after which the edit may have scrolled: the previous procedure
// moves the real bar first, then the simulated bars are read from it.
LRESULT passOnThenRefresh(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = passOnToPrevious(window, message, wParam, lParam);
  refreshScrollBars(window);
  return result;
}

LRESULT onEditKeyDown(HWND window, WPARAM wParam, LPARAM lParam) {
  if (transparentControls && !hasScrollBar(window)) invalidate(window);
  return passOnThenRefresh(window, WM_KEYDOWN, wParam, lParam);
}

LRESULT onEditScroll(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = passOnToPrevious(window, message, wParam, lParam);
  if (transparentControls) invalidate(window);
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  ScrollBarOverlays bars = scrollBarOverlaysOf(window);
  bool vertical = message == WM_VSCROLL;
  if (vertical && bars.vertical && (style & WS_VSCROLL)) paintScrollBar(window, true, kScrollPartNone);
  if (!vertical && bars.horizontal && (style & WS_HSCROLL)) paintScrollBar(window, false, kScrollPartNone);
  return result;
}

void onEditMouseMove(HWND window) {
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  clearHotScrollPart(window);
  EditRecord* record = editRecordOf(window);
  SkinRecord* skin = skinOf(window);
  if (!record || !skin) return;
  HWND parent = GetParent(window);
  skin->hoverIndex = propInt(window, prop::kRecordIndex);
  if (!(skin->lastHoverIndex == skin->hoverIndex && skin->hoverKind == hover::kEdit && skin->hoverParent == parent)) {
    paintEditFrame(window, std::nullopt, true);
    skin->lastHoverIndex = skin->hoverIndex;
    skin->hoverKind = hover::kEdit;
    skin->hoverParent = parent;
  }
  if (record->mouseDown) {
    if (!hasScrollBar(window)) invalidate(window);
    refreshScrollBars(window);
  }
}

void onEditLeftButtonDown(HWND window) {
  setMouseDown(window, 1);
  if (transparentControls && !hasScrollBar(window)) invalidate(window);
}

void onEditMouseLeave(HWND window) {
  if (SkinRecord* skin = skinOf(window)) skin->lastHoverIndex = 0;
  paintEditFrame(window, std::nullopt, false);
}

// The edit's simulated bars go with it: a bar left behind would keep showing
// over the parent.
void onEditDestroy(HWND window) {
  releaseControlHandles(window);
  EditRecord* record = editRecordOf(window);
  if (!record) return;
  for (HWND* bar : {&record->vScrollOverlay, &record->hScrollOverlay}) {
    if (*bar && IsWindow(*bar) && GetPropA(*bar, prop::kScrolledControl) == window) DestroyWindow(*bar);
    *bar = nullptr;
  }
}

}  // namespace

EditRecord* editRecordOf(HWND window) { return recordOf(window, &SkinRecord::edits); }

int skinEdit(int windowIndex, HWND edit, bool withScrollBars) {
  SkinRecord* skin = skinRegistry.at(windowIndex);
  if (!skin || !edit) return 0;
  if (int existing = skin->edits.find(edit)) return existing;
  return subclassControl(windowIndex, edit, &SkinRecord::edits, editProc, [&](EditRecord& record) {
    defaultTextColours(edit, windowIndex, true, kDisabledText);
    LONG_PTR style = GetWindowLongPtrA(edit, GWL_STYLE);
    bool visible = (style & WS_VISIBLE) != 0;
    if (withScrollBars && (style & WS_VSCROLL)) record.vScrollOverlay = createScrollBar(edit, true, visible);
    if (withScrollBars && (style & WS_HSCROLL)) record.hScrollOverlay = createScrollBar(edit, false, visible);
  });
}

bool skinEditOrCombo(int windowIndex, HWND control) {
  if (!skinChildControls || !skinRegistry.at(windowIndex)) return false;
  if (hasClass(control, "Edit")) return skinEdit(windowIndex, control, true) != 0;
  if (hasClass(control, "ComboBox")) return skinCombo(windowIndex, control) != 0;
  return false;
}

void applyEdits(int windowIndex, HWND parent) {
  forEachChildOfClass(parent, "Edit", [windowIndex](HWND edit) { skinEditOrCombo(windowIndex, edit); });
  forEachChildOfClass(parent, "ComboBox", [windowIndex](HWND combo) { skinEditOrCombo(windowIndex, combo); });
}

void paintEditFrame(HWND window, std::optional<bool> focused, bool hot) {
  bool isFocusedNow = focused ? *focused : isFocused(window);
  RECT size = windowSize(window);
  int w = size.right;
  int h = size.bottom;
  if (w < 1 || h < 1) return;
  RECT client = clientAreaInWindow(window);
  // A client area over the whole window leaves no ring to draw (an edit part
  // of a combo box).
  if (EqualRect(&client, &size)) return;
  BackgroundTint tint = backgroundTintOf(window);
  LookKey look;
  look << isFocusedNow << hot << borderKind(window) << client << tint.colour << tint.alpha;
  SeeThroughImage image(window, size, SeeThroughImage::Area::Window, look);
  if (!image) return;
  if (!image.reused()) {
    drawFrameRing(image.canvas(), window, client, w, h, isFocusedNow, hot, scaleOfControl(window));
    image.finish();
    // The client area never reaches the screen (shown around it) and is keyed
    // out of the back buffer: it is part of the kept look already.
    ScopedBrush key(CreateSolidBrush(kKeyColour));
    FillRect(image.dc(), &client, key.get());
  }

  // Only the ring reaches the screen: the edit's text and its scroll bars
  // (covered by the simulated ones) are left alone.
  {
    WindowDc dc(window, GetWindowDC(window));
    if (!dc.get()) return;
    RECT windowRect = {};
    GetWindowRect(window, &windowRect);
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    if (style & WS_VSCROLL) excludeRealBar(window, dc.get(), OBJID_VSCROLL, windowRect);
    if (style & WS_HSCROLL) excludeRealBar(window, dc.get(), OBJID_HSCROLL, windowRect);
    image.show(dc.get(), false, &client);
  }

  // The back buffer gets the ring alone: the client area is keyed out.
  copyEditToBackBuffer(window, image.dc(), true);
}

void paintEditBackground(HWND window, HDC dc, std::optional<int> alpha) {
  RECT client = clientAreaInWindow(window);
  int w = client.right - client.left;
  int h = client.bottom - client.top;
  if (w < 1 || h < 1) return;
  BackgroundTint tint = backgroundTintOf(window, alpha);
  LookKey look;
  look << tint.colour << tint.alpha;
  SeeThroughImage image(window, client, SeeThroughImage::Area::Window, look);
  if (!image) return;
  if (!image.reused()) image.canvas().blend({0, 0, w, h}, tint.colour, tint.alpha);
  // A given device context is the client area's (its erase); else the window's.
  if (dc)
    image.showAt(dc, 0, 0);
  else
    image.show();
}

LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  HostLookScope looks(window, isPaintMessage(message));
  if (freshRing == window && message != WM_ERASEBKGND && message != WM_PAINT && message != WM_NCPAINT)
    freshRing = nullptr;
  switch (message) {
    case WM_DESTROY:
      onEditDestroy(window);
      break;
    case WM_MOVE:
      if (transparentControls) invalidate(window);
      placeScrollBars(window);
      break;
    case WM_SETFOCUS:
      return onEditSetFocus(window, wParam, lParam);
    case WM_KILLFOCUS:
      return onEditKillFocus(window, wParam, lParam);
    case WM_SETTEXT:
      return passOnThenRefresh(window, message, wParam, lParam);
    case WM_PAINT:
      return onEditPaint(window, wParam, lParam);
    case WM_ERASEBKGND:
      if (!transparentControls) break;
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      paintEditBackground(window, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_SHOWWINDOW:
      placeScrollBars(window);
      showLinkedWindow(window, wParam != 0);
      break;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(window);
      break;
    case WM_WINDOWPOSCHANGED:
      placeScrollBars(window);
      break;
    case WM_NCPAINT: {
      // The system's frame first, the ring over it.
      LRESULT result = defaultProcedure(window, WM_NCPAINT, static_cast<WPARAM>(-1), lParam);
      paintEditFrame(window);
      const SkinRecord* skin = skinOf(window);
      freshRing = skin ? window : nullptr;
      freshRingGeneration = skin ? skin->frameGeneration : 0;
      return result;
    }
    case WM_NCMOUSEMOVE:
      paintHotScrollParts(window, lParam);
      break;
    case WM_NCMOUSELEAVE:
      if (EditRecord* record = editRecordOf(window)) record->hotScrollPart = kScrollPartNone;
      return passOnThenRefresh(window, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEWHEEL:
      return passOnThenRefresh(window, message, wParam, lParam);
    case WM_KEYDOWN:
      return onEditKeyDown(window, wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
      return onEditScroll(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
      onEditMouseMove(window);
      break;
    case WM_LBUTTONDOWN:
      onEditLeftButtonDown(window);
      break;
    case WM_LBUTTONUP:
      setMouseDown(window, 0);
      break;
    case WM_MOUSELEAVE:
      onEditMouseLeave(window);
      break;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

// --- See-through children.

void applyTransparentChildren(int windowIndex, HWND parent) {
  forEachChildOfClass(parent, nullptr, [windowIndex](HWND child) { skinTransparentChild(windowIndex, child); });
}

bool skinTransparentChild(int windowIndex, HWND child) {
  if (!skinChildControls || !isClickThrough(child)) return false;
  std::string name = className(child);
  if (name == "RichEdit20A" || name == "Edit") return false;
  return skinSeeThroughChild(windowIndex, child);
}

bool skinSeeThroughChild(int windowIndex, HWND child) {
  // A control another routine skinned already keeps its record index.
  if (!skinChildControls || !child || readProp(child, prop::kPreviousProc)) return false;
  setPropInt(child, prop::kRecordIndex, 0);
  setPropInt(child, prop::kOwnerIndex, windowIndex);
  defaultTextColours(child, windowIndex, true, kDisabledText);
  writeProp(child, prop::kPreviousProc, reinterpret_cast<HANDLE>(procedureToReplace(child)));
  installProcedure(child, transparentProc);
  return true;
}

bool skinClearChild(int windowIndex, HWND child) {
  if (!skinSeeThroughChild(windowIndex, child)) return false;
  // Untinted: the colour answer's background is the window's own (unless the
  // host gave the control a colour of its own).
  if (!readProp(child, prop::kBackColour) && !readProp(child, prop::kBackAlpha)) {
    setPropInt(child, prop::kBackColour, 0x00FFFFFF);
    noteEngineProperty(child, prop::kBackColour);
  }
  return true;
}

LRESULT CALLBACK transparentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  HostLookScope looks(window, isPaintMessage(message));
  switch (message) {
    case WM_ERASEBKGND:
      if (!transparentControls) break;
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      paintEditBackground(window, reinterpret_cast<HDC>(wParam), 0);
      return 1;
    case WM_PAINT: {
      LRESULT result = passOnToPrevious(window, message, wParam, lParam);
      ScopedGetDC dc(window);
      copyToBackBuffer(window, dc, false, false);
      return result;
    }
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

// --- The parent's relays and renumbering.

void renumberEdits(SkinRecord& skin, int owner) {
  for (EditRecord& edit : skin.edits)
    for (HWND window : {edit.hwnd, edit.vScrollOverlay, edit.hScrollOverlay}) setPropInt(window, prop::kOwnerIndex, owner);
  renumberRecords(skin, &SkinRecord::combos, owner);
}

namespace {

// Scroll bars of an edit record, repainted in their normal state.
void repaintEditScrollBars(HWND control) {
  const EditRecord* edit = editRecordOf(control);
  if (!edit) return;
  LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
  if (edit->vScrollOverlay && (style & WS_VSCROLL)) paintScrollBar(control, true, kScrollPartNone);
  if (edit->hScrollOverlay && (style & WS_HSCROLL)) paintScrollBar(control, false, kScrollPartNone);
}

void onEditNotification(HWND control, const std::string& kind, int code) {
  if (kind == "RichEdit20A") {
    if (code == EN_VSCROLL) paintScrollBar(control, true, kScrollPartNone);
    if (code == EN_HSCROLL) paintScrollBar(control, false, kScrollPartNone);
  } else if (kind == "Edit") {
    if (code == EN_VSCROLL || code == EN_HSCROLL || code == EN_UPDATE) invalidate(control);
    if (code == EN_CHANGE) {
      invalidate(control);
      repaintEditScrollBars(control);
    }
  } else if (kind == "ComboBox") {
    if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) invalidate(control);
  }
}

}  // namespace

bool editParentRelay(UINT message, WPARAM wParam, LPARAM, HWND sender, LRESULT& result) {
  if (!controlsSeeThrough()) return false;
  switch (message) {
    case WM_CTLCOLOREDIT:
      // An edit inside a combo box asks the combo box, which answers itself.
      if (className(GetParent(sender)) == "ComboBox") return false;
      result = seeThroughColourAnswer(sender, reinterpret_cast<HDC>(wParam), textColourOf(sender));
      return true;
    case WM_COMMAND:
      onEditNotification(sender, className(sender), HIWORD(wParam));
      return false;
    default:
      return false;
  }
}

void renumberTransparentChildren(SkinRecord& skin, int owner) {
  auto renumber = [owner](HWND child) {
    if (currentProcedure(child) == transparentProc)
      setPropInt(child, prop::kOwnerIndex, owner);
  };
  // The window's own, and those of its toolbar containers.
  forEachChildOfClass(skin.hwnd, nullptr, renumber);
  for (const ContainerRecord& container : skin.containerRecords) forEachChildOfClass(container.hwnd, nullptr, renumber);
}

bool seeThroughParentRelay(UINT message, WPARAM wParam, LPARAM, HWND sender, LRESULT& result) {
  if (!controlsSeeThrough()) return false;
  HDC dc = reinterpret_cast<HDC>(wParam);
  switch (message) {
    case WM_CTLCOLORSTATIC:
      result = seeThroughColourAnswer(sender, dc, textColourOf(sender));
      return true;
    case WM_CTLCOLORBTN: {
      // Buttons get the hollow brush: they draw over what is behind them.
      SetTextColor(dc, textColourOf(sender));
      SetBkMode(dc, TRANSPARENT);
      HGDIOBJ hollow = GetStockObject(NULL_BRUSH);
      if (readProp(sender, prop::kColourBrush) != hollow) {
        if (HANDLE old = takeProp(sender, prop::kColourBrush)) DeleteObject(old);
        writeProp(sender, prop::kColourBrush, hollow);
      }
      result = reinterpret_cast<LRESULT>(hollow);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace skin
