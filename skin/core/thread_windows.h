// Every dialog box of a thread in the skin: dialog boxes, message boxes,
// property sheets and the system's common dialogs that the thread makes after
// skinThreadWindows are skinned when their WM_INITDIALOG has returned (their
// controls made and the box laid out and placed), as applySkin skins a window.
#pragma once

#include <windows.h>

namespace skin {

struct SkinOptions;

namespace detail {
// Whether the calling thread's dialog hook is in place, and dialogs between
// their making and the end of their WM_INITDIALOG (for tests).
bool skinningThreadWindows();
int dialogsBeingMade();
}  // namespace detail

}  // namespace skin
