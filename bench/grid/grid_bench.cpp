// Whether a window's paint stays flat with its number of controls: a
// 1600 x 1000 window holding N controls in a grid (push buttons, check boxes,
// edits, see-through labels and drop-down lists, in equal shares), skinned
// with see-through controls over a background colour against the same window
// plain, for N = 100, 400 and 700:
// - first paint: the window made hidden with its controls (not timed), then
//   shown and painted with every control (RedrawWindow with update-now and
//   all children, then the queue pumped);
// - repaint: the whole window repainted unchanged as a host repaints it
//   (RedrawWindow with invalidate, erase, frame, all children, update-now).
// Times are the fastest of three rounds, the sides alternating; beside them
// the Wine server requests (and all writes, X flushes among them) of one paint, in all and per
// control.
//
//   grid_bench.exe [N ...]   (default 100 400 700)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/host_class.h"
#include "bench/support/bench_clock.h"
#include "bench/support/desktop_output.h"
#include "bench/support/repaint_rows.h"
#include "bench/support/server_calls.h"
#include "skin/skin.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kColumns = 20;  // cells of 80 x 26 from (0, 40): 35 rows hold 700
constexpr int kCellWidth = 80;
constexpr int kCellHeight = 26;
constexpr int kTop = 40;

const char* hostClass() { return bench::plainHostClass("GridBenchHost"); }

// The window, hidden, with `count` controls; skinned when asked.
HWND makeWindow(int count, bool skinned) {
  HWND window = CreateWindowExA(0, hostClass(), "grid", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  for (int i = 0; i < count; ++i) {
    const int x = (i % kColumns) * kCellWidth + 3;
    const int y = kTop + (i / kColumns) * kCellHeight + 2;
    const int w = kCellWidth - 6, h = kCellHeight - 4;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const std::string text = std::to_string(i + 1);
    HWND made = nullptr;
    switch (i % 5) {
      case 0:
        made = CreateWindowExA(0, "Button", ("OK " + text).c_str(), child | BS_PUSHBUTTON, x, y, w, h, window,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        break;
      case 1:
        made = CreateWindowExA(0, "Button", ("Box " + text).c_str(), child | BS_AUTOCHECKBOX, x, y, w, h, window,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        if (i % 2) SendMessageA(made, BM_SETCHECK, BST_CHECKED, 0);
        break;
      case 2:
        made = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", ("edit " + text).c_str(), child | ES_AUTOHSCROLL, x, y, w,
                               h, window, nullptr, GetModuleHandleA(nullptr), nullptr);
        break;
      case 3:
        made = CreateWindowExA(WS_EX_TRANSPARENT, "Static", ("label " + text).c_str(), child | SS_LEFT, x, y + 3, w,
                               h - 6, window, nullptr, GetModuleHandleA(nullptr), nullptr);
        break;
      default:
        made = CreateWindowExA(0, "ComboBox", "", child | CBS_DROPDOWNLIST | WS_VSCROLL, x, y, w, 200, window,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        for (const char* item : {"Alpha", "Beta", "Gamma"})
          SendMessageA(made, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageA(made, CB_SETCURSEL, 1, 0);
        break;
    }
    (void)made;
  }
  if (skinned) bench::skinOver(window, bench::Backdrop::kColour);
  bench::pump();
  return window;
}

struct Figure {
  double ms = 1e30;
  bench::Requests requests;
};

// Shows the window and paints it whole; the time and the requests it took.
Figure firstPaint(bench::ServerCalls& calls, HWND window) {
  Figure figure;
  const bench::CallCount before = calls.read();
  const double start = bench::nowMs();
  ShowWindow(window, SW_SHOWNOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  bench::pump();
  GdiFlush();
  figure.ms = bench::nowMs() - start;
  const bench::CallCount made = calls.between(before, calls.read());
  if (calls.available()) figure.requests = {static_cast<double>(made.reads), static_cast<double>(made.writes)};
  return figure;
}

// The whole window repainted unchanged as a host repaints it: the fastest of
// two batches of `count`, and the requests of one.
Figure repaint(bench::ServerCalls& calls, HWND window, int count) {
  Figure figure;
  for (int batch = 0; batch < 2; ++batch) {
    const double start = bench::nowMs();
    for (int i = 0; i < count; ++i) RedrawWindow(window, nullptr, nullptr, bench::kHostRedraw);
    GdiFlush();
    figure.ms = std::min(figure.ms, (bench::nowMs() - start) / count);
    bench::pump();
  }
  double reads = -1, writes = -1;
  calls.perCall(2, [&] {
    RedrawWindow(window, nullptr, nullptr, bench::kHostRedraw);
    GdiFlush();
  }, reads, writes);
  bench::pump();
  figure.requests = {reads, writes};
  return figure;
}

std::string perControl(double count, int controls) {
  if (count < 0) return "n/a";
  char text[48];
  std::snprintf(text, sizeof(text), "%.0f (%.1f)", count, count / controls);
  return text;
}

void printFigure(const char* name, int controls, const Figure& plain, const Figure& skinned) {
  std::printf("%5d %-13s %10.1f %10.1f %6.2f %8.3f %8.3f %16s %16s %12s %12s\n", controls, name, plain.ms,
              skinned.ms, skinned.ms / plain.ms, plain.ms / controls, skinned.ms / controls,
              perControl(plain.requests.server, controls).c_str(), perControl(skinned.requests.server, controls).c_str(),
              bench::countText(plain.requests.writes).c_str(), bench::countText(skinned.requests.writes).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  bench::outputToDesktopLog();
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i)
    if (int n = std::atoi(argv[i]); n > 0) counts.push_back(std::min(n, 700));
  if (counts.empty()) counts = {100, 400, 700};
  skin::startEngine();
  skin::setControlOptions(true, 160);
  bench::ServerCalls calls;
  std::printf("grid: a %d x %d window of N controls (push buttons, check boxes, edits, see-through labels, drop-down "
              "lists), skinned see-through over a colour against plain; fastest of 3 rounds\n",
              kWidth, kHeight);
  std::printf("requests: Wine server requests of one paint (per control); wr: all writes of one paint (requests and X flushes)\n");
  std::printf("%5s %-13s %10s %10s %6s %8s %8s %16s %16s %12s %12s\n", "N", "paint", "plain ms", "skinned ms",
              "ratio", "plain/c", "skin/c", "req plain", "req skinned", "wr plain", "wr skinned");
  // A first window of each side, not counted: what the first one loads.
  for (bool skinned : {false, true}) {
    HWND window = makeWindow(20, skinned);
    firstPaint(calls, window);
    DestroyWindow(window);
    bench::pump();
  }
  for (int count : counts) {
    Figure first[2], again[2];
    for (int round = 0; round < 3; ++round) {
      for (int side = 0; side < 2; ++side) {
        HWND window = makeWindow(count, side == 1);
        const Figure f = firstPaint(calls, window);
        if (f.ms < first[side].ms) first[side] = f;
        const Figure r = repaint(calls, window, count >= 400 ? 2 : 4);
        if (r.ms < again[side].ms) again[side] = r;
        DestroyWindow(window);
        bench::pump();
      }
    }
    printFigure("first paint", count, first[0], first[1]);
    printFigure("repaint", count, again[0], again[1]);
    std::fflush(stdout);
  }
  return bench::finish(0);
}
