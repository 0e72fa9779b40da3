// What the engine changes on a host's windows besides subclassing them (style
// bits, a list's background and text colours), noted before each change, so that taking
// the skin off gives the host back exactly what it had.
#pragma once

#include <windows.h>

namespace skin {

// Clears the bits `clear` and sets the bits `set` of the window's style
// (GWL_STYLE) or extended style (GWL_EXSTYLE), noting what those bits were
// the first time the engine touched them.
void changeStyleBits(HWND window, int which, LONG_PTR clear, LONG_PTR set);

// Notes a colour a list view (LVM_SETTEXTBKCOLOR, LVM_SETTEXTCOLOR) or tree
// view (TVM_SETBKCOLOR, TVM_SETTEXTCOLOR) had before the engine set its own.
void noteListColour(HWND window, UINT setMessage, LRESULT previous);

// Notes that the engine set one of the host's look properties on `window`
// itself (a default the host did not give); taking the skin off removes it.
void noteEngineProperty(HWND window, const char* name);

// Puts back every noted style bit and colour of `window` and forgets them;
// bits the host changed itself since keep the host's value only outside the
// ones the engine touched.
void giveBackHostChanges(HWND window);

// Forgets the notes of windows that no longer exist.
void forgetDeadHostChanges();

// Windows with notes (for tests).
int notedHostWindowCount();

}  // namespace skin
