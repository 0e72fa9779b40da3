// The smallest program with a skinned window: the engine is started once, and
// the window's creation handler creates its controls and applies the skin.
#include <windows.h>

#include "skin/skin.h"

namespace {

const int kOkButton = 1;

HWND addControl(HWND parent, const char* windowClass, const char* text, DWORD style, DWORD exStyle, int x, int y,
                int width, int height, int id = 0) {
  return CreateWindowExA(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

void onCreate(HWND window) {
  // The controls exist before the skin is applied: applySkin skins them.
  addControl(window, "Static", "Name:", SS_LEFT, WS_EX_TRANSPARENT, 20, 50, 60, 20);
  addControl(window, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 80, 46, 220, 24);
  addControl(window, "Button", "Remember me", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 80, 82, 200, 22);
  addControl(window, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 200, 130, 100, 30, kOkButton);

  skin::SkinOptions options;
  options.backgroundColour = RGB(210, 225, 240);
  options.bottomBarHeight = 22;
  skin::applySkin(window, options);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      onCreate(window);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kOkButton) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  skin::startEngine();  // once, on the user-interface thread, before any window is skinned

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "SkinExampleWindow";
  RegisterClassA(&windowClass);

  // A borderless window: the engine draws its caption, frame and buttons.
  HWND window = CreateWindowExA(0, "SkinExampleWindow", "Skin example", WS_POPUP | WS_MINIMIZEBOX, 200, 150, 340,
                                210, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
