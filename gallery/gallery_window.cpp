// The gallery window: borderless, skinned with a background picture, help and
// menu buttons and a bottom bar, holding a group of ordinary controls, one page
// of skinned control kinds (pages.h), the buttons that switch pages and the
// see-through switch. Switching re-creates the window at the same place, so
// every page is skinned the way a host program's window is: once, at its
// creation.
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "gallery.h"
#include "pages.h"
#include "skin/skin.h"

namespace gallery::pictures {
extern const unsigned char background_png[];
extern const std::size_t background_png_size;
extern const unsigned char badge_png[];
extern const std::size_t badge_png_size;
}  // namespace gallery::pictures

namespace gallery {
namespace {

const char kClassName[] = "SkinGalleryWindow";
const char kTitle[] = "\xc4\xa7\xb7\xbd\xc7\xbd\xc6\xa4\xb7\xf4\xd2\xfd\xc7\xe6\xd1\xdd\xca\xbe";  // "魔方墙皮肤引擎演示"
const int kWidth = 1000;
const int kHeight = 700;
const int kOkButton = 101;
const int kFirstPageButton = 200;  // + page number
const int kSeeThroughCheck = 300;
const UINT kRecreate = WM_APP + 20;  // re-create with `settings`

HFONT uiFont = nullptr;
Settings settings;
bool recreating = false;
bool quitOnClose = true;

std::string picture(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

HWND child(HWND parent, const char* kind, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h,
           int id = 0) {
  return CreateWindowExA(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, dp(x), dp(y), dp(w), dp(h), parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// The ordinary controls: two buttons, a check box, an edit and a list box.
void createCommonControls(HWND parent, const RECT& area) {
  int x = area.left + 10, y = area.top + 10, w = area.right - area.left - 20;
  child(parent, "Static", "\xb3\xa3\xd3\xc3\xbf\xd8\xbc\xfe", SS_LEFT, WS_EX_TRANSPARENT, x, y, w, 16);  // "常用控件"
  child(parent, "Button", "\xc8\xb7\xb6\xa8", BS_PUSHBUTTON | WS_TABSTOP, 0, x, y + 24, (w - 10) / 2, 28,
        kOkButton);  // "确定"
  child(parent, "Button", "\xc8\xa1\xcf\xfb", BS_PUSHBUTTON | WS_TABSTOP, 0, x + (w + 10) / 2, y + 24, (w - 10) / 2,
        28);  // "取消"
  HWND check = child(parent, "Button", "\xc6\xf4\xd3\xc3\xb6\xaf\xbb\xad\xd0\xa7\xb9\xfb",
                     BS_AUTOCHECKBOX | WS_TABSTOP, 0, x, y + 62, w, 22);  // "启用动画效果"
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  child(parent, "Edit", "\xd4\xda\xd5\xe2\xc0\xef\xca\xe4\xc8\xeb\xce\xc4\xd7\xd6", ES_AUTOHSCROLL | WS_TABSTOP,
        WS_EX_CLIENTEDGE, x, y + 94, w, 24);  // "在这里输入文字"
  HWND list = child(parent, "ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, x, y + 128, w, 130);
  static const char* const kItems[] = {
      "\xb5\xda\xd2\xbb\xcf\xee", "\xb5\xda\xb6\xfe\xcf\xee", "\xb5\xda\xc8\xfd\xcf\xee",  // 第一项 第二项 第三项
      "\xb5\xda\xcb\xc4\xcf\xee",                                                          // 第四项
  };
  for (const char* item : kItems) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(list, LB_SETCURSEL, 0, 0);
}

BOOL CALLBACK setFont(HWND control, LPARAM font) {
  SendMessageA(control, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  return TRUE;
}

// The dark skin: a dark background colour instead of the picture, light texts,
// and the see-through controls tinted only lightly, so they stay dark.
const COLORREF kDarkBackground = RGB(34, 38, 46);
const COLORREF kDarkText = RGB(232, 234, 238);
const COLORREF kDarkDisabledText = RGB(124, 130, 142);
const int kDarkControlAlpha = 40;

// Options apply to the controls skinned from then on.
void setControlOptions() {
  if (settings.dark)
    skin::setControlOptions(true, kDarkControlAlpha);
  else if (settings.seeThrough)
    skin::setControlOptions(true, 160);
  else
    skin::setControlOptions(true);
}

void skinGallery(HWND window) {
  skin::SkinOptions options;
  options.drawCaption = true;  // given explicitly: the caption buttons get tooltips
  options.helpButton = true;
  options.menuButton = true;
  if (settings.dark) {
    options.backgroundColour = kDarkBackground;
    options.textColour = kDarkText;
    options.disabledTextColour = kDarkDisabledText;
  } else {
    options.backgroundPicture = picture(pictures::background_png, pictures::background_png_size);
    options.pictureMode = 0;
  }
  options.bottomBarHeight = 25;
  const COLORREF white = RGB(255, 255, 255);
  options.bottomBarItems = std::vector<skin::BottomBarItem>{
      {200, "\xc4\xa7\xb7\xbd\xc7\xbd\xc6\xa4\xb7\xf4\xd2\xfd\xc7\xe6",  // "魔方墙皮肤引擎"
       picture(pictures::badge_png, pictures::badge_png_size), white},
      {-1, "\xcb\xab\xbb\xf7\xb1\xea\xcc\xe2\xc0\xb8\xbf\xc9\xd7\xee\xb4\xf3\xbb\xaf", {}, white},  // "双击标题栏可最大化"
      {120, "\xb0\xe6\xb1\xbe 1.0", {}, white},  // "版本 1.0"
  };
  skin::applySkin(window, options);
}

// One push button per page, the current one disabled.
void createPageButtons(HWND parent, const RECT& area) {
  int x = area.left + 10, y = area.top, w = area.right - area.left - 20;
  child(parent, "Static", "\xd2\xb3\xc3\xe6", SS_LEFT, WS_EX_TRANSPARENT, x, y, w, 16);  // "页面"
  for (int page = 0; page < kPageCount; ++page) {
    DWORD style = BS_PUSHBUTTON | WS_TABSTOP | (page == settings.page ? WS_DISABLED : 0);
    child(parent, "Button", kPages[page].title, style, 0, x, y + 24 + page * 32, w, 28, kFirstPageButton + page);
  }
  // The same window with opaque controls when unchecked.
  HWND seeThrough = child(parent, "Button", "\xcd\xb8\xc3\xf7\xbf\xd8\xbc\xfe", BS_AUTOCHECKBOX | WS_TABSTOP, 0,
                          x, y + 24 + kPageCount * 32 + 6, w, 22, kSeeThroughCheck);  // "透明控件"
  SendMessageA(seeThrough, BM_SETCHECK, settings.seeThrough ? BST_CHECKED : BST_UNCHECKED, 0);
  // The dark skin always has see-through controls.
  if (settings.dark) EnableWindow(seeThrough, FALSE);
}

void onCreate(HWND window) {
  // Left: the ordinary controls and the page buttons; right: the current page.
  createCommonControls(window, RECT{6, 32, 226, 320});
  // The column ends above the bottom quarter of the background picture, whose
  // fade colour is sampled afresh for every window.
  createPageButtons(window, RECT{6, 310, 226, 640});
  kPages[settings.page].create(window, RECT{230, 32, kWidth - 6, kHeight - 34});
  EnumChildWindows(window, setFont, reinterpret_cast<LPARAM>(uiFont));
  skinGallery(window);
}

// The window goes and comes back at the same place with the new settings.
void recreate(HWND window) {
  RECT place = {};
  GetWindowRect(window, &place);
  recreating = true;
  DestroyWindow(window);
  recreating = false;
  if (!createGallery(settings, place.left, place.top, SW_SHOWNORMAL) && quitOnClose) PostQuitMessage(1);
}

void onCommand(HWND window, int id, int code) {
  if (code != BN_CLICKED) return;
  if (id == kOkButton) {
    std::string title = std::string(kTitle) + " - " + "\xd2\xd1\xc8\xb7\xb6\xa8";  // "已确定"
    SetWindowTextA(window, title.c_str());
  } else if (id >= kFirstPageButton && id < kFirstPageButton + kPageCount && id - kFirstPageButton != settings.page) {
    settings.page = id - kFirstPageButton;
    PostMessageA(window, kRecreate, 0, 0);  // not from inside the click
  } else if (everydaySkinSwitch(id)) {
    setSkinned(window, IsDlgButtonChecked(window, id) == BST_CHECKED);
  } else if (everydayDarkSwitch(id)) {
    setDark(window, IsDlgButtonChecked(window, id) == BST_CHECKED);
  } else if (id == kSeeThroughCheck) {
    settings.seeThrough = !settings.seeThrough;
    PostMessageA(window, kRecreate, 0, 0);
  }
}

LRESULT CALLBACK galleryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      onCreate(window);
      return 0;
    case WM_COMMAND:
      onCommand(window, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      if (lParam && onEverydayNotify(window, *reinterpret_cast<const NMHDR*>(lParam))) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
    case kRecreate:
      recreate(window);
      return 0;
    case WM_DESTROY:
      if (!recreating && quitOnClose) PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

const Page kPages[] = {
    {"\xb0\xb4\xc5\xa5\xd3\xeb\xb1\xe0\xbc\xad", createButtonsAndEditsPage},  // "按钮与编辑"
    {"\xc1\xd0\xb1\xed\xd3\xeb\xca\xd3\xcd\xbc", createListPage},             // "列表与视图"
    {"\xbb\xac\xbf\xe9\xd3\xeb\xbd\xf8\xb6\xc8", createBarPage},              // "滑块与进度"
    {"\xb9\xa4\xbe\xdf\xc0\xb8", createToolbarPage},                              // "工具栏"
    {"\xc8\xd5\xb3\xa3\xb4\xb0\xbf\xda", createEverydayPage},                    // "日常窗口"
};
const int kPageCount = static_cast<int>(sizeof(kPages) / sizeof(kPages[0]));

bool stillMode() { return settings.still; }

bool darkSkin() { return settings.dark; }

int dp(int size) {
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
  }();
  return MulDiv(size, dpi, 96);
}

void createButtonsAndEditsPage(HWND parent, const RECT& area) {
  createButtonPage(parent, RECT{area.left, area.top, area.right, area.top + 218});
  createEditPage(parent, RECT{area.left, area.top + 218, area.right, area.bottom});
}

HWND createGallery(const Settings& wanted, int x, int y, int show) {
  static bool registered = false;
  if (!registered) {
    uiFont = CreateFontA(-dp(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "\xcb\xce\xcc\xe5");  // "宋体"
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;  // a caption double click maximises
    windowClass.lpfnWndProc = galleryProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(windowClass.hInstance, MAKEINTRESOURCEA(0x81));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // What the window shows with its skin switched off.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);
    registered = true;
  }
  settings = wanted;
  if (settings.page < 0 || settings.page >= kPageCount) settings.page = 0;
  // Options apply to the controls skinned from now on: this window's.
  setControlOptions();
  if (x == CW_USEDEFAULT) {
    x = (GetSystemMetrics(SM_CXSCREEN) - dp(kWidth)) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - dp(kHeight)) / 2;
  }
  HWND window = CreateWindowExA(0, kClassName, kTitle, WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, x, y, dp(kWidth),
                                dp(kHeight), nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) return nullptr;
  ShowWindow(window, show);
  UpdateWindow(window);
  return window;
}

void setQuitOnClose(bool quit) { quitOnClose = quit; }

void setDark(HWND window, bool dark) {
  settings.dark = dark;
  EnableWindow(GetDlgItem(window, kSeeThroughCheck), !dark);
  if (skin::removeSkin(window)) {
    setControlOptions();
    skinGallery(window);
  }
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void setSkinned(HWND window, bool on) {
  if (on)
    skinGallery(window);
  else
    skin::removeSkin(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace gallery
