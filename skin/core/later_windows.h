// Windows made or moved into a skinned window after the skin was applied.
//
// While a skinned window exists on the thread, a WH_CBT hook hears every
// window the thread makes. A child whose parent is a skinned window, one of
// its pages or containers (or a tab control in it, for a page) gets a short
// "birth" procedure in front of its own; when its WM_CREATE has returned,
// that procedure steps out and the window is handed to the table of kinds,
// exactly as applying the skin hands the children it finds. So controls are
// skinned at any depth, whenever they are made, whether or not they send
// their parent WM_PARENTNOTIFY.
//
// A control moved in with SetParent makes no such noise; it is noticed when it
// first asks its new parent for colours, owner drawing or sends a
// notification (noticeSender), and is skinned then.
#pragma once

#include <windows.h>

namespace skin {

// Installs the calling thread's hook when it is not yet in place.
void watchLaterWindows();
// Lets engine procedures give back a control moved out of its skinned window
// with SetParent (remove.cpp).
void watchMovedOutControls();
// Removes it when no skinned window is left on the thread.
void stopWatchingWhenUnused();

// Hands `window`, just made inside a skinned window, to the kinds (a page, a
// control of a known kind); nothing for a window of none of them.
void skinLaterWindow(HWND window);

// A message from a control to `parent` (a skinned window or page): a control
// that is no skinned one is looked at once, after the message, and skinned
// when it is of a kind.
void noticeSender(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);
// The message posted to a skinned window or page for that; true when
// `message` was it (then handled).
bool handleNoticedSender(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);

// While one lives, windows the engine makes itself (simulated scroll bars)
// are left alone.
class OwnWindowScope {
 public:
  OwnWindowScope();
  ~OwnWindowScope();
  OwnWindowScope(const OwnWindowScope&) = delete;
  OwnWindowScope& operator=(const OwnWindowScope&) = delete;
};

namespace detail {
// Whether the calling thread's hook is in place, and windows between their birth and
// the end of their WM_CREATE (for tests).
bool watchingLaterWindows();
int windowsBeingBorn();
}  // namespace detail

}  // namespace skin
