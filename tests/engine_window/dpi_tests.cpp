// Display scaling of the skinned window: at another DPI every part of the
// frame is its 96-DPI size times DPI / 96; a DPI change (a per-monitor-aware
// host moved to another display) puts the window at the suggested rectangle
// and draws it anew at the new scale.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "harness.h"
#include "skin/core/dpi.h"
#include "skin/core/frame.h"

namespace {

using namespace enginetest;

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

WindowSetup darkWindow(int width, int height) {
  WindowSetup setup;
  setup.options.drawCaption = true;
  setup.options.helpButton = true;
  setup.options.menuButton = true;
  setup.options.backgroundColour = RGB(30, 40, 60);
  setup.width = width;
  setup.height = height;
  return setup;
}

// The box around the bright glyph pixels of the caption buttons in the frame
// canvas (the title, also white, lies left of the button strip).
RECT glyphBox(HWND window, const skin::SkinRecord& record) {
  RECT client = {};
  GetClientRect(window, &client);
  RECT box = {client.right, client.bottom, -1, -1};
  for (int y = 0; y < record.buttonStripHeight; ++y)
    for (int x = record.buttonStripLeft; x < client.right; ++x) {
      COLORREF pixel = canvasPixel(window, x, y);
      if (pixel == CLR_INVALID || GetRValue(pixel) < 220 || GetGValue(pixel) < 220 || GetBValue(pixel) < 220)
        continue;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
             std::max<LONG>(box.bottom, y + 1)};
    }
  return box;
}

// The caption band's pixels, rows top first.
std::vector<COLORREF> captionBand(HWND window, const skin::SkinRecord& record) {
  RECT client = {};
  GetClientRect(window, &client);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < record.captionHeight; ++y)
    for (int x = 0; x < client.right; ++x) pixels.push_back(canvasPixel(window, x, y));
  return pixels;
}

void expectScaled(const RECT& at96, const RECT& scaled, double factor) {
  const int w96 = at96.right - at96.left, h96 = at96.bottom - at96.top;
  ASSERT_GT(w96, 20);
  ASSERT_GT(h96, 5);
  EXPECT_NEAR(scaled.right - scaled.left, w96 * factor, 3) << "glyph row width at 96: " << w96;
  EXPECT_NEAR(scaled.bottom - scaled.top, h96 * factor, 3) << "glyph height at 96: " << h96;
}

void changeDpi(HWND window, int dpi, RECT suggested) {
  SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  renderNow(window);
}

TEST(DpiChange, WindowTakesTheSuggestedRectangleAndItsCaptionTheNewScale) {
  startEngineOnce();
  TestWindow window(darkWindow(400, 300));
  renderNow(window);
  const RECT box96 = glyphBox(window, window.record());
  const std::vector<COLORREF> band96 = captionBand(window, window.record());

  RECT place = {};
  GetWindowRect(window, &place);
  const RECT larger = {place.left, place.top, place.left + 600, place.top + 450};
  changeDpi(window, 144, larger);
  RECT now = {};
  GetWindowRect(window, &now);
  EXPECT_TRUE(EqualRect(&now, &larger)) << now.left << "," << now.top << " " << now.right << "," << now.bottom;
  expectScaled(box96, glyphBox(window, window.record()), 1.5);
  EXPECT_EQ(window.record().captionHeight, 38);  // 25 at 96 DPI

  // Back at 96 DPI and the first size: the caption is drawn exactly as before.
  changeDpi(window, 96, place);
  EXPECT_TRUE(captionBand(window, window.record()) == band96);
}

TEST(DpiChange, CaptionButtonsAreHitAtTheirScaledPlaces) {
  startEngineOnce();
  TestWindow window(darkWindow(400, 300));
  RECT place = {};
  GetWindowRect(window, &place);
  changeDpi(window, 192, RECT{place.left, place.top, place.left + 800, place.top + 600});
  const skin::SkinRecord& record = window.record();
  ASSERT_EQ(record.captionButtons.count(), 5);
  // Every button is hit at its centre, and the close button (the last) spans
  // twice its 96-DPI width.
  for (int i = 1; i <= record.captionButtons.count(); ++i) {
    const auto& r = record.captionButtons[i].rect;
    EXPECT_EQ(skin::hitTestCaptionButton(window.index(), static_cast<int>(r.X + r.Width / 2),
                                         static_cast<int>(r.Y + r.Height / 2)),
              i);
  }
  EXPECT_EQ(static_cast<int>(record.captionButtons[5].rect.Width), 80);
}

// Run in the prefix whose display is at 144 DPI: a window of this (aware)
// program is drawn at 144, one made while the thread is DPI-unaware at 96.
TEST(Dpi144, AwareWindowIsScaledAndUnawareWindowIsNot) {
  startEngineOnce();
  using SetThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  auto setThreadContext = reinterpret_cast<SetThreadContext>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
  TestWindow probe(darkWindow(400, 300));
  if (skin::windowDpi(probe) != 144 || !setThreadContext) GTEST_SKIP() << "the display is not at 144 DPI";
  probe.destroy();

  TestWindow aware(darkWindow(600, 450));
  renderNow(aware);
  EXPECT_EQ(aware.record().dpi, 144);
  DPI_AWARENESS_CONTEXT previous = setThreadContext(DPI_AWARENESS_CONTEXT_UNAWARE);
  TestWindow unaware(darkWindow(400, 300));
  setThreadContext(previous);
  renderNow(unaware);
  EXPECT_EQ(unaware.record().dpi, 96);
  expectScaled(glyphBox(unaware, unaware.record()), glyphBox(aware, aware.record()), 1.5);
}

}  // namespace
