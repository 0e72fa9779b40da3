// Showing a control's image around the siblings that lie over it.
#include "skin/controls/overlaid.h"

#include <vector>

#include "skin/core/control_kit.h"
#include "skin/core/primitives.h"

namespace skin {

namespace {

// The parts of `control` (at `own`, screen coordinates) that lie under its
// visible siblings, and its own visible children (a tab control's scroll
// arrows), in screen coordinates. Found once per paint: each step of the
// walk is a round trip to the window server under Wine.
std::vector<RECT> overlaidParts(HWND control, const RECT& own) {
  std::vector<RECT> parts;
  HWND parent = GetParent(control);
  for (HWND sibling = FindWindowExA(parent, nullptr, nullptr, nullptr); sibling;
       sibling = FindWindowExA(parent, sibling, nullptr, nullptr)) {
    if (sibling == control || !IsWindowVisible(sibling)) continue;
    RECT r = {}, overlap = {};
    GetWindowRect(sibling, &r);
    if (IntersectRect(&overlap, &r, &own)) parts.push_back(overlap);
  }
  for (HWND child = FindWindowExA(control, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(control, child, nullptr, nullptr)) {
    if (!IsWindowVisible(child)) continue;
    RECT r = {};
    GetWindowRect(child, &r);
    parts.push_back(r);
  }
  return parts;
}

// Excludes the parts from `dc`, each at its place relative to `origin` (the
// window rectangle the dc's (0, 0) is).
void excludeParts(HDC dc, const std::vector<RECT>& parts, const RECT& origin) {
  for (const RECT& r : parts)
    ExcludeClipRect(dc, r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top);
}

}  // namespace

void showUnderSiblings(SeeThroughImage& image, HWND control) {
  image.finish();
  if (!image) return;
  RECT own = {};
  GetWindowRect(control, &own);
  const std::vector<RECT> overlaid = overlaidParts(control, own);
  WindowDc window(control, GetWindowDC(control));
  if (window.get()) {
    int saved = SaveDC(window.get());
    excludeParts(window.get(), overlaid, own);
    image.showAt(window.get(), 0, 0);
    RestoreDC(window.get(), saved);
  }
  SkinRecord* skin = ownerOf(control);
  if (!skin || !skin->backBuffer) return;
  // The back buffer is the top-level window's: the control's place there.
  RECT place = rectInTopLevel(control);
  RECT origin = {own.left - place.left, own.top - place.top, 0, 0};
  HDC back = skin->backBuffer.dc();
  int saved = SaveDC(back);
  excludeParts(back, overlaid, origin);
  image.showAt(back, place.left, place.top);
  RestoreDC(back, saved);
}

}  // namespace skin
