// The bottom bar: items side by side along the bottom of the frame.
#include "skin/core/bottom_bar.h"

#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/primitives.h"

namespace skin {

namespace gdip = Gdiplus;

void layoutBottomBar(int registryIndex) {
  SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record) return;
  RECT client = {};
  GetClientRect(record->hwnd, &client);
  int w = client.right - client.left, h = client.bottom - client.top;
  int inset = frameInset;
  record->bottomBarRect = {inset, h - record->bottomBarHeight - inset - 1, w - 2 * inset, record->bottomBarHeight};

  int fixed = 0, shared = 0;
  for (const BottomBarItemW& item : record->bottomBarItems) {
    if (item.width == -1)
      ++shared;
    else
      fixed += item.width;
  }
  // With no item of width -1 the share is never used.
  int share = shared > 0 ? static_cast<int>(static_cast<double>(w - 2 * inset - fixed) / shared) : 0;

  int x = inset;
  for (int i = 1; i <= record->bottomBarItems.count() && i <= record->bottomBarItemRects.count(); ++i) {
    BoxRect& rect = record->bottomBarItemRects[i];
    rect.y = record->bottomBarRect.y;
    rect.x = x;
    if (record->bottomBarItems[i].width == -1) rect.width = share;
    x += rect.width;
  }
}

void paintBottomBarItem(int registryIndex, GraphicsObj& graphics, int item) {
  SkinRecord* record = skinRegistry.at(registryIndex);
  if (!record || !record->bottomBarItems.valid(item) || !record->bottomBarItemRects.valid(item)) return;
  const BottomBarItemW& definition = record->bottomBarItems[item];
  const BoxRect& rect = record->bottomBarItemRects[item];
  const float X = static_cast<float>(rect.x), Y = static_cast<float>(rect.y);
  const float Wi = static_cast<float>(rect.width), Hb = static_cast<float>(record->bottomBarHeight);

  LinearGradientBrushObj sheen;
  if (sheen.create(makePoint(X, Y), makePoint(X, Y + Hb), 0x3CFFFFFF, 0x0AFFFFFF))
    graphics.fillRectangle(sheen, X, Y + 1, Wi, Hb - 1);

  gdip::RectF textRect(X + 3, Y + 2, Wi - 3, Hb);
  if (const ImageObj* picture = bottomBarPicture(*record, item)) {
    float iw = static_cast<float>(picture->width()), ih = static_cast<float>(picture->height());
    if (ih >= Hb) iw = ih = static_cast<float>(static_cast<int>(Hb * 0.7f));
    graphics.drawImageRectRect(*picture, realRect(X + 2, Y + (Hb - ih) / 2, iw, ih));
    textRect = gdip::RectF(X + iw + 5, Y + 2, Wi - iw - 5, Hb);
  }

  const std::wstring& text = definition.text;
  SolidBrushObj brush;
  FontObj font;
  StringFormatObj format;
  if (text.empty() || !brush.create(argbFromColour(definition.textColour, 255)) ||
      !createTextFont(font, record->barFont, static_cast<float>(record->barFontSize), 0, gdip::UnitPixel) ||
      !format.create(0))
    return;
  format.setAlignment(0);
  format.setLineAlignment(1);
  graphics.drawString(text, font, textRect, &format, brush);
}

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
