// Combo boxes: recording, window procedure and painter.
#include "skin/controls/combo.h"

#include <cstddef>
#include <string>
#include <vector>

#include "skin/core/control_kit.h"
#include "skin/core/dib_canvas.h"
#include "skin/core/dpi.h"
#include "skin/controls/edit.h"
#include "skin/controls/scroll_bar.h"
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
// The disabled text colour handed to defaultTextColours when an edit part is skinned.
constexpr COLORREF kDisabledText = 0x00606060;

// Callers check the result for null before using it.
ComboRecord* comboRecordOf(HWND window) { return recordOf(window, &SkinRecord::combos); }

// Null when the combo box has no edit part, as with a drop-down list.
HWND editChild(HWND combo) { return FindWindowExA(combo, nullptr, "Edit", nullptr); }

// The child's window rectangle relative to the combo box's outer top-left corner, which is the
// origin of the Area::Window image. For example, a combo box at (100, 50) with a child at (103,
// 53) gives (3, 3).
RECT childRectIn(HWND combo, HWND child) {
  RECT outer = {};
  RECT r = {};
  GetWindowRect(combo, &outer);
  GetWindowRect(child, &r);
  OffsetRect(&r, -outer.left, -outer.top);
  return r;
}

// Holes for the combo box's child windows, which paint themselves; a simple
// combo box also gets a separator line above its list.
void drawHoles(DibCanvas& canvas, HWND combo, LONG_PTR style, const Scale& scale) {
  // With bit 0x1 clear (CBS_DROPDOWN), only the first child gets a hole. With it set (CBS_SIMPLE
  // or CBS_DROPDOWNLIST), every child gets one.
  if (!(style & 0x1)) {
    // Filling with kKeyColour at full alpha makes the rectangle a hole that keyed copies leave to
    // the child.
    if (HWND first = FindWindowExA(combo, nullptr, nullptr, nullptr))
      canvas.blend(childRectIn(combo, first), kKeyColour, 255);
    return;
  }
  bool haveList = false;
  RECT list = {};
  for (HWND child = FindWindowExA(combo, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(combo, child, nullptr, nullptr)) {
    RECT r = childRectIn(combo, child);
    if (className(child) == "ComboLBox") {
      // Only the first list found places the separator line.
      if (!haveList) list = r;
      haveList = true;
      // The list's hole is two scaled pixels smaller on each side, so a band of the engine's
      // picture stays around it. A 100×50 list at 96 DPI leaves a 96×46 hole.
      InflateRect(&r, -scale.px(2), -scale.px(2));
    }
    canvas.blend(r, kKeyColour, 255);
  }
  if (!haveList) return;
  const int line = scale.px(1);
  // The line sits just above the list. With a list top of 24 and a one-pixel line, it is drawn at
  // y 23 from x 0 to the list's width plus two pixels.
  int y = list.top - line;
  strokeCrispLine(canvas.graphics(), argbFromColour(kBlack, 80), 0, y, list.right - list.left + scale.px(2), y, line);
}

// What drawHoles reads: each child's place and whether it is the list.
// Returns whether there is a hole (a child).
bool addHoles(LookKey& look, HWND combo, LONG_PTR style) {
  // This must walk the same children in the same order as drawHoles, stopping after the first
  // under the same style test, so the image is redrawn whenever a hole moves.
  bool holes = false;
  for (HWND child = FindWindowExA(combo, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(combo, child, nullptr, nullptr)) {
    holes = true;
    look << childRectIn(combo, child) << (className(child) == "ComboLBox");
    if (!(style & 0x1)) break;
  }
  return holes;
}

void drawDropButton(GraphicsObj& graphics, const RECT& button, bool hot, const Scale& scale) {
  float bx = static_cast<float>(button.left);
  float by = static_cast<float>(button.top);
  float bw = static_cast<float>(button.right - button.left);
  float bh = static_cast<float>(button.bottom - button.top);
  // Whole-pixel insets at the window's scale.
  const float one = static_cast<float>(scale.px(1));
  const float two = static_cast<float>(scale.px(2));
  // Also the gradient's top colour, so the body fades down from the edge colour.
  Gdiplus::ARGB edge = hot ? argbFromColour(accentColour, 200) : argbFromColour(kBlack, 35);
  PathObj outline;
  outline.create();
  // One pixel shorter both ways, so the one-pixel pen stays inside the button rectangle.
  addRoundedRect(outline, bx, by, bw - one, bh - one, scale.f(4));
  PenObj pen;
  pen.create(edge, scale.f(1));
  graphics.drawPath(pen, outline);

  PathObj body;
  body.create();
  // The body sits one pixel inside the outline on every side.
  addRoundedRect(body, bx + one, by + one, bw - two, bh - two, scale.f(1));
  LinearGradientBrushObj gradient;
  gradient.create(makePoint(bx + one, by), makePoint(bx + one, by + bh - two), edge,
                  hot ? argbFromColour(accentColour, 100) : argbFromColour(kWhite, 60));
  graphics.fillPath(gradient, body);

  const BitmapObj& arrow = arrowPicture(Arrow::kDown);
  // Without an arrow picture, the button is drawn without an arrow.
  if (arrow.empty()) return;
  float pw = static_cast<float>(scale.px(arrow.width()));
  float ph = static_cast<float>(scale.px(arrow.height()));
  // A picture drawn larger than it is is smoothed.
  if (!scale.unscaled()) graphics.setInterpolationMode(7);
  graphics.drawImageRect(arrow, bx + (bw - pw) / 2, by + (bh - ph) / 2, pw, ph);
}

// The combo box's text in "宋体" 12 (not the control's font), in its text
// colour ("Kj_Ztys", else the window's).
void drawText(GraphicsObj& graphics, HWND combo, const std::wstring& text, int w, int h, const Scale& scale) {
  // Empty text draws nothing.
  if (text.empty()) return;
  SolidBrushObj brush;
  brush.create(argbFromColour(textColourKeepingEnabled(combo, !IsWindowEnabled(combo))));
  FontObj font;
  const float size = scale.f(12.0f);
  createTextFont(font, kDefaultFontName, size);
  float fw = static_cast<float>(w);
  float fh = static_cast<float>(h);
  // The text box starts two pixels in and leaves 17 pixels at the right for the drop button. At 96
  // DPI with h 24, it is 20 high with the text's top at (24 − 12) / 2 = 6.
  graphics.drawString(text, font,
                      realRect(static_cast<float>(scale.px(2)), (fh - size) / 2, fw - static_cast<float>(scale.px(17)),
                               fh - static_cast<float>(scale.px(4))),
                      nullptr, brush);
}

void repaint(HWND window, std::optional<bool> hot = std::nullopt) {
  // The indices come from the window's properties. Every repaint is drawn not hot unless `hot` is
  // passed as true.
  paintCombo(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex), hot.value_or(false));
}

void onComboCommand(WPARAM wParam, LPARAM lParam) {
  // Only the see-through mode needs the edit part redrawn.
  if (!transparentControls || !skinChildControls) return;
  HWND sender = reinterpret_cast<HWND>(lParam);
  WORD code = HIWORD(wParam);
  if (className(sender) != "Edit") return;
  // Text changes and scrolls invalidate the edit with an erase, so its see-through background is
  // drawn again.
  if (code == EN_CHANGE || code == EN_UPDATE || code == EN_HSCROLL || code == EN_VSCROLL)
    InvalidateRect(sender, nullptr, TRUE);
}

void onComboMouseMove(HWND window) {
  // Asks for the WM_MOUSELEAVE that draws the combo box not hot again.
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  SkinRecord* skin = ownerOf(window);
  // Repaints hot only when enterHover returns true for this record.
  if (skin && enterHover(*skin, propInt(window, prop::kRecordIndex), hover::kCombo)) repaint(window, true);
}

void onComboMouseLeave(HWND window) {
  repaint(window, false);
  if (SkinRecord* skin = ownerOf(window)) skin->lastHoverIndex = 0;
}

LRESULT onComboKillFocus(HWND window, WPARAM wParam, LPARAM lParam) {
  // Cleared before anything is painted, so the repaint below draws the unfocused border.
  if (ComboRecord* record = comboRecordOf(window)) record->focused = 0;
  // With an edit part, the previous procedure's answer is returned and nothing is repainted here.
  if (editChild(window)) return passOnToPrevious(window, WM_KILLFOCUS, wParam, lParam);
  passOnToPrevious(window, WM_KILLFOCUS, wParam, lParam);
  repaint(window);
  return 0;
}

LRESULT onComboSetText(HWND window, WPARAM wParam, LPARAM lParam) {
  // Passed on first, so repaint reads the new text (for a drop-down list).
  LRESULT result = passOnToPrevious(window, WM_SETTEXT, wParam, lParam);
  // An edit part also needs the whole combo box invalidated with an erase.
  if (editChild(window)) InvalidateRect(window, nullptr, TRUE);
  repaint(window);
  return result;
}

// The combo box whose BeginPaint is running, and whether the WM_NCPAINT that
// BeginPaint sent has painted it.
thread_local HWND beginningPaint = nullptr;
// Saved and restored around each BeginPaint, so a paint nested on the same thread leaves the outer
// one's values intact.
thread_local bool paintedByFrame = false;

// Whether the window has no non-client area: nothing the system's WM_NCPAINT
// draws then lies over the engine's picture of the whole combo box.
bool noNonClientArea(HWND window) {
  RECT outer = {}, client = {};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  // Client rectangles start at (0, 0), so right and bottom are the client's size. A 120×24 window
  // with a 120×24 client has none; a 116×20 client behind a 2-pixel border does.
  return outer.right - outer.left == client.right && outer.bottom - outer.top == client.bottom;
}

LRESULT onComboPaint(HWND window) {
  PAINTSTRUCT ps;
  const HWND outerPaint = beginningPaint;
  const bool outerPainted = paintedByFrame;
  beginningPaint = window;
  paintedByFrame = false;
  BeginPaint(window, &ps);
  // The combo box painted whole on the WM_NCPAINT its BeginPaint sent (and
  // its erase draws nothing) is painted already.
  const bool painted = paintedByFrame && noNonClientArea(window);
  // Restored before repainting, so a combo box painted from inside this one does not inherit this
  // state.
  beginningPaint = outerPaint;
  paintedByFrame = outerPainted;
  // Skipped when WM_NCPAINT already drew it, to avoid drawing the same picture twice.
  if (!painted) repaint(window);
  EndPaint(window, &ps);
  return 0;
}

// Brushes the parent stored for the combo box and its list go with them (the
// edit part deletes its own).
void onComboDestroy(HWND window) {
  // The list box is released only when CB_GETCOMBOBOXINFO succeeds and names one.
  releaseControlHandles(window);
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  if (SendMessageA(window, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) && info.hwndList)
    releaseControlHandles(info.hwndList);
}

}  // namespace

int skinCombo(int windowIndex, HWND combo) {
  SkinRecord* skin = skinRegistry.at(windowIndex);
  // 0 means not skinned; an already recorded combo box returns its existing index.
  if (!skin || !combo) return 0;
  if (int existing = skin->combos.find(combo)) return existing;
  LRESULT selection = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative value (CB_ERR) when nothing is selected, and then the text is
  // left alone.
  if (selection >= 0) {
    // Wide both ways: a Unicode combo box keeps every character.
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selection), 0);
    if (length >= 0) {
      // One extra character for the terminating null.
      std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(text.data()));
      // Sent before subclassing, so onComboSetText does not handle it. The window text is what
      // drawText shows for a drop-down list.
      SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
    }
  }
  int index = subclassControl(windowIndex, combo, &SkinRecord::combos, comboProc);
  // The edit part is skinned only in the see-through mode.
  if (HWND edit = editChild(combo); edit && transparentControls) {
    skinEdit(windowIndex, edit, false);
    defaultTextColours(combo, windowIndex, false, kDisabledText);
  }
  return index;
}

void paintCombo(int windowIndex, int comboIndex, bool hot, std::optional<bool> focused) {
  SkinRecord* skin = skinRegistry.at(windowIndex);
  ComboRecord* record = skin ? skin->combos.at(comboIndex) : nullptr;
  if (!record || !record->hwnd) return;
  HWND combo = record->hwnd;
  // An explicit `focused` overrides the record, as WM_SETFOCUS passes it.
  bool isFocused = focused ? *focused : record->focused != 0;
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
  LONG_PTR style = GetWindowLongPtrA(combo, GWL_STYLE);
  RECT outer = {};
  GetWindowRect(combo, &outer);
  int w = outer.right - outer.left;
  int h = outer.bottom - outer.top;
  // A window with no area draws nothing.
  if (w < 1 || h < 1) return;
  // Only a drop-down list has no edit part: the engine draws its text.
  const bool drawsText = (style & 0x3) == CBS_DROPDOWNLIST;
  const std::wstring text = drawsText ? windowTextW(combo) : std::wstring();
  // The key holds every input of the picture, so a reused image skips all drawing.
  LookKey look;
  look << hot << isFocused << (style & 0x3) << info.rcButton << text
       << textColourKeepingEnabled(combo, !IsWindowEnabled(combo));
  const bool holes = addHoles(look, combo, style);
  SeeThroughImage image(combo, SeeThroughImage::Area::Window, look);
  if (!image) return;
  if (!image.reused()) {
    const Scale scale = scaleOfControl(combo);
    DibCanvas& canvas = image.canvas();
    // The base is white, part-transparent only in the see-through mode.
    canvas.blend({0, 0, w, h}, kWhite, transparentControls ? controlAlpha : 255);
    drawHoles(canvas, combo, style, scale);
    GraphicsObj& graphics = canvas.graphics();
    strokeCrispRect(graphics, hot || isFocused ? argbFromColour(accentColour, 200) : argbFromColour(kBlack, 80), 0, 0,
                    w, h, scale.px(1));
    // Bit 0x2 is set for CBS_DROPDOWN and CBS_DROPDOWNLIST; a simple combo box has no drop button.
    if (style & 0x2) drawDropButton(graphics, info.rcButton, hot, scale);
    if (drawsText) drawText(graphics, combo, text, w, h, scale);
  }
  // Keyed copies leave the holes to the children. Without children (a
  // drop-down list) plain copies give the same pixels: a keyed copy onto the
  // window costs Wine three round trips to the server.
  if (holes) {
    image.show(nullptr, true);
    image.copyBack(false, true);
  } else {
    image.show();
    image.copyBack(true);
  }
}

LRESULT CALLBACK comboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Retired windows and the system look go straight to the previous procedure.
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  HostLookScope looks(window, isPaintMessage(message));
  switch (message) {
    case WM_DESTROY:
      onComboDestroy(window);
      break;
    case WM_MOVE:
      // A move changes what shows through, so the picture is drawn again.
      repaint(window);
      break;
    case WM_SETFOCUS:
      if (ComboRecord* record = comboRecordOf(window)) record->focused = 1;
      paintCombo(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex), false, true);
      break;
    case WM_KILLFOCUS:
      return onComboKillFocus(window, wParam, lParam);
    case WM_SETTEXT:
      return onComboSetText(window, wParam, lParam);
    case WM_PAINT:
      return onComboPaint(window);
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased, so no erase covers the engine's picture.
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(window);
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (transparentControls) {
        // The edit part shows the same see-through background as other edits.
        HWND part = reinterpret_cast<HWND>(lParam);
        // The text colour follows the combo box's enabled state, not the part's.
        return seeThroughColourAnswer(part, reinterpret_cast<HDC>(wParam),
                                      textColourKeepingEnabled(part, !IsWindowEnabled(window)));
      }
      break;
    case WM_COMMAND:
      onComboCommand(wParam, lParam);
      break;
    case WM_NCPAINT:
      repaint(window);
      // Tells onComboPaint that this BeginPaint's WM_NCPAINT has already painted the combo box.
      if (window == beginningPaint) paintedByFrame = true;
      return defaultProcedure(window, WM_NCPAINT, static_cast<WPARAM>(-1), lParam);
    case CB_RESETCONTENT:
      // Handled by the previous procedure first and answered here, so the message is not passed on
      // twice.
      passOnToPrevious(window, message, wParam, lParam);
      repaint(window);
      return 0;
    case WM_MOUSEMOVE:
      onComboMouseMove(window);
      break;
    case WM_MOUSELEAVE:
      onComboMouseLeave(window);
      break;
  }
  // Every case that breaks still reaches the previous procedure after the engine's handling.
  return passOnToPrevious(window, message, wParam, lParam);
}

}  // namespace skin
