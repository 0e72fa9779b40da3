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
//   edits_bench.exe repeat ROW SIDE COUNT   only COUNT unchanged paints of one
//                                 row's control on one side (0 plain, 1
//                                 skinned over the colour), for a profiler
//
// A paint is a host's repaint, RedrawWindow with invalidate, erase, frame, all
// children and update-now: the whole control, frame included, painted
// synchronously. The simulated bar of the skinned edit is a sibling window
// and is painted with it. The skinned window shows a background colour, then
// the background picture; the Wine server requests per repaint are printed
// beside the times.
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
#include "bench/support/host_class.h"
#include "bench/support/bench_clock.h"
#include "bench/support/desktop_output.h"
#include "bench/support/repaint_rows.h"

namespace {

const char* hostClass() { return bench::plainHostClass("EditsBenchHost"); }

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

// Plain when `backdrop` is null, else skinned over it.
Controls makeWindow(int x, const bench::Backdrop* backdrop) {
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
  if (backdrop) bench::skinOver(c.window, *backdrop);
  ShowWindow(c.window, SW_SHOWNOACTIVATE);
  UpdateWindow(c.window);
  bench::pump();
  return c;
}

// A change of what a control shows; called with 0, 1, 2, ...
void setText(HWND control, int step) { SetWindowTextA(control, (step & 1) ? "the other text" : "a text"); }
void scrollLine(HWND control, int step) { SendMessageA(control, EM_LINESCROLL, 0, (step & 1) ? 1 : -1); }
void selectItem(HWND control, int step) { SendMessageA(control, CB_SETCURSEL, (step & 1) ? 2 : 1, 0); }

// The simulated bar the engine put beside a skinned edit, else null.
HWND simulatedBar(HWND control) {
  skin::EditRecord* record = skin::editRecordOf(control);
  return record ? record->vScrollOverlay : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  bench::outputToDesktopLog();
  // "repeat ROW SIDE COUNT": only COUNT unchanged paints of one row's control
  // on one side (0 plain, 1 skinned), for a profiler or a system-call count.
  const bool repeat = argc > 4 && std::strcmp(argv[1], "repeat") == 0;
  int rounds = argc > 1 && !repeat ? std::atoi(argv[1]) : 300;
  if (rounds < 1) rounds = 300;
  skin::startEngine();
  skin::setControlOptions(true, 160);
  const bench::Backdrop colour = bench::Backdrop::kColour;
  Controls plain = makeWindow(0, nullptr);
  Controls skinned = makeWindow(510, &colour);
  auto rows = [&](const Controls& s) {
    return std::vector<bench::RepaintRow>{
        {"single-line edit (text)", plain.single, s.single, setText},
        {"scrolled multi-line edit + bar", plain.multi, s.multi, scrollLine},
        {"simple combo box (selection)", plain.simple, s.simple, selectItem},
        {"drop-down combo box (selection)", plain.dropDown, s.dropDown, selectItem},
        {"drop-down list combo (selection)", plain.dropDownList, s.dropDownList, selectItem},
        {"see-through label (text)", plain.label, s.label, setText},
    };
  };
  if (repeat) {
    const std::vector<bench::RepaintRow> all = rows(skinned);
    const bench::RepaintRow& row = all[std::clamp(std::atoi(argv[2]), 0, static_cast<int>(all.size()) - 1)];
    const bool skinnedSide = std::atoi(argv[3]) != 0;
    const int count = std::max(1, std::atoi(argv[4]));
    HWND control = skinnedSide ? row.skinned : row.plain;
    const double ms = bench::redrawMs(control, skinnedSide ? simulatedBar(control) : nullptr, count, nullptr);
    std::printf("%s, %s: %d paints, %.3f ms each\n", row.name, skinnedSide ? "skinned" : "plain", count, ms);
    return bench::finish(0);
  }
  std::printf("edits: %d paints per control and side (see-through controls, alpha 160)\n", rounds);
  for (bench::Backdrop backdrop : {bench::Backdrop::kColour, bench::Backdrop::kPicture}) {
    if (backdrop == bench::Backdrop::kPicture) {
      DestroyWindow(skinned.window);
      bench::pump();
      skinned = makeWindow(510, &backdrop);
    }
    bench::printRepaintRows(backdrop, rows(skinned), rounds, simulatedBar);
  }
  DestroyWindow(skinned.window);
  DestroyWindow(plain.window);
  bench::pump();
  return bench::finish(0);
}
