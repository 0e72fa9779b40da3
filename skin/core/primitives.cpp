// Drawing primitives.
#include "skin/core/primitives.h"

#include "skin/core/engine_state.h"

namespace skin {

HBITMAP createDibSection(int, int) { return nullptr; }
void registerMemoryImage(HDC, HBITMAP, HGDIOBJ) {}
int releaseMemoryImage(HDC) { return 0; }
MemoryImage MemoryImage::create(int, int) { return MemoryImage(); }
MemoryImage MemoryImage::fromBitmap(HBITMAP) { return MemoryImage(); }

Gdiplus::ARGB argbFromColour(COLORREF, int, bool) { return 0; }
ColourAlpha colourFromArgb(Gdiplus::ARGB) { return {}; }
int addRoundedRect(PathObj&, float, float, float, float, float) { return 0; }
int addRoundedRectInt(PathObj&, float, float, float, float, float) { return 0; }
int registryIndexOf(HWND) { return 0; }
int skinnedAncestorIndex(HWND) { return 0; }
int containerIndexOf(int, HWND) { return 0; }
Owner findOwner(HWND) { return {}; }
RECT rectInTopLevel(HWND) { return {}; }
RECT rectRelativeTo(HWND, HWND) { return {}; }
RECT rectInOwner(HWND) { return {}; }
RECT clientRectInTopLevel(HWND) { return {}; }
RECT clientAreaWithScrollBars(HWND) { return {}; }
std::string className(HWND) { return {}; }
bool isClickThrough(HWND) { return false; }
HDC excludeChildren(HWND, HDC dc) { return dc; }
MemoryImage captureBackground(HWND, const RECT&, const CaptureShape&) { return MemoryImage(); }
void copyToBackBuffer(HWND, HDC, bool, bool) {}
void drawGlowText(GraphicsObj&, const std::string&, const Gdiplus::RectF&, COLORREF, COLORREF,
                  const GlowTextOptions&) {}
ControlFont captureControlFont(HWND) { return {}; }

}  // namespace skin
