// Pictures bench, everything measured in the same run and printed as ratios:
// - (a) the first paint (the window made and skinned, shown, painted) of a
//   1280 x 800 window with a 12000 x 12000 photo as its background against
//   the same with a 1000 x 700 picture, each the fastest of a few rounds made
//   alternately; the photo is decoded on a worker thread, so its window first
//   shows its colour: the time from that first paint to the photo drawn is
//   printed too (placed at its size, mode 0, and stretched, mode 3);
// - (b) the process's peak working set after those windows (each kept until
//   its photo was drawn) against its peak after the same window with no
//   picture (made first);
// - (c) the photo loaded as a push-button image: refused, and the program
//   goes on.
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
#include "skin/core/background_picture.h"
#include "skin/gdiplus/picture_decoder.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "tests/support/png_writer.h"

namespace {

const int kWidth = 1280;
const int kHeight = 800;
const DWORD kStyle = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

const std::string* currentPicture = nullptr;
int currentMode = 0;
bool pictureShown = false;  // the last window showed its background picture
double pictureAfterMs = 0;  // from its first paint to its picture drawn

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    skin::SkinOptions options;
    options.drawCaption = true;
    options.backgroundColour = RGB(40, 60, 90);
    options.backgroundAlpha = 0;
    if (currentPicture) {
      options.backgroundPicture = *currentPicture;
      options.pictureMode = currentMode;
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

const skin::SkinRecord* recordOf(HWND window) { return skin::skinRegistry.at(skin::registryIndexOf(window)); }

// Milliseconds from making the skinned window (which decodes a small picture,
// or starts decoding a large one) to its first paint done. Then, for a
// picture, waits (up to ten minutes) for it to be drawn: pictureAfterMs.
double firstPaint(const std::string* picture, int mode = 0) {
  currentPicture = picture;
  currentMode = mode;
  const double start = bench::nowMs();
  HWND window = CreateWindowExA(0, windowClass(), "Pictures bench", kStyle, 0, 0, kWidth, kHeight, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  const double painted = bench::nowMs();
  const double ms = painted - start;
  bench::pump();
  // The picture is drawn when the window's thread takes it (the engine draws
  // the window again at once).
  while (picture && skin::laterPicturesPending() > 0 && bench::nowMs() - painted < 600000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    bench::pump();
  }
  GdiFlush();
  pictureAfterMs = bench::nowMs() - painted;
  const skin::SkinRecord* record = recordOf(window);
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
  double smallMs = 1e30, photoMs = 1e30, photoAfter = 1e30;
  bool photoShown = true;
  for (int i = 0; i < rounds; ++i) {
    smallMs = std::min(smallMs, firstPaint(&small));
    photoMs = std::min(photoMs, firstPaint(&photo));
    photoShown = photoShown && pictureShown;
    photoAfter = std::min(photoAfter, pictureAfterMs);
  }
  firstPaint(&photo, 3);
  const double stretchedAfter = pictureAfterMs;
  const bool stretchedShown = pictureShown;
  const double photoPeak = peakMb();
  std::printf("first paint, 1280 x 800 window: no picture %.1f ms, 1000 x 700 picture %.1f ms, "
              "12000 x 12000 photo %.1f ms\n", none, smallMs, photoMs);
  std::printf("(a) photo / 1000 x 700 picture, first paint: %.2f (goal <= 3)\n", photoMs / smallMs);
  std::printf("    photo drawn %.0f ms after the first paint (at its size, mode 0; %s); stretched (mode 3): "
              "%.0f ms (%s)\n", photoAfter, photoShown ? "shown" : "NOT shown", stretchedAfter,
              stretchedShown ? "shown" : "NOT shown");
  std::printf("(b) peak working set: no picture %.0f MB, with the pictures %.0f MB: grew %.0f MB (goal <= 100)\n",
              floorPeak, photoPeak, photoPeak - floorPeak);
  std::fflush(stdout);

  // The worker's part alone: the photo decoded into plain pixels for the
  // window's bound, cut (mode 0) and scaled (mode 3).
  skin::PictureBound bound{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK),
                           skin::PictureFit::kCropTopLeft};
  skin::PixelPicture pixels;
  double cutAt = bench::nowMs();
  skin::decodePicturePixels(photo.data(), photo.size(), bound, pixels);
  const double cutMs = bench::nowMs() - cutAt;
  bound.fit = skin::PictureFit::kScale;
  const double scaledAt = bench::nowMs();
  skin::decodePicturePixels(photo.data(), photo.size(), bound, pixels);
  std::printf("    the photo's decode alone (worker thread): cut to %d x %d %.0f ms, scaled to %d x %d %.0f ms\n",
              bound.width, bound.height, cutMs, pixels.width, pixels.height, bench::nowMs() - scaledAt);
  pixels = skin::PixelPicture();

  skin::ButtonImage image;
  const double loadAt = bench::nowMs();
  const bool loaded = image.load(photo);
  std::printf("(c) photo as a button image: %s in %.1f ms; the program goes on (goal: goes on)\n",
              loaded ? "loaded" : "refused", bench::nowMs() - loadAt);
  return 0;
}
