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

COLORREF screenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF colour = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return colour;
}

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
  // Let its first paint finish.
  Sleep(500);

  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(window, "Hw_lbID")), 1) << "not in the engine's registry";
  EXPECT_NE(GetPropA(window, "Hw_hProc"), nullptr) << "not subclassed by the engine";
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(window, region), ERROR) << "no rounded window region";
  DeleteObject(region);

  // The engine fills the window with the colour it was given and draws the
  // title and the caption buttons over it.
  RECT r = {};
  GetWindowRect(window, &r);
  const COLORREF body = RGB(210, 225, 240);
  EXPECT_EQ(screenPixel(r.left + 120, r.top + 120), body);
  int drawn = 0;
  for (int y = r.top + 4; y < r.top + 22; ++y)
    for (int x = r.left + 20; x < r.right - 10; ++x)
      if (screenPixel(x, y) != body) ++drawn;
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
