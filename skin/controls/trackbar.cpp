// Trackbars: apply routine, window procedure and painter.
#include "skin/controls/trackbar.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/core/control_kit.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"
#include "skin/core/system_look.h"
#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kThumbEdge = 0x00808080;

// Sizes at 96 DPI: the channel's thickness and the thumb's diameter (resting
// and while the mouse is over the control).
constexpr int kChannelThickness = 4;
constexpr int kThumbSize = 6;
constexpr int kHotThumbSize = 12;

// Cut toward zero; values far outside any window (a selection of a huge range)
// are held to a bound first, so the conversion is always defined.
int truncated(double value) {
  if (!(value == value)) return 0;  // NaN
  return static_cast<int>(std::clamp(value, -1.0e7, 1.0e7));
}

void fillSolid(GraphicsObj& graphics, const PathObj& path, Gdiplus::ARGB colour) {
  SolidBrushObj brush;
  brush.create(colour);
  graphics.fillPath(brush, path);
}

void fillGradient(GraphicsObj& graphics, const PathObj& path, Gdiplus::PointF from, Gdiplus::PointF to,
                  Gdiplus::ARGB colour1, Gdiplus::ARGB colour2) {
  LinearGradientBrushObj brush;
  brush.create(from, to, colour1, colour2);
  graphics.fillPath(brush, path);
}

void stroke(GraphicsObj& graphics, const PathObj& path, Gdiplus::ARGB colour, float width) {
  PenObj pen;
  pen.create(colour, width);
  graphics.drawPath(pen, path);
}

// A rectangle path outlined and filled in one colour each (the selection and
// the accent bar).
void drawBar(GraphicsObj& graphics, int x, int y, int w, int h, Gdiplus::ARGB outline, Gdiplus::ARGB fill,
             float penWidth) {
  if (w < 0 || h < 0) return;  // a bar of negative length would run backwards
  PathObj path;
  path.create();
  path.addRectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
  stroke(graphics, path, outline, penWidth);
  fillSolid(graphics, path, fill);
}

// The channel rectangle read as if the control were horizontal: left and right
// along the long axis, top and bottom across it. Windows reports a vertical
// trackbar's channel that way; Wine reports it in its real orientation, which
// shows as a channel taller than wide.
RECT channelAlongAxis(const TrackbarDrawing& d) {
  const RECT& c = d.channel;
  if (d.vertical && c.bottom - c.top > c.right - c.left) return {c.top, c.left, c.bottom, c.right};
  return c;
}

void drawPanel(GraphicsObj& graphics, const TrackbarDrawing& d) {
  const Scale& s = d.scale;
  float x0 = d.originX, y0 = d.originY;
  float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  const float one = static_cast<float>(s.px(1));
  PathObj outline;
  outline.create();
  addRoundedRect(outline, x0, y0, w - one, h - one, s.f(5));
  stroke(graphics, outline, argbFromColour(kBlack, 30), s.f(1.0f));
  PathObj body;
  body.create();
  addRoundedRect(body, x0 + one, y0 + one, w - 2 * one, h - 2 * one, s.f(3));
  Gdiplus::PointF to = d.vertical ? makePoint(x0 + w - one, 0) : makePoint(0, y0 + h - one);
  fillGradient(graphics, body, makePoint(0, 0), to, argbFromColour(kWhite, 160), argbFromColour(kBlack, 30));
}

// Positions along the channel (a) and across it (b), turned into x and y.
struct Axes {
  bool vertical;
  float x(float along, float across) const { return vertical ? across : along; }
  float y(float along, float across) const { return vertical ? along : across; }
};

void drawChannel(GraphicsObj& graphics, const TrackbarDrawing& d, const RECT& c, double cross, COLORREF colour) {
  const Scale& s = d.scale;
  Axes axes{d.vertical};
  float along = static_cast<float>(truncated((d.vertical ? d.originY : d.originX) + c.left));
  float across = static_cast<float>(truncated((d.vertical ? d.originX : d.originY) + c.top + cross));
  float len = static_cast<float>(truncated(c.right - c.left));
  float thick = static_cast<float>(s.px(kChannelThickness));
  float x = axes.x(along, across), y = axes.y(along, across);
  PathObj path;
  path.create();
  addRoundedRect(path, x, y, axes.x(len, thick), axes.y(len, thick), s.f(1));
  fillSolid(graphics, path, argbFromColour(kWhite, 200));
  fillGradient(graphics, path, makePoint(x, y), makePoint(x + axes.x(0, thick), y + axes.y(0, thick)),
               argbFromColour(colour, 80), argbFromColour(colour, 60));
  stroke(graphics, path, argbFromColour(kBlack, 80), s.f(1.0f));
}

// The selection bar: its length scaled by channel length / maximum, and its
// start placed with the same scale.
void drawSelection(GraphicsObj& graphics, const TrackbarDrawing& d, const RECT& c, double cross) {
  if (d.maximum <= 0) return;  // no scale to draw with
  const Scale& s = d.scale;
  const int one = s.px(1), two = s.px(2), three = s.px(3);
  double scale = static_cast<double>(c.right - c.left) / d.maximum;
  int sel = truncated((static_cast<double>(d.selectionEnd) - d.selectionStart) * scale);
  double originAlong = d.vertical ? d.originY : d.originX;
  double originAcross = d.vertical ? d.originX : d.originY;
  int across = truncated(originAcross + c.top + cross + one);
  int start = truncated(originAlong + c.left - one + d.selectionStart * scale);
  Gdiplus::ARGB outline = argbFromColour(kWhite, 150), fill = argbFromColour(kWhite, 200);
  if (d.vertical)
    drawBar(graphics, across, start + two, two, sel - three, outline, fill, s.f(1.0f));
  else
    drawBar(graphics, start + two, across, sel - three, two, outline, fill, s.f(1.0f));
}

// The accent bar from the channel start to the thumb centre; at the maximum it
// runs 10 pixels further, under the thumb.
void drawFill(GraphicsObj& graphics, const TrackbarDrawing& d, const RECT& c, double cross, COLORREF colour) {
  const Scale& s = d.scale;
  const int one = s.px(1), two = s.px(2);
  double originAlong = d.vertical ? d.originY : d.originX;
  double originAcross = d.vertical ? d.originX : d.originY;
  int thumbStart = d.vertical ? d.thumb.top : d.thumb.left;
  int thumbLength = d.vertical ? d.thumb.bottom - d.thumb.top : d.thumb.right - d.thumb.left;
  int length = truncated(thumbStart - c.left - one + (thumbLength - s.px(kThumbSize)) / 2.0);
  if (d.position == d.maximum) length += s.px(10);
  int start = truncated(originAlong + c.left);
  int across = truncated(originAcross + c.top + cross + one);
  Gdiplus::ARGB argb = argbFromColour(colour, 200);
  if (d.vertical)
    drawBar(graphics, across, start + one, two, length - one, argb, argb, s.f(1.0f));
  else
    drawBar(graphics, start + one, across, length - one, two, argb, argb, s.f(1.0f));
}

// The round thumb: 12 pixels across while hot, else 6; centred on the
// reported thumb, but never past either end of the channel.
void drawThumb(GraphicsObj& graphics, const TrackbarDrawing& d, const RECT& c, double cross, COLORREF edge) {
  const Scale& s = d.scale;
  int size = s.px(d.hot ? kHotThumbSize : kThumbSize);
  double originAlong = d.vertical ? d.originY : d.originX;
  double originAcross = d.vertical ? d.originX : d.originY;
  int thumbStart = d.vertical ? d.thumb.top : d.thumb.left;
  int thumbEnd = d.vertical ? d.thumb.bottom : d.thumb.right;
  // The thumb is centred on the channel's middle (channel thickness / 2).
  int across = truncated(originAcross + c.top + cross - size / 2.0 + s.px(kChannelThickness) / 2.0);
  if (!d.vertical && d.tickStyle == 2) across += s.px(1);
  int along = truncated(originAlong + thumbStart + (thumbEnd - thumbStart - size) / 2.0);
  if (thumbEnd >= c.right) along = truncated(originAlong + c.right - size + s.px(1));
  if (c.left >= thumbStart) along = truncated(originAlong + c.left);
  Axes axes{d.vertical};
  float x = axes.x(static_cast<float>(along), static_cast<float>(across));
  float y = axes.y(static_cast<float>(along), static_cast<float>(across));
  float fs = static_cast<float>(size);
  PathObj path;
  path.create();
  path.addEllipse(x, y, fs, fs);
  fillSolid(graphics, path, argbFromColour(kWhite, 255));
  PathGradientBrushObj glow;
  glow.createFromPath(path);
  glow.setCentreColour(argbFromColour(kWhite, 255));
  glow.setSurroundColour(argbFromColour(edge, 120));
  graphics.fillPath(glow, path);
  stroke(graphics, path, argbFromColour(kBlack, 60), s.f(1.0f));
}

// What the control reports for one paint.
TrackbarDrawing readTrackbar(const TrackbarRecord& record) {
  HWND control = record.hwnd;
  TrackbarDrawing d;
  d.position = static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0));
  d.maximum = static_cast<int>(SendMessageA(control, TBM_GETRANGEMAX, 0, 0));
  SendMessageA(control, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&d.channel));
  SendMessageA(control, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&d.thumb));
  if (record.selectionRange) {
    d.selectionStart = static_cast<int>(SendMessageA(control, TBM_GETSELSTART, 0, 0));
    d.selectionEnd = static_cast<int>(SendMessageA(control, TBM_GETSELEND, 0, 0));
  }
  d.panel = trackbarBackground != 0;
  d.vertical = record.vertical != 0;
  d.selectionRange = record.selectionRange != 0;
  d.tickStyle = record.tickStyle;
  d.hot = record.hot != 0;
  d.scale = scaleOfControl(control);
  return d;
}

int tickStyleOf(LONG_PTR style) {
  if (style & TBS_NOTICKS) return 3;
  if (style & TBS_TOP) return 0;
  if (style & TBS_BOTH) return 2;
  return 1;
}

void repaint(HWND window) { PaintTrackbar(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex)); }

LRESULT onPaint(HWND window) {
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  repaint(window);
  EndPaint(window, &ps);
  return 0;
}

// The thumb grows once when the mouse comes over the trackbar; further moves
// over the same trackbar do not repaint.
void onMouseMove(HWND window) {
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  SkinRecord* skin = ownerOf(window);
  TrackbarRecord* record = trackbarRecordOf(window);
  if (!skin || !record) return;
  if (enterHover(*skin, propInt(window, prop::kRecordIndex), hover::kTrackbar)) {
    record->hot = 1;
    repaint(window);
  }
}

void onMouseLeave(HWND window) {
  if (SkinRecord* skin = ownerOf(window)) skin->lastHoverIndex = 0;
  if (TrackbarRecord* record = trackbarRecordOf(window)) record->hot = 0;
  repaint(window);
}

}  // namespace

TrackbarRecord* trackbarRecordOf(HWND window) { return recordOf(window, &SkinRecord::trackbarRecords); }

bool SkinTrackbar(int skinIndex, HWND trackbar) {
  if (!skinChildControls || !hasClass(trackbar, TRACKBAR_CLASSA)) return false;
  return subclassControl(skinIndex, trackbar, &SkinRecord::trackbarRecords, TrackbarWindowProc,
                         [&](TrackbarRecord& record) {
                           LONG_PTR style = GetWindowLongPtrA(trackbar, GWL_STYLE);
                           record.vertical = (style & TBS_VERT) ? 1 : 0;
                           record.tickStyle = tickStyleOf(style);
                           record.selectionRange = (style & TBS_ENABLESELRANGE) ? 1 : 0;
                         }) != 0;
}

void ApplyTrackbarSkin(int skinIndex, HWND parent) {
  forEachChildOfClass(parent, TRACKBAR_CLASSA, [skinIndex](HWND trackbar) { SkinTrackbar(skinIndex, trackbar); });
}

void DrawTrackbar(GraphicsObj& graphics, const TrackbarDrawing& d) {
  RECT c = channelAlongAxis(d);
  double cross = (c.bottom - c.top - d.scale.px(kChannelThickness)) / 2.0;
  if (d.panel) drawPanel(graphics, d);
  drawChannel(graphics, d, c, cross, d.channelColour.value_or(kBlack));
  if (d.selectionRange) drawSelection(graphics, d, c, cross);
  drawFill(graphics, d, c, cross, d.fillColour.value_or(accentColour));
  drawThumb(graphics, d, c, cross, d.thumbEdgeColour.value_or(kThumbEdge));
}

void PaintTrackbar(int skinIndex, int trackbarIndex) {
  TrackbarRecord* record = recordAt(skinIndex, trackbarIndex, &SkinRecord::trackbarRecords);
  if (!record || !record->hwnd) return;
  TrackbarDrawing drawing = readTrackbar(*record);
  // Everything the drawing reads besides the size (the image's rectangle)
  // and the engine-wide options (added by the pipeline).
  LookKey look;
  look << drawing.position << drawing.maximum << drawing.channel << drawing.thumb << drawing.selectionStart
       << drawing.selectionEnd << drawing.vertical << drawing.selectionRange << drawing.tickStyle << drawing.hot;
  SeeThroughImage image(record->hwnd, SeeThroughImage::Area::Window, look);
  if (!image) return;
  drawing.width = image.width();
  drawing.height = image.height();
  if (!image.reused()) DrawTrackbar(image.canvas().graphics(), drawing);
  // The image covers the window rectangle, so it goes back there (for a
  // trackbar without a border that is also its client area).
  image.copyBack(true);
  image.show();
}

LRESULT CALLBACK TrackbarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  switch (message) {
    case WM_MOVE:
      repaint(window);
      break;
    case WM_PAINT:
      return onPaint(window);
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(window);
      break;
    case WM_NCPAINT:
      repaint(window);
      return 1;
    case WM_MOUSEMOVE:
      onMouseMove(window);
      break;
    case WM_MOUSELEAVE:
      onMouseLeave(window);
      break;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

}  // namespace skin
