// Runs skingallery.exe as a child process inside the test's Wine desktop and
// drives it from the outside with real mouse input.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "picture.h"

namespace reftest {

// A control of the gallery's process: a direct child of the top-level window
// of class `window`, picked by its class and either its text or its place
// among the children of that class (0-based, in the order the window lists them).
struct Target {
  const char* window = "SkinGalleryWindow";
  const char* className = nullptr;
  const char* text = nullptr;  // code page 936, as the gallery writes it
  int index = 0;
};

// The folder of the project's executables (CW_BIN_DIR, else this program's own).
std::string binDirectory();
// A path from the environment: Unix paths become Wine's Z: drive paths.
std::string windowsPath(const std::string& path);
// Code page 936 text as UTF-8, for the test log.
std::string utf8(const std::string& ansi);

class Gallery {
 public:
  ~Gallery();
  // Starts skingallery.exe --still --page N (with --opaque: opaque controls;
  // with --dark: the dark skin) and waits for its window; false with a reason
  // on failure.
  bool start(int page, bool opaque, bool dark, std::string& error);
  // Closes the gallery and waits for its process to end.
  void close();

  HWND window() const { return window_; }
  // The control `target` names, or nullptr.
  HWND find(const Target& target) const;

  // The gallery's visible top-level windows: the gallery window, the
  // image-button window, a dropped combo list, ... topmost first.
  std::vector<HWND> windows() const;
  // The screen area they cover.
  RECT area() const;
  // That area as on the screen, with the caret (which blinks) masked.
  Picture grab() const;
  // Waits until the picture differs from `before` (true) or `ms` pass (false).
  bool waitForChange(const Picture& before, DWORD ms) const;
  // The picture once it has held still for `stillMs`; empty when it never
  // does within `ms`.
  Picture settledPicture(DWORD stillMs = 300, DWORD ms = 15000) const;
  // "Button "普通按钮" in SkinGalleryWindow": the innermost visible window at
  // a screen point, for failure messages.
  std::string describeWindowAt(POINT screen) const;

 private:
  PROCESS_INFORMATION process_ = {};
  HWND window_ = nullptr;
};

// Real mouse input (SendInput), at screen coordinates of the Wine desktop.
void moveMouse(POINT screen);
// Moves the mouse to where it hovers nothing of the gallery.
void parkMouse();
void click();
// The centre of a window, in screen coordinates.
POINT centreOf(HWND window);

// Processes this thread's messages for `ms` milliseconds.
void pumpFor(DWORD ms);

}  // namespace reftest
