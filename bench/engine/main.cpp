// Engine benchmark: the cost of one full frame render of a 1280 x 800 skinned
// window (background picture, caption, bottom bar) against a plain BitBlt of a
// 1280 x 800 memory image, and of one caption-button hover step against the
// full render. Everything is measured in the same run and printed as ratios.
//
//   wine build/win64/bin/engine_bench.exe
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "bench/support/bench_clock.h"

namespace bench::pictures {
extern const unsigned char background_png[];
extern const std::size_t background_png_size;
extern const unsigned char badge_png[];
extern const std::size_t badge_png_size;
}  // namespace bench::pictures

namespace {

const int kWidth = 1280;
const int kHeight = 800;

// Seconds per call: after a warm-up, five batches of calls, each lasting at
// least `batch` seconds (and `minimum` calls); the fastest batch's mean counts,
// which keeps the figures steady on a busy machine.
double measure(const std::function<void()>& call, double batch = 0.4, int minimum = 5) {
  for (int i = 0; i < 3; ++i) call();
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    int calls = 0;
    double start = (bench::nowMs() / 1000.0), elapsed = 0;
    do {
      call();
      ++calls;
      elapsed = (bench::nowMs() / 1000.0) - start;
    } while (elapsed < batch || calls < minimum);
    best = std::min(best, elapsed / calls);
  }
  return best;
}

std::string bytes(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    skin::SkinOptions options;
    options.drawCaption = true;
    options.helpButton = true;
    options.menuButton = true;
    options.backgroundPicture = bytes(bench::pictures::background_png, bench::pictures::background_png_size);
    options.pictureMode = 0;
    options.bottomBarHeight = 25;
    options.bottomBarItems = std::vector<skin::BottomBarItem>{
        {200, "Colour Wall", bytes(bench::pictures::badge_png, bench::pictures::badge_png_size), RGB(255, 255, 255)},
        {-1, "Ready", {}, RGB(255, 255, 255)},
        {120, "1.0", {}, RGB(255, 255, 255)}};
    skin::applySkin(window, options);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main() {
  skin::startEngine();
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = hostProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "EngineBenchWindow";
  RegisterClassExA(&windowClass);
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Engine bench", WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                0, 0, kWidth, kHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  int index = skin::registryIndexOf(window);
  if (!index) {
    std::printf("the window was not skinned\n");
    return 1;
  }

  // The floor: one plain copy of a 1280 x 800 memory image into another.
  skin::MemoryImage source = skin::MemoryImage::create(kWidth, kHeight);
  skin::MemoryImage target = skin::MemoryImage::create(kWidth, kHeight);
  double blit = measure([&] { BitBlt(target.dc(), 0, 0, kWidth, kHeight, source.dc(), 0, 0, SRCCOPY); });

  double render = measure([&] { skin::renderFrame(index, nullptr, false); });
  double renderShown = measure([&] { skin::renderFrame(index, nullptr, true); });
  int alpha = 0;
  double hover = measure([&] {
    alpha = (alpha + 30) % 270;
    skin::paintCaptionButton(index, 1, nullptr, false, false, alpha);
  });

  std::printf("engine frame, %d x %d, background picture, caption with 5 buttons, bottom bar of 3 items\n", kWidth,
              kHeight);
  std::printf("  plain BitBlt of the image (floor)   %9.3f ms\n", blit * 1e3);
  std::printf("  full render into the frame canvas   %9.3f ms   %7.1f x floor\n", render * 1e3, render / blit);
  std::printf("  full render shown on the window     %9.3f ms   %7.1f x floor\n", renderShown * 1e3, renderShown / blit);
  std::printf("  one caption-button hover step       %9.3f ms   %7.4f x full render\n", hover * 1e3, hover / render);
  DestroyWindow(window);
  return 0;
}
