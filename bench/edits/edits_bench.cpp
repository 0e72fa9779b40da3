// Paint cost of skinned edit boxes, a scrolled multi-line edit with its
// simulated bar, the three combo-box styles and a see-through label, against
// the same controls painting themselves in an unskinned window, measured side
// by side: repainted unchanged (the skinned ones show their kept looks), and
// repainted after a change of what they show (text, scroll position,
// selection), which makes the skinned ones compose afresh where the change
// reaches what the engine draws.
//
//   edits_bench.exe [rounds]     (default 300 paints per control and side, in
//                                 five batches; the fastest batch counts)
//
// A paint is RedrawWindow with invalidate, erase, frame and update-now: the
// whole control, frame included, painted synchronously. The simulated bar of
// the skinned edit is a sibling window and is painted with it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "skin/controls/edit.h"
#include "skin/skin.h"
#include "bench/support/bench_clock.h"

namespace {

const char* hostClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "EditsBenchHost";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassA(&wc);
    registered = true;
  }
  return "EditsBenchHost";
}

std::string lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + " of a scrolled edit\r\n";
  return text;
}

// The controls measured, one set per window.
struct Controls {
  HWND window = nullptr;
  HWND single = nullptr;
  HWND multi = nullptr;
  HWND simple = nullptr;
  HWND dropDown = nullptr;
  HWND dropDownList = nullptr;
  HWND label = nullptr;
};

HWND child(HWND parent, const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
  return CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

HWND combo(HWND parent, DWORD style, int x, int y, int h) {
  HWND c = child(parent, "ComboBox", "", style | WS_VSCROLL, 0, x, y, 180, h);
  for (const char* item : {"Alpha", "Beta", "Gamma", "Delta"})
    SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(c, CB_SETCURSEL, 1, 0);
  return c;
}

Controls makeWindow(int x, bool skinned) {
  Controls c;
  c.window = CreateWindowExA(0, hostClass(), "bench", WS_POPUP, x, 0, 500, 460, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  c.single = child(c.window, "Edit", "a single-line edit", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 20, 40, 200, 26);
  c.multi = child(c.window, "Edit", lines(80).c_str(),
                  WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 20, 80, 220, 160);
  SendMessageA(c.multi, EM_LINESCROLL, 0, 30);
  c.simple = combo(c.window, CBS_SIMPLE, 260, 40, 150);
  c.dropDown = combo(c.window, CBS_DROPDOWN | CBS_AUTOHSCROLL, 260, 220, 200);
  c.dropDownList = combo(c.window, CBS_DROPDOWNLIST, 260, 260, 200);
  c.label = child(c.window, "Static", "a see-through label", SS_LEFT, WS_EX_TRANSPARENT, 20, 260, 200, 16);
  if (skinned) {
    skin::SkinOptions options;
    options.backgroundColour = RGB(40, 90, 150);
    options.backgroundAlpha = 255;
    skin::applySkin(c.window, options);
  }
  ShowWindow(c.window, SW_SHOWNOACTIVATE);
  UpdateWindow(c.window);
  bench::pump();
  return c;
}

// A change of what a control shows; called with 0, 1, 0, 1, ...
using Change = std::function<void(HWND control, int step)>;

void setText(HWND control, int step) {
  SetWindowTextA(control, step ? "the other text" : "a text");
}
void scrollLine(HWND control, int step) { SendMessageA(control, EM_LINESCROLL, 0, step ? 1 : -1); }
void selectItem(HWND control, int step) { SendMessageA(control, CB_SETCURSEL, step ? 2 : 1, 0); }

// Seconds per paint of `control` (and of `sibling`, a simulated bar), each
// after `change` when one is given.
double timePaints(HWND control, HWND sibling, int rounds, const Change& change = nullptr) {
  const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN;
  for (int i = 0; i < 10; ++i) RedrawWindow(control, nullptr, nullptr, flags);  // warm up
  bench::pump();
  double start = (bench::nowMs() / 1000.0);
  for (int i = 0; i < rounds; ++i) {
    if (change) change(control, i & 1);
    RedrawWindow(control, nullptr, nullptr, flags);
    if (sibling) RedrawWindow(sibling, nullptr, nullptr, flags);
  }
  GdiFlush();
  double elapsed = (bench::nowMs() / 1000.0) - start;
  bench::pump();
  return elapsed / rounds;
}

}  // namespace

int main(int argc, char** argv) {
  // "repeat ROW SIDE COUNT": only COUNT unchanged paints of one row's control
  // on one side (0 plain, 1 skinned), for a profiler or a system-call count.
  const bool repeat = argc > 4 && std::strcmp(argv[1], "repeat") == 0;
  int rounds = argc > 1 && !repeat ? std::atoi(argv[1]) : 300;
  if (rounds < 1) rounds = 300;
  skin::startEngine();
  skin::setControlOptions(true, 160);
  Controls plain = makeWindow(0, false);
  Controls skinned = makeWindow(510, true);
  skin::EditRecord* record = skin::editRecordOf(skinned.multi);
  HWND bar = record ? record->vScrollOverlay : nullptr;

  struct Row {
    const char* name;
    HWND plain;
    HWND skinned;
    HWND sibling;
    Change change;  // the state change of the second table
  };
  const Row rows[] = {
      {"single-line edit (text)", plain.single, skinned.single, nullptr, setText},
      {"scrolled multi-line edit + bar (scroll)", plain.multi, skinned.multi, bar, scrollLine},
      {"simple combo box (selection)", plain.simple, skinned.simple, nullptr, selectItem},
      {"drop-down combo box (selection)", plain.dropDown, skinned.dropDown, nullptr, selectItem},
      {"drop-down list combo box (selection)", plain.dropDownList, skinned.dropDownList, nullptr, selectItem},
      {"see-through label (text)", plain.label, skinned.label, nullptr, setText},
  };
  if (repeat) {
    const Row& row = rows[std::clamp(std::atoi(argv[2]), 0, static_cast<int>(std::size(rows)) - 1)];
    const bool skinnedSide = std::atoi(argv[3]) != 0;
    const int count = std::max(1, std::atoi(argv[4]));
    const double seconds = timePaints(skinnedSide ? row.skinned : row.plain, skinnedSide ? row.sibling : nullptr, count);
    std::printf("%s, %s: %d paints, %.3f ms each\n", row.name, skinnedSide ? "skinned" : "plain", count,
                seconds * 1000);
    return 0;
  }
  std::printf("%d paints per control and side (transparent controls, alpha 160)\n", rounds);
  for (bool changed : {false, true}) {
    std::printf("\n%s\n", changed ? "repainted after a change (in brackets)" : "repainted unchanged");
    std::printf("%-40s %12s %12s %8s\n", "control", "plain ms", "skinned ms", "ratio");
    for (const Row& row : rows) {
      // Five interleaved batches per side, so both sides see the same machine
      // state; the fastest batch of each counts (the least disturbed by load).
      int batch = rounds / 5 + 1;
      double plainTime = 1e9;
      double skinnedTime = 1e9;
      Change change = changed ? row.change : nullptr;
      for (int i = 0; i < 5; ++i) {
        plainTime = std::min(plainTime, timePaints(row.plain, nullptr, batch, change));
        skinnedTime = std::min(skinnedTime, timePaints(row.skinned, row.sibling, batch, change));
      }
      std::printf("%-40s %12.3f %12.3f %8.1f\n", row.name, plainTime * 1000, skinnedTime * 1000,
                  skinnedTime / plainTime);
    }
  }
  std::fflush(stdout);
  DestroyWindow(skinned.window);
  DestroyWindow(plain.window);
  bench::pump();
  return 0;
}
