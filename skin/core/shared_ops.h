// Operations shared by the top-level window procedure, the frame renderer and
// the control painters.
#pragma once

#include <windows.h>

#include <optional>

#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

struct SkinRecord;

// Client rectangle in window coordinates: centred on each axis, a scroll bar
// counted as the system's scroll-bar width at the window's DPI on the axis it
// occupies.
RECT clientAreaInWindow(HWND window);

// Crisp lines at any scale: whole pixels, `thickness` wide.
// The outline of (x, y, w, h) lying inside it: with thickness 1, what a
// 1-pixel pen draws along (x, y, w - 1, h - 1).
void strokeCrispRect(GraphicsObj& graphics, Gdiplus::ARGB colour, int x, int y, int w, int h, int thickness);
// A horizontal (y1 == y2) or vertical line from (x1, y1) to (x2, y2), both
// ends included, `thickness` pixels wide to the right of or below it: with
// thickness 1, what a 1-pixel pen draws.
void strokeCrispLine(GraphicsObj& graphics, Gdiplus::ARGB colour, int x1, int y1, int x2, int y2, int thickness);

// Both skinChildControls and transparentControls are on: controls are see-through.
bool controlsSeeThrough();

// --- Text colours. A control's texts take, in this order: the host's own
// property ("Kj_Ztys", or "Kj_Jzzts" for a disabled control; 0 reads as not
// set), the skinned window's text colour option (SkinOptions::textColour /
// disabledTextColour), the kind's own colour. Where the engine gives a kind
// "Kj_Ztys" / "Kj_Jzzts" itself, it gives the window's colours (defaultTextColours).

// The skinned window whose text colours a control takes: the one its
// "Hw_FuID" or "Kj_FuID" names, else that of its top-level window; null when none.
const SkinRecord* textSkinOf(HWND control);
// The window's text colour options, or `fallback` where one is not given.
COLORREF windowTextColour(const SkinRecord* skin, COLORREF fallback);
COLORREF windowDisabledTextColour(const SkinRecord* skin, COLORREF fallback);
// Whether the control's window gives a disabled text colour.
bool windowGivesDisabledText(HWND control);

// An enabled control's text colour; `fallback` is the kind's own.
COLORREF enabledTextColourOf(HWND control, COLORREF fallback = 0);
// A disabled control's text colour; `fallback` is the kind's own.
COLORREF disabledTextColourOf(HWND control, COLORREF fallback);
// The control's text colour in its state (IsWindowEnabled): enabled as above
// with black, disabled as above with black.
COLORREF textColourOf(HWND control);
// For kinds whose disabled texts keep the enabled colour: the disabled colour
// (as above) only when the window gives one.
COLORREF textColourKeepingEnabled(HWND control, bool disabled);

// Gives a control skinned for window `owner` the engine's "Kj_Ztys" (when
// `text`: the window's text colour, else black) and "Kj_Jzzts" (the window's
// disabled colour, else `disabled`), each unless the host set it.
void defaultTextColours(HWND control, int owner, bool text, COLORREF disabled);

// 0 no border, 1 plain border (WS_BORDER), 2 sunken or raised edge.
int borderKind(HWND window);

// The colour and alpha that a see-through control's background is tinted with
// ("Zqk_Szqk"/"Zqk_bjs"/"Zqk_bjstmd", "Kj_bjys"/"Kj_bjystmd", else white at
// controlAlpha).
struct BackgroundTint {
  COLORREF colour = 0;
  int alpha = 0;
};
// `unsetAlpha` replaces controlAlpha for a control without a tint of its own.
BackgroundTint backgroundTintOf(HWND control, std::optional<int> unsetAlpha = std::nullopt);

// A new bitmap of the control's client size showing what its background should
// show (for the parents' pattern brushes). The caller owns (deletes) it.
HBITMAP seeThroughBitmap(HWND control);

// Deletes the GDI objects held in the "Kj_dxjb" and "Kj_wtjb" properties of
// `control` and removes the properties, so each handle is deleted once.
void releaseControlHandles(HWND control);

// Answers a control's colour request: `text` as text colour, a transparent
// background mode, and a pattern brush of the control's see-through bitmap,
// kept in "Kj_dxjb" until the next answer replaces (and deletes) it.
LRESULT seeThroughColourAnswer(HWND control, HDC dc, COLORREF text);

// Copies a control's finished image into its window's backBuffer at the
// control's window rectangle, leaving out pixels of keyColour and the
// control's visible non-click-through children.
void copyToBackBufferKeyed(HWND control, HDC image, COLORREF keyColour, bool viaContainer = false);

// `dc` (or, when null, a new GetDC of the window) with the visible children
// excluded from its clip region. A device context obtained here goes back
// with ReleaseDC(window, dc).
HDC GetDcExcludingChildren(HWND window, HDC dc = nullptr);
// Like GetDcExcludingChildren, but skinned children (except edits and combo
// edit parts) stay in; children with WS_EX_TRANSPARENT are never excluded.
HDC GetDcExcludingUnskinnedChildren(HWND window, HDC dc = nullptr);

// Copies the control's part of its window's back buffer onto the control. A
// given device context stays the caller's (its clip region is restored).
void RepaintFromBackBuffer(HWND control, bool viaContainerIndex, bool skinnedChildrenOnly, HDC dc = nullptr);

// When the control's parent is a registered container, marks it for re-layout.
void MarkParentForRelayout(HWND control);

}  // namespace skin
