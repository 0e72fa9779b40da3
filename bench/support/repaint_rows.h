// The repaint table the control benchmarks print: each control repainted as a
// host repaints one, unchanged and after a change of what it shows, plain
// against skinned (see-through, over a background colour or the background
// picture), with the time ratio and the round trips to the window server per
// repaint beside it.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/bench_clock.h"
#include "bench/support/pictures.h"
#include "bench/support/server_calls.h"
#include "skin/skin.h"

namespace bench {

// A change of what a control shows, made before paint i.
using Change = std::function<void(HWND control, int i)>;
// A window the engine added beside a control (a simulated scroll bar), or null.
using Sibling = std::function<HWND(HWND control)>;

// What a skinned window of the benchmarks shows behind its see-through controls.
enum class Backdrop { kColour, kPicture };

inline const char* backdropName(Backdrop backdrop) {
  return backdrop == Backdrop::kColour ? "background colour" : "background picture (1000 x 700)";
}

// Skins `window` over the backdrop: a colour, or the gallery's 1000 x 700
// picture at the top left over the same colour.
inline void skinOver(HWND window, Backdrop backdrop) {
  skin::SkinOptions options;
  options.backgroundColour = RGB(40, 90, 150);
  options.backgroundAlpha = 255;
  if (backdrop == Backdrop::kPicture) {
    options.backgroundPicture = backgroundPicture();
    options.pictureMode = 0;
  }
  skin::applySkin(window, options);
}

// The flags a host repaints a control with: the frame, the background, the
// client area and the children, painted before the call returns.
constexpr UINT kHostRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;

// One repaint as a host makes it: the control, and the window the engine
// added beside it.
inline void hostRedraw(HWND control, HWND sibling) {
  RedrawWindow(control, nullptr, nullptr, kHostRedraw);
  if (sibling) RedrawWindow(sibling, nullptr, nullptr, kHostRedraw);
}

// Milliseconds per host repaint of `control` (each after `change` when it is
// set), after ten repaints to warm up.
inline double redrawMs(HWND control, HWND sibling, int rounds, const Change& change) {
  for (int i = 0; i < 10; ++i) {
    if (change) change(control, i);
    hostRedraw(control, sibling);
  }
  pump();
  const double start = nowMs();
  for (int i = 0; i < rounds; ++i) {
    if (change) change(control, i);
    hostRedraw(control, sibling);
  }
  GdiFlush();
  const double elapsed = nowMs() - start;
  pump();
  return elapsed / rounds;
}

// Per host repaint, over 40 repaints: the reads (under Wine one per Wine
// server request) and the writes (one per request and one per flush to the X
// server).
struct Requests {
  double server = -1;
  double writes = -1;
};
inline Requests redrawRequests(ServerCalls& calls, HWND control, HWND sibling, const Change& change) {
  int i = 0;
  double reads = -1, writes = -1;
  calls.perCall(40, [&] {
    if (change) change(control, i++);
    hostRedraw(control, sibling);
    GdiFlush();
  }, reads, writes);
  pump();
  return {reads, writes};
}

struct RepaintRow {
  const char* name;
  HWND plain;
  HWND skinned;
  Change change;
};

inline void printRepaintHeader(Backdrop backdrop) {
  std::printf("\nskinned over the %s; requests: Wine server requests (all writes, X flushes among them) per repaint; goal: skinned <= "
              "plain + 4 requests\n",
              backdropName(backdrop));
  std::printf("%-34s %-9s %9s %10s %6s %14s %14s %5s\n", "control", "paint", "plain ms", "skinned ms", "ratio",
              "req plain", "req skinned", "goal");
}

inline std::string requestText(const Requests& r) {
  return countText(r.server) + " (" + countText(r.writes) + ")";
}

// Prints the rows, each control repainted unchanged and after its change,
// as a host repaints it; `sibling` names the engine's window beside a
// skinned control.
inline void printRepaintRows(Backdrop backdrop, const std::vector<RepaintRow>& rows, int rounds,
                             const Sibling& sibling = nullptr) {
  ServerCalls calls;
  printRepaintHeader(backdrop);
  for (const RepaintRow& row : rows) {
    HWND beside = sibling ? sibling(row.skinned) : nullptr;
    for (bool changed : {false, true}) {
      const Change change = changed ? row.change : nullptr;
      if (changed && !change) continue;
      const SideBySide best = fastestBatches(rounds, [&](int n) { return redrawMs(row.plain, nullptr, n, change); },
                                             [&](int n) { return redrawMs(row.skinned, beside, n, change); });
      const Requests plain = redrawRequests(calls, row.plain, nullptr, change);
      const Requests skinned = redrawRequests(calls, row.skinned, beside, change);
      const char* goal = plain.server < 0 ? "n/a" : (skinned.server <= plain.server + 4 ? "yes" : "no");
      std::printf("%-34s %-9s %9.3f %10.3f %6.2f %14s %14s %5s\n", row.name, changed ? "changed" : "unchanged",
                  best.plain, best.skinned, best.skinned / best.plain, requestText(plain).c_str(),
                  requestText(skinned).c_str(), goal);
    }
  }
  std::fflush(stdout);
}

}  // namespace bench
