// Side by side in one run: a skinned window gets N controls of the usual kinds
// (push buttons, check boxes, edits, labels, list boxes, trackbars) made
// before applySkin (the skin finds them as it is applied) or after it (each
// is skinned as it is made); the time from the first control made to the
// skin on all of them, in fresh windows, five interleaved rounds, the fastest
// of each side. Then the same with the controls on a child dialog page.
//
//   later_bench.exe [controls]   (default 2000)
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "skin/core/engine_state.h"
#include "skin/skin.h"
#include "bench/support/bench_clock.h"

namespace {

const char kHost[] = "LaterBenchHost";
const char kPanel[] = "LaterBenchPanel";

void makeControls(HWND parent, int count) {
  struct Kind {
    const char* cls;
    DWORD style;
  };
  const Kind kinds[] = {{"Button", BS_PUSHBUTTON},     {"Button", BS_AUTOCHECKBOX},
                        {"Edit", WS_BORDER | ES_AUTOHSCROLL}, {"Static", SS_LEFT},
                        {"ListBox", WS_BORDER},         {TRACKBAR_CLASSA, 0}};
  for (int i = 0; i < count; ++i) {
    const Kind& kind = kinds[i % 6];
    const int x = 4 + (i % 40) * 30, y = 30 + (i / 40) * 14;
    CreateWindowExA(0, kind.cls, "c", WS_CHILD | WS_VISIBLE | kind.style, x, y, 28, 12, parent, nullptr,
                    GetModuleHandleA(nullptr), nullptr);
  }
}

// Milliseconds from the first control made to every control skinned. The
// window stays hidden: this is the cost of making and skinning, not painting.
double makeAndSkin(int count, bool after, bool onPanel) {
  HWND window = CreateWindowExA(0, kHost, "bench", WS_POPUP, 0, 0, 1280, 800, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  skin::SkinOptions options;
  options.backgroundColour = RGB(40, 120, 160);
  HWND parent = window;
  if (onPanel) {
    parent = CreateWindowExA(0, kPanel, "", WS_CHILD | WS_VISIBLE, 0, 0, 1280, 800, window, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  }
  const double start = bench::nowMs();
  if (after) skin::applySkin(window, options);
  makeControls(parent, count);
  if (!after) skin::applySkin(window, options);
  const double took = bench::nowMs() - start;
  DestroyWindow(window);
  bench::pump();
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  skin::startEngine();
  skin::setControlOptions(true, 160);
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&init);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kHost;
  RegisterClassA(&wc);
  wc.lpszClassName = kPanel;
  RegisterClassA(&wc);

  for (bool onPanel : {false, true}) {
    double before = 1e30, after = 1e30;
    for (int round = 0; round < 5; ++round) {
      before = std::min(before, makeAndSkin(count, false, onPanel));
      after = std::min(after, makeAndSkin(count, true, onPanel));
    }
    std::printf("%d controls %s: made before the skin %.1f ms, after it %.1f ms: %.2f x (goal <= 1.3)\n", count,
                onPanel ? "on a panel" : "on the window", before, after, after / before);
  }
  std::printf("registry after: %d skinned windows\n", skin::skinRegistry.count());
  return 0;
}
