/* The smallest C program with a skinned window, through skin.dll: the engine
 * is started once, and the window's creation handler creates its controls and
 * applies the skin. A Unicode program: its texts may be in any script. */
#include <windows.h>

#include "skin/skin_c.h"

enum { OK_BUTTON = 1 };

static HWND addControl(HWND parent, const WCHAR* windowClass, const WCHAR* text, DWORD style, DWORD exStyle, int x,
                       int y, int width, int height, int id) {
  return CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                         (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
}

static void onCreate(HWND window) {
  /* The controls exist before the skin is applied: SkinApplyW skins them. */
  SKIN_BOTTOM_ITEMW status = {-1, L"\x51c6\x5907\x5c31\x7eea", NULL, 0, RGB(255, 255, 255)}; /* "准备就绪" */
  SKIN_OPTIONSW options = {0};
  addControl(window, L"Static", L"Name:", SS_LEFT, WS_EX_TRANSPARENT, 20, 50, 60, 20, 0);
  addControl(window, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 80, 46, 220, 24, 0);
  addControl(window, L"Button", L"Remember me", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 80, 82, 200, 22, 0);
  addControl(window, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 200, 130, 100, 30, OK_BUTTON);

  options.cbSize = sizeof(options);
  options.fields = SKIN_OPT_BACKGROUNDCOLOUR | SKIN_OPT_BOTTOMBARHEIGHT | SKIN_OPT_BOTTOMBARITEMS;
  options.backgroundColour = RGB(210, 225, 240);
  options.bottomBarHeight = 22;
  options.bottomBarItems = &status;
  options.bottomBarItemCount = 1;
  SkinApplyW(window, &options);
}

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      onCreate(window);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == OK_BUTTON) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  WNDCLASSW windowClass = {0};
  HWND window;
  MSG message;
  (void)previous;
  (void)commandLine;

  if (!SkinStart()) return 1; /* once, on the user-interface thread, before any window is skinned */

  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  windowClass.lpszClassName = L"SkinExampleWindow";
  RegisterClassW(&windowClass);

  /* A borderless window: the engine draws its caption, frame and buttons. */
  window = CreateWindowExW(0, L"SkinExampleWindow", L"Skin example \xd55c\xae00", WS_POPUP | WS_MINIMIZEBOX, 200, 150,
                           340, 210, NULL, NULL, instance, NULL);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return (int)message.wParam;
}
