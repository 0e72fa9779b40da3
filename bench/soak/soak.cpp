// The soak run. Each cycle creates the gallery window (pages and see-through
// mode taken in turn), sends random messages and input to every skinned
// control, hovers over each, resizes the window, maximises, restores and
// minimises it, and destroys it. After every destroy the engine's registries,
// memory images and fade list must be empty and every GDI object the engine
// held must be gone; after the last cycle the process's private memory must be
// within 10 % of what it was after the first. Then the skin is taken off the
// gallery window and put on again 50 times (runOffAndOn).
//
//   soak.exe           the long run: 20 cycles, 100,000 random messages and
//                      input events in all, 1,000 hover passes over every
//                      control, 100 resizes
//   soak.exe --short   a few cycles of each (run by the tests)
//
// Prints the figures; exits non-zero when a check fails.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gallery.h"
#include "pages.h"
#include "skin/core/engine_state.h"
#include "skin/core/look_cache.h"
#include "skin/core/properties.h"
#include "skin/skin.h"

namespace {

struct Plan {
  int cycles;
  int messages;   // random messages and input events in all
  int hoverPasses;  // over every control, in all
  int resizes;      // in all
};

int failures = 0;

void fail(const char* what, int cycle) {
  std::printf("FAILED in cycle %d: %s\n", cycle, what);
  ++failures;
}

void pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

unsigned seed = 20261213;
int next(int n) {
  seed = seed * 1103515245u + 12345u;
  return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
}

// The gallery's own switches re-create the window: they are left alone.
bool isSwitch(HWND control) {
  int id = GetDlgCtrlID(control);
  return (id >= 200 && id < 300) || id == 300;
}

// Every skinned control under the skinned windows (the gallery and the
// windows it owns), and the handles the engine holds for them.
struct Controls {
  std::vector<HWND> windows;
  std::vector<HGDIOBJ> heldObjects;
};

BOOL CALLBACK collect(HWND control, LPARAM into) {
  auto* controls = reinterpret_cast<Controls*>(into);
  bool skinned = GetPropA(control, skin::prop::kOwnerIndex) || GetPropA(control, skin::prop::kToolbarOwner);
  if (skinned && !isSwitch(control)) controls->windows.push_back(control);
  // Buttons are answered with the stock hollow brush, which outlives everything.
  HANDLE brush = GetPropA(control, skin::prop::kColourBrush);
  if (brush && brush != GetStockObject(NULL_BRUSH)) controls->heldObjects.push_back(brush);
  return TRUE;
}

Controls skinnedControls() {
  Controls controls;
  for (const skin::SkinRecord& record : skin::skinRegistry) {
    EnumChildWindows(record.hwnd, collect, reinterpret_cast<LPARAM>(&controls));
    for (const skin::MemoryImage* image : {&record.frameCanvas, &record.captionCopy, &record.backBuffer})
      if (image->bitmap()) controls.heldObjects.push_back(image->bitmap());
  }
  for (const skin::MemoryImageEntry& entry : skin::memoryImageRegistry) {
    controls.heldObjects.push_back(entry.dc);
    controls.heldObjects.push_back(entry.dib);
  }
  return controls;
}

void randomMessage(HWND control) {
  RECT r = {};
  GetWindowRect(control, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  LPARAM client = MAKELPARAM(next(w + 20) - 10, next(h + 20) - 10);
  LPARAM screen = MAKELPARAM(r.left + next(w + 20) - 10, r.top + next(h + 20) - 10);
  static const WPARAM keys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_NEXT, VK_PRIOR, VK_HOME, VK_END, VK_SPACE, 'A'};
  switch (next(16)) {
    case 0: SendMessageA(control, WM_MOUSEMOVE, 0, client); break;
    case 1:
      // A tree view (and other controls that watch for a drag) waits in a loop
      // of its own for the next mouse message after a button goes down; with
      // no real button held, the waiting release is that message.
      PostMessageA(control, WM_LBUTTONUP, 0, client);
      SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, client);
      break;
    case 2: SendMessageA(control, WM_LBUTTONUP, 0, client); break;
    case 3: SendMessageA(control, WM_MOUSELEAVE, 0, 0); break;
    case 4: SendMessageA(control, WM_NCMOUSEMOVE, next(2) ? HTVSCROLL : HTHSCROLL, screen); break;
    case 5: SendMessageA(control, WM_NCMOUSELEAVE, 0, 0); break;
    case 6: SendMessageA(control, WM_MOUSEWHEEL, MAKEWPARAM(0, next(2) ? WHEEL_DELTA : -WHEEL_DELTA), screen); break;
    case 7: SendMessageA(control, WM_KEYDOWN, keys[next(10)], 0); break;
    case 8: SendMessageA(control, WM_KEYUP, keys[next(10)], 0); break;
    case 9: SetFocus(control); break;
    case 10: SendMessageA(control, WM_VSCROLL, MAKEWPARAM(next(8), next(40)), 0); break;
    case 11: SendMessageA(control, WM_HSCROLL, MAKEWPARAM(next(8), next(40)), 0); break;
    case 12: RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW); break;
    case 13: SendMessageA(control, WM_MOUSEHOVER, 0, client); break;
    case 14: SendMessageA(control, WM_NCPAINT, 1, 0); break;
    case 15: {
      // Real input: the cursor moves over the control (and sometimes clicks,
      // where nothing lies over the control there: a click on the gallery's
      // own switches would re-create the window under the soak).
      POINT at = {r.left + next(w + 1), r.top + next(h + 1)};
      SetCursorPos(at.x, at.y);
      HWND under = WindowFromPoint(at);
      if (next(4) == 0 && (under == control || IsChild(control, under))) {
        INPUT click[2] = {};
        click[0].type = click[1].type = INPUT_MOUSE;
        click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, click, sizeof(INPUT));
      }
      break;
    }
  }
}

void hoverPass(HWND control) {
  RECT r = {};
  GetWindowRect(control, &r);
  LPARAM inside = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
  SendMessageA(control, WM_MOUSEMOVE, 0, inside);
  SendMessageA(control, WM_MOUSEMOVE, 0, inside + 1);
  SendMessageA(control, WM_MOUSELEAVE, 0, 0);
}

// Private memory of the process (Wine reports it as the pagefile usage).
SIZE_T privateMemory() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

// Closes what a click may have opened (a dropped list, a menu) and lets go of the mouse.
void settle() {
  INPUT up = {};
  up.type = INPUT_MOUSE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &up, sizeof(INPUT));
  ReleaseCapture();
  SetCursorPos(2, 2);
  pump();
}

struct CycleFigures {
  int controls = 0;
  int messages = 0;
  int heldObjects = 0;
  int objectsLeft = 0;
  SIZE_T memory = 0;
  DWORD milliseconds = 0;
};

CycleFigures runCycle(int cycle, const Plan& plan, int pages) {
  CycleFigures figures;
  DWORD start = GetTickCount();
  gallery::Settings settings;
  // Every page, first with see-through controls, then with opaque ones.
  settings.page = (cycle - 1) % pages;
  settings.seeThrough = (cycle - 1) / pages % 2 == 0;
  settings.still = false;
  HWND window = gallery::createGallery(settings, 40, 20);
  if (!window) {
    fail("the gallery window was not created", cycle);
    return figures;
  }
  pump();
  Controls controls = skinnedControls();
  figures.controls = static_cast<int>(controls.windows.size());
  int messages = plan.messages / plan.cycles;
  int hovers = plan.hoverPasses / plan.cycles;
  int resizes = plan.resizes / plan.cycles;
  for (int i = 0; i < messages && !controls.windows.empty(); ++i) {
    HWND control = controls.windows[static_cast<size_t>(next(static_cast<int>(controls.windows.size())))];
    if (IsWindow(control)) randomMessage(control);
    if (i % 64 == 0) settle();
  }
  figures.messages = messages;
  settle();
  for (int pass = 0; pass < hovers; ++pass)
    for (HWND control : controls.windows)
      if (IsWindow(control)) hoverPass(control);
  pump();
  for (int i = 0; i < resizes; ++i) {
    SetWindowPos(window, nullptr, 0, 0, 700 + next(500), 500 + next(250), SWP_NOMOVE | SWP_NOZORDER);
    pump();
  }
  for (int show : {SW_MAXIMIZE, SW_RESTORE, SW_MINIMIZE, SW_RESTORE}) {
    ShowWindow(window, show);
    pump();
  }
  settle();
  // What the engine holds now must be gone after the destroy.
  controls = skinnedControls();
  figures.heldObjects = static_cast<int>(controls.heldObjects.size());
  if (!IsWindow(window)) fail("the gallery window went before the soak destroyed it", cycle);
  DestroyWindow(window);
  pump();
  if (skin::skinRegistry.count() != 0) fail("skin registry not empty after the destroy", cycle);
  if (!skin::memoryImageRegistry.empty()) fail("memory images left after the destroy", cycle);
  if (!skin::fadeList.empty()) fail("fades left after the destroy", cycle);
  if (skin::keptLookCount() != 0) fail("kept control looks left after the destroy", cycle);
  for (HGDIOBJ object : controls.heldObjects)
    if (GetObjectType(object) != 0) ++figures.objectsLeft;
  if (figures.objectsLeft) fail("GDI objects of the engine outlived the window", cycle);
  figures.memory = privateMemory();
  figures.milliseconds = GetTickCount() - start;
  return figures;
}

// The skin taken off the gallery window and put on again `cycles` times, the
// window repainted each time. After every removal nothing of the engine may
// be left: no skinned window, no memory image, no kept look, and none of the
// GDI objects it held. Private memory after the last cycle must be within
// 10 % of what it was after the first.
void runOffAndOn(int cycles) {
  gallery::Settings settings;
  settings.page = gallery::kPageCount - 1;  // the everyday window: pages, tabs, group box, status bar
  HWND window = gallery::createGallery(settings, 40, 20);
  if (!window) {
    fail("the gallery window was not created", 0);
    return;
  }
  pump();
  SIZE_T firstMemory = 0, lastMemory = 0;
  int objectsLeft = 0;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump();
    Controls held = skinnedControls();
    gallery::setSkinned(window, false);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump();
    if (skin::skinRegistry.count() != 0) fail("a skinned window left after the skin came off", cycle);
    if (!skin::memoryImageRegistry.empty()) fail("memory images left after the skin came off", cycle);
    if (skin::keptLookCount() != 0) fail("kept control looks left after the skin came off", cycle);
    for (HGDIOBJ object : held.heldObjects)
      if (GetObjectType(object) != 0) ++objectsLeft;
    gallery::setSkinned(window, true);
    pump();
    lastMemory = privateMemory();
    if (cycle == 1) firstMemory = lastMemory;
  }
  DestroyWindow(window);
  pump();
  if (objectsLeft) fail("GDI objects of the engine outlived the skin", cycles);
  double growth = firstMemory ? 100.0 * (static_cast<double>(lastMemory) - static_cast<double>(firstMemory)) /
                                    static_cast<double>(firstMemory)
                              : 0.0;
  std::printf("skin off and on %d times: %d GDI objects left; private memory after the first %.1f MB, after the "
              "last %.1f MB (%+.1f %%)\n",
              cycles, objectsLeft, firstMemory / 1048576.0, lastMemory / 1048576.0, growth);
  if (growth > 10.0) fail("private memory grew by more than 10 % over the skin's offs and ons", cycles);
}

}  // namespace

// Inside a Wine virtual desktop the test runner reads the output and the exit
// code from the files it names (tools/wine-test.sh).
int finish(int code) {
  std::fflush(stdout);
  if (const char* result = std::getenv("CW_RESULT_FILE"); result && *result) {
    if (FILE* f = std::fopen(result, "w")) {
      std::fprintf(f, "%d\n", code);
      std::fclose(f);
    }
  }
  return code;
}

int main(int argc, char** argv) {
  if (const char* log = std::getenv("CW_LOG_FILE"); log && *log) std::freopen(log, "w", stdout);
  bool shortRun = argc > 1 && std::strcmp(argv[1], "--short") == 0;
  Plan plan = shortRun ? Plan{12, 2400, 24, 12} : Plan{20, 100000, 1000, 100};
  skin::startEngine();
  gallery::setQuitOnClose(false);
  const int pages = gallery::kPageCount;
  std::printf("soak: %s run, %d cycles\n", shortRun ? "short" : "long", plan.cycles);
  // Memory is compared from the end of the first round over every page in
  // both modes: before it, each new page still loads what it draws with.
  const int firstRound = 2 * pages;
  SIZE_T firstMemory = 0;
  CycleFigures figures;
  for (int cycle = 1; cycle <= plan.cycles; ++cycle) {
    figures = runCycle(cycle, plan, pages);
    if (cycle == firstRound) firstMemory = figures.memory;
    std::printf("cycle %2d: page %d %s, %d controls, %d messages, %d GDI objects held, %d left; "
                "private memory %.1f MB; %lu ms\n",
                cycle, (cycle - 1) % pages, (cycle - 1) / pages % 2 == 0 ? "see-through" : "opaque", figures.controls, figures.messages, figures.heldObjects, figures.objectsLeft,
                figures.memory / 1048576.0, static_cast<unsigned long>(figures.milliseconds));
    std::fflush(stdout);
  }
  runOffAndOn(50);
  DWORD processObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  double growth = firstMemory ? 100.0 * (static_cast<double>(figures.memory) - static_cast<double>(firstMemory)) /
                                    static_cast<double>(firstMemory)
                              : 0.0;
  std::printf("private memory after the first round (cycle %d) %.1f MB, after the last cycle %.1f MB (%+.1f %%)\n",
              firstRound, firstMemory / 1048576.0, figures.memory / 1048576.0, growth);
  std::printf("process GDI objects reported by the system: %lu%s\n", static_cast<unsigned long>(processObjects),
              processObjects == 0 ? " (not reported on this platform)" : "");
  if (growth > 10.0) fail("private memory grew by more than 10 %", plan.cycles);
  std::printf("soak: %s\n", failures ? "FAILED" : "passed");
  return finish(failures ? 1 : 0);
}
