// Test harness: skinned windows of a host class whose procedure records what
// the engine passed on (system commands, move loops, teardown), and small
// helpers for pumping messages and reading pixels.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/core/engine_state.h"
#include "skin/skin.h"

namespace enginetest {

const DWORD kDefaultStyle = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
const UINT kPing = WM_USER + 5;  // the host answers 1234
const int kPingAnswer = 1234;

// What the host procedure saw since the last reset.
struct HostLog {
  std::vector<WPARAM> sysCommands;  // every WM_SYSCOMMAND (swallowed)
  int moveLoops = 0;                // WM_NCLBUTTONDOWN with HTCAPTION (swallowed)
  int ncDestroys = 0;
  int commands = 0;  // WM_COMMAND
  int drawItems = 0;  // WM_DRAWITEM (answered 1, as a program that draws its items does)
};
extern HostLog hostLog;

void startEngineOnce();

struct WindowSetup {
  skin::SkinOptions options;
  int width = 400;
  int height = 300;
  DWORD style = kDefaultStyle;
  bool visible = true;
  std::function<void(HWND)> children;  // created in WM_CREATE before the skin
};

// A skinned host window at (100, 100), destroyed with the object.
class TestWindow {
 public:
  explicit TestWindow(const WindowSetup& setup);
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow();
  HWND hwnd() const { return hwnd_; }
  operator HWND() const { return hwnd_; }
  int index() const;
  skin::SkinRecord& record() const;
  void destroy();

 private:
  HWND hwnd_ = nullptr;
};

// Processes messages for `ms` milliseconds.
void pump(int ms);
// Pumps until `done` holds or `ms` elapse; the last value of `done`.
bool waitFor(const std::function<bool()>& done, int ms = 2000);

inline LPARAM packPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Renders the frame afresh through WM_PAINT (needsFullRepaint, invalidate, update).
void renderNow(HWND window);
// Full frame renders so far, of any window (counted through the render's part
// hook; a render at an unchanged size keeps its images, so their handles do
// not tell).
int fullRenders();
COLORREF canvasPixel(HWND window, int x, int y);
// A PNG of w x h whose pixels come from `colour` (ARGB).
std::string makePng(int width, int height, const std::function<unsigned(int, int)>& colour);

// Colour channels within `tolerance` of each other.
bool closeTo(COLORREF a, COLORREF b, int tolerance = 2);
std::string describe(COLORREF colour);

}  // namespace enginetest
