// Skinned check boxes, radio buttons and push buttons of a program that
// draws at the display's DPI (per-monitor aware): the glyphs, their offsets
// and the default caption font grow with the window's DPI. Run in a prefix
// at 144 DPI; at 96 DPI there is nothing to scale and every test skips.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/picture_set.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "test_windows.h"

namespace {

// Before any window exists: the process draws at the display's DPI, per
// monitor (what counts is the awareness the thread has afterwards).
const int awareness = testsupport::becomePerMonitorAware();

constexpr COLORREF kBackground = RGB(232, 238, 244);

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<DWORD> values;
  COLORREF at(int x, int y) const {
    DWORD v = values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
};

Pixels grab(HWND control) {
  Pixels p;
  RECT client = {};
  GetClientRect(control, &client);
  p.width = client.right;
  p.height = client.bottom;
  HDC dc = GetDC(control);
  p.values = testsupport::grabPixels(dc, client);
  ReleaseDC(control, dc);
  return p;
}

int difference(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

class Host {
 public:
  Host() {
    static const bool started = [] {
      skin::startEngine();
      return true;
    }();
    (void)started;
    testsupport::moveCursorTo(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    window = CreateWindowExA(0, testsupport::hostClass(), "dpi", WS_POPUP, 40, 40, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    dpi = skin::windowDpi(window);
    SetWindowPos(window, nullptr, 0, 0, px(480), px(320), SWP_NOMOVE | SWP_NOZORDER);
  }
  ~Host() {
    if (IsWindow(window)) DestroyWindow(window);
    testsupport::settle();
  }
  int px(int value) const { return MulDiv(value, dpi, 96); }
  // A button laid out at the window's DPI from its 96-DPI place and size.
  HWND add(const char* text, LONG style, int x, int y, int width, int height) {
    return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, px(x), px(y), px(width), px(height),
                           window, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  void skinAndShow() {
    skin::SkinOptions options;
    options.backgroundColour = kBackground;
    skin::applySkin(window, options);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    testsupport::settle();
  }

  HWND window = nullptr;
  int dpi = 96;
};

#define SKIP_AT_96(host)                                              \
  if ((host).dpi == 96) GTEST_SKIP() << "the display is at 96 DPI"

}  // namespace

TEST(ButtonsAtDpi, ProcessIsPerMonitorAware) {
  EXPECT_EQ(awareness, 2);  // DPI_AWARENESS_PER_MONITOR_AWARE
}

// The check-box picture is drawn at the scale times its own size: what shows
// of it on screen measures the picture's visible extent times the scale.
TEST(ButtonsAtDpi, CheckBoxPictureMeasuresTheScaleTimesItsSize) {
  Host host;
  SKIP_AT_96(host);
  HWND check = host.add("", BS_AUTOCHECKBOX, 20, 80, 110, 24);
  host.skinAndShow();
  const Pixels shot = grab(check);
  int left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (difference(shot.at(x, y), kBackground) > 24) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left);
  // The normal box (picture 5 of the set): its pixels that show at 96 DPI.
  const skin::BitmapObj& box = skin::pictureSet.decoded(5);
  ASSERT_FALSE(box.empty());
  int boxLeft = 1000, boxRight = -1, boxTop = 1000, boxBottom = -1;
  for (int y = 0; y < static_cast<int>(box.height()); ++y)
    for (int x = 0; x < static_cast<int>(box.width()); ++x) {
      Gdiplus::ARGB pixel = 0;
      if (box.getPixel(x, y, pixel) && (pixel >> 24) > 40) {
        boxLeft = std::min(boxLeft, x);
        boxRight = std::max(boxRight, x);
        boxTop = std::min(boxTop, y);
        boxBottom = std::max(boxBottom, y);
      }
    }
  const double scale = host.dpi / 96.0;
  EXPECT_NEAR(right - left + 1, (boxRight - boxLeft + 1) * scale, 2.0);
  EXPECT_NEAR(bottom - top + 1, (boxBottom - boxTop + 1) * scale, 2.0);
}

// A radio button's caption starts 15 pixels in at 96 DPI: the scale times
// that at any other.
TEST(ButtonsAtDpi, RadioCaptionStartsTheScaleTimesFurtherIn) {
  Host host;
  SKIP_AT_96(host);
  HWND empty = host.add("", BS_AUTORADIOBUTTON, 20, 80, 110, 24);
  HWND text = host.add("WW", BS_AUTORADIOBUTTON, 20, 120, 110, 24);
  host.skinAndShow();
  const Pixels a = grab(empty);
  const Pixels b = grab(text);
  int first = -1;
  for (int x = 0; x < a.width && first < 0; ++x)
    for (int y = 0; y < a.height; ++y)
      if (a.at(x, y) != b.at(x, y)) {
        first = x;
        break;
      }
  EXPECT_GE(first, host.px(15));
  EXPECT_LE(first, host.px(17));
  // The circle: 12 pixels across at 96 DPI, dark outline on the light ground.
  std::vector<int> dark;
  const int middle = a.height / 2;
  for (int x = 0; x < host.px(15); ++x)
    if (difference(a.at(x, middle), kBackground) > 120) dark.push_back(x);
  ASSERT_FALSE(dark.empty());
  EXPECT_NEAR(dark.back() - dark.front() + 1, 13 * host.dpi / 96.0, 2.0);
}

// A caption without a font of its own is drawn at the default size for the
// window's DPI.
TEST(ButtonsAtDpi, DefaultCaptionFontIsScaled) {
  Host host;
  SKIP_AT_96(host);
  HWND button = host.add("OK", BS_PUSHBUTTON, 20, 80, 110, 30);
  EXPECT_EQ(skin::captureControlFont(button).size, host.px(12));
}
