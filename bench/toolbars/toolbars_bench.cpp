// Paint cost of a skinned toolbar of ten buttons against the same toolbar
// painting itself in an unskinned window, measured side by side.
//
//   toolbars_bench.exe [paints]     (default 300 paints per figure, in five
//                                    interleaved batches; the fastest counts)
//
// Figures, each as a ratio to the plain figure of its group:
// - plain: RedrawWindow with invalidate, erase and update-now on the
//   unskinned toolbar (the system's own drawing);
// - composed render: the skinned toolbar marked for a new render, then
//   painted with kept looks off (every button drawn over the captured
//   background, shown and copied into the window's back buffer);
// - kept-look render: the same with nothing changed (the kept look shown and
//   copied back);
// - back-buffer paint: the skinned toolbar painted with nothing changed and
//   no render asked for (one copy from the back buffer);
// - after a change: one check button toggled before each paint (the skinned
//   toolbar composes anew).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "skin/controls/toolbar.h"
#include "skin/core/look_cache.h"
#include "skin/skin.h"
#include "bench/support/host_class.h"
#include "bench/support/bench_clock.h"

namespace {

const char* hostClass() { return bench::plainHostClass("ToolbarsBenchHost"); }

// Four 16 x 16 icons: a colour square with a white frame and a grey diagonal.
HIMAGELIST makeImages() {
  const COLORREF colours[4] = {RGB(220, 40, 40), RGB(40, 160, 60), RGB(40, 90, 220), RGB(230, 170, 30)};
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 0);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 64;
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<DWORD*>(bits);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      int ix = x % 16;
      COLORREF c = colours[x / 16];
      if (ix == 0 || ix == 15 || y == 0 || y == 15) c = RGB(255, 255, 255);
      if (ix == y) c = RGB(128, 128, 128);
      pixels[y * 64 + x] = (static_cast<DWORD>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  std::vector<BYTE> zeros(8 * 16, 0);
  HBITMAP mask = CreateBitmap(64, 16, 1, 1, zeros.data());
  ImageList_Add(images, strip, mask);
  DeleteObject(strip);
  DeleteObject(mask);
  return images;
}

struct Window {
  HWND window = nullptr;
  HWND toolbar = nullptr;
};

Window makeWindow(int x, bool skinned, HIMAGELIST images) {
  Window w;
  w.window = CreateWindowExA(0, hostClass(), "bench", WS_POPUP, x, 0, 620, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  w.toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NORESIZE |
                              CCS_NOPARENTALIGN | TBSTYLE_FLAT,
                              10, 40, 600, 48, w.window, nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(w.toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(w.toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  SendMessageA(w.toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  SendMessageA(w.toolbar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(48, 80));
  struct ButtonPlan {
    int image;
    BYTE state;
    BYTE style;
    const char* text;
  };
  const ButtonPlan plans[] = {
      {0, TBSTATE_ENABLED, BTNS_BUTTON, "New"},         {1, TBSTATE_ENABLED, BTNS_BUTTON, "Open"},
      {2, TBSTATE_ENABLED, BTNS_BUTTON, "Save"},        {0, 0, BTNS_SEP, ""},
      {3, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, "Bold"},
      {0, TBSTATE_ENABLED, BTNS_CHECK, "Italic"},       {1, TBSTATE_ENABLED, BTNS_DROPDOWN, "Zoom"},
      {2, TBSTATE_ENABLED, BTNS_WHOLEDROPDOWN, "View"}, {3, 0, BTNS_BUTTON, "Print"},
      {0, TBSTATE_ENABLED, BTNS_BUTTON, "Help"},
  };
  std::vector<TBBUTTON> buttons;
  int command = 100;
  for (const ButtonPlan& plan : plans) {
    TBBUTTON b = {};
    b.iBitmap = plan.image;
    b.idCommand = command++;
    b.fsState = plan.state;
    b.fsStyle = plan.style;
    b.iString = reinterpret_cast<INT_PTR>(plan.text);
    buttons.push_back(b);
  }
  SendMessageA(w.toolbar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  if (skinned) {
    skin::SkinOptions options;
    options.backgroundColour = RGB(40, 90, 150);
    options.backgroundAlpha = 255;
    skin::applySkin(w.window, options);
  }
  ShowWindow(w.window, SW_SHOWNOACTIVATE);
  UpdateWindow(w.window);
  bench::pump();
  return w;
}

// Milliseconds per call of `paint`, the fastest of five batches.
double timeBatch(const std::function<void()>& paint, int count) {
  double start = bench::nowMs();
  for (int i = 0; i < count; ++i) paint();
  GdiFlush();
  return (bench::nowMs() - start) / count;
}

}  // namespace

int main(int argc, char** argv) {
  int paints = argc > 1 ? std::atoi(argv[1]) : 300;
  if (paints < 1) paints = 300;
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_BAR_CLASSES};
  InitCommonControlsEx(&init);
  skin::startEngine();
  skin::setControlOptions(true, 160);
  HIMAGELIST images = makeImages();
  Window plain = makeWindow(0, false, images);
  Window skinned = makeWindow(630, true, images);

  auto plainPaint = [&] {
    RedrawWindow(plain.toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  };
  // No erase: an erase while the window is active asks for a render by itself.
  auto fullRender = [&] {
    if (skin::ToolbarRecord* record = skin::toolbarRecordOf(skinned.toolbar)) record->dirty = 1;
    RedrawWindow(skinned.toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  };
  auto composedRender = [&] {
    skin::detail::lookCacheEnabled = false;
    fullRender();
    skin::detail::lookCacheEnabled = true;
  };
  auto unchanged = [&] { RedrawWindow(skinned.toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
  // The check button "Italic" (command 105) toggled before each paint.
  auto toggle = [](HWND toolbar) {
    SendMessageA(toolbar, TB_CHECKBUTTON, 105, !SendMessageA(toolbar, TB_ISBUTTONCHECKED, 105, 0));
  };
  auto plainChanged = [&] {
    toggle(plain.toolbar);
    plainPaint();
  };
  auto skinnedChanged = [&] {
    toggle(skinned.toolbar);
    RedrawWindow(skinned.toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  };
  for (int i = 0; i < 10; ++i) {  // warm up (fonts, the arrow picture)
    plainPaint();
    composedRender();
    fullRender();
    unchanged();
    plainChanged();
    skinnedChanged();
  }
  bench::pump();

  // Five interleaved batches, so all figures see the same machine state; the
  // fastest batch of each counts (the least disturbed by load).
  int batch = paints / 5 + 1;
  double plainMs = 1e9, composedMs = 1e9, keptMs = 1e9, unchangedMs = 1e9, plainChangedMs = 1e9,
         skinnedChangedMs = 1e9;
  for (int i = 0; i < 5; ++i) {
    plainMs = std::min(plainMs, timeBatch(plainPaint, batch));
    composedMs = std::min(composedMs, timeBatch(composedRender, batch));
    keptMs = std::min(keptMs, timeBatch(fullRender, batch));
    unchangedMs = std::min(unchangedMs, timeBatch(unchanged, batch));
    plainChangedMs = std::min(plainChangedMs, timeBatch(plainChanged, batch));
    skinnedChangedMs = std::min(skinnedChangedMs, timeBatch(skinnedChanged, batch));
    bench::pump();
  }
  std::printf("%d paints per figure; a toolbar of 10 buttons (transparent controls, alpha 160)\n", paints);
  std::printf("%-34s %10s %8s\n", "figure", "ms", "ratio");
  std::printf("%-34s %10.3f %8s\n", "plain (unskinned)", plainMs, "1.00");
  std::printf("%-34s %10.3f %8.2f\n", "skinned composed render", composedMs, composedMs / plainMs);
  std::printf("%-34s %10.3f %8.2f\n", "skinned kept-look render", keptMs, keptMs / plainMs);
  std::printf("%-34s %10.3f %8.2f\n", "skinned back-buffer paint", unchangedMs, unchangedMs / plainMs);
  std::printf("%-34s %10.3f %8s\n", "plain after a check toggle", plainChangedMs, "1.00");
  std::printf("%-34s %10.3f %8.2f\n", "skinned after a check toggle", skinnedChangedMs,
              skinnedChangedMs / plainChangedMs);
  std::fflush(stdout);
  DestroyWindow(skinned.window);
  DestroyWindow(plain.window);
  bench::pump();
  ImageList_Destroy(images);
  return 0;
}
