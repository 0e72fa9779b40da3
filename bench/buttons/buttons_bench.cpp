// Side by side in one run: a push button, a check box and a radio button
// repainted (InvalidateRect + UpdateWindow) in a skinned window and in a plain
// one, unchanged (the skinned ones show their kept looks) and each time after a
// change of state (pressed, checked), which makes the skinned ones compose
// afresh; then the push-button hover fade, timed from its start to its last
// blend.
//
//   buttons_bench.exe [repaints per control]   (default 300)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "skin/controls/push_button.h"
#include "skin/core/engine_state.h"
#include "skin/skin.h"
#include "bench/support/bench_clock.h"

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
using Change = void (*)(HWND control, int step);
void togglePressed(HWND control, int step) { SendMessageA(control, BM_SETSTATE, step ? TRUE : FALSE, 0); }
void toggleChecked(HWND control, int step) {
  SendMessageA(control, BM_SETCHECK, step ? BST_UNCHECKED : BST_CHECKED, 0);
}

// Milliseconds per repaint of one control, each after `change` when given.
double repaintCost(HWND control, int count, Change change = nullptr) {
  const double start = bench::nowMs();
  for (int i = 0; i < count; ++i) {
    if (change) change(control, i & 1);
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
  }
  GdiFlush();
  return (bench::nowMs() - start) / count;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  skin::startEngine();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "ButtonsBenchHost";
  RegisterClassA(&wc);

  Controls plain = createWindow(40);
  Controls skinned = createWindow(220);
  skin::SkinOptions options;
  options.backgroundColour = RGB(232, 238, 244);
  skin::applySkin(skinned.window, options);
  for (HWND w : {plain.window, skinned.window}) {
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
  }
  pumpFor(300);

  std::printf("Buttons: %d repaints per control (InvalidateRect + UpdateWindow)\n", count);
  const struct {
    const char* name;
    HWND Controls::*member;
    Change change;  // the state change of the second table
  } kinds[] = {{"push button (pressed)", &Controls::push, togglePressed},
               {"check box (checked)", &Controls::check, toggleChecked},
               {"radio button (checked)", &Controls::radio, toggleChecked}};
  for (bool changed : {false, true}) {
    std::printf("\n%s\n", changed ? "repainted after a change (in brackets)" : "repainted unchanged");
    std::printf("%-24s %12s %12s %8s\n", "control", "plain ms", "skinned ms", "ratio");
    for (const auto& kind : kinds) {
      Change change = changed ? kind.change : nullptr;
      repaintCost(plain.*kind.member, 10, change);  // warm up
      repaintCost(skinned.*kind.member, 10, change);
      const double a = repaintCost(plain.*kind.member, count, change);
      const double b = repaintCost(skinned.*kind.member, count, change);
      std::printf("%-24s %12.3f %12.3f %8.1f\n", kind.name, a, b, b / a);
    }
  }
  // Leave the buttons as they were for the figures below.
  for (Controls* c : {&plain, &skinned}) {
    SendMessageA(c->push, BM_SETSTATE, FALSE, 0);
    SendMessageA(c->check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(c->radio, BM_SETCHECK, BST_CHECKED, 0);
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
  DestroyWindow(skinned.window);
  DestroyWindow(plain.window);
  return 0;
}
