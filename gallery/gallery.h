// The gallery window, for the gallery program and for programs that drive it
// in-process (the soak run).
#pragma once

#include <windows.h>

namespace gallery {

struct Settings {
  int page = 0;             // 0-based page (pages.h)
  bool seeThrough = true;   // see-through controls (else opaque ones)
  bool still = false;       // no timers move anything
  bool dark = false;        // the dark skin: a dark background, light texts
};

// Creates and shows the gallery window (the engine must be started). x and y
// CW_USEDEFAULT: centred on the screen. Null when it cannot be created.
HWND createGallery(const Settings& settings, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int show = SW_SHOWNORMAL);

// Takes the skin off the gallery window, or puts it on again (as the
// everyday page's switch does).
void setSkinned(HWND window, bool on);

// Re-skins the gallery window with the dark skin or the usual one (as the
// everyday page's dark switch does); a window with its skin off keeps it off.
void setDark(HWND window, bool dark);

// Whether closing the gallery ends the message loop (on by default).
void setQuitOnClose(bool quit);

}  // namespace gallery
