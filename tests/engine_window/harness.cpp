/*
 * Builds skinned test windows of one host class whose procedure records in the global hostLog what
 * the engine passes on, and swallows system commands and caption drags so no modal loop starts.
 * TestWindow hands its WindowSetup to WM_CREATE through CreateWindowExA's creation parameter, and
 * there the children are made before the skin is applied. startEngineOnce starts the engine once
 * per process and installs a part hook that counts full renders. The other helpers pump the
 * message queue, force renders, and read or compare pixels of a window's frame canvas, found
 * through skinRegistry.
 */
#include "harness.h"

#include <cstdio>
#include <cstdlib>

#include "skin/core/frame.h"
#include "skin/gdiplus/gdiplus_objects.h"

namespace enginetest {

HostLog hostLog;

namespace {

const char kHostClass[] = "EngineWindowTestHost";

struct CreateParams {
  const WindowSetup* setup;
};

// WM_CREATE is sent inside CreateWindowExA, so the CreateParams on the constructor's stack is
// still alive here; the setup is read only during creation.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* params = static_cast<CreateParams*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      if (params->setup->children) params->setup->children(window);
      skin::applySkin(window, params->setup->options);
      return 0;
    }
    case WM_SYSCOMMAND:
      hostLog.sysCommands.push_back(wParam);
      return 0;  // no real size, move, minimise or close loops in the tests
    // A caption press is counted and swallowed; any other non-client press falls through to
    // DefWindowProcA.
    case WM_NCLBUTTONDOWN:
      if (wParam == HTCAPTION) {
        ++hostLog.moveLoops;
        return 0;
      }
      break;
    case WM_NCDESTROY:
      ++hostLog.ncDestroys;
      break;
    case WM_COMMAND:
      ++hostLog.commands;
      return 0;
    case WM_DRAWITEM:
      ++hostLog.drawItems;
      // Answering TRUE lets a test tell the engine passed WM_DRAWITEM on, since the engine's
      // answer becomes this one.
      return TRUE;
    case kPing:
      return kPingAnswer;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void registerHostClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = hostProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = nullptr;  // the engine's resize cursors are not overwritten
  windowClass.lpszClassName = kHostClass;
  RegisterClassExA(&windowClass);
  registered = true;
}

int renderCount = 0;

// Only the canvas part is counted, so a render adds one per canvas part drawn.
void countRender(skin::FramePart part) {
  if (part == skin::FramePart::kCanvas) ++renderCount;
}

}  // namespace

int fullRenders() { return renderCount; }

void startEngineOnce() {
  static bool started = false;
  if (started) return;
  skin::startEngine();
  skin::setFramePartHook(countRender);
  // The test program has no icon resource; the caption draws a stock icon.
  if (!skin::skinIcon) skin::skinIcon = LoadIconA(nullptr, IDI_APPLICATION);
  // Keep the cursor away from the test windows.
  SetCursorPos(1270, 790);
  started = true;
}

TestWindow::TestWindow(const WindowSetup& setup) {
  startEngineOnce();
  registerHostClass();
  CreateParams params{&setup};
  hwnd_ = CreateWindowExA(0, kHostClass, "Engine window test", setup.style, 100, 100, setup.width, setup.height,
                          nullptr, nullptr, GetModuleHandleA(nullptr), &params);
  // SW_SHOWNOACTIVATE leaves focus where it is; UpdateWindow delivers the first WM_PAINT before
  // the constructor returns.
  if (hwnd_ && setup.visible) {
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
  }
}

TestWindow::~TestWindow() { destroy(); }

void TestWindow::destroy() {
  // IsWindow covers a window the test already destroyed; clearing hwnd_ turns the destructor's
  // later call into a no-op.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

int TestWindow::index() const { return skin::skinRegistry.find(hwnd_); }

skin::SkinRecord& TestWindow::record() const {
  int i = index();
  // find returns 0 for an unregistered window, so index 0 never names a record; aborting stops the
  // test instead of returning a bad reference.
  if (i == 0) {
    std::fprintf(stderr, "window %p is not in the skin registry\n", static_cast<void*>(hwnd_));
    std::abort();
  }
  return skin::skinRegistry[i];
}

void pump(int ms) {
  // The loop compares a signed difference so GetTickCount wrapping does not end it early: end 0x10
  // with the tick at 0xFFFFFFF0 gives 0xFFFFFFE0, which is -32 as LONG, so the loop goes on. The
  // do-while dispatches pending messages once even for ms 0.
  DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(1);
  } while (static_cast<LONG>(GetTickCount() - end) < 0);
}

bool waitFor(const std::function<bool()>& done, int ms) {
  DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  while (!done()) {
    // On timeout done is asked once more, so a condition met during the last pump still counts.
    if (static_cast<LONG>(GetTickCount() - end) >= 0) return done();
    pump(5);
  }
  return true;
}

void renderNow(HWND window) {
  int index = skin::skinRegistry.find(window);
  // needsFullRepaint makes the paint render afresh; an unregistered window is still invalidated
  // and updated.
  if (index) skin::skinRegistry[index].needsFullRepaint = 1;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

COLORREF canvasPixel(HWND window, int x, int y) {
  int index = skin::skinRegistry.find(window);
  // A missing record or canvas yields CLR_INVALID, which closeTo never matches.
  if (!index || !skin::skinRegistry[index].frameCanvas) return CLR_INVALID;
  return GetPixel(skin::skinRegistry[index].frameCanvas.dc(), x, y);
}

std::string makePng(int width, int height, const std::function<unsigned(int, int)>& colour) {
  startEngineOnce();
  skin::BitmapObj bitmap;
  // An empty string when the bitmap cannot be made.
  if (!bitmap.fromScan0(width, height)) return std::string();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, colour(x, y));
  return bitmap.encodePng();
}

bool closeTo(COLORREF a, COLORREF b, int tolerance) {
  if (a == CLR_INVALID || b == CLR_INVALID) return false;
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
         std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

std::string describe(COLORREF colour) {
  char text[32];
  std::snprintf(text, sizeof(text), "rgb(%d,%d,%d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

}  // namespace enginetest
