// Skinned windows on more than one user-interface thread, as a program that
// shows a splash, progress or tool window from a second thread has them.
//
// Two threads each make, in a loop, a skinned window with six controls (three
// made before the skin, three after it, through the thread's creation hook),
// resize it, repaint it and destroy it, for a minute (CW_THREADS_SECONDS
// shortens a local run). Every window and control must be skinned on its own
// thread while it lives, nothing may hang (a watchdog fails the run) or crash,
// and each thread's registries must be empty at the end. A thread that ends
// without destroying its windows must leave the other thread's working.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine_counts.h"
#include "where_report.h"
#include "skin/core/engine_state.h"
#include "skin/core/later_windows.h"
#include "skin/core/layers.h"
#include "skin/core/look_cache.h"
#include "skin/core/per_thread.h"
#include "skin/core/primitives.h"
#include "skin/core/subclass.h"
#include "skin/skin.h"
#include "test_windows.h"

namespace {

using testsupport::pump;

constexpr wchar_t kHostClass[] = L"CwThreadsHost";
// What the watchdog allows beyond the planned run before it calls the run hung.
constexpr DWORD kWatchdogSlackMs = 180000;
// How long one step of a round may take before the thread is called hung.
constexpr DWORD kStuckMs = 60000;

// The six controls: made in WM_CREATE before the skin, or after the window.
struct ControlKind {
  const wchar_t* className;
  const wchar_t* text;
  DWORD style;
  int height;
  bool beforeSkin;
  UINT addItem;  // LB_ADDSTRING / CB_ADDSTRING for one item, or 0
};
const ControlKind kControls[] = {
    {L"Button", L"push", BS_PUSHBUTTON, 24, true, 0},
    {L"Edit", L"edit", WS_BORDER | ES_AUTOHSCROLL, 24, true, 0},
    {L"Button", L"check", BS_AUTOCHECKBOX, 24, true, 0},
    {L"ListBox", L"", WS_BORDER | LBS_NOTIFY | WS_VSCROLL, 60, false, LB_ADDSTRING},
    {L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 120, false, CB_ADDSTRING},
    {L"Static", L"label", SS_LEFT, 24, false, 0},
};
constexpr int kControlCount = static_cast<int>(std::size(kControls));

HWND makeControl(HWND parent, int i) {
  const ControlKind& kind = kControls[i];
  HWND control = CreateWindowExW(0, kind.className, kind.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind.style,
                                 20 + (i % 2) * 160, 40 + (i / 2) * 70, 140, kind.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), GetModuleHandleW(nullptr), nullptr);
  if (control && kind.addItem) SendMessageW(control, kind.addItem, 0, reinterpret_cast<LPARAM>(L"item"));
  return control;
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // As engine users do: the controls first, then the skin.
    for (int i = 0; i < kControlCount; ++i)
      if (kControls[i].beforeSkin) makeControl(window, i);
    skin::applySkin(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void registerHostClass() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = hostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kHostClass;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  RegisterClassW(&wc);
}

void startEngineOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  registerHostClass();
  skin::startEngine();
}

// The engine's property on every control it subclassed.
bool controlSkinned(HWND control) {
  return GetPropA(control, "Hw_hProc") != nullptr || GetPropA(control, "Kj_hProc") != nullptr;
}

DWORD plannedSeconds() {
  const char* given = std::getenv("CW_THREADS_SECONDS");
  const int seconds = given ? std::atoi(given) : 0;
  return seconds > 0 ? static_cast<DWORD>(seconds) : 60;
}

// What one thread saw; written by that thread, read by the main thread after
// it ended (or while the watchdog reports it stuck).
struct ThreadReport {
  int number = 0;
  HANDLE thread = nullptr;      // while it runs
  int left = 0;                 // x of its windows: the threads' windows never overlap
  DWORD milliseconds = 0;       // how long it makes rounds
  bool destroyLast = true;      // false: the last window is left for the thread's end
  HWND window = nullptr;        // its last window
  std::atomic<int> rounds{0};
  std::atomic<int> step{0};     // where it is in a round, for the watchdog's message
  std::vector<std::string> failures;
  // The thread's registries after its last window went.
  int records = -1;
  int fades = -1;
  int workingImages = -1;
  int keptLooks = -1;
  int keptLayers = -1;
  bool hook = true;
  int beingBorn = -1;

  void fail(const std::string& what) {
    if (failures.size() < 20) failures.push_back("thread " + std::to_string(number) + " round " +
                                                 std::to_string(rounds.load()) + ": " + what);
  }
};

const char* const kSteps[] = {"idle", "create", "later controls", "show", "check", "resize", "repaint", "destroy", "done"};

// One round: a skinned window with six controls, shown, checked, resized,
// repainted and (unless it is to outlive the thread) destroyed.
void runRound(ThreadReport& report, bool destroy) {
  const int round = report.rounds.load();
  report.step = 1;
  HWND window = CreateWindowExW(0, kHostClass, L"threads", WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, report.left, 40,
                                360, 260, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return report.fail("CreateWindowEx failed");
  report.step = 2;
  HWND controls[kControlCount] = {};
  for (int i = 0; i < kControlCount; ++i)
    controls[i] = kControls[i].beforeSkin ? GetDlgItem(window, 100 + i) : makeControl(window, i);
  report.step = 3;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  pump();

  report.step = 4;
  const int index = skin::registryIndexOf(window);
  if (!index) report.fail("the window has no record on its thread");
  if (testsupport::procedureOf(window) != skin::engineProcedureOf(window) || !skin::engineProcedureOf(window))
    report.fail("the window's procedure is not the engine's");
  for (int i = 0; i < kControlCount; ++i)
    if (!controls[i] || !controlSkinned(controls[i]))
      report.fail(std::string("control ") + std::to_string(i + 1) + " is not skinned");

  report.step = 5;
  const int width = 360 + (round % 4) * 30, height = 260 + (round % 3) * 20;
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pump();

  report.step = 6;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pump();
  if (index && skin::registryIndexOf(window) == index) {
    const skin::SkinRecord& record = skin::skinRegistry[index];
    RECT client = {};
    GetClientRect(window, &client);
    if (!record.frameCanvas || record.renderWidth != client.right || record.renderHeight != client.bottom)
      report.fail("the frame was not drawn at the new size");
  }
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(window, region) == ERROR) report.fail("the window has not the skin's rounded shape");
  DeleteObject(region);
  report.window = window;

  report.step = 7;
  if (destroy) {
    DestroyWindow(window);
    pump();
    if (skin::registryIndexOf(window)) report.fail("the record outlived its window");
  }
  report.step = 8;
}

// The calling thread's registries, once its last window is gone.
void readRegistries(ThreadReport& report) {
  report.records = skin::skinRegistry.count();
  report.fades = static_cast<int>(skin::fadeList.size());
  report.workingImages = static_cast<int>(testsupport::workingImageCount());
  report.keptLooks = skin::keptLookCount();
  report.keptLayers = skin::keptLayerCount();
  report.hook = skin::detail::watchingLaterWindows();
  report.beingBorn = skin::detail::windowsBeingBorn();
}

DWORD WINAPI threadMain(void* given) {
  ThreadReport& report = *static_cast<ThreadReport*>(given);
  const DWORD start = GetTickCount();
  do {
    const bool last = GetTickCount() - start >= report.milliseconds;
    runRound(report, !last || report.destroyLast);
    ++report.rounds;
    report.step = 0;
    if (last) break;
  } while (true);
  // Unless the system is to destroy the window with the thread.
  if (report.destroyLast) readRegistries(report);
  return 0;
}

HANDLE startThread(ThreadReport& report) {
  report.thread = CreateThread(nullptr, 0, threadMain, &report, 0, nullptr);
  return report.thread;
}

// Waits for the threads while handling this thread's messages. A thread that
// has not moved on (round or step) for kStuckMs, or a run past the deadline,
// is hung: says where each thread is and ends the process.
void waitOrDie(const std::vector<HANDLE>& threads, const std::vector<ThreadReport*>& reports, DWORD plannedMs) {
  const DWORD deadline = GetTickCount() + plannedMs + kWatchdogSlackMs;
  std::vector<HANDLE> left = threads;
  std::vector<int> lastSeen(reports.size(), -1);
  std::vector<DWORD> movedAt(reports.size(), GetTickCount());
  while (!left.empty()) {
    const DWORD now = GetTickCount();
    bool stuck = static_cast<LONG>(deadline - now) <= 0;
    for (size_t i = 0; i < reports.size(); ++i) {
      const int seen = reports[i]->rounds.load() * 16 + reports[i]->step.load();
      if (seen != lastSeen[i]) {
        lastSeen[i] = seen;
        movedAt[i] = now;
      } else if (reports[i]->step.load() != 0 && now - movedAt[i] > kStuckMs) {
        stuck = true;
      }
    }
    if (stuck) {
      for (const ThreadReport* report : reports) {
        std::fprintf(stderr, "watchdog: thread %d hung in round %d at step '%s'\n", report->number,
                     report->rounds.load(), kSteps[report->step.load()]);
        if (report->thread) testsupport::printWhereThreadIs(report->thread, "  where it is");
      }
      std::fflush(stderr);
      // CW_WATCHDOG_PAUSE=seconds: time to look at the hung process from outside.
      if (const char* pause = std::getenv("CW_WATCHDOG_PAUSE")) Sleep(static_cast<DWORD>(std::atoi(pause)) * 1000);
      TerminateProcess(GetCurrentProcess(), 3);
    }
    const DWORD got = MsgWaitForMultipleObjects(static_cast<DWORD>(left.size()), left.data(), FALSE, 1000, QS_ALLINPUT);
    if (got < WAIT_OBJECT_0 + left.size())
      left.erase(left.begin() + (got - WAIT_OBJECT_0));
    else
      pump();
  }
  for (HANDLE thread : threads) CloseHandle(thread);
}

// A window of the same make, standing on the main thread while the threads
// run. Every edit lays out its text with Uniscribe, which shares one script
// cache per font among all threads and frees it with the last user. Wine 8
// corrupts its list of caches when two threads make the first cache of a font
// at the same moment (the thread that loses that race frees its own cache but
// leaves it in the list), and the next thread that walks the list loops there
// for ever while holding the list's lock: a hang with or without the skin,
// seen under the slow emulated 32-bit loader. With this window's edit alive
// the caches of the edits' fonts are never all freed, so no thread makes a
// first one and the run tests the engine, not that race.
struct CacheKeeper {
  HWND window = nullptr;
  CacheKeeper() {
    window = CreateWindowExW(0, kHostClass, L"keeper", WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 20, 420, 360, 260,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (int i = 0; i < kControlCount; ++i)
      if (!kControls[i].beforeSkin) makeControl(window, i);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    pump();
  }
  ~CacheKeeper() {
    DestroyWindow(window);
    pump();
  }
};

void expectClean(const ThreadReport& report) {
  for (const std::string& failure : report.failures) ADD_FAILURE() << failure;
  EXPECT_GT(report.rounds.load(), 0) << "thread " << report.number;
  if (!report.destroyLast) return;
  EXPECT_EQ(report.records, 0) << "thread " << report.number << ": records left";
  EXPECT_EQ(report.fades, 0) << "thread " << report.number << ": fades left";
  EXPECT_EQ(report.workingImages, 0) << "thread " << report.number << ": memory images left";
  EXPECT_EQ(report.keptLooks, 0) << "thread " << report.number << ": kept looks left";
  EXPECT_EQ(report.keptLayers, 0) << "thread " << report.number << ": kept layers left";
  EXPECT_FALSE(report.hook) << "thread " << report.number << ": the creation hook is still in place";
  EXPECT_EQ(report.beingBorn, 0) << "thread " << report.number;
}

TEST(Threads, TwoThreadsMakeResizeRepaintAndDestroySkinnedWindows) {
  startEngineOnce();
  const DWORD plannedMs = plannedSeconds() * 1000;
  ThreadReport first, second;
  first.number = 1;
  first.left = 20;
  second.number = 2;
  second.left = 520;
  first.milliseconds = second.milliseconds = plannedMs;
  {
    CacheKeeper keeper;
    std::vector<HANDLE> threads = {startThread(first), startThread(second)};
    waitOrDie(threads, {&first, &second}, plannedMs);
  }
  std::printf("rounds: thread 1 %d, thread 2 %d in %lu s\n", first.rounds.load(), second.rounds.load(),
              static_cast<unsigned long>(plannedMs / 1000));
  expectClean(first);
  expectClean(second);
  // The main thread made no skinned window: its registries stayed empty.
  EXPECT_EQ(skin::skinRegistry.count(), 0);
  EXPECT_FALSE(skin::detail::watchingLaterWindows());
  // Each thread's objects went with it: only this thread still holds any.
  EXPECT_EQ(skin::detail::threadsHoldingObjects(), 1);
}

TEST(Threads, AThreadEndingWithItsWindowLeavesTheOtherWorking) {
  startEngineOnce();
  // A quarter of the planned minute: the steady thread goes on making rounds
  // while, one after another, short threads make a window and end with it.
  const DWORD plannedMs = plannedSeconds() * 250;
  ThreadReport steady;
  steady.number = 1;
  steady.left = 20;
  steady.milliseconds = plannedMs;
  std::vector<ThreadReport*> ended;
  int number = 2;
  {
    CacheKeeper keeper;
    HANDLE steadyThread = startThread(steady);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < plannedMs) {
      auto* leaving = new ThreadReport;
      leaving->number = number++;
      leaving->left = 520;
      leaving->milliseconds = 0;  // one round, its window left standing
      leaving->destroyLast = false;
      ended.push_back(leaving);
      waitOrDie({startThread(*leaving)}, {&steady, leaving}, plannedMs);
    }
    waitOrDie({steadyThread}, {&steady}, plannedMs);
  }
  expectClean(steady);
  for (ThreadReport* report : ended) {
    expectClean(*report);
    EXPECT_TRUE(report->window && !IsWindow(report->window)) << "the window went with thread " << report->number;
    delete report;
  }
  EXPECT_GE(number, 3) << "at least one thread ended with its window";
  // The system destroys a thread's windows after the thread's engine objects
  // went (under Wine with their last messages): nothing is made again then.
  EXPECT_EQ(skin::detail::threadsHoldingObjects(), 1) << "the ended threads' objects went with them";
  EXPECT_EQ(skin::detail::objectsMadeAfterRelease(), 0);

  // And the main thread, a thread of its own, skins a window as well.
  ThreadReport here;
  here.number = 0;
  here.left = 20;
  runRound(here, true);
  ++here.rounds;
  readRegistries(here);
  expectClean(here);
}

}  // namespace

namespace {

// A plain window made on a thread of its own, standing until `done` is set.
struct PlainWindowThread {
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND window = nullptr;
};

DWORD WINAPI plainWindowMain(void* given) {
  auto& shared = *static_cast<PlainWindowThread*>(given);
  shared.window = CreateWindowExA(0, testsupport::hostClass(), "plain", WS_POPUP | WS_VISIBLE, 600, 400, 200, 120, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
  CreateWindowExW(0, L"Button", L"push", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, shared.window, nullptr,
                  GetModuleHandleW(nullptr), nullptr);
  SetEvent(shared.made);
  while (MsgWaitForMultipleObjects(1, &shared.done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) pump();
  DestroyWindow(shared.window);
  return 0;
}

TEST(Threads, AWindowIsSkinnedFromItsOwnThreadOnly) {
  startEngineOnce();
  PlainWindowThread shared;
  HANDLE thread = CreateThread(nullptr, 0, plainWindowMain, &shared, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(shared.made, 60000), WAIT_OBJECT_0);
  const WNDPROC before = testsupport::procedureOf(shared.window);
  const LONG_PTR style = GetWindowLongPtrA(shared.window, GWL_STYLE);
  skin::applySkin(shared.window);
  EXPECT_EQ(testsupport::procedureOf(shared.window), before) << "another thread's window keeps its procedure";
  EXPECT_EQ(GetWindowLongPtrA(shared.window, GWL_STYLE), style);
  EXPECT_EQ(GetPropA(shared.window, "Hw_lbID"), nullptr);
  EXPECT_EQ(skin::registryIndexOf(shared.window), 0);
  EXPECT_FALSE(skin::removeSkin(shared.window));
  EXPECT_FALSE(skin::detail::watchingLaterWindows());
  SetEvent(shared.done);
  waitOrDie({thread}, {}, 0);
  CloseHandle(shared.made);
  CloseHandle(shared.done);
}

}  // namespace
