// The bottom bar: items side by side along the bottom of the frame.
#include "skin/core/bottom_bar.h"

#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/primitives.h"
#include "skin/core/shared_ops.h"

namespace skin {

namespace gdip = Gdiplus;

// Bar and item rectangles come from the window's surface size, not from the sizes stored when the
// skin was applied. The bar sits one scaled inset in from the left, right and bottom edges, and
// one more pixel up from the bottom.
void layoutBottomBar(int registryIndex) {
  SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record) return;
  const SIZE size = surfaceSize(record->hwnd);
  int w = size.cx, h = size.cy;
  const Scale s = scaleOf(*record);
  int inset = s.px(frameInset);
  record->bottomBarRect = {inset, h - record->bottomBarHeight - inset - 1, w - 2 * inset, record->bottomBarHeight};

  // Fixed items take their scaled width, and items of width -1 split the rest equally, truncated.
  // For example, at 96 DPI with a 500-pixel surface, an inset of 3 and items 100, -1 and -1, each
  // shared item gets (500 - 6 - 100) / 2 = 197.
  int fixed = 0, shared = 0;
  for (const BottomBarItemW& item : record->bottomBarItems) {
    if (item.width == -1)
      ++shared;
    else
      fixed += s.px(item.width);
  }
  // With no item of width -1 the share is never used.
  int share = shared > 0 ? static_cast<int>(static_cast<double>(w - 2 * inset - fixed) / shared) : 0;

  int x = inset;
  // Bounded by both counts: if the lists differ in length, only the items both lists have are laid
  // out.
  for (int i = 1; i <= record->bottomBarItems.count() && i <= record->bottomBarItemRects.count(); ++i) {
    BoxRect& rect = record->bottomBarItemRects[i];
    rect.y = record->bottomBarRect.y;
    rect.x = x;
    rect.height = record->bottomBarHeight;
    rect.width = record->bottomBarItems[i].width == -1 ? share : s.px(record->bottomBarItems[i].width);
    x += rect.width;
  }
}

// The bar's height is used rather than the item's own, so every item has the same height.
void paintBottomBarItem(int registryIndex, GraphicsObj& graphics, int item) {
  SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record || !record->bottomBarItems.valid(item) || !record->bottomBarItemRects.valid(item)) return;
  const BottomBarItemW& definition = record->bottomBarItems[item];
  const BoxRect& rect = record->bottomBarItemRects[item];
  const Scale s = scaleOf(*record);
  const float X = static_cast<float>(rect.x), Y = static_cast<float>(rect.y);
  const float Wi = static_cast<float>(rect.width), Hb = static_cast<float>(record->bottomBarHeight);

  LinearGradientBrushObj sheen;
  // A white sheen fades from alpha 0x3C at the top to 0x0A at the bottom, starting one scaled
  // pixel below the bar's top.
  if (sheen.create(makePoint(X, Y), makePoint(X, Y + Hb), 0x3CFFFFFF, 0x0AFFFFFF))
    graphics.fillRectangle(sheen, X, Y + s.f(1), Wi, Hb - s.f(1));

  gdip::RectF textRect(X + s.f(3), Y + s.f(2), Wi - s.f(3), Hb);
  if (const ImageObj* picture = bottomBarPicture(*record, item)) {
    float iw = s.f(static_cast<float>(picture->width())), ih = s.f(static_cast<float>(picture->height()));
    // A picture as tall as the bar or taller becomes a square 70% of the bar height, truncated.
    // For example, a 32-pixel picture on a 24-pixel bar is drawn 16 by 16. Either way, the text
    // then starts 5 scaled pixels to its right.
    if (ih >= Hb) iw = ih = static_cast<float>(static_cast<int>(Hb * 0.7f));
    graphics.drawImageRectRect(*picture, realRect(X + s.f(2), Y + (Hb - ih) / 2, iw, ih));
    textRect = gdip::RectF(X + iw + s.f(5), Y + s.f(2), Wi - iw - s.f(5), Hb);
  }

  const std::wstring& text = definition.text;
  // An item's own colour wins; 0 (not given) takes the window's text colour.
  const COLORREF ink = definition.textColour ? definition.textColour : windowTextColour(record, 0);
  SolidBrushObj brush;
  FontObj font;
  StringFormatObj format;
  // When the text is empty or any GDI+ object cannot be made, only the sheen and picture are
  // drawn.
  if (text.empty() || !brush.create(argbFromColour(ink, 255)) ||
      !createTextFont(font, record->barFont, s.f(record->barFontSize), 0, gdip::UnitPixel) ||
      !format.create(0))
    return;
  format.setAlignment(0);
  format.setLineAlignment(1);
  graphics.drawString(text, font, textRect, &format, brush);
}

// The bar's own bounds are tested inclusively, but items only strictly inside. A point exactly on
// a shared item edge, such as x = 103 between items at 3–103 and 103–300, matches neither and
// returns 0.
int hitTestBottomBarItem(int registryIndex, int x, int y) {
  const SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record || record->bottomBarHeight <= 0) return 0;
  const BoxRect& bar = record->bottomBarRect;
  if (x < bar.x || x > bar.x + bar.width || y < bar.y || y > bar.y + bar.height) return 0;
  const double tolerance = 1e-7;
  for (int i = 1; i <= record->bottomBarItemRects.count(); ++i) {
    const BoxRect& r = record->bottomBarItemRects[i];
    if (x - r.x > tolerance && (r.x + r.width) - x > tolerance && y - r.y > tolerance &&
        (r.y + r.height) - y > tolerance)
      return i;
  }
  return 0;
}

}  // namespace skin
