// Showing a control's image around the siblings that lie over it.
#include "skin/controls/overlaid.h"

#include "skin/core/control_kit.h"
#include "skin/core/primitives.h"

namespace skin {

namespace {

// Excludes from `dc` the visible siblings of `control` that overlap it, each at
// its place relative to `origin` (the window rectangle the dc's (0, 0) is).
void excludeSiblings(HWND control, HDC dc, const RECT& origin) {
  RECT own = {};
  GetWindowRect(control, &own);
  HWND parent = GetParent(control);
  for (HWND sibling = FindWindowExA(parent, nullptr, nullptr, nullptr); sibling;
       sibling = FindWindowExA(parent, sibling, nullptr, nullptr)) {
    if (sibling == control || !IsWindowVisible(sibling)) continue;
    RECT r = {}, overlap = {};
    GetWindowRect(sibling, &r);
    if (!IntersectRect(&overlap, &r, &own)) continue;
    ExcludeClipRect(dc, overlap.left - origin.left, overlap.top - origin.top, overlap.right - origin.left,
                    overlap.bottom - origin.top);
  }
  // And its own children (a tab control's scroll arrows).
  for (HWND child = FindWindowExA(control, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(control, child, nullptr, nullptr)) {
    if (!IsWindowVisible(child)) continue;
    RECT r = {};
    GetWindowRect(child, &r);
    ExcludeClipRect(dc, r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top);
  }
}

}  // namespace

void showUnderSiblings(SeeThroughImage& image, HWND control) {
  image.finish();
  if (!image) return;
  RECT own = {};
  GetWindowRect(control, &own);
  WindowDc window(control, GetWindowDC(control));
  if (window.get()) {
    int saved = SaveDC(window.get());
    excludeSiblings(control, window.get(), own);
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
  excludeSiblings(control, back, origin);
  image.showAt(back, place.left, place.top);
  RestoreDC(back, saved);
}

}  // namespace skin
