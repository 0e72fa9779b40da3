// Side by side in one run: a push button, a check box and a radio button
// repainted as a host repaints a control (RedrawWindow with invalidate, erase,
// frame, all children and update-now) in a skinned window with see-through
// controls (over a background colour, then over the background picture) and
// in a plain one, unchanged (the skinned ones show their kept looks) and each
// time after a change of state (pressed, checked), which makes the skinned
// ones compose afresh, with the Wine server requests per repaint beside the
// times; then the push button's repaint taken apart by the flags that make
// it (what each adds, opaque and see-through, and the messages it brings);
// then the push-button hover fade, timed from its start to its last blend.
//
//   buttons_bench.exe [repaints per control]   (default 300)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin/controls/push_button.h"
#include "skin/core/engine_state.h"
#include "skin/skin.h"
#include "bench/support/bench_clock.h"
#include "bench/support/desktop_output.h"
#include "bench/support/repaint_rows.h"
#include "bench/support/server_calls.h"

namespace {

void pumpFor(double milliseconds) {
  const double end = bench::nowMs() + milliseconds;
  while (bench::nowMs() < end) {
    bench::pump();
    Sleep(1);
  }
}

struct Controls {
  HWND window;
  HWND push, check, radio;
};

Controls createWindow(int y) {
  Controls c{};
  c.window = CreateWindowExA(0, "ButtonsBenchHost", "bench", WS_POPUP, 40, y, 420, 150, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  auto add = [&](const char* text, LONG style, int x, int cy, int w, int h) {
    return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, cy, w, h, c.window, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  };
  c.push = add("\xc8\xb7\xb6\xa8", BS_PUSHBUTTON, 20, 40, 110, 30);  // "确定"
  c.check = add("\xb8\xb4\xd1\xa1\xbf\xf2", BS_AUTOCHECKBOX, 150, 44, 110, 22);  // "复选框"
  c.radio = add("\xb5\xa5\xd1\xa1", BS_AUTORADIOBUTTON, 280, 44, 110, 22);  // "单选"
  SendMessageA(c.check, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(c.radio, BM_SETCHECK, BST_CHECKED, 0);
  return c;
}

// A change of state, called with 0, 1, 0, 1, ...
void togglePressed(HWND control, int step) { SendMessageA(control, BM_SETSTATE, (step & 1) ? TRUE : FALSE, 0); }
void toggleChecked(HWND control, int step) {
  SendMessageA(control, BM_SETCHECK, (step & 1) ? BST_UNCHECKED : BST_CHECKED, 0);
}

// Milliseconds per repaint of one control: InvalidateRect + UpdateWindow
// when `flags` is 0, else RedrawWindow with them.
double repaintCost(HWND control, int count, UINT flags) {
  auto once = [&] {
    if (flags) {
      RedrawWindow(control, nullptr, nullptr, flags);
    } else {
      InvalidateRect(control, nullptr, TRUE);
      UpdateWindow(control);
    }
  };
  for (int i = 0; i < 10; ++i) once();
  bench::pump();
  double best = 1e30;
  for (int batch = 0; batch < 5; ++batch) {
    const double start = bench::nowMs();
    for (int i = 0; i < count / 5 + 1; ++i) once();
    GdiFlush();
    best = std::min(best, (bench::nowMs() - start) / (count / 5 + 1));
  }
  return best;
}

// The messages a repaint brings to the control and to its parent, counted
// by a hook on this thread's window procedures (one repaint, not timed).
struct MessageTally {
  HWND control = nullptr;
  int counts[6] = {};
};
MessageTally* tally = nullptr;
const UINT kTallied[] = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_CTLCOLORBTN, WM_DRAWITEM, WM_PRINTCLIENT};
const char* const kTalliedNames[] = {"WM_NCPAINT", "WM_ERASEBKGND", "WM_PAINT", "WM_CTLCOLORBTN", "WM_DRAWITEM",
                                     "WM_PRINTCLIENT"};
LRESULT CALLBACK tallyHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && tally && (message->hwnd == tally->control || message->hwnd == GetParent(tally->control)))
    for (int i = 0; i < 6; ++i)
      if (message->message == kTallied[i]) ++tally->counts[i];
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
std::string messagesOf(HWND control, UINT flags) {
  MessageTally counted;
  counted.control = control;
  tally = &counted;
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, tallyHook, nullptr, GetCurrentThreadId());
  if (flags) {
    RedrawWindow(control, nullptr, nullptr, flags);
  } else {
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
  }
  UnhookWindowsHookEx(hook);
  tally = nullptr;
  std::string text;
  for (int i = 0; i < 6; ++i)
    if (counted.counts[i]) text += std::string(text.empty() ? "" : " ") + kTalliedNames[i];
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  bench::outputToDesktopLog();
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  skin::startEngine();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "ButtonsBenchHost";
  RegisterClassA(&wc);

  auto show = [](HWND w) {
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
  };
  // Opaque skinned controls (the engine's default) for the comparison of measures.
  Controls plain = createWindow(40);
  Controls opaque = createWindow(400);
  bench::skinOver(opaque.window, bench::Backdrop::kColour);
  skin::setControlOptions(true, 160);
  Controls skinned = createWindow(220);
  bench::skinOver(skinned.window, bench::Backdrop::kColour);
  for (HWND w : {plain.window, skinned.window, opaque.window}) show(w);
  pumpFor(300);

  std::printf("Buttons: %d repaints per control and figure, as a host repaints (RedrawWindow: invalidate, erase, "
              "frame, all children, update-now), see-through controls (alpha 160)\n",
              count);
  for (bench::Backdrop backdrop : {bench::Backdrop::kColour, bench::Backdrop::kPicture}) {
    if (backdrop == bench::Backdrop::kPicture) {
      DestroyWindow(skinned.window);
      skinned = createWindow(220);
      bench::skinOver(skinned.window, backdrop);
      show(skinned.window);
      pumpFor(300);
    }
    bench::printRepaintRows(backdrop,
                            {{"push button (pressed)", plain.push, skinned.push, togglePressed},
                             {"check box (checked)", plain.check, skinned.check, toggleChecked},
                             {"radio button (checked)", plain.radio, skinned.radio, toggleChecked}},
                            count);
  }
  // Leave the buttons as they were for the figures below.
  for (Controls* c : {&plain, &skinned, &opaque}) {
    SendMessageA(c->push, BM_SETSTATE, FALSE, 0);
    SendMessageA(c->check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(c->radio, BM_SETCHECK, BST_CHECKED, 0);
  }

  // The push button's repaint, flag by flag: InvalidateRect + UpdateWindow
  // first (the measure this program took before), then RedrawWindow with one
  // more flag each time; plain, skinned opaque, skinned see-through (over
  // the picture). What a flag adds is the difference to the row above it.
  {
    bench::ServerCalls calls;
    const struct {
      const char* name;
      UINT flags;
    } measures[] = {
        {"InvalidateRect + UpdateWindow", 0},
        {"RDW_INVALIDATE | RDW_UPDATENOW", RDW_INVALIDATE | RDW_UPDATENOW},
        {"  + RDW_ERASE", RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW},
        {"  + RDW_FRAME", RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW},
        {"  + RDW_ALLCHILDREN (the host's)", bench::kHostRedraw},
    };
    std::printf("\npush button, unchanged, measure by measure: ms (Wine server requests, all writes) per repaint\n");
    std::printf("%-34s %22s %22s %22s %7s %7s\n", "measure", "plain", "skinned opaque", "skinned see-through",
                "ratio o", "ratio s");
    for (const auto& m : measures) {
      double ms[3], req[3], xw[3];
      HWND buttons[3] = {plain.push, opaque.push, skinned.push};
      for (int side = 0; side < 3; ++side) {
        ms[side] = repaintCost(buttons[side], count, m.flags);
        double reads = 0, writes = 0;
        calls.perCall(40, [&] {
          if (m.flags) {
            RedrawWindow(buttons[side], nullptr, nullptr, m.flags);
          } else {
            InvalidateRect(buttons[side], nullptr, TRUE);
            UpdateWindow(buttons[side]);
          }
          GdiFlush();
        }, reads, writes);
        req[side] = reads;
        xw[side] = writes;
      }
      auto cell = [&](int side) {
        char text[64];
        std::snprintf(text, sizeof(text), "%.3f (%s, %s)", ms[side], bench::countText(req[side]).c_str(),
                      bench::countText(xw[side]).c_str());
        return std::string(text);
      };
      std::printf("%-34s %22s %22s %22s %7.2f %7.2f\n", m.name, cell(0).c_str(), cell(1).c_str(), cell(2).c_str(),
                  ms[1] / ms[0], ms[2] / ms[0]);
    }
    std::printf("messages of one repaint to the button and its parent:\n");
    for (const auto& m : measures)
      std::printf("  %-34s plain: %s | skinned: %s\n", m.name, messagesOf(plain.push, m.flags).c_str(),
                  messagesOf(skinned.push, m.flags).c_str());
    std::fflush(stdout);
  }

  // The push-button painter alone, into a memory device context (no window update).
  {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 110, 30);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT rect{0, 0, 110, 30};
    const double start = bench::nowMs();
    for (int i = 0; i < count; ++i) skin::paintPushButton(skinned.push, memory, 0, rect);
    GdiFlush();
    std::printf("push-button painter alone (memory DC): %.3f ms\n", (bench::nowMs() - start) / count);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }

  // The hover fade: nine blends 20 ms apart, nominally 180 ms from start to the last.
  std::vector<skin::detail::FadeBlend> blends;
  skin::detail::fadeBlendTrace = &blends;
  std::vector<double> durations;
  for (int i = 0; i < 10; ++i) {
    blends.clear();
    const double start = bench::nowMs();
    skin::repaintButton(skinned.push, 0, true);
    while (!skin::fadeList.empty()) {
      bench::pump();
      Sleep(1);
    }
    durations.push_back(bench::nowMs() - start);
    pumpFor(30);
  }
  skin::detail::fadeBlendTrace = nullptr;
  std::sort(durations.begin(), durations.end());
  double sum = 0;
  for (double d : durations) sum += d;
  std::printf("fade: %zu blends; start to last blend: mean %.1f ms, min %.1f, max %.1f (nominal 180 ms, ratio %.2f)\n",
              blends.size(), sum / durations.size(), durations.front(), durations.back(),
              sum / durations.size() / 180.0);
  DestroyWindow(opaque.window);
  DestroyWindow(skinned.window);
  DestroyWindow(plain.window);
  return bench::finish(0);
}
