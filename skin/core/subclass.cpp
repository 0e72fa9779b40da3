// Subclassing in the window's own character set. The bookkeeping is the
// calling thread's: a window's procedure runs on the thread that made it.
#include "skin/core/subclass.h"

#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "skin/core/per_thread.h"
#include "skin/core/properties.h"
#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

// Sets the window's procedure in the set the engine subclassed it in.
static void setProcedure(HWND window, WNDPROC proc);

namespace {

// Windows whose engine procedure hears UTF-16. A handle stays here after its
// window is gone until the next prune, or until a new window with the same
// handle is subclassed and decides again.
std::unordered_set<HWND>& wideWindows() {
  thread_local std::unordered_set<HWND>* windows = nullptr;
  return perThread(windows);
}

// Windows whose engine procedure is retired, with the procedure it passes on to.
std::unordered_map<HWND, WNDPROC>& retired() {
  thread_local std::unordered_map<HWND, WNDPROC>* windows = nullptr;
  return perThread(windows);
}

// The procedure the engine last installed on each window it subclasses (its
// own, not the one it put back).
std::unordered_map<HWND, WNDPROC>& installed() {
  thread_local std::unordered_map<HWND, WNDPROC>* windows = nullptr;
  return perThread(windows);
}

// A retired procedure taken back into service by the next install on its window.
thread_local HWND revived = nullptr;

thread_local std::size_t pruneAt = 64;

void remember(HWND window, bool wide) {
  auto& windows = wideWindows();
  if (!wide) {
    windows.erase(window);
    return;
  }
  windows.insert(window);
  if (windows.size() < pruneAt) return;
  for (auto it = windows.begin(); it != windows.end();) it = IsWindow(*it) ? std::next(it) : windows.erase(it);
  pruneAt = windows.size() * 2 + 64;
}

}  // namespace

bool subclassedWide(HWND window) {
  const auto& windows = wideWindows();
  return !windows.empty() && windows.count(window) != 0;
}

WNDPROC procedureToReplace(HWND window) {
  auto found = retired().empty() ? retired().end() : retired().find(window);
  if (found != retired().end()) {
    // The engine's procedure is still in the chain under the host's: it
    // serves again, passing on to what it passed on to before.
    WNDPROC previous = found->second;
    retired().erase(found);
    revived = window;
    return previous;
  }
  remember(window, IsWindowUnicode(window) != FALSE);
  return currentProcedure(window);
}

void installProcedure(HWND window, WNDPROC proc) {
  if (revived == window && window) {
    revived = nullptr;
    return;
  }
  setProcedure(window, proc);
  installed()[window] = proc;
  if (installed().size() >= 2 * pruneAt)
    for (auto it = installed().begin(); it != installed().end();) it = IsWindow(it->first) ? std::next(it) : installed().erase(it);
}

static void setProcedure(HWND window, WNDPROC proc) {
  const LONG_PTR value = reinterpret_cast<LONG_PTR>(proc);
  if (subclassedWide(window))
    SetWindowLongPtrW(window, GWLP_WNDPROC, value);
  else
    SetWindowLongPtrA(window, GWLP_WNDPROC, value);
}

void restoreProcedure(HWND window, WNDPROC previous) {
  if (!previous) return;
  setProcedure(window, previous);
  installed().erase(window);
}

WNDPROC engineProcedureOf(HWND window) {
  auto found = installed().find(window);
  return found != installed().end() ? found->second : nullptr;
}

void takeProcedureOff(HWND window, WNDPROC engine, WNDPROC previous) {
  if (!window || !IsWindow(window) || !engine) return;
  if (currentProcedure(window) == engine) {
    restoreProcedure(window, previous);
    return;
  }
  retired()[window] = previous;
  if (retired().size() % 64 == 0)
    for (auto it = retired().begin(); it != retired().end();) it = IsWindow(it->first) ? std::next(it) : retired().erase(it);
}

namespace {
// Set by any thread, always to the same routine.
std::atomic<MovedOutCheck> movedOutCheck{nullptr};
}  // namespace

void setMovedOutCheck(MovedOutCheck check) { movedOutCheck = check; }

bool passedOnWhenThreadReleased(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!detail::threadReleased()) return false;
  // The procedure below the engine's, as the window's properties name it,
  // hears the message in the set the window's procedure is in.
  HANDLE below = GetPropA(window, prop::kToolbarProc);
  if (!below) below = GetPropA(window, prop::kPreviousProc);
  const bool wide = IsWindowUnicode(window) != FALSE;
  const auto previous = reinterpret_cast<WNDPROC>(below);
  if (!previous)
    result = wide ? DefWindowProcW(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
  else
    result = wide ? CallWindowProcW(previous, window, message, wParam, lParam)
                  : CallWindowProcA(previous, window, message, wParam, lParam);
  return true;
}

bool passedOnWhenRetired(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (passedOnWhenThreadReleased(window, message, wParam, lParam, result)) return true;
  if (MovedOutCheck check = message == WM_WINDOWPOSCHANGED ? movedOutCheck.load() : nullptr) {
    if (WNDPROC below = check(window)) {
      result = callProcedure(below, window, message, wParam, lParam);
      return true;
    }
  }
  if (retired().empty()) return false;
  auto found = retired().find(window);
  if (found == retired().end()) return false;
  WNDPROC previous = found->second;
  if (message == WM_NCDESTROY) retired().erase(found);
  result = callProcedure(previous, window, message, wParam, lParam);
  return true;
}

WNDPROC currentProcedure(HWND window) {
  return reinterpret_cast<WNDPROC>(subclassedWide(window) ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                                           : GetWindowLongPtrA(window, GWLP_WNDPROC));
}

LRESULT callProcedure(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!previous) return defaultProcedure(window, message, wParam, lParam);
  return subclassedWide(window) ? CallWindowProcW(previous, window, message, wParam, lParam)
                                : CallWindowProcA(previous, window, message, wParam, lParam);
}

LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return subclassedWide(window) ? DefWindowProcW(window, message, wParam, lParam)
                                : DefWindowProcA(window, message, wParam, lParam);
}

std::wstring messageText(HWND window, LPARAM text) {
  if (!text) return std::wstring();
  if (subclassedWide(window)) return std::wstring(reinterpret_cast<const wchar_t*>(text));
  return widen(reinterpret_cast<const char*>(text));
}

std::wstring windowTextW(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, &text[0], length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

namespace detail {
int retiredProcedureCount() { return static_cast<int>(retired().size()); }

int wideSubclassCount() { return static_cast<int>(wideWindows().size()); }
}  // namespace detail

}  // namespace skin
