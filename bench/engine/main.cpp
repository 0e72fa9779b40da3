// Engine benchmark, everything measured in the same run and printed as ratios:
// - one full frame render of a 1280 x 800 skinned window (background picture,
//   caption, bottom bar) against a plain BitBlt of a 1280 x 800 memory image,
//   and one caption-button hover step against the full render;
// - the full render broken into its parts (renderFrame's own part hook);
// - the first paint of a window with 20 controls, skinned against unskinned,
//   with a background colour and with the background picture;
// - resizing and redrawing a 1280 x 800 window with those controls, skinned
//   against unskinned;
// - at a display of another DPI (CW_DPI=144 selects that prefix; see
//   tools/env.sh): the full render and the first paint at the display's DPI
//   against the same at 96 DPI (a window made while the thread is
//   DPI-unaware), the window and its controls laid out DPI / 96 larger.
//
//   wine build/win64/bin/engine_bench.exe
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "bench/support/bench_clock.h"
#include "bench/support/desktop_output.h"
#include "bench/support/pictures.h"
#include "bench/support/server_calls.h"

namespace {

const int kWidth = 1280;
const int kHeight = 800;
const DWORD kStyle = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Seconds per call: after a warm-up, five batches of calls, each lasting at
// least `batch` seconds (and `minimum` calls); the fastest batch's mean counts,
// which keeps the figures steady on a busy machine.
double measure(const std::function<void()>& call, double batch = 0.4, int minimum = 5) {
  for (int i = 0; i < 3; ++i) call();
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    int calls = 0;
    double start = (bench::nowMs() / 1000.0), elapsed = 0;
    do {
      call();
      ++calls;
      elapsed = (bench::nowMs() / 1000.0) - start;
    } while (elapsed < batch || calls < minimum);
    best = std::min(best, elapsed / calls);
  }
  return best;
}

std::string bytes(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

enum class Background { kNone, kColour, kPicture };

skin::SkinOptions skinOptions(Background background) {
  skin::SkinOptions options;
  options.drawCaption = true;
  options.helpButton = true;
  options.menuButton = true;
  if (background == Background::kPicture) {
    options.backgroundPicture = bytes(bench::pictures::background_png, bench::pictures::background_png_size);
    options.pictureMode = 0;
  } else {
    options.backgroundColour = RGB(40, 90, 150);
    options.backgroundAlpha = 255;
  }
  options.bottomBarHeight = 25;
  options.bottomBarItems = std::vector<skin::BottomBarItem>{
      {200, "Colour Wall", bytes(bench::pictures::badge_png, bench::pictures::badge_png_size), RGB(255, 255, 255)},
      {-1, "Ready", {}, RGB(255, 255, 255)},
      {120, "1.0", {}, RGB(255, 255, 255)}};
  return options;
}

// --- The 1280 x 800 frame window, without controls.

LRESULT CALLBACK frameHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    skin::applySkin(window, skinOptions(Background::kPicture));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// --- A window with 20 controls: push buttons, check boxes, radio buttons, a
// group box, edits, combo boxes, a list box, a trackbar, a progress bar and
// labels; skinned (with `background`) or not.

// The DPI the controls are laid out for (their places are given at 96 DPI).
int layoutDpi = 96;

HWND child(HWND parent, const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
  auto at = [](int v) { return MulDiv(v, layoutDpi, 96); };
  return CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, at(x), at(y), at(w), at(h), parent,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

void addControls(HWND window) {
  const char* pushes[] = {"OK", "Cancel", "Apply", "Help"};
  for (int i = 0; i < 4; ++i) child(window, "Button", pushes[i], BS_PUSHBUTTON, 0, 30 + 110 * i, 60, 100, 30);
  const char* checks[] = {"Sound", "Hints", "Timer"};
  for (int i = 0; i < 3; ++i) child(window, "Button", checks[i], BS_AUTOCHECKBOX, 0, 30, 110 + 30 * i, 120, 24);
  child(window, "Button", "Options", BS_GROUPBOX, 0, 180, 100, 200, 110);
  child(window, "Button", "Easy", BS_AUTORADIOBUTTON, 0, 195, 125, 120, 24);
  child(window, "Button", "Hard", BS_AUTORADIOBUTTON, 0, 195, 155, 120, 24);
  child(window, "Static", "Name:", 0, 0, 30, 230, 60, 20);
  child(window, "Edit", "player one", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 100, 228, 200, 24);
  child(window, "Edit", "12", ES_NUMBER, WS_EX_CLIENTEDGE, 310, 228, 60, 24);
  child(window, "Static", "Notes:", 0, 0, 30, 265, 60, 20);
  child(window, "Edit", "first line\r\nsecond line\r\nthird line", ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE, 100,
        262, 270, 90);
  for (int i = 0; i < 2; ++i) {
    HWND combo = child(window, "ComboBox", "", (i == 0 ? CBS_DROPDOWN : CBS_DROPDOWNLIST) | WS_VSCROLL, 0,
                       420, 60 + 40 * i, 180, 200);
    for (const char* item : {"Alpha", "Beta", "Gamma", "Delta"})
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
  }
  HWND list = child(window, "ListBox", "", LBS_NOTIFY | WS_VSCROLL, WS_EX_CLIENTEDGE, 420, 140, 180, 120);
  for (int i = 1; i <= 12; ++i) {
    std::string item = "list item " + std::to_string(i);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  HWND trackbar = child(window, TRACKBAR_CLASSA, "", TBS_AUTOTICKS, 0, 30, 380, 340, 36);
  SendMessageA(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 20));
  SendMessageA(trackbar, TBM_SETPOS, TRUE, 7);
  HWND progress = child(window, PROGRESS_CLASSA, "", 0, 0, 30, 430, 340, 20);
  SendMessageA(progress, PBM_SETPOS, 60, 0);
}

struct ControlsSetup {
  bool skinned = false;
  Background background = Background::kNone;
};

LRESULT CALLBACK controlsHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* setup = static_cast<const ControlsSetup*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    addControls(window);
    if (setup->skinned) skin::applySkin(window, skinOptions(setup->background));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* registerClass(const char* name, WNDPROC procedure) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = name;
  RegisterClassExA(&windowClass);
  return name;
}

HWND makeControlsWindow(const ControlsSetup& setup, int width, int height) {
  static const char* windowClass = registerClass("EngineBenchControls", controlsHostProc);
  return CreateWindowExA(0, windowClass, "Engine bench controls", kStyle, 0, 0, width, height, nullptr, nullptr,
                         GetModuleHandleA(nullptr), const_cast<ControlsSetup*>(&setup));
}

// Paints the window and every control now, and anything they left pending.
void redrawAll(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  bench::pump();
  GdiFlush();
}

// --- Per-part timing of full renders through the render's part hook.

const char* const kPartNames[] = {"(start)", "window region",  "canvas",          "background fill", "background picture",
                                  "colour + band",  "border",          "caption band copy", "title",
                                  "caption buttons", "bottom bar",      "back-buffer copy", "onto the window"};
static_assert(sizeof(kPartNames) / sizeof(kPartNames[0]) == static_cast<std::size_t>(skin::FramePart::kCount));

struct PartClock {
  double last = 0;
  int renders = 0;
  std::array<double, static_cast<std::size_t>(skin::FramePart::kCount)> total = {};
} partClock;

void onPartDone(skin::FramePart part) {
  double now = bench::nowMs();
  if (part == skin::FramePart::kBegin)
    ++partClock.renders;
  else
    partClock.total[static_cast<std::size_t>(part)] += now - partClock.last;
  partClock.last = bench::nowMs();
}

// Milliseconds spent in full renders since partClock was cleared.
double renderTotal() {
  double sum = 0;
  for (double part : partClock.total) sum += part;
  return sum;
}

struct Paint {
  double ms = 1e30;
  double renderMs = 0;  // of which in full frame renders
  int renders = 0;
  std::array<double, static_cast<std::size_t>(skin::FramePart::kCount)> parts = {};  // of those renders
  double requests = -1;  // Wine server requests of the paint
  double writes = -1;    // and all writes (requests and X flushes)
};

// The calling thread's round trips to the window server (made in main).
bench::ServerCalls* serverCalls = nullptr;

// One first paint: the window with its controls is made hidden (not timed),
// then shown and painted with every control.
Paint firstPaint(const ControlsSetup& setup) {
  HWND window = makeControlsWindow(setup, 800, 600);
  bench::pump();
  partClock = {};
  skin::setFramePartHook(onPartDone);
  const bench::CallCount before = serverCalls->read();
  double start = bench::nowMs();
  ShowWindow(window, SW_SHOWNOACTIVATE);
  redrawAll(window);
  Paint paint{bench::nowMs() - start, renderTotal(), partClock.renders, partClock.total};
  const bench::CallCount made = serverCalls->between(before, serverCalls->read());
  if (serverCalls->available()) {
    paint.requests = static_cast<double>(made.reads);
    paint.writes = static_cast<double>(made.writes);
  }
  skin::setFramePartHook(nullptr);
  DestroyWindow(window);
  bench::pump();
  return paint;
}

// Fastest of `rounds` first paints of each setup, made alternately.
std::array<Paint, 2> firstPaintPair(const ControlsSetup& first, const ControlsSetup& second, int rounds = 9) {
  std::array<Paint, 2> best;
  for (int i = 0; i < rounds + 1; ++i) {
    Paint a = firstPaint(first);
    Paint b = firstPaint(second);
    if (i == 0) continue;  // warm-up
    if (a.ms < best[0].ms) best[0] = a;
    if (b.ms < best[1].ms) best[1] = b;
  }
  return best;
}

// Mean milliseconds of `timed` over `count` calls, each after an untimed
// `before`; the fastest of five rounds.
double timedAfter(const std::function<void()>& before, const std::function<void()>& timed, int count) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    double total = 0;
    for (int i = 0; i < count; ++i) {
      before();
      double start = bench::nowMs();
      timed();
      total += bench::nowMs() - start;
    }
    best = std::min(best, total / count);
  }
  return best;
}

// Mean milliseconds of each part over `renders` full renders onto the window.
void printBreakdown(int index, int renders) {
  for (int i = 0; i < 3; ++i) skin::renderFrame(index, nullptr, true);
  partClock = {};
  skin::setFramePartHook(onPartDone);
  double start = bench::nowMs();
  for (int i = 0; i < renders; ++i) skin::renderFrame(index, nullptr, true);
  double whole = (bench::nowMs() - start) / renders;
  skin::setFramePartHook(nullptr);
  std::printf("  breakdown of one full render shown on the window (mean of %d):\n", renders);
  for (std::size_t i = 1; i < partClock.total.size(); ++i) {
    double ms = partClock.total[i] / renders;
    std::printf("    %-22s %9.3f ms  %5.1f %%\n", kPartNames[i], ms, 100.0 * ms / whole);
  }
  std::printf("    %-22s %9.3f ms\n", "whole render", whole);
}

// The display's DPI against 96 DPI, side by side: the same frame window and
// the same window with 20 controls, each laid out DPI / 96 larger.
void compareDpis() {
  using SetThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  auto setThreadContext = reinterpret_cast<SetThreadContext>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
  const int dpi = skin::windowDpi(nullptr);
  if (dpi == 96 || !setThreadContext) {
    std::printf("display scaling: the display is at 96 DPI; run with CW_DPI=144 for the 144 against 96 figures\n");
    return;
  }
  // Made at 96 DPI when `at96`: the thread DPI-unaware while the window is made.
  auto made = [&](bool at96, const std::function<HWND()>& make) {
    DPI_AWARENESS_CONTEXT previous = at96 ? setThreadContext(DPI_AWARENESS_CONTEXT_UNAWARE) : nullptr;
    layoutDpi = at96 ? 96 : dpi;
    HWND window = make();
    if (previous) setThreadContext(previous);
    return window;
  };
  const double area = (dpi / 96.0) * (dpi / 96.0);
  std::printf("display scaling: %d DPI against 96 DPI (%.2f x the area)\n", dpi, area);

  std::array<double, 2> render = {};
  for (int side = 0; side < 2; ++side) {
    const int w = MulDiv(kWidth, side ? dpi : 96, 96), h = MulDiv(kHeight, side ? dpi : 96, 96);
    HWND frame = made(side == 0, [&] {
      return CreateWindowExA(0, registerClass("EngineBenchWindow", frameHostProc), "Engine bench", kStyle, 0, 0, w,
                             h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    });
    ShowWindow(frame, SW_SHOWNOACTIVATE);
    UpdateWindow(frame);
    const int index = skin::registryIndexOf(frame);
    render[side] = measure([&] { skin::renderFrame(index, nullptr, false); });
    std::printf("  full frame render, %4d x %-4d at %3d DPI   %9.3f ms\n", w, h,
                skin::skinRegistry[index].dpi, render[side] * 1e3);
    DestroyWindow(frame);
    bench::pump();
  }
  std::printf("  full frame render, %d ÷ 96 DPI            %9.2f x   (%.2f x per pixel)\n", dpi,
              render[1] / render[0], render[1] / render[0] / area);

  std::array<Paint, 2> paint;
  for (int i = 0; i < 10; ++i)
    for (int side = 0; side < 2; ++side) {
      const ControlsSetup setup = {true, Background::kPicture};
      HWND window = made(side == 0, [&] {
        return makeControlsWindow(setup, MulDiv(800, side ? dpi : 96, 96), MulDiv(600, side ? dpi : 96, 96));
      });
      bench::pump();
      double start = bench::nowMs();
      ShowWindow(window, SW_SHOWNOACTIVATE);
      redrawAll(window);
      double ms = bench::nowMs() - start;
      DestroyWindow(window);
      bench::pump();
      if (i > 0 && ms < paint[side].ms) paint[side].ms = ms;  // the first round warms up
    }
  std::printf("  first paint, 20 controls, background picture: 96 DPI %8.3f ms  %d DPI %8.3f ms  %5.2f x   "
              "(%.2f x per pixel)\n",
              paint[0].ms, dpi, paint[1].ms, paint[1].ms / paint[0].ms, paint[1].ms / paint[0].ms / area);
  layoutDpi = 96;
}

}  // namespace

int main() {
  bench::outputToDesktopLog();
  bench::ServerCalls calls;
  serverCalls = &calls;
  skin::startEngine();
  INITCOMMONCONTROLSEX common = {sizeof(common), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);

  HWND window = CreateWindowExA(0, registerClass("EngineBenchWindow", frameHostProc), "Engine bench", kStyle, 0, 0,
                                kWidth, kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  int index = skin::registryIndexOf(window);
  if (!index) {
    std::printf("the window was not skinned\n");
    return bench::finish(1);
  }

  // The floor: one plain copy of a 1280 x 800 memory image into another.
  skin::MemoryImage source = skin::MemoryImage::create(kWidth, kHeight);
  skin::MemoryImage target = skin::MemoryImage::create(kWidth, kHeight);
  double blit = measure([&] { BitBlt(target.dc(), 0, 0, kWidth, kHeight, source.dc(), 0, 0, SRCCOPY); });

  double render = measure([&] { skin::renderFrame(index, nullptr, false); });
  double renderShown = measure([&] { skin::renderFrame(index, nullptr, true); });
  int alpha = 0;
  double hover = measure([&] {
    alpha = (alpha + 30) % 270;
    skin::paintCaptionButton(index, 1, nullptr, false, false, alpha);
  });
  // A hover step whose look is not kept yet: the first after a full render.
  double hoverFirst = timedAfter([&] { skin::renderFrame(index, nullptr, false); },
                                 [&] { skin::paintCaptionButton(index, 1, nullptr, false, false, 120); }, 10);
  // A render at a size other than the last one's makes its images anew.
  int resized = 0;
  double renderNewSize = timedAfter(
      [&] {
        bool big = (++resized % 2) == 0;
        SetWindowPos(window, nullptr, 0, 0, big ? kWidth : 1180, big ? kHeight : 740,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      },
      [&] { skin::renderFrame(index, nullptr, false); }, 6);
  SetWindowPos(window, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  std::printf("engine frame, %d x %d, background picture, caption with 5 buttons, bottom bar of 3 items\n", kWidth,
              kHeight);
  std::printf("  plain BitBlt of the image (floor)      %9.3f ms\n", blit * 1e3);
  std::printf("  full render into the frame canvas      %9.3f ms   %7.1f x floor\n", render * 1e3, render / blit);
  std::printf("  full render shown on the window        %9.3f ms   %7.1f x floor\n", renderShown * 1e3,
              renderShown / blit);
  std::printf("  full render at a new size (1280 x 800 <-> 1180 x 740)  %9.3f ms   %7.1f x floor\n", renderNewSize,
              renderNewSize / (blit * 1e3));
  std::printf("  one caption-button hover step          %9.3f ms   %7.4f x full render\n", hover * 1e3,
              hover / render);
  std::printf("  first hover step after a render        %9.3f ms   %7.4f x full render\n", hoverFirst,
              hoverFirst / (render * 1e3));
  printBreakdown(index, 20);
  std::fflush(stdout);
  DestroyWindow(window);
  bench::pump();

  std::printf("window with 20 controls, skinned against unskinned\n");
  const ControlsSetup plain = {false, Background::kNone};
  for (Background background : {Background::kColour, Background::kPicture}) {
    std::array<Paint, 2> paint = firstPaintPair(plain, {true, background});
    std::printf("  first paint, 800 x 600, %-18s unskinned %8.3f ms  skinned %8.3f ms (%d frame renders %6.3f ms)  "
                "%5.2f x\n",
                background == Background::kColour ? "background colour" : "background picture", paint[0].ms,
                paint[1].ms, paint[1].renders, paint[1].renderMs, paint[1].ms / paint[0].ms);
    std::printf("    Wine server requests (all writes) of the paint: unskinned %s (%s), skinned %s (%s)\n",
                bench::countText(paint[0].requests).c_str(), bench::countText(paint[0].writes).c_str(),
                bench::countText(paint[1].requests).c_str(), bench::countText(paint[1].writes).c_str());
    std::printf("    its frame render:");
    for (std::size_t i = 1; i < paint[1].parts.size(); ++i)
      if (paint[1].parts[i] >= 0.05) std::printf(" %s %.1f,", kPartNames[i], paint[1].parts[i]);
    std::printf(" ms\n");
    std::fflush(stdout);
  }

  // Resize and redraw: alternately 1280 x 800 and 1180 x 740, everything
  // painted at once after each size change. One window at a time (the other
  // would be painted too where it is uncovered); the sides alternate.
  std::array<double, 2> sized = {1e30, 1e30};
  double sizedRender = 0;
  for (int round = 0; round < 3; ++round) {
    for (int side = 0; side < 2; ++side) {
      HWND made = makeControlsWindow(side == 0 ? plain : ControlsSetup{true, Background::kPicture}, kWidth, kHeight);
      ShowWindow(made, SW_SHOWNOACTIVATE);
      redrawAll(made);
      int steps = 0, calls = 0;
      partClock = {};
      skin::setFramePartHook(onPartDone);
      double perCall = measure(
          [&] {
            bool big = (++steps % 2) == 0;
            SetWindowPos(made, nullptr, 0, 0, big ? kWidth : 1180, big ? kHeight : 740,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            redrawAll(made);
            ++calls;
          },
          0.3);
      skin::setFramePartHook(nullptr);
      if (perCall < sized[side]) {
        sized[side] = perCall;
        if (side == 1) sizedRender = renderTotal() / calls;
      }
      DestroyWindow(made);
      bench::pump();
    }
  }
  std::printf("  resize and redraw, 1280 x 800 <-> 1180 x 740, background picture: unskinned %8.3f ms  "
              "skinned %8.3f ms (frame render %6.3f ms)  %5.2f x\n",
              sized[0] * 1e3, sized[1] * 1e3, sizedRender, sized[1] / sized[0]);
  std::fflush(stdout);
  compareDpis();
  return bench::finish(0);
}
