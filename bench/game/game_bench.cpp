// Times the colour-wall game's handlers on this screen's board, side by side
// with the platform's floor, and prints the ratios:
//   first build   / creating as many bare STATIC children (the floor)
//   rebuild       / first build
//   replacement's recolour (curtain up, one cell, curtain down; no wait)
// Each figure includes painting the result (RedrawWindow with UPDATENOW).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/colourwall_ids.h"
#include "game/game.h"
#include "bench/support/bench_clock.h"

namespace {

void paintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The cells' places on this board, as the game lays them out.
std::vector<POINT> cellPlaces() {
  std::vector<POINT> places;
  for (long slot = 1; slot <= colourwall::kSlotLimit; ++slot) {
    for (HWND cell : {game::leftCell(slot), game::rightCell(slot)}) {
      if (!cell) continue;
      RECT rect;
      GetWindowRect(cell, &rect);
      MapWindowPoints(nullptr, GetParent(cell), reinterpret_cast<POINT*>(&rect), 1);
      places.push_back({rect.left, rect.top});
    }
  }
  return places;
}

HWND createFloorWindow(HINSTANCE instance) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = "GameBenchFloor";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "GameBenchFloor", "floor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 40, nullptr,
                                nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return window;
}

// The floor: bare visible STATIC children at the cells' places, painted.
double timeFloor(HWND parent, const std::vector<POINT>& places, HINSTANCE instance) {
  std::vector<HWND> children;
  children.reserve(places.size());
  bench::pump();
  double start = bench::nowMs();
  for (const POINT& place : places) {
    children.push_back(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, place.x,
                                       place.y, 32, 32, parent, nullptr, instance, nullptr));
  }
  paintNow(parent);
  double elapsed = bench::nowMs() - start;
  for (HWND child : children) DestroyWindow(child);
  bench::pump();
  return elapsed;
}

HWND newGameWindow(HINSTANCE instance, HWND old) {
  if (old) {
    DestroyWindow(old);
    bench::pump();
    game::resetState();
  }
  HWND window = game::createMainWindow(instance);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  bench::pump();
  return window;
}

double timeBuild(HWND window) {
  bench::pump();
  double start = bench::nowMs();
  game::buildWalls(window);
  paintNow(window);
  return bench::nowMs() - start;
}

double timeRecolour(HWND window) {
  bench::pump();
  double start = bench::nowMs();
  game::showCurtain(window);
  paintNow(window);
  game::finishReplacement(window);
  paintNow(window);
  return bench::nowMs() - start;
}

}  // namespace

int main() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  const int kTrials = 5;
  game::createGlobalState();
  HWND floorWindow = createFloorWindow(instance);
  HWND gameWindow = nullptr;
  std::vector<double> floors, builds, rebuilds, recolours;
  size_t cells = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    gameWindow = newGameWindow(instance, gameWindow);
    builds.push_back(timeBuild(gameWindow));
    std::vector<POINT> places = cellPlaces();
    cells = places.size();
    // The floor runs in the game window's place, with the game window hidden
    // behind it, so both paint the same area of the screen.
    SetWindowPos(floorWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    floors.push_back(timeFloor(floorWindow, places, instance));
    SetWindowPos(gameWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    bench::pump();
    paintNow(gameWindow);
    rebuilds.push_back(timeBuild(gameWindow));
    recolours.push_back(timeRecolour(gameWindow));
  }
  double floor = median(floors), build = median(builds), rebuild = median(rebuilds);
  std::printf("game bench: %dx%d screen, %zu cells, median of %d trials (ms, painted)\n",
              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), cells, kTrials);
  std::printf("  floor (bare STATIC children)  %8.1f\n", floor);
  std::printf("  first build                   %8.1f   %.2f x floor   (goal <= 1.30)\n", build, build / floor);
  std::printf("  rebuild                       %8.1f   %.2f x first build   (goal <= 0.20)\n", rebuild,
              rebuild / build);
  std::printf("  replacement recolour, no wait %8.2f\n", median(recolours));
  DestroyWindow(gameWindow);
  DestroyWindow(floorWindow);
  return 0;
}
