// Drawing primitives shared by the frame renderer and the control painters:
// memory images, colours, rounded-rectangle paths, where a control belongs,
// background capture, back-buffer copy and glow text.
//
// Every primitive tolerates a window that is not skinned: lookups yield 0,
// rectangles are all zero, copyToBackBuffer does nothing and captureBackground
// returns a zeroed image.
#pragma once

#include <windows.h>

#include <string>

#include "skin/core/dpi.h"
#include "skin/core/gdi_handles.h"
#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

// --- Colours. GDI colour 0x00BBGGRR, GDI+ colour 0xAARRGGBB.
// alphaGiven false: opaque (255).
Gdiplus::ARGB argbFromColour(COLORREF colour, int alpha, bool alphaGiven = true);
inline Gdiplus::ARGB argbFromColour(COLORREF colour) { return argbFromColour(colour, 255, false); }

struct ColourAlpha {
  COLORREF colour = 0;  // top byte 0
  int alpha = 0;
};
ColourAlpha colourFromArgb(Gdiplus::ARGB argb);

// --- Rounded rectangles. cornerSize is the side of the square bounding each
// corner arc, clamped to 1..100. Results are GDI+ statuses (0 Ok).
int addRoundedRect(PathObj& path, float x, float y, float width, float height, float cornerSize);
// Like addRoundedRect, but four equal arcs on whole pixels (GdipAddPathArcI).
int addRoundedRectInt(PathObj& path, float x, float y, float width, float height, float cornerSize);

// --- Where a window belongs.
// 1-based registry index of the skinned top-level window `window`, 0 if none.
int registryIndexOf(HWND window);
// The window's own registry index or its nearest skinned ancestor's, 0 if none.
int skinnedAncestorIndex(HWND window);
// Position of `window` in record `registryIndex`'s containerRecords, 0 if none.
int containerIndexOf(int registryIndex, HWND window);

struct Owner {
  int registryIndex = 0;   // 0: belongs to no skinned window
  int containerIndex = 0;  // > 0 when the window lies inside that container
  bool direct = false;     // the window is, or sits (not via a container) on, a skinned window
};
Owner findOwner(HWND window);

// --- Geometry (rectangles as left, top, right, bottom).
// Window rectangle relative to the skinned top-level window's window rectangle.
RECT rectInTopLevel(HWND window);
// Window rectangle relative to the reference window's window rectangle.
RECT rectRelativeTo(HWND reference, HWND window);
// Relative to the nearest skinned top-level window or container around it;
// zero for a skinned top-level window itself.
RECT rectInOwner(HWND window);
// Client area (with scroll bars) relative to the skinned top-level window.
RECT clientRectInTopLevel(HWND window);
// Client area (with scroll bars) in the window's own coordinates.
RECT clientAreaWithScrollBars(HWND window);
// The size of what the engine draws of a skinned top-level window: its client
// area, or the whole window where the engine draws the non-client area too.
SIZE surfaceSize(HWND window);

std::string className(HWND window);
// The window's class is `name` (compared as the system compares class names,
// without regard to case).
bool hasClass(HWND window, const char* name);
// Extended style has WS_EX_TRANSPARENT.
bool isClickThrough(HWND window);
// Excludes every visible, non-click-through child of `window` (at its
// rectInTopLevel place) from the clip region of `dc`; returns dc.
HDC excludeChildren(HWND window, HDC dc);

// --- Background capture and back buffer.
// Shape hints of tinted containers (no container of this program is tinted,
// so they do not change the result).
struct CaptureShape {
  int inset = 0;
  bool rounded = false;
  bool roundedBottom = false;
  int cornerSize = 0;
};
// A new memory image of the rectangle's size holding what lies behind the
// control (from its skinned window's frameCanvas); zeroed when the control
// belongs to no skinned window. Released when the returned object goes away
// (or hand it on with detach()).
MemoryImage captureBackground(HWND control, const RECT& rect, const CaptureShape& shape = {});
// Copies a control's finished image (at 0, 0) into its window's backBuffer, at
// the control's client area (wholeWindow: its window rectangle).
void copyToBackBuffer(HWND control, HDC source, bool viaContainer = false, bool wholeWindow = false);

// --- Text fonts. The engine's own texts are drawn in "宋体"; where a font
// family is missing (a system without it), text falls back to the generic
// sans-serif family rather than not being drawn.
constexpr char kDefaultFontName[] = "\xcb\xce\xcc\xe5";  // "宋体"
bool createTextFont(FontObj& font, const std::string& family, float size, int style = 0,
                    Gdiplus::Unit unit = Gdiplus::UnitWorld);

// --- Glow text: text with a soft halo. Colours are 0x00BBGGRR. The font
// size, the halo's offsets and its blur are given at 96 DPI and drawn at
// `scale`; the rectangle is in the drawing's own pixels.
struct GlowTextOptions {
  float blurScale = 4.0f;
  std::string fontFamily = kDefaultFontName;
  int fontStyle = 0;
  float fontSize = 12.0f;
  Scale scale;
  int alignment = 0;      // 0 near, 1 centre, 2 far
  int lineAlignment = 0;  // 0 near, 1 centre, 2 far
  int formatFlags = 0;
  const StringFormatObj* format = nullptr;  // used instead of the three above
};
void drawGlowText(GraphicsObj& graphics, const std::wstring& text, const Gdiplus::RectF& rect,
                  COLORREF textColour, COLORREF glowColour, const GlowTextOptions& options = {});
inline void drawGlowText(GraphicsObj& graphics, const std::string& text, const Gdiplus::RectF& rect,
                         COLORREF textColour, COLORREF glowColour, const GlowTextOptions& options = {}) {
  drawGlowText(graphics, widen(text), rect, textColour, glowColour, options);
}

// --- Font of a control (WM_GETFONT): family name, em size, GDI+ style;
// ("宋体", 12 at 96 DPI, 0) without a font. A font the control has is already
// in its window's pixels and is taken as it is.
struct ControlFont {
  std::string name;
  int size = 12;
  int style = 0;
};
ControlFont captureControlFont(HWND window);

// --- Small helpers.
inline Gdiplus::RectF realRect(float x, float y, float width, float height) {
  return Gdiplus::RectF(x, y, width, height);
}
inline Gdiplus::PointF makePoint(float x, float y) { return Gdiplus::PointF(x, y); }
// Low 16 bits as an unsigned value.
inline int loWord(LPARAM value) { return static_cast<int>(static_cast<DWORD>(value) & 0xFFFF); }
// High 16 bits as a signed value.
inline int hiWord(LPARAM value) { return static_cast<int>(static_cast<INT32>(static_cast<DWORD>(value)) >> 16); }

}  // namespace skin
