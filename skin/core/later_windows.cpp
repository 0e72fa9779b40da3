// The thread's creation hook, the birth procedure, and controls noticed by
// their messages.
#include "skin/core/later_windows.h"

#include <commctrl.h>

#include <unordered_map>
#include <unordered_set>

#include "skin/controls/container.h"
#include "skin/controls/page.h"
#include "skin/controls/toolbar.h"
#include "skin/core/control_kit.h"
#include "skin/core/engine_state.h"
#include "skin/core/per_thread.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"

namespace skin {

namespace {

// The calling thread's hook (each thread with skinned windows has its own:
// a WH_CBT hook set for one thread hears only that thread's windows).
thread_local HHOOK creationHook = nullptr;
thread_local int ownWindowDepth = 0;

// Windows between their birth and the end of their WM_CREATE: the procedure
// each had before the birth procedure.
std::unordered_map<HWND, WNDPROC>& births() {
  thread_local std::unordered_map<HWND, WNDPROC>* windows = nullptr;
  return perThread(windows);
}

// Senders looked at and left alone (no kind of theirs), not looked at again.
std::unordered_set<HWND>& passedOver() {
  thread_local std::unordered_set<HWND>* windows = nullptr;
  return perThread(windows);
}

UINT noticedMessage() {
  static const UINT message = RegisterWindowMessageA("SkinEngineNoticedSender");
  return message;
}

// The skinned window that `parent` is, or that it is a page or container of.
int ownerTakingControls(HWND parent) {
  if (!parent) return 0;
  if (int index = registryIndexOf(parent)) return index;
  int owner = propInt(parent, prop::kOwnerIndex);
  if (owner && containerIndexOf(owner, parent)) return owner;
  return 0;
}

// Where a new child of `parent` belongs: the owner whose kinds take it, or 0.
// A page may also sit on a tab control, or on any child of a skinned window
// (a panel on a panel).
int ownerFor(HWND window, HWND parent) {
  if (int owner = ownerTakingControls(parent)) return owner;
  if (isPageCandidate(window)) return skinnedAncestorIndex(parent);
  // A toolbar that gets windows of its own later becomes a container then.
  if (hasClass(parent, TOOLBARCLASSNAMEA) && toolbarRecordOf(parent)) return skinnedAncestorIndex(parent);
  return 0;
}

LRESULT CALLBACK birthProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenThreadReleased(window, message, wParam, lParam, answer)) return answer;
  auto found = births().find(window);
  WNDPROC previous = found != births().end() ? found->second : nullptr;
  if (message != WM_CREATE && message != WM_NCDESTROY) return callProcedure(previous, window, message, wParam, lParam);
  LRESULT result = callProcedure(previous, window, message, wParam, lParam);
  // Out of the way first, so that the kind's procedure goes over the window's
  // own. When something subclassed over the birth procedure meanwhile, it
  // stays in the chain and passes everything on.
  if (currentProcedure(window) == &birthProc) {
    restoreProcedure(window, previous);
    births().erase(window);
  } else if (message == WM_NCDESTROY) {
    births().erase(window);
  }
  if (message == WM_CREATE && result != -1) {
    try {
      skinLaterWindow(window);
    } catch (...) {
      // A control left unskinned is better than a host brought down.
    }
  }
  return result;
}

LRESULT CALLBACK creationHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (detail::threadReleased()) return CallNextHookEx(nullptr, code, wParam, lParam);
  if (code == HCBT_CREATEWND && ownWindowDepth == 0 && !skinRegistry.empty()) {
    try {
      HWND window = reinterpret_cast<HWND>(wParam);
      const CBT_CREATEWNDA* create = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
      const CREATESTRUCTA* details = create ? create->lpcs : nullptr;
      if (details && (details->style & WS_CHILD) && ownerFor(window, details->hwndParent) &&
          !births().count(window)) {
        births()[window] = procedureToReplace(window);
        installProcedure(window, &birthProc);
      }
    } catch (...) {
    }
  }
  return CallNextHookEx(creationHook, code, wParam, lParam);
}

}  // namespace

void watchLaterWindows() {
  watchMovedOutControls();
  if (creationHook) return;
  creationHook = SetWindowsHookExA(WH_CBT, &creationHookProc, nullptr, GetCurrentThreadId());
}

void stopWatchingWhenUnused() {
  if (!skinRegistry.empty()) return;
  if (creationHook) UnhookWindowsHookEx(creationHook);
  creationHook = nullptr;
  passedOver().clear();
}

void skinLaterWindow(HWND window) {
  HWND parent = GetParent(window);
  int owner = ownerFor(window, parent);
  if (!owner || !IsWindow(window)) return;
  if (!ownerTakingControls(parent) && hasClass(parent, TOOLBARCLASSNAMEA)) {
    RegisterContainer(parent);  // skins its children, this one too
    return;
  }
  if (!ownerTakingControls(parent)) {
    RegisterPage(owner, window);
    return;
  }
  if (skinControlOfKind(owner, window)) InvalidateRect(window, nullptr, TRUE);
}

void noticeSender(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND sender = senderOf(message, wParam, lParam);
  if (!sender || !IsWindow(sender) || GetParent(sender) != parent) return;
  if (passedOver().count(sender) || births().count(sender)) return;
  if (readProp(sender, prop::kPreviousProc) || readProp(sender, prop::kToolbarProc)) return;
  passedOver().insert(sender);
  PostMessageA(parent, noticedMessage(), 0, reinterpret_cast<LPARAM>(sender));
}

bool handleNoticedSender(HWND parent, UINT message, WPARAM, LPARAM lParam) {
  if (message != noticedMessage() || message == 0) return false;
  HWND sender = reinterpret_cast<HWND>(lParam);
  if (IsWindow(sender) && GetParent(sender) == parent) {
    try {
      skinLaterWindow(sender);
      if (readProp(sender, prop::kPreviousProc) || readProp(sender, prop::kToolbarProc)) {
        passedOver().erase(sender);
        RedrawWindow(sender, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      }
    } catch (...) {
    }
  }
  // Keep the list short: windows that are gone leave it.
  if (passedOver().size() > 256)
    for (auto it = passedOver().begin(); it != passedOver().end();)
      it = IsWindow(*it) ? std::next(it) : passedOver().erase(it);
  return true;
}

OwnWindowScope::OwnWindowScope() { ++ownWindowDepth; }
OwnWindowScope::~OwnWindowScope() { --ownWindowDepth; }

namespace detail {
bool watchingLaterWindows() { return creationHook != nullptr; }
int windowsBeingBorn() { return static_cast<int>(births().size()); }
}  // namespace detail

}  // namespace skin
