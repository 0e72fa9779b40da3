// Runs an example program built against the installed engine and checks,
// from outside, that its window is skinned: the engine's window properties,
// the rounded window region, the drawn caption, and its push button made
// owner-drawn. Then presses the button, which closes the program. With
// CW_EXAMPLE_ATTACH=1 the program is one started by someone else (the
// README's run command): the probe finds its window and closes it the same way.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string examplePath() {
  const char* path = std::getenv("CW_EXAMPLE_EXE");
  std::string result = path ? path : "";
  // The path is a Unix one: Wine maps / to drive Z:.
  if (!result.empty() && result[0] == '/') result = "Z:" + result;
  for (char& c : result)
    if (c == '/') c = '\\';
  return result;
}

HWND waitForWindow(const char* windowClass, DWORD ms) {
  DWORD end = GetTickCount() + ms;
  for (;;) {
    HWND window = FindWindowA(windowClass, nullptr);
    if (window && IsWindowVisible(window)) return window;
    if (GetTickCount() > end) return nullptr;
    Sleep(50);
  }
}

// The screen's pixels in a rectangle, in one read (0x00RRGGBB, rows top down).
std::vector<DWORD> screenPixels(const RECT& r) {
  int width = r.right - r.left, height = r.bottom - r.top;
  std::vector<DWORD> pixels;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, previous);
    const DWORD* p = static_cast<const DWORD*>(bits);
    pixels.assign(p, p + static_cast<size_t>(width) * height);
    for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// 0x00RRGGBB of a COLORREF.
DWORD rgbOf(COLORREF colour) { return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour); }

}  // namespace

TEST(InstalledEngine, ExampleWindowIsSkinnedAndClosesWithItsButton) {
  const char* attachValue = std::getenv("CW_EXAMPLE_ATTACH");
  const bool attach = attachValue && std::string(attachValue) == "1";
  PROCESS_INFORMATION process = {};
  if (!attach) {
    std::string exe = examplePath();
    ASSERT_FALSE(exe.empty()) << "CW_EXAMPLE_EXE not set";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    ASSERT_TRUE(
        CreateProcessA(exe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        << "cannot start " << exe;
  }

  HWND window = waitForWindow("SkinExampleWindow", 20000);
  ASSERT_NE(window, nullptr) << "no example window";

  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(window, "Hw_lbID")), 1) << "not in the engine's registry";
  EXPECT_NE(GetPropA(window, "Hw_hProc"), nullptr) << "not subclassed by the engine";
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(window, region), ERROR) << "no rounded window region";
  DeleteObject(region);

  // The engine fills the window with the colour it was given and draws the
  // title and the caption buttons over it.
  // Read until its first paint is on the screen (10 s at most).
  RECT r = {};
  GetWindowRect(window, &r);
  const DWORD body = rgbOf(RGB(210, 225, 240));
  DWORD bodyPixel = 0;
  int drawn = 0;
  for (DWORD end = GetTickCount() + 10000; GetTickCount() < end; Sleep(50)) {
    bodyPixel = screenPixels(RECT{r.left + 120, r.top + 120, r.left + 121, r.top + 121}).at(0);
    drawn = 0;
    for (DWORD pixel : screenPixels(RECT{r.left + 20, r.top + 4, r.right - 10, r.top + 22}))
      if (pixel != body) ++drawn;
    if (bodyPixel == body && drawn > 50) break;
  }
  EXPECT_EQ(bodyPixel, body) << "the body is not in the colour the example gave";
  EXPECT_GT(drawn, 50) << "no title or caption buttons drawn";

  HWND ok = FindWindowExA(window, nullptr, "Button", "OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(ok, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << "push button not skinned";

  PostMessageA(window, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
  if (attach) {
    // Its owner sees it exit.
    DWORD end = GetTickCount() + 20000;
    while (IsWindow(window) && GetTickCount() < end) Sleep(50);
    EXPECT_FALSE(IsWindow(window)) << "the example did not close";
    return;
  }
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0) << "the example did not close";
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}
