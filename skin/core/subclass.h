// Subclassing in the window's own character set.
//
// A window made with the wide functions (IsWindowUnicode) gets the engine's
// procedure with SetWindowLongPtrW and hears its messages in UTF-16; the
// procedure before it is called with CallWindowProcW. Installing or calling
// in the other set would make the system convert every text message through
// the ANSI code page and back, losing what the page cannot hold. An ANSI
// window is subclassed with the A functions, as it always was.
//
// The set is decided once, when the engine installs its procedure, and kept
// for the window: what the engine's procedure receives stays in that set even
// when the host subclasses the window again later in the other one.
//
// Texts the engine reads from windows are read here too, in UTF-16.
#pragma once

#include <windows.h>

#include <string>

namespace skin {

// Decides the character set the engine subclasses `window` in (its own) and
// returns the window's procedure in that set's form: the one to pass on to.
WNDPROC procedureToReplace(HWND window);
// Installs `proc` as the window's procedure in the set procedureToReplace
// decided (records and properties are set between the two calls, since the
// procedure may see a message as soon as it is in place).
void installProcedure(HWND window, WNDPROC proc);
// Puts back the procedure that procedureToReplace returned.
void restoreProcedure(HWND window, WNDPROC previous);

// Takes the engine's procedure `engine` off `window`: `previous` goes back
// when the engine's is still the window's procedure. When the host has
// subclassed over it, that chain cannot be cut in the middle: the engine's
// procedure stays and from now on passes every message straight on to
// `previous` (retired). Skinning the window again then takes the retired
// procedure back into service instead of installing another.
void takeProcedureOff(HWND window, WNDPROC engine, WNDPROC previous);
// The procedure the engine last installed on `window` (null when it put the
// window's own back, or never subclassed it).
WNDPROC engineProcedureOf(HWND window);
// Called first by every engine procedure: true, with the answer of
// `previous`, when the engine's procedure on `window` is retired.
// Also true, with the answer of the procedure below, when the window has just
// been released by the check set with setMovedOutCheck, and on a thread whose
// engine objects were released (it is ending).
bool passedOnWhenRetired(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// The last part of that alone: true, with the answer of the procedure the
// window's properties name as below the engine's, on a thread whose engine
// objects were released. Reads nothing of the thread's engine state.
bool passedOnWhenThreadReleased(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Asked on each WM_WINDOWPOSCHANGED that reaches an engine procedure (a
// window moved to another parent hears one): returns the procedure below the
// engine's when it released the window, else null.
using MovedOutCheck = WNDPROC (*)(HWND window);
void setMovedOutCheck(MovedOutCheck check);
// The window's current procedure, in the set the engine subclassed it in.
WNDPROC currentProcedure(HWND window);
// True when the engine's procedure on `window` was installed in UTF-16, so
// its messages' texts are wide.
bool subclassedWide(HWND window);

// Calls a procedure the engine replaced, or the default procedure when there
// is none, with the message in the set the engine's procedure received it in.
LRESULT callProcedure(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A text that arrived in a message to an engine procedure (WM_SETTEXT's
// lParam, say), read in the set the procedure hears in.
std::wstring messageText(HWND window, LPARAM text);

// The window's text, read with the wide function: exact for a Unicode window,
// converted through the code page for an ANSI one.
std::wstring windowTextW(HWND window);

namespace detail {
// Windows whose engine procedure is retired.
int retiredProcedureCount();
// Windows remembered as subclassed in UTF-16 (kept small by pruning windows
// that are gone).
int wideSubclassCount();
}  // namespace detail

}  // namespace skin
