// Subclassing in the window's own character set.
#include "skin/core/subclass.h"

#include <unordered_set>

#include "skin/gdiplus/gdiplus_objects.h"

namespace skin {

namespace {

// Windows whose engine procedure hears UTF-16. A handle stays here after its
// window is gone until the next prune, or until a new window with the same
// handle is subclassed and decides again.
std::unordered_set<HWND>& wideWindows() {
  static std::unordered_set<HWND> windows;
  return windows;
}

std::size_t pruneAt = 64;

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
  remember(window, IsWindowUnicode(window) != FALSE);
  return currentProcedure(window);
}

void installProcedure(HWND window, WNDPROC proc) {
  const LONG_PTR value = reinterpret_cast<LONG_PTR>(proc);
  if (subclassedWide(window))
    SetWindowLongPtrW(window, GWLP_WNDPROC, value);
  else
    SetWindowLongPtrA(window, GWLP_WNDPROC, value);
}

void restoreProcedure(HWND window, WNDPROC previous) {
  if (previous) installProcedure(window, previous);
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
int wideSubclassCount() { return static_cast<int>(wideWindows().size()); }
}  // namespace detail

}  // namespace skin
