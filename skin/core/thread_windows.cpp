// The thread's dialog hook: a top-level dialog gets a short procedure in front
// of its own until its WM_INITDIALOG has returned, then the skin.
#include "skin/core/thread_windows.h"

#include <memory>
#include <unordered_map>

#include "skin/core/engine_state.h"
#include "skin/core/per_thread.h"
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

// The calling thread's (per_thread.h): its skin, null while it skins no
// dialogs, and its dialogs before the end of their WM_INITDIALOG, with their
// own procedure (kept when the thread stops skinning, so they go on to their
// own).
struct ThreadDialogs {
  std::unique_ptr<ThreadSkin> skin;
  std::unordered_map<HWND, WNDPROC> beingMade;
};
thread_local ThreadDialogs* threadDialogs = nullptr;
ThreadDialogs& dialogs() { return perThread(threadDialogs); }

bool isTopLevelDialog(HWND window) {
  return !(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) && hasClass(window, "#32770");
}

LRESULT CALLBACK dialogBirthProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenThreadReleased(window, message, wParam, lParam, answer)) return answer;
  auto found = dialogs().beingMade.find(window);
  WNDPROC previous = found != dialogs().beingMade.end() ? found->second : nullptr;
  if (message != WM_INITDIALOG && message != WM_NCDESTROY)
    return callProcedure(previous, window, message, wParam, lParam);
  LRESULT result = callProcedure(previous, window, message, wParam, lParam);
  ThreadSkin* skin = dialogs().skin.get();  // the dialog's own code may have stopped it
  // Out of the way first, so that the skin's procedure goes over the dialog's
  // own; what subclassed over this one meanwhile keeps it in the chain.
  if (currentProcedure(window) == &dialogBirthProc) {
    restoreProcedure(window, previous);
    dialogs().beingMade.erase(window);
  } else if (message == WM_NCDESTROY) {
    dialogs().beingMade.erase(window);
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
  if (detail::threadReleased()) return CallNextHookEx(nullptr, code, wParam, lParam);
  ThreadSkin* skin = dialogs().skin.get();
  if (code == HCBT_CREATEWND && skin) {
    try {
      HWND window = reinterpret_cast<HWND>(wParam);
      if (isTopLevelDialog(window) && !dialogs().beingMade.count(window)) {
        dialogs().beingMade[window] = procedureToReplace(window);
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
  if (dialogs().skin) {
    // Already watching: new options for the dialogs to come.
    skin->hook = dialogs().skin->hook;
    dialogs().skin = std::move(skin);
    return true;
  }
  skin->hook = SetWindowsHookExW(WH_CBT, dialogHookProc, nullptr, GetCurrentThreadId());
  if (!skin->hook) return false;
  dialogs().skin = std::move(skin);
  return true;
} catch (...) {
  return false;
}

void stopSkinningThreadWindows() {
  if (!dialogs().skin) return;
  if (dialogs().skin->hook) UnhookWindowsHookEx(dialogs().skin->hook);
  // Dialogs still before their WM_INITDIALOG keep the short procedure, which
  // only passes their messages on from now on.
  dialogs().skin.reset();
}

namespace detail {
bool skinningThreadWindows() { return dialogs().skin != nullptr; }
int dialogsBeingMade() { return static_cast<int>(dialogs().beingMade.size()); }
}  // namespace detail

}  // namespace skin
