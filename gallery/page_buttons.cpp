// The button page: push buttons in the vector look (default, plain, disabled,
// with a hot key), check boxes and radio buttons, and a second small skinned
// window whose push buttons use the nine-part image skin.
#include <cstddef>
#include <string>

#include "pages.h"
#include "skin/skin.h"

// The image-skin pictures (tools/make_button_pictures.py), compiled into the engine's data.
namespace skin::pictures {
extern const unsigned char button_skin_normal_png[];
extern const std::size_t button_skin_normal_png_size;
extern const unsigned char button_skin_hot_png[];
extern const std::size_t button_skin_hot_png_size;
extern const unsigned char button_skin_focus_png[];
extern const std::size_t button_skin_focus_png_size;
extern const unsigned char button_skin_disabled_png[];
extern const std::size_t button_skin_disabled_png_size;
}  // namespace skin::pictures

namespace gallery {
namespace {

const char kImageWindowClass[] = "SkinGalleryImageButtons";
const UINT kShowImageWindow = WM_APP + 1;
const int kImageWindowWidth = 250;
const int kImageWindowHeight = 200;

// Where the image-button window goes: the right end of the page, in the
// gallery's client coordinates.
HWND pageOwner = nullptr;
POINT imageWindowSpot = {0, 0};

HWND child(HWND parent, const char* text, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, dp(x), dp(y), dp(w), dp(h), parent,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

std::string bytes(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

const skin::ButtonImage& buttonImage() {
  static skin::ButtonImage image;
  if (!image.loaded()) {
    using namespace skin::pictures;
    image.load(bytes(button_skin_normal_png, button_skin_normal_png_size),
               bytes(button_skin_hot_png, button_skin_hot_png_size),
               bytes(button_skin_focus_png, button_skin_focus_png_size),
               bytes(button_skin_disabled_png, button_skin_disabled_png_size));
  }
  return image;
}

void createImageButtons(HWND window) {
  const int x = 20, w = kImageWindowWidth - 40;
  child(window, "\xc8\xb7\xb6\xa8", BS_DEFPUSHBUTTON, x, 40, w, 32);       // "确定"
  child(window, "\xc8\xa1\xcf\xfb", BS_PUSHBUTTON, x, 84, w, 32);          // "取消"
  child(window, "\xbd\xfb\xd3\xc3", BS_PUSHBUTTON | WS_DISABLED, x, 128, w, 32);  // "禁用"
  skin::SkinOptions options;
  options.resizable = false;
  options.backgroundColour = RGB(238, 242, 247);
  options.buttonImage = &buttonImage();
  skin::applySkin(window, options);
}

// Shown once the gallery's message loop runs, over the right end of the page.
void showImageWindow(HWND window) {
  POINT spot = {dp(imageWindowSpot.x), dp(imageWindowSpot.y)};
  ClientToScreen(pageOwner, &spot);
  SetWindowPos(window, nullptr, spot.x, spot.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOWNOACTIVATE);
}

LRESULT CALLBACK imageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      createImageButtons(window);
      return 0;
    case kShowImageWindow:
      showImageWindow(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void createImageWindow(HWND owner) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = imageWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kImageWindowClass;
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kImageWindowClass, "\xcd\xbc\xc6\xac\xb0\xb4\xc5\xa5",  // "图片按钮"
                                WS_POPUP, 0, 0, dp(kImageWindowWidth), dp(kImageWindowHeight), owner, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  PostMessageA(window, kShowImageWindow, 0, 0);
}

}  // namespace

void createButtonPage(HWND parent, const RECT& area) {
  const int x = area.left + 10, y = area.top + 10;
  const int w = 110, h = 30, gap = 10;
  CreateWindowExA(WS_EX_TRANSPARENT, "Static", "\xb0\xb4\xc5\xa5\xd3\xeb\xb8\xb4\xd1\xa1\xbf\xf2",  // "按钮与复选框"
                  WS_CHILD | WS_VISIBLE | SS_LEFT, dp(x), dp(y), dp(200), dp(16), parent, nullptr, GetModuleHandleA(nullptr),
                  nullptr);

  // Push buttons: the vector look.
  const int row1 = y + 26;
  child(parent, "\xc4\xac\xc8\xcf\xb0\xb4\xc5\xa5", BS_DEFPUSHBUTTON, x, row1, w, h);                    // "默认按钮"
  child(parent, "\xc6\xd5\xcd\xa8\xb0\xb4\xc5\xa5", BS_PUSHBUTTON, x + (w + gap), row1, w, h);           // "普通按钮"
  child(parent, "\xbd\xfb\xd3\xc3\xb0\xb4\xc5\xa5", BS_PUSHBUTTON | WS_DISABLED, x + 2 * (w + gap), row1, w, h);  // "禁用按钮"
  child(parent, "&\xbf\xec\xbd\xdd\xbc\xfc", BS_PUSHBUTTON, x + 3 * (w + gap), row1, w, h);              // "&快捷键"

  // Check boxes: drawn from the picture set; a press plays the mark animation.
  const int row2 = row1 + h + 16;
  HWND checked = child(parent, "\xd7\xd4\xb6\xaf\xb8\xb4\xd1\xa1\xbf\xf2", BS_AUTOCHECKBOX, x, row2, w, 22);  // "自动复选框"
  SendMessageA(checked, BM_SETCHECK, BST_CHECKED, 0);
  child(parent, "\xb8\xb4\xd1\xa1\xbf\xf2", BS_AUTOCHECKBOX, x + (w + gap), row2, w, 22);  // "复选框"
  HWND disabledCheck = child(parent, "\xbd\xfb\xd3\xc3\xb8\xb4\xd1\xa1\xbf\xf2", BS_AUTOCHECKBOX | WS_DISABLED,
                             x + 2 * (w + gap), row2, w, 22);  // "禁用复选框"
  SendMessageA(disabledCheck, BM_SETCHECK, BST_CHECKED, 0);

  // Radio buttons: one group; drawn as shapes, with a glow ring when hot.
  const int row3 = row2 + 22 + 14;
  HWND first = child(parent, "\xb5\xa5\xd1\xa1\xd2\xbb", BS_AUTORADIOBUTTON | WS_GROUP, x, row3, w, 22);  // "单选一"
  SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);
  child(parent, "\xb5\xa5\xd1\xa1\xb6\xfe", BS_AUTORADIOBUTTON, x + (w + gap), row3, w, 22);  // "单选二"
  child(parent, "\xbd\xfb\xd3\xc3\xb5\xa5\xd1\xa1", BS_AUTORADIOBUTTON | WS_DISABLED, x + 2 * (w + gap), row3, w,
        22);  // "禁用单选"

  // The image-skinned buttons live in a window of their own: the image skin
  // is an option of the whole window it is applied to.
  pageOwner = parent;
  imageWindowSpot = {x + 4 * (w + gap) + 20, area.top};
  createImageWindow(parent);
}

}  // namespace gallery
