// Paint cost of a skinned trackbar and a skinned progress bar against the same
// controls painting themselves in an unskinned window, measured side by side:
// a repaint with nothing changed (the skinned control shows its kept look),
// and a repaint after a change of value (the skinned control composes anew).
//
//   bars_bench.exe [rounds]     (default 300 paints per control and side, in
//                                five batches; the fastest batch counts)
//
// A paint is a host's repaint, RedrawWindow with invalidate, erase, frame, all
// children and update-now: the whole control painted synchronously (skinned
// over the background picture, then over a colour; the Wine server requests
// per repaint beside the times). A change moves the position one step up or down,
// in turn, before the paint.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "skin/controls/progress.h"
#include "skin/controls/trackbar.h"
#include "skin/core/look_cache.h"
#include "skin/skin.h"
#include "bench/support/host_class.h"
#include "bench/support/bench_clock.h"
#include "bench/support/desktop_output.h"
#include "bench/support/repaint_rows.h"

namespace {

const char* hostClass() { return bench::plainHostClass("BarsBenchHost"); }

// The controls measured, one set per window.
struct Controls {
  HWND window = nullptr;
  HWND trackbar = nullptr;
  HWND verticalTrackbar = nullptr;
  HWND progress = nullptr;
  HWND verticalProgress = nullptr;
};

HWND child(HWND parent, const char* cls, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

HWND trackbar(HWND parent, DWORD style, int x, int y, int w, int h) {
  HWND bar = child(parent, TRACKBAR_CLASSA, style | TBS_AUTOTICKS | TBS_ENABLESELRANGE, x, y, w, h);
  SendMessageA(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
  SendMessageA(bar, TBM_SETTICFREQ, 10, 0);
  SendMessageA(bar, TBM_SETSEL, FALSE, MAKELPARAM(20, 70));
  SendMessageA(bar, TBM_SETPOS, TRUE, 45);
  return bar;
}

HWND progress(HWND parent, DWORD style, int x, int y, int w, int h) {
  HWND bar = child(parent, PROGRESS_CLASSA, style, x, y, w, h);
  SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  SendMessageA(bar, PBM_SETPOS, 60, 0);
  return bar;
}

// Plain when `backdrop` is null, else skinned over it.
Controls makeWindow(int x, const bench::Backdrop* backdrop) {
  Controls c;
  c.window = CreateWindowExA(0, hostClass(), "bench", WS_POPUP, x, 0, 420, 360, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  c.trackbar = trackbar(c.window, TBS_HORZ, 20, 40, 300, 36);
  c.verticalTrackbar = trackbar(c.window, TBS_VERT, 340, 40, 40, 280);
  c.progress = progress(c.window, 0, 20, 100, 300, 20);
  c.verticalProgress = progress(c.window, PBS_VERTICAL, 20, 140, 24, 180);
  if (backdrop) bench::skinOver(c.window, *backdrop);
  ShowWindow(c.window, SW_SHOWNOACTIVATE);
  UpdateWindow(c.window);
  bench::pump();
  return c;
}

// A change before paint `i` (none: nothing changes).
using bench::Change;

// The position one step up on even paints, back down on odd ones.
void stepTrackbar(HWND control, int i) { SendMessageA(control, TBM_SETPOS, TRUE, i % 2 ? 45 : 46); }
void stepProgress(HWND control, int i) { SendMessageA(control, PBM_SETPOS, i % 2 ? 60 : 61, 0); }

// Milliseconds per call of one painter (one render, no window messages).
template <class Paint>
double timePainter(Paint paint, int rounds) {
  double best = 1e9;
  for (int batch = 0; batch < 5; ++batch) {
    double start = bench::nowMs();
    for (int i = 0; i < rounds / 5 + 1; ++i) paint();
    GdiFlush();
    best = std::min(best, (bench::nowMs() - start) / (rounds / 5 + 1));
    bench::pump();
  }
  return best;
}

int propInt(HWND window, const char* name) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, name)));
}

}  // namespace

int main(int argc, char** argv) {
  bench::outputToDesktopLog();
  int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
  if (rounds < 1) rounds = 300;
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
  skin::startEngine();
  skin::setControlOptions(true, 160);
  Controls plain = makeWindow(0, nullptr);
  Controls skinned;

  std::printf("%d paints per control, side and figure (trackbar panel on); change: position +/- 1\n", rounds);
  for (bench::Backdrop backdrop : {bench::Backdrop::kPicture, bench::Backdrop::kColour}) {
    // The painters below measure the window made last, over the colour.
    if (skinned.window) DestroyWindow(skinned.window);
    bench::pump();
    skinned = makeWindow(430, &backdrop);
    bench::printRepaintRows(
        backdrop,
        {
            {"trackbar 300 x 36", plain.trackbar, skinned.trackbar, stepTrackbar},
            {"vertical trackbar 40 x 280", plain.verticalTrackbar, skinned.verticalTrackbar, stepTrackbar},
            {"progress bar 300 x 20", plain.progress, skinned.progress, stepProgress},
            {"vertical progress bar 24 x 180", plain.verticalProgress, skinned.verticalProgress, stepProgress},
        },
        rounds);
  }
  // One render each, called directly (a paint above renders twice: its
  // non-client paint and its WM_PAINT), composed afresh and from the kept look.
  int owner = propInt(skinned.trackbar, "Hw_FuID");
  int trackbarIndex = propInt(skinned.trackbar, "Hw_lbID");
  int progressIndex = propInt(skinned.progress, "Hw_lbID");
  for (bool kept : {false, true}) {
    skin::detail::lookCacheEnabled = kept;
    double trackbarMs = timePainter([&] { skin::PaintTrackbar(owner, trackbarIndex); }, rounds);
    double progressMs = timePainter([&] { skin::PaintProgress(owner, progressIndex); }, rounds);
    std::printf("%s: PaintTrackbar, 300 x 36: %.3f ms; PaintProgress, 300 x 20: %.3f ms\n",
                kept ? "kept look" : "composed", trackbarMs, progressMs);
  }
  std::fflush(stdout);
  DestroyWindow(skinned.window);
  DestroyWindow(plain.window);
  bench::pump();
  return bench::finish(0);
}
