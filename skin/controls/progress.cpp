// Progress bars: apply routine, window procedure and painter.
#include "skin/controls/progress.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/core/control_kit.h"
#include "skin/core/dpi.h"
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

// A bar thinner than this (at 96 DPI, along or across) would ask for an
// empty or negative rounded rectangle; none is drawn.
constexpr int kThinnestBar = 3;

// Guards the cast to int: NaN gives 0, and anything else is clamped to ±10,000,000 first, because
// converting a double that is out of int's range is undefined.
int truncated(double value) {
  if (!(value == value)) return 0;  // NaN
  return static_cast<int>(std::clamp(value, -1.0e7, 1.0e7));
}

// The bar (x, y, width, height) and the end point of its gradient.
struct Bar {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The gradient runs from the bar's top left (x, y) to this point, across the bar. For a
  // horizontal bar that is top to bottom; for a vertical one it is left to right at the bar's top.
  Gdiplus::PointF gradientEnd;
};

// The bar for position `position` of low..high in a w x h control; false when
// none is drawn. The fill is (position - low) / (high - low) of the length, so
// a range that does not start at 0 fills from its own low bound; an empty
// range (low = high) has no fill.
bool barFor(int w, int h, bool vertical, int position, int low, int high, const Scale& s, Bar& bar) {
  // The span is taken in double, so high - low cannot overflow even for a range such as
  // INT_MIN..INT_MAX.
  double span = static_cast<double>(high) - low;
  if (span == 0) return false;
  double done = static_cast<double>(position) - low;
  // A vertical bar keeps x = 0 and grows up from the bottom edge. For example, h = 100, range
  // 0..200 and position 50 give step 0.5, height 25 and y = 75.
  if (vertical) {
    double step = h / span;
    bar.height = truncated(done * step);
    bar.width = w;
    bar.y = truncated(h - step * done);
    bar.gradientEnd = makePoint(static_cast<float>(w - 1), static_cast<float>(bar.y));
  } else {
    // A horizontal bar keeps x = y = 0 and grows from the left. For example, w = 200, range
    // 10..110 and position 60 give step 2 and width 100.
    double step = w / span;
    bar.width = truncated(done * step);
    bar.height = h;
    bar.gradientEnd = makePoint(0, static_cast<float>(h - 1));
  }
  // A position below low gives a negative length, which fails this check. Passing it also keeps
  // the sizes that drawBar shrinks by s.px(3) at zero or more.
  return bar.width >= s.px(kThinnestBar) && bar.height >= s.px(kThinnestBar);
}

// The outline stops one pixel short of the right and bottom edges, and the body sits one pixel
// inside it. The panel's gradient runs across the bar, as the bar's own does.
void drawPanel(GraphicsObj& graphics, int w, int h, bool vertical, const Scale& s) {
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float one = static_cast<float>(s.px(1));
  PathObj outline;
  outline.create();
  addRoundedRect(outline, 0, 0, fw - one, fh - one, s.f(5));
  PenObj pen;
  pen.create(argbFromColour(kBlack, 50), s.f(1.0f));
  graphics.drawPath(pen, outline);
  PathObj body;
  body.create();
  addRoundedRect(body, one, one, fw - 2 * one, fh - 2 * one, s.f(1));
  LinearGradientBrushObj gradient;
  gradient.create(makePoint(0, 0), vertical ? makePoint(fw - 1, 0) : makePoint(0, fh - 1),
                  argbFromColour(kWhite, 160), argbFromColour(kBlack, 30));
  graphics.fillPath(gradient, body);
}

// The bar is inset one pixel at its top left and shortened by three pixels each way, so it stays
// inside the panel's outline.
void drawBar(GraphicsObj& graphics, const Bar& bar, const Scale& s) {
  float x = static_cast<float>(bar.x), y = static_cast<float>(bar.y);
  const int one = s.px(1), three = s.px(3);
  PathObj path;
  path.create();
  addRoundedRect(path, x + static_cast<float>(one), y + static_cast<float>(one), static_cast<float>(bar.width - three),
                 static_cast<float>(bar.height - three), s.f(3));
  LinearGradientBrushObj gradient;
  gradient.create(makePoint(x, y), bar.gradientEnd, argbFromColour(kWhite, 90), argbFromColour(accentColour, 255));
  graphics.fillPath(gradient, path);
  PenObj pen;
  pen.create(argbFromColour(accentColour, 150), s.f(1.0f));
  graphics.drawPath(pen, path);
}

// Uses the owner and record indices that the subclassing stored as window properties.
void repaint(HWND window) { PaintProgress(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex)); }

// BeginPaint and EndPaint only validate the update region. The drawing goes through
// PaintProgress's own image, not ps.hdc.
LRESULT onPaint(HWND window) {
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  repaint(window);
  EndPaint(window, &ps);
  return 0;
}

}  // namespace

ProgressRecord* progressRecordOf(HWND window) { return recordOf(window, &SkinRecord::progressRecords); }

// PBS_VERTICAL is read once, here, when the record is made.
bool SkinProgressBar(int skinIndex, HWND bar) {
  if (!skinChildControls || !hasClass(bar, PROGRESS_CLASSA)) return false;
  return subclassControl(skinIndex, bar, &SkinRecord::progressRecords, ProgressWindowProc, [&](ProgressRecord& record) {
    record.vertical = (GetWindowLongPtrA(bar, GWL_STYLE) & PBS_VERTICAL) ? 1 : 0;
  }) != 0;
}

void ApplyProgressSkin(int skinIndex, HWND parent) {
  forEachChildOfClass(parent, PROGRESS_CLASSA, [skinIndex](HWND bar) { SkinProgressBar(skinIndex, bar); });
}

void PaintProgress(int skinIndex, int progressIndex) {
  ProgressRecord* record = recordAt(skinIndex, progressIndex, &SkinRecord::progressRecords);
  if (!record || !record->hwnd) return;
  HWND control = record->hwnd;
  bool vertical = record->vertical != 0;
  int position = static_cast<int>(SendMessageA(control, PBM_GETPOS, 0, 0));
  PBRANGE range = {};
  SendMessageA(control, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
  LookKey look;
  // When the orientation, position and range match the last rendering, the kept image is reused
  // and nothing is drawn again.
  look << vertical << position << range.iLow << range.iHigh;
  SeeThroughImage image(control, SeeThroughImage::Area::Window, look);
  if (!image) return;
  if (!image.reused()) {
    int w = image.width(), h = image.height();
    GraphicsObj& graphics = image.canvas().graphics();
    const Scale s = scaleOfControl(control);
    drawPanel(graphics, w, h, vertical, s);
    Bar bar;
    if (barFor(w, h, vertical, position, range.iLow, range.iHigh, s, bar)) drawBar(graphics, bar, s);
  }
  image.copyBack(true);
  image.show();
}

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  switch (message) {
    // A moved bar lies over a different background, so it is rendered again.
    case WM_MOVE:
      repaint(window);
      break;
    case WM_PAINT:
      return onPaint(window);
    // Returning 1 without erasing stops the system's background fill from flashing before the
    // image covers the control.
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(window);
      break;
    // The image covers the whole window rectangle, frame included. Returning 1 here keeps the
    // default non-client drawing from running.
    case WM_NCPAINT:
      repaint(window);
      return 1;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

}  // namespace skin
