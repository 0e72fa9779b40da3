// Unicode hosts: a window and controls made with the wide functions stay
// Unicode when skinned, keep every character they are given, and the engine
// draws their texts whole. ANSI hosts stay ANSI.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"
#include "skin/controls/push_button.h"
#include "skin/core/control_kit.h"
#include "skin/core/subclass.h"
#include "test_windows.h"

namespace {

using enginetest::startEngineOnce;

// Thai, Hangul, an emoji (a surrogate pair) and two characters code page 936
// does hold: everything but the last two is lost through the code page.
const wchar_t kMixed[] = L"\u0e01\u0e02 \ud55c\uae00 \U0001F600 \u00e9\u6807";
const wchar_t kHangul[] = L"\ud55c\uae00\ud55c\uae00";
const wchar_t kQuestions[] = L"????";  // what the code page makes of kHangul

const wchar_t kWideHostClass[] = L"EngineWindowUnicodeHost";
const char kAnsiHostClass[] = "EngineWindowAnsiHost";

// The children every host gets, by class; created before the skin.
struct Child {
  const char* windowClass;
  DWORD style;
  int x, y, w, h;
};
const Child kChildren[] = {
    {"Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 60, 120, 30},
    {"Button", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20, 100, 160, 24},
    {"Edit", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 20, 130, 200, 24},
    {"Edit", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 20, 160, 200, 60},
    {"ComboBox", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, 240, 60, 140, 120},
    {"ComboBox", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 240, 100, 140, 120},
    {"ListBox", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_HASSTRINGS, 240, 140, 140, 80},
};
const int kPushButton = 0, kCheckBox = 1, kEdit = 2, kMultiLineEdit = 3, kDropDown = 4, kDropDownList = 5,
          kListBox = 6;

template <class Char>
void createChildren(HWND parent, const Char* caption);

template <>
void createChildren<wchar_t>(HWND parent, const wchar_t* caption) {
  int id = 100;
  for (const Child& c : kChildren) {
    std::wstring wideClass(c.windowClass, c.windowClass + strlen(c.windowClass));
    CreateWindowExW(0, wideClass.c_str(), caption, c.style, c.x, c.y, c.w, c.h, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), GetModuleHandleW(nullptr), nullptr);
  }
}

template <>
void createChildren<char>(HWND parent, const char* caption) {
  int id = 100;
  for (const Child& c : kChildren)
    CreateWindowExA(0, c.windowClass, caption, c.style, c.x, c.y, c.w, c.h, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), GetModuleHandleA(nullptr), nullptr);
}

// The options the next host is skinned with.
skin::SkinOptions hostOptions() {
  skin::SkinOptions options;
  options.drawCaption = true;
  return options;
}
skin::SkinOptions nextOptions = hostOptions();

LRESULT CALLBACK wideHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* caption = static_cast<const wchar_t*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    createChildren(window, caption);
    skin::applySkin(window, nextOptions);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ansiHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* caption = static_cast<const char*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    createChildren(window, caption);
    skin::applySkin(window, nextOptions);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A skinned host made with the wide functions: title and child captions `text`.
HWND createWideHost(const wchar_t* text, int x = 60, int y = 60) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = wideHostProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWideHostClass;
    RegisterClassExW(&windowClass);
    registered = true;
  }
  HWND window = CreateWindowExW(0, kWideHostClass, text, WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, x, y, 420, 260,
                                nullptr, nullptr, GetModuleHandleW(nullptr), const_cast<wchar_t*>(text));
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return window;
}

// The same host made with the ANSI functions.
HWND createAnsiHost(const char* text) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = ansiHostProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kAnsiHostClass;
    RegisterClassExA(&windowClass);
    registered = true;
  }
  HWND window = CreateWindowExA(0, kAnsiHostClass, text, WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 60, 60, 420,
                                260, nullptr, nullptr, GetModuleHandleA(nullptr), const_cast<char*>(text));
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return window;
}

// The host's own children in the table's order (the engine adds windows of
// its own beside them: simulated scroll bars).
std::vector<HWND> childrenOf(HWND window) {
  std::vector<HWND> children;
  for (int i = 0; i < static_cast<int>(std::size(kChildren)); ++i) children.push_back(GetDlgItem(window, 100 + i));
  return children;
}

// Destroys the host windows at the end of a test, also after a failed assertion.
struct Hosts {
  std::vector<HWND> windows;
  ~Hosts() {
    for (HWND window : windows) DestroyWindow(window);
    testsupport::pump();
  }
};

std::wstring textOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return buffer;
}

bool skinned(HWND control) { return GetPropA(control, "Hw_hProc") != nullptr; }

// The pixels of the frame's caption band where the title goes.
std::vector<DWORD> titlePixels(HWND window) {
  int index = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, "Hw_lbID")));
  skin::SkinRecord* record = skin::skinRegistry.at(index);
  if (!record || !record->frameCanvas) return {};
  return testsupport::grabPixels(record->frameCanvas.dc(), RECT{20, 4, 220, record->captionHeight - 2});
}

TEST(Unicode, SkinnedWideWindowsKeepEveryCharacter) {
  startEngineOnce();
  Hosts hosts;
  HWND window = createWideHost(L"host");
  ASSERT_TRUE(window);
  hosts.windows.push_back(window);
  std::vector<HWND> children = childrenOf(window);
  EXPECT_TRUE(IsWindowUnicode(window));
  for (HWND child : children) {
    ASSERT_TRUE(child);
    EXPECT_TRUE(skinned(child)) << "child " << GetDlgCtrlID(child);
    EXPECT_TRUE(IsWindowUnicode(child)) << "child " << GetDlgCtrlID(child);
  }

  // Texts set through the window, the skinned controls and the combo's edit.
  SetWindowTextW(window, kMixed);
  EXPECT_EQ(textOf(window), kMixed);
  for (int i : {kPushButton, kCheckBox, kEdit, kMultiLineEdit, kDropDown}) {
    SendMessageW(children[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kMixed));
    EXPECT_EQ(textOf(children[i]), kMixed) << "child " << i;
  }

  // List items, read back as the host reads them.
  for (int i : {kDropDown, kDropDownList}) {
    SendMessageW(children[i], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kMixed));
    wchar_t item[64] = {};
    SendMessageW(children[i], CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, kMixed) << "combo " << i;
  }
  SendMessageW(children[kListBox], LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kMixed));
  wchar_t item[64] = {};
  SendMessageW(children[kListBox], LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, kMixed);

  // Typed one UTF-16 unit at a time, as the keyboard delivers them.
  HWND typed = children[kMultiLineEdit];
  SetWindowTextW(typed, L"");
  for (const wchar_t* c = kMixed; *c; ++c) SendMessageW(typed, WM_CHAR, *c, 1);
  EXPECT_EQ(textOf(typed), kMixed);
}

TEST(Unicode, SkinnedAnsiWindowsStayAnsi) {
  startEngineOnce();
  const char kTitle[] = "\xb1\xea\xcc\xe2";  // "标题"
  Hosts hosts;
  HWND window = createAnsiHost(kTitle);
  ASSERT_TRUE(window);
  hosts.windows.push_back(window);
  EXPECT_FALSE(IsWindowUnicode(window));
  for (HWND child : childrenOf(window)) {
    ASSERT_TRUE(child);
    EXPECT_TRUE(skinned(child));
    EXPECT_FALSE(IsWindowUnicode(child)) << "child " << GetDlgCtrlID(child);
    if (GetDlgCtrlID(child) == 100 + kDropDownList) continue;  // its text is its selected item's
    SendMessageA(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kTitle));
    char text[32] = {};
    GetWindowTextA(child, text, 32);
    EXPECT_STREQ(text, kTitle) << "child " << GetDlgCtrlID(child);
  }
  EXPECT_EQ(textOf(window), L"\u6807\u9898");
}

// The title and a push button's caption are drawn from the wide text: a
// Hangul title does not come out as the question marks the code page makes
// of it, and a title set after skinning draws as one the window was made with.
TEST(Unicode, WideTitlesAndCaptionsDrawWhole) {
  startEngineOnce();
  Hosts hosts;
  HWND hangul = createWideHost(kHangul);
  HWND questions = createWideHost(kQuestions, 500, 60);
  hosts.windows = {hangul, questions};
  ASSERT_TRUE(hangul && questions);
  testsupport::pump();
  std::vector<DWORD> hangulTitle = titlePixels(hangul);
  ASSERT_FALSE(hangulTitle.empty());
  EXPECT_NE(hangulTitle, titlePixels(questions));

  SetWindowTextW(questions, kHangul);
  testsupport::pump();
  EXPECT_EQ(titlePixels(questions), hangulTitle) << "a title set later draws as one given at creation";

  // The push buttons: the same place in windows of the same size.
  auto buttonPixels = [](HWND window) {
    HWND button = GetDlgItem(window, 100 + kPushButton);
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    testsupport::pump();
    HDC dc = GetDC(button);
    RECT r = {};
    GetClientRect(button, &r);
    std::vector<DWORD> pixels = testsupport::grabPixels(dc, r);
    ReleaseDC(button, dc);
    return pixels;
  };
  std::vector<DWORD> hangulButton = buttonPixels(hangul);
  SetWindowTextW(GetDlgItem(questions, 100 + kPushButton), kQuestions);
  EXPECT_NE(buttonPixels(questions), hangulButton);
  SetWindowTextW(GetDlgItem(questions, 100 + kPushButton), kHangul);
  EXPECT_EQ(buttonPixels(questions), hangulButton);
}

}  // namespace

namespace {

// Bottom-bar items given with UTF-16 texts draw them whole; an ANSI item
// draws as the same text given wide.
TEST(Unicode, WideBottomBarItemsDrawWhole) {
  startEngineOnce();
  auto barPixels = [](const std::function<void(skin::SkinOptions&)>& items) {
    nextOptions = hostOptions();
    nextOptions.bottomBarHeight = 24;
    items(nextOptions);
    Hosts hosts;
    HWND window = createWideHost(L"bar");
    hosts.windows.push_back(window);
    nextOptions = hostOptions();
    testsupport::pump();
    int index = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, "Hw_lbID")));
    skin::SkinRecord* record = skin::skinRegistry.at(index);
    if (!record || !record->frameCanvas) return std::vector<DWORD>();
    const skin::BoxRect& bar = record->bottomBarRect;
    return testsupport::grabPixels(record->frameCanvas.dc(), RECT{bar.x, bar.y, bar.x + bar.width, bar.y + bar.height});
  };
  const COLORREF white = RGB(255, 255, 255);
  std::vector<DWORD> ansi = barPixels([&](skin::SkinOptions& o) {
    o.bottomBarItems = std::vector<skin::BottomBarItem>{{120, "\xb1\xea\xcc\xe2", {}, white}};  // "标题"
  });
  ASSERT_FALSE(ansi.empty());
  EXPECT_EQ(barPixels([&](skin::SkinOptions& o) {
              o.bottomBarItemsW = std::vector<skin::BottomBarItemW>{{120, L"\u6807\u9898", {}, white}};
            }),
            ansi);
  std::vector<DWORD> hangul = barPixels([&](skin::SkinOptions& o) {
    o.bottomBarItemsW = std::vector<skin::BottomBarItemW>{{120, kHangul, {}, white}};
  });
  EXPECT_NE(hangul, barPixels([&](skin::SkinOptions& o) {
              o.bottomBarItemsW = std::vector<skin::BottomBarItemW>{{120, kQuestions, {}, white}};
            }));
  EXPECT_NE(hangul, ansi);
}

}  // namespace

namespace {

// The engine remembers which windows it subclassed wide; windows that are gone
// are forgotten, so a program that makes and destroys Unicode windows all day
// does not grow the list.
TEST(Unicode, WindowsThatAreGoneAreForgotten) {
  startEngineOnce();
  for (int round = 0; round < 30; ++round) {
    Hosts hosts;
    hosts.windows.push_back(createWideHost(L"round"));
  }
  EXPECT_LE(skin::detail::wideSubclassCount(), 64 + 2 * 10) << "30 hosts of 8 windows each were made and destroyed";
}

}  // namespace
