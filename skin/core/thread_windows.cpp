// The thread's dialog hook: a top-level dialog gets a short procedure in front
// of its own until its WM_INITDIALOG has returned, then the skin.
#include "skin/core/thread_windows.h"

#include <memory>
#include <unordered_map>

#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/core/subclass.h"
#include "skin/skin.h"

namespace skin {

namespace {

// What skinThreadWindows was given, kept for the thread's dialogs to come.
struct ThreadSkin {
  HHOOK hook = nullptr;
  SkinOptions options;
  std::unique_ptr<ButtonImage> buttonImage;  // the options' image, copied
};

thread_local std::unique_ptr<ThreadSkin> threadSkin;
// Dialogs before the end of their WM_INITDIALOG, with their own procedure;
// kept when the thread stops skinning, so they go on to their own.
thread_local std::unordered_map<HWND, WNDPROC> beingMade;

bool isTopLevelDialog(HWND window) {
  return !(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) && hasClass(window, "#32770");
}

LRESULT CALLBACK dialogBirthProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = beingMade.find(window);
  WNDPROC previous = found != beingMade.end() ? found->second : nullptr;
  if (message != WM_INITDIALOG && message != WM_NCDESTROY)
    return callProcedure(previous, window, message, wParam, lParam);
  LRESULT result = callProcedure(previous, window, message, wParam, lParam);
  ThreadSkin* skin = threadSkin.get();  // the dialog's own code may have stopped it
  // Out of the way first, so that the skin's procedure goes over the dialog's
  // own; what subclassed over this one meanwhile keeps it in the chain.
  if (currentProcedure(window) == &dialogBirthProc) {
    restoreProcedure(window, previous);
    beingMade.erase(window);
  } else if (message == WM_NCDESTROY) {
    beingMade.erase(window);
  }
  if (message == WM_INITDIALOG && skin && IsWindow(window)) {
    try {
      applySkin(window, skin->options);
    } catch (...) {
      // A dialog left plain is better than a host brought down.
    }
  }
  return result;
}

LRESULT CALLBACK dialogHookProc(int code, WPARAM wParam, LPARAM lParam) {
  ThreadSkin* skin = threadSkin.get();
  if (code == HCBT_CREATEWND && skin) {
    try {
      HWND window = reinterpret_cast<HWND>(wParam);
      if (isTopLevelDialog(window) && !beingMade.count(window)) {
        beingMade[window] = procedureToReplace(window);
        installProcedure(window, &dialogBirthProc);
      }
    } catch (...) {
    }
  }
  return CallNextHookEx(skin ? skin->hook : nullptr, code, wParam, lParam);
}

}  // namespace

bool skinThreadWindows(const SkinOptions& options) try {
  if (!gdiplusToken) return false;
  auto skin = std::make_unique<ThreadSkin>();
  skin->options = options;
  if (options.buttonImage) {
    skin->buttonImage = std::make_unique<ButtonImage>(*options.buttonImage);
    skin->options.buttonImage = skin->buttonImage.get();
  }
  if (threadSkin) {
    // Already watching: new options for the dialogs to come.
    skin->hook = threadSkin->hook;
    threadSkin = std::move(skin);
    return true;
  }
  skin->hook = SetWindowsHookExW(WH_CBT, dialogHookProc, nullptr, GetCurrentThreadId());
  if (!skin->hook) return false;
  threadSkin = std::move(skin);
  return true;
} catch (...) {
  return false;
}

void stopSkinningThreadWindows() {
  if (!threadSkin) return;
  if (threadSkin->hook) UnhookWindowsHookEx(threadSkin->hook);
  // Dialogs still before their WM_INITDIALOG keep the short procedure, which
  // only passes their messages on from now on.
  threadSkin.reset();
}

namespace detail {
bool skinningThreadWindows() { return threadSkin != nullptr; }
int dialogsBeingMade() { return static_cast<int>(beingMade.size()); }
}  // namespace detail

}  // namespace skin
