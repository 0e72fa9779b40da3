// The repaint table the control benchmarks print: each control repainted
// unchanged and after a change of what it shows, plain against skinned.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <initializer_list>

#include "bench/support/bench_clock.h"

namespace bench {

// A change of what a control shows, made before paint i.
using Change = std::function<void(HWND control, int i)>;

struct RepaintRow {
  const char* name;
  HWND plain;
  HWND skinned;
  Change change;
};

// time(control, n, change) times n paints of the control (each after `change`
// when it is set) in some unit; toMs turns that unit into milliseconds.
template <class Time>
void printRepaintRows(std::initializer_list<RepaintRow> rows, int rounds, double toMs, Time time) {
  std::printf("%-32s %-10s %10s %10s %7s\n", "control", "paint", "plain ms", "skinned ms", "ratio");
  for (const RepaintRow& row : rows) {
    for (bool changed : {false, true}) {
      const Change change = changed ? row.change : nullptr;
      const SideBySide best = fastestBatches(rounds, [&](int n) { return time(row.plain, n, change); },
                                             [&](int n) { return time(row.skinned, n, change); });
      std::printf("%-32s %-10s %10.3f %10.3f %7.2f\n", row.name, changed ? "changed" : "unchanged", best.plain * toMs,
                  best.skinned * toMs, best.skinned / best.plain);
    }
  }
}

// Milliseconds per paint of `control` (each after `change` when it is set),
// painted as a host repaints a control: RedrawWindow with invalidate, erase,
// frame and update-now, after ten paints to warm up.
inline double redrawMs(HWND control, int rounds, const Change& change) {
  const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW;
  for (int i = 0; i < 10; ++i) {
    if (change) change(control, i);
    RedrawWindow(control, nullptr, nullptr, flags);
  }
  pump();
  const double start = nowMs();
  for (int i = 0; i < rounds; ++i) {
    if (change) change(control, i);
    RedrawWindow(control, nullptr, nullptr, flags);
  }
  GdiFlush();
  const double elapsed = nowMs() - start;
  pump();
  return elapsed / rounds;
}

}  // namespace bench
