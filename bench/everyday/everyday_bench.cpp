// Paint cost of the everyday kinds (a group box, a tab control with three
// tabs, a status bar with three parts, a link and a label) skinned, against
// the same controls painting themselves in an unskinned window, side by side:
// a repaint with nothing changed and a repaint after a change (the hot tab,
// a text).
//
//   everyday_bench.exe [rounds]   (default 300 paints per control and side, in
//                                  five batches; the fastest batch counts)
//
// A paint is RedrawWindow with invalidate, erase, frame, all children and
// update-now, as a host repaints a control; skinned over a colour, then over
// the background picture, with the Wine server requests per repaint beside.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "bench/support/bench_clock.h"
#include "bench/support/desktop_output.h"
#include "bench/support/repaint_rows.h"
#include "skin/skin.h"

namespace {

const char kHost[] = "EverydayBenchHost";

HWND child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

struct Controls {
  HWND window, group, tab, status, link, label;
};

// Plain when `backdrop` is null, else skinned over it.
Controls makeWindow(int x, const bench::Backdrop* backdrop) {
  Controls c{};
  c.window = CreateWindowExA(0, kHost, "bench", WS_POPUP, x, 0, 500, 400, nullptr, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
  c.group = child(c.window, "Button", "Options", BS_GROUPBOX, 20, 40, 200, 100);
  c.tab = child(c.window, WC_TABCONTROLA, "", WS_CLIPSIBLINGS, 240, 40, 240, 150);
  for (const char* name : {"General", "Advanced", "About"}) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(name);
    SendMessageA(c.tab, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&item));
  }
  c.status = child(c.window, STATUSCLASSNAMEA, "", CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 360, 500, 24);
  const int parts[] = {150, 300, -1};
  SendMessageA(c.status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
  for (int i = 0; i < 3; ++i) SendMessageA(c.status, SB_SETTEXTA, i, reinterpret_cast<LPARAM>("Ready"));
  c.link = child(c.window, "SysLink", "See <a>the help</a>", 0, 20, 160, 200, 20);
  c.label = child(c.window, "Static", "An ordinary label", SS_LEFT, 20, 200, 200, 20);
  if (backdrop) bench::skinOver(c.window, *backdrop);
  ShowWindow(c.window, SW_SHOWNOACTIVATE);
  UpdateWindow(c.window);
  bench::pump();
  return c;
}

using bench::Change;

void hoverTabs(HWND tab, int i) { SendMessageA(tab, WM_MOUSEMOVE, 0, MAKELPARAM(i % 2 ? 20 : 90, 10)); }
void retitle(HWND control, int i) { SetWindowTextA(control, i % 2 ? "Options" : "Choices"); }
void restatus(HWND status, int i) { SendMessageA(status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(i % 2 ? "Ready" : "Busy")); }

}  // namespace

int main(int argc, char** argv) {
  bench::outputToDesktopLog();
  int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
  if (rounds < 1) rounds = 300;
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LINK_CLASS};
  InitCommonControlsEx(&classes);
  skin::startEngine();
  skin::setControlOptions(true, 160);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kHost;
  RegisterClassA(&wc);
  const bench::Backdrop colour = bench::Backdrop::kColour;
  Controls plain = makeWindow(0, nullptr);
  Controls skinned = makeWindow(510, &colour);
  std::printf("%d paints per control, side and figure (see-through controls, alpha 160); goal: unchanged <= 1.5\n",
              rounds);
  for (bench::Backdrop backdrop : {bench::Backdrop::kColour, bench::Backdrop::kPicture}) {
    if (backdrop == bench::Backdrop::kPicture) {
      DestroyWindow(skinned.window);
      bench::pump();
      skinned = makeWindow(510, &backdrop);
    }
    bench::printRepaintRows(backdrop,
                            {
                                {"group box", plain.group, skinned.group, retitle},
                                {"tab control, 3 tabs", plain.tab, skinned.tab, hoverTabs},
                                {"status bar, 3 parts", plain.status, skinned.status, restatus},
                                {"link", plain.link, skinned.link, retitle},
                                {"label", plain.label, skinned.label, retitle},
                            },
                            rounds);
  }
  DestroyWindow(skinned.window);
  DestroyWindow(plain.window);
  bench::pump();
  return bench::finish(0);
}
