// Drives a running colourwall.exe from the outside: starts it, finds its
// windows, clicks its buttons and reads back what it shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gametest {

// A direct child of the main window, as the window system reports it.
struct Child {
  HWND window = nullptr;
  int id = 0;
  RECT rect = {};  // in the main window's client coordinates
  bool visible = false;
  bool enabled = false;
};

// The main window's children in z-order (topmost first), and by ID.
struct Children {
  std::vector<Child> inZOrder;
  std::map<int, Child> byId;
  const Child* find(int id) const;
};

// A copy of the main window's client area as shown on the screen.
class Picture {
 public:
  bool empty() const { return pixels_.empty(); }
  COLORREF at(int x, int y) const;  // client coordinates; CLR_INVALID outside
  bool operator==(const Picture& other) const { return pixels_ == other.pixels_; }
  bool operator!=(const Picture& other) const { return !(*this == other); }

 private:
  friend Picture capture(HWND window);
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Grabs the client area of `window` from the screen.
Picture capture(HWND window);

// One colourwall.exe process and its main window.
class Game {
 public:
  // Starts colourwall.exe from this program's directory; false on failure.
  bool start();
  // Closes the main window and waits for the process; its exit code, or -1.
  int close();
  ~Game();

  HWND main() const { return main_; }
  HWND control(int id) const { return GetDlgItem(main_, id); }
  DWORD processId() const { return process_.dwProcessId; }

  // Clicks a button and returns when the game has handled the click.
  void click(int id);
  // Posts a click and returns at once (the caller pumps and watches).
  void postClick(int id);
  // Returns when the game's thread has handled everything sent before.
  void sync();

  Children children() const;
  std::string text(HWND window) const;  // WM_GETTEXT, any process
  // The text the window system keeps for a label or button (no message to
  // the game, so much cheaper than text() for many windows).
  std::string caption(HWND window) const;
  // The window's picture once the screen holds still (two equal grabs in a
  // row); with `repaintAll`, after making every window repaint itself.
  Picture settledPicture(bool repaintAll = false);

 private:
  PROCESS_INFORMATION process_ = {};
  HWND main_ = nullptr;
};

// Processes this thread's messages for up to `ms` milliseconds, or until
// `done` returns true.
template <typename Done>
bool pumpUntil(Done done, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (done()) return true;
    if (GetTickCount() - start > ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

}  // namespace gametest
