// The system's own look while high contrast is on, and changes of the
// system's settings.
#include "skin/core/system_look.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skin/controls/push_button.h"
#include "skin/controls/scroll_bar.h"
#include "skin/core/bottom_bar.h"
#include "skin/core/control_kit.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/look_cache.h"
#include "skin/core/primitives.h"
#include "skin/core/subclass.h"

namespace skin {

// Changed only by followHighContrast. It starts at 0, so the skin shows until a check finds high
// contrast on.
int systemLook = 0;

namespace {

// -1 means the system is asked on each call; 0 or 1 is a test's fixed answer, set through
// answerHighContrast.
int highContrastAnswer = -1;

// Tree views the engine gave the key colour as background, handed the
// system's colour while the system's look shows.
std::vector<HWND>& keyedTreeViews() {
  // Shared by every skinned window. takeSystemTreeColour adds a view once; comeBack gives the key
  // colour back only to its own record's views and then drops those and any dead handles.
  static std::vector<HWND> views;
  return views;
}

// GetSysColorBrush hands out the system's stock brushes, so nothing is deleted here.
void fill(HDC dc, const RECT& area, int colourIndex) { FillRect(dc, &area, GetSysColorBrush(colourIndex)); }

// One of the system's non-client fonts (caption, message) at the window's DPI.
ScopedFont systemFont(const SkinRecord& record, LOGFONTW NONCLIENTMETRICSW::*which) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  // When the metrics cannot be read, an empty ScopedFont comes back and callers pass its get() on
  // as the font.
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return ScopedFont();
  LOGFONTW font = metrics.*which;
  const int systemDpi = windowDpi(nullptr);
  // Heights are scaled from the system DPI to the window's. For example, lfHeight -12 at 96 for a
  // window at 144 gives MulDiv(-12, 144, 96) = -18. An unknown DPI (0) or an equal one leaves the
  // height as it is.
  if (record.dpi > 0 && systemDpi > 0 && record.dpi != systemDpi) font.lfHeight = MulDiv(font.lfHeight, record.dpi, systemDpi);
  return ScopedFont(CreateFontIndirectW(&font));
}

// The system's caption font, and the font of its message boxes and status bars.
ScopedFont captionFont(const SkinRecord& record) { return systemFont(record, &NONCLIENTMETRICSW::lfCaptionFont); }
ScopedFont messageFont(const SkinRecord& record) { return systemFont(record, &NONCLIENTMETRICSW::lfMessageFont); }

void drawText(HDC dc, const std::wstring& text, RECT area, HFONT font, int colourIndex, UINT format) {
  // An empty text selects nothing. DT_NOPREFIX keeps an '&' in a title or item shown as written.
  if (text.empty()) return;
  ScopedSelect selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(colourIndex));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format | DT_NOPREFIX);
}

RECT captionButtonRect(const CaptionButton& button) {
  // The stored rectangle's origin and size are cast to int; an origin of 10.7 becomes 10.
  const int x = static_cast<int>(button.rect.X), y = static_cast<int>(button.rect.Y);
  return RECT{x, y, x + static_cast<int>(button.rect.Width), y + static_cast<int>(button.rect.Height)};
}

void drawCaptionButton(const SkinRecord& record, HDC dc, const CaptionButton& button, bool pressed) {
  RECT area = captionButtonRect(button);
  const UINT pushed = pressed ? DFCS_PUSHED : 0;
  switch (button.kind) {
    case kClose:
      DrawFrameControl(dc, &area, DFC_CAPTION, DFCS_CAPTIONCLOSE | pushed);
      break;
    case kMaximize:
      // A maximised window shows the restore glyph in place of the maximise one.
      DrawFrameControl(dc, &area, DFC_CAPTION, (record.maximized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) | pushed);
      break;
    case kMinimize:
      DrawFrameControl(dc, &area, DFC_CAPTION, DFCS_CAPTIONMIN | pushed);
      break;
    case kHelp:
      DrawFrameControl(dc, &area, DFC_CAPTION, DFCS_CAPTIONHELP | pushed);
      break;
    // Any kind other than close, maximise, minimise and help lands here.
    default:  // the main menu: a button with a down arrow
      DrawFrameControl(dc, &area, DFC_SCROLL, DFCS_SCROLLDOWN | pushed);
      break;
  }
}

void drawTitle(const SkinRecord& record, HDC dc, int w) {
  const Scale s = scaleOf(record);
  const int inset = s.px(frameInset);
  int x = s.px(frameInset + 6);
  const int iconSize = s.px(17);
  // The icon is centred in the caption. With a 30 px caption and a 17 px icon at 96 DPI, the top
  // is (30 - 17) / 2 = 6. The icon stays at 0 when the caption is shorter than the icon.
  const int iconTop = std::max(0, (record.captionHeight - iconSize) / 2);
  if (!record.hideIcon && skinIcon) {
    DrawIconEx(dc, x, iconTop, skinIcon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
    x += iconSize + s.px(3);
  }
  // The title runs from after the icon (or the left inset) to before the caption buttons and the
  // right inset. When that span is empty or negative, no font is made and nothing is drawn.
  RECT area = {x, 0, w - record.buttonStripWidth - inset, record.captionHeight};
  if (area.right <= area.left) return;
  ScopedFont font = captionFont(record);
  drawText(dc, windowTextW(record.hwnd), area, font.get(),
           record.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void drawBottomBar(const SkinRecord& record, HDC dc) {
  const BoxRect& bar = record.bottomBarRect;
  RECT area = {bar.x, bar.y, bar.x + bar.width, bar.y + bar.height};
  fill(dc, area, COLOR_BTNFACE);
  RECT line = {area.left, area.top, area.right, area.top + 1};
  fill(dc, line, COLOR_BTNSHADOW);
  ScopedFont font = messageFont(record);
  const Scale s = scaleOf(record);
  // Indices are 1-based. The loop stops at the smaller of the two counts, so an item without a
  // laid-out rectangle is not drawn.
  for (int i = 1; i <= record.bottomBarItems.count() && i <= record.bottomBarItemRects.count(); ++i) {
    const BoxRect& item = record.bottomBarItemRects[i];
    RECT text = {item.x + s.px(3), item.y, item.x + item.width, item.y + item.height};
    drawText(dc, record.bottomBarItems[i].text, text, font.get(), COLOR_BTNTEXT,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
}

// What the engine keeps drawn from the skin or from the system's settings
// goes; everything is drawn again at the next paint.
void dropKeptLooks(SkinRecord& record) {
  forgetLooksInside(record.hwnd);
  record.keptLayers.clear();
  record.needsFullRepaint = 1;
  // Hover state is cleared so the next full paint shows no stale highlight.
  record.hoverIndex = record.lastHoverIndex = 0;
  record.hotButton = 0;
}

// The simulated scroll bars of the window's edits and lists.
template <class Each>
void forEachScrolledControl(SkinRecord& record, Each each) {
  // Only controls with at least one simulated bar are visited.
  for (EditRecord& edit : record.edits)
    if (edit.hwnd && (edit.vScrollOverlay || edit.hScrollOverlay)) each(edit.hwnd, edit.vScrollOverlay, edit.hScrollOverlay);
  for (ListRecord& list : record.listRecords)
    if (list.hwnd && (list.vScrollOverlay || list.hScrollOverlay)) each(list.hwnd, list.vScrollOverlay, list.hScrollOverlay);
}

void stepAside(SkinRecord& record) {
  // Button fades are stopped, the simulated scroll bars hidden and keyed tree views switched to
  // the system colour, since the engine's procedures pass these controls' messages straight on
  // while the system's look shows.
  for (ButtonRecord& button : record.buttons)
    if (button.hwnd) stopFadesOf(button.hwnd);
  forEachScrolledControl(record, [](HWND, HWND vertical, HWND horizontal) {
    for (HWND bar : {vertical, horizontal})
      if (bar) ShowWindow(bar, SW_HIDE);
  });
  for (ListRecord& list : record.listRecords) {
    if (!list.hwnd || !IsWindow(list.hwnd)) continue;
    if (hasClass(list.hwnd, "SysTreeView32")) takeSystemTreeColour(list.hwnd);
    // A combo box's list dropped before is opaque again; its next colour
    // answer in the skin makes it translucent.
    if (hasClass(list.hwnd, "ComboLBox") && (GetWindowLongPtrA(list.hwnd, GWL_EXSTYLE) & WS_EX_LAYERED))
      SetLayeredWindowAttributes(list.hwnd, 0, 255, LWA_ALPHA);
  }
}

// The states the engine's procedures noted from messages they passed on
// while the system's look showed are read again.
void comeBack(SkinRecord& record) {
  // Focus is read once. A press or hover noted before stepping aside is cleared, because the
  // messages that would have ended it went past the engine.
  HWND focus = GetFocus();
  for (ButtonRecord& button : record.buttons) {
    if (!button.hwnd || !IsWindow(button.hwnd)) continue;
    button.text = windowTextW(button.hwnd);
    button.focused = focus == button.hwnd ? 1 : 0;
    button.mouseDown = 0;
  }
  for (EditRecord& edit : record.edits)
    if (edit.hwnd) edit.focused = focus == edit.hwnd ? 1 : 0;
  for (ComboRecord& combo : record.combos)
    if (combo.hwnd) combo.focused = focus && (focus == combo.hwnd || IsChild(combo.hwnd, focus)) ? 1 : 0;
  for (ListRecord& list : record.listRecords) {
    if (!list.hwnd) continue;
    list.focused = focus == list.hwnd ? 1 : 0;
    list.hot = 0;
    list.dirty = 1;
  }
  auto& views = keyedTreeViews();
  // A view belonging to another record keeps its place in the list for that record's own comeBack.
  for (HWND view : views)
    if (IsWindow(view) && record.listRecords.find(view))
      SendMessageA(view, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(kKeyColour));
  views.erase(std::remove_if(views.begin(), views.end(),
                             [&record](HWND view) { return !IsWindow(view) || record.listRecords.find(view); }),
              views.end());
  forEachScrolledControl(record, [](HWND control, HWND, HWND) { placeScrollBars(control); });
}

void redrawAll(HWND window) {
  // RDW_FRAME repaints the non-client area, and RDW_ALLCHILDREN repaints the controls, whose looks
  // were just dropped.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// A control of the system's or the common controls' classes (found without
// the program's instance), not a dialog: the program's own windows hear only
// what their parents tell them.
bool isSystemControl(HWND window) {
  char name[64] = {};
  // A failed class-name read gives false, as does the dialog class #32770. Names longer than 63
  // characters are cut short and are then unlikely to be found.
  if (GetClassNameA(window, name, sizeof(name)) <= 0 || lstrcmpiA(name, "#32770") == 0) return false;
  WNDCLASSEXA info = {};
  info.cbSize = sizeof(info);
  return GetClassInfoExA(nullptr, name, &info) != FALSE;
}

// Sent on to the engine's controls in the character set the window hears in.
BOOL CALLBACK forwardToSkinnedControl(HWND control, LPARAM message) {
  // The lParam carries the MSG that onSystemChange built on its stack. Controls without either
  // engine procedure property are skipped, as are those with kScrolledControl set and classes of
  // the program's own.
  const MSG& m = *reinterpret_cast<const MSG*>(message);
  if (!readProp(control, prop::kPreviousProc) && !readProp(control, prop::kToolbarProc)) return TRUE;
  if (GetPropA(control, prop::kScrolledControl) || !isSystemControl(control)) return TRUE;
  if (subclassedWide(m.hwnd))
    SendMessageW(control, m.message, m.wParam, m.lParam);
  else
    SendMessageA(control, m.message, m.wParam, m.lParam);
  return TRUE;
}

}  // namespace

namespace detail {

bool highContrastOn() {
  // A failed query counts as off.
  if (highContrastAnswer >= 0) return highContrastAnswer != 0;
  HIGHCONTRASTW setting = {};
  setting.cbSize = sizeof(setting);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(setting), &setting, 0) &&
         (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// Any other negative folds to -1 and any positive to 1: answerHighContrast(5) stores 1,
// answerHighContrast(-3) stores -1.
void answerHighContrast(int answer) { highContrastAnswer = answer < 0 ? -1 : (answer ? 1 : 0); }

}  // namespace detail

void followHighContrast() {
  const int wanted = detail::highContrastOn() ? 1 : 0;
  // A repeated setting message that leaves the wanted look unchanged touches no window.
  if (wanted == systemLook) return;
  systemLook = wanted;
  for (SkinRecord& record : skinRegistry) {
    if (!record.hwnd || !IsWindow(record.hwnd)) continue;
    // Kept looks are dropped before stepping aside or coming back, so the redraw that follows
    // builds everything from the new look.
    dropKeptLooks(record);
    if (systemLook)
      stepAside(record);
    else
      comeBack(record);
    redrawAll(record.hwnd);
  }
}

void takeSystemTreeColour(HWND treeView) {
  // Acts only while the system's look shows and only on a view whose background is the key colour.
  // -1 restores the tree view's default background.
  if (!systemLook || static_cast<COLORREF>(SendMessageA(treeView, TVM_GETBKCOLOR, 0, 0)) != kKeyColour) return;
  SendMessageA(treeView, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(-1));
  auto& views = keyedTreeViews();
  if (std::find(views.begin(), views.end(), treeView) == views.end()) views.push_back(treeView);
}

void takeSystemLook(SkinRecord& record) {
  if (systemLook) stepAside(record);
}

bool passedOnInSystemLook(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                          const char* previousProperty) {
  // Returns false while the skin shows. WM_DESTROY and WM_NCDESTROY always reach the engine's
  // procedure so it can release its records.
  if (!systemLook || message == WM_DESTROY || message == WM_NCDESTROY) return false;
  result = passOnToPrevious(window, message, wParam, lParam, previousProperty);
  return true;
}

void renderSystemFrame(int registryIndex, int w, int h) {
  SkinRecord* record = skinRegistry.at(registryIndex);
  // A stale index or a record without a frame canvas draws nothing.
  if (!record || !record->frameCanvas) return;
  HDC dc = record->frameCanvas.dc();
  fill(dc, RECT{0, 0, w, h}, COLOR_BTNFACE);
  if (record->drawsCaption) {
    fill(dc, RECT{0, 0, w, record->captionHeight}, record->active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    if (record->showTitle) drawTitle(*record, dc, w);
    for (const CaptionButton& button : record->captionButtons) drawCaptionButton(*record, dc, button, false);
    // There are two outline rings: the outer one in the active or inactive border colour, and the
    // inner one, one pixel in, in the window-frame colour.
    RECT outline = {0, 0, w, h};
    FrameRect(dc, &outline, GetSysColorBrush(record->active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
    InflateRect(&outline, -1, -1);
    FrameRect(dc, &outline, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  if (record->bottomBarHeight > 0) drawBottomBar(*record, dc);
  // Batched GDI drawing is flushed so the canvas is complete before anything reads it.
  GdiFlush();
}

RECT paintSystemCaptionButton(SkinRecord& record, int button, bool pressed) {
  // An invalid button index or a missing canvas gives an empty rectangle, and nothing is drawn.
  if (!record.frameCanvas || !record.captionButtons.valid(button)) return RECT{};
  const CaptionButton& caption = record.captionButtons[button];
  drawCaptionButton(record, record.frameCanvas.dc(), caption, pressed);
  GdiFlush();
  ++record.frameGeneration;
  return captionButtonRect(caption);
}

void onSystemChange(HWND window, int registryIndex, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only colour and setting changes go on to the controls. Theme and display changes do not,
  // though all four messages lead on to followHighContrast and the relayout.
  if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE) {
    MSG forwarded = {};
    forwarded.hwnd = window;
    forwarded.message = message;
    forwarded.wParam = wParam;
    forwarded.lParam = lParam;
    EnumChildWindows(window, forwardToSkinnedControl, reinterpret_cast<LPARAM>(&forwarded));
  }
  // High contrast is announced with SPI_SETHIGHCONTRAST and a change of colours.
  followHighContrast();
  SkinRecord* record = skinRegistry.at(registryIndex);
  // followHighContrast may have redrawn every record. The index is checked again against the
  // window before this record is touched.
  if (!record || record->hwnd != window) return;
  dropKeptLooks(*record);
  const int dpi = windowDpi(window);
  // A changed DPI rescales the record's sizes; an unreadable one (0) keeps the old sizes.
  if (dpi > 0 && dpi != record->dpi) {
    record->dpi = dpi;
    scaleWindowSizes(*record);
    record->framePictures.reset();  // decoded again at the new scale
  }
  layoutCaptionButtons(registryIndex);
  if (record->bottomBarHeight > 0) layoutBottomBar(registryIndex);
  // Scroll-bar widths are system metrics: the simulated bars are laid again.
  if (!systemLook) forEachScrolledControl(*record, [](HWND control, HWND, HWND) { placeScrollBars(control); });
  redrawAll(window);
}

}  // namespace skin
