// Pictures bench, everything measured in the same run and printed as ratios:
// - the first paint (the window made and skinned, shown, painted) of a
//   1280 x 800 window with a 12000 x 12000 photo as its background against
//   the same with a 1000 x 700 picture, each the fastest of a few rounds made
//   alternately;
// - the process's peak working set after those windows against its peak
//   after the same window with no picture (made first);
// - the photo loaded as a push-button image: refused, and the program goes on.
// Both pictures are gradient PNGs written byte by byte (tests/support/
// png_writer.h): the photo is made without ever holding its pixels, so that
// only the engine's work counts in this process's peak.
//
//   wine build/win64/bin/pictures_bench.exe
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/support/bench_clock.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "tests/support/png_writer.h"

namespace {

const int kWidth = 1280;
const int kHeight = 800;
const DWORD kStyle = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

const std::string* currentPicture = nullptr;
bool pictureShown = false;  // the last window kept its background picture

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    skin::SkinOptions options;
    options.drawCaption = true;
    options.backgroundColour = RGB(40, 60, 90);
    options.backgroundAlpha = 0;
    if (currentPicture) {
      options.backgroundPicture = *currentPicture;
      options.pictureMode = 0;
    }
    skin::applySkin(window, options);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* windowClass() {
  static const char* name = [] {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "PicturesBench";
    RegisterClassExA(&windowClass);
    return "PicturesBench";
  }();
  return name;
}

// Milliseconds from making the skinned window (which decodes its picture) to
// its first paint done.
double firstPaint(const std::string* picture) {
  currentPicture = picture;
  const double start = bench::nowMs();
  HWND window = CreateWindowExA(0, windowClass(), "Pictures bench", kStyle, 0, 0, kWidth, kHeight, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  bench::pump();
  GdiFlush();
  const double ms = bench::nowMs() - start;
  const skin::SkinRecord* record = skin::skinRegistry.at(skin::registryIndexOf(window));
  pictureShown = record && !record->backgroundPicture.empty();
  DestroyWindow(window);
  bench::pump();
  currentPicture = nullptr;
  return ms;
}

double peakMb() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

}  // namespace

int main() {
  SetProcessDPIAware();
  skin::startEngine();
  const double madeAt = bench::nowMs();
  const std::string photo = testsupport::png::gradientPng(12000, 12000);
  std::printf("12000 x 12000 photo: %.0f KB PNG, made in %.1f s\n", photo.size() / 1024.0,
              (bench::nowMs() - madeAt) / 1000.0);
  std::fflush(stdout);
  const std::string small = testsupport::png::gradientPng(1000, 700);

  // No picture first: the peak it leaves is the floor.
  double none = 1e30;
  for (int i = 0; i < 3; ++i) none = std::min(none, firstPaint(nullptr));
  const double floorPeak = peakMb();

  const int rounds = 3;
  double smallMs = 1e30, photoMs = 1e30;
  bool photoShown = true;
  for (int i = 0; i < rounds; ++i) {
    smallMs = std::min(smallMs, firstPaint(&small));
    photoMs = std::min(photoMs, firstPaint(&photo));
    photoShown = photoShown && pictureShown;
  }
  const double photoPeak = peakMb();
  std::printf("first paint, 1280 x 800 window: no picture %.1f ms, 1000 x 700 picture %.1f ms, "
              "12000 x 12000 photo %.1f ms\n", none, smallMs, photoMs);
  std::printf("  photo / 1000 x 700 picture: %.2f (goal <= 3); the photo %s\n", photoMs / smallMs,
              photoShown ? "shown as the background" : "refused: the window shows its colour");
  std::printf("peak working set: no picture %.0f MB, with the pictures %.0f MB: grew %.0f MB (goal <= 100)\n",
              floorPeak, photoPeak, photoPeak - floorPeak);

  skin::ButtonImage image;
  const double loadAt = bench::nowMs();
  const bool loaded = image.load(photo);
  std::fflush(stdout);
  std::printf("photo as a button image: %s in %.1f ms; the program goes on\n", loaded ? "loaded" : "refused",
              bench::nowMs() - loadAt);
  return 0;
}
