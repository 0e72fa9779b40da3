// Skinned buttons as real controls of a skinned window: which styles are
// skinned, clicks, hover fades, pressed and disabled looks, check-box
// animation, radio glyph, teardown during a fade, and random message storms.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "skin/controls/check_box.h"
#include "skin/controls/push_button.h"
#include "skin/core/engine_state.h"
#include "skin/core/layers.h"
#include "skin/core/look_cache.h"
#include "skin/core/primitives.h"
#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/skin.h"
#include "engine_counts.h"
#include "test_windows.h"

namespace {

// ---------------------------------------------------------------------------
// Message pumping, input and pixels.

using testsupport::settle;

// Pumps for a time; only where time itself is what matters (the double-click time).
void pumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG msg;
  do {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(1);
  } while (GetTickCount() - start < milliseconds);
}

// Pumps until `done` holds (checked after every message); false on timeout.
bool pumpUntil(const std::function<bool()>& done, DWORD timeout = 3000) {
  const DWORD start = GetTickCount();
  MSG msg;
  while (!done()) {
    if (GetTickCount() - start > timeout) return false;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      Sleep(1);
    }
  }
  return true;
}

void sendMouse(DWORD flags, int screenX = 0, int screenY = 0) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    input.mi.dx = MulDiv(screenX, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screenY, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  SendInput(1, &input, sizeof(input));
}

// Moves the mouse to a point of a window's client area (real input), in two
// steps a pixel apart. Inside a Wine virtual desktop the cursor position trails
// the input by up to ~150 ms, and TrackMouseEvent arms a leave notice only when
// that position lies in the window asking: the second step's mouse move finds
// the first step's position, inside the same window. Each step waits until
// the move has arrived and all it caused has happened (settleMove).
void moveMouseToScreen(POINT point) {
  testsupport::settleMove(point, [&] { sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, point.x, point.y); });
}

void moveMouseTo(HWND window, int x, int y, bool settleAfter = true) {
  for (int step = 1; step >= 0; --step) {
    POINT point{x - step, y};
    ClientToScreen(window, &point);
    if (step > 0 || settleAfter) {
      moveMouseToScreen(point);
      continue;
    }
    // Without settling: only until the move has arrived.
    testsupport::clearMouseLog();
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, point.x, point.y);
    pumpUntil([&] { return testsupport::moveArrived(point); });
  }
}

// Puts the mouse where no test window lies.
void parkMouse() {
  moveMouseToScreen(POINT{GetSystemMetrics(SM_CXSCREEN) - 20, GetSystemMetrics(SM_CYSCREEN) - 20});
  settle();
}

void leftDown() { sendMouse(MOUSEEVENTF_LEFTDOWN); }
void leftUp() { sendMouse(MOUSEEVENTF_LEFTUP); }

// A window's client area as COLORREFs, read back from the screen.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> colours;
  COLORREF at(int x, int y) const { return colours[static_cast<size_t>(y * width + x)]; }
};

Pixels grab(HWND window) {
  Pixels result;
  RECT client;
  GetClientRect(window, &client);
  result.width = client.right;
  result.height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = result.width;
  info.bmiHeader.biHeight = -result.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, dib);
  HDC screen = GetDC(window);
  BitBlt(memory, 0, 0, result.width, result.height, screen, 0, 0, SRCCOPY);
  ReleaseDC(window, screen);
  GdiFlush();
  const auto* p = static_cast<const unsigned int*>(bits);
  for (int i = 0; i < result.width * result.height; ++i)
    result.colours.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(dib);
  return result;
}

bool same(const Pixels& a, const Pixels& b) { return a.colours == b.colours; }

int brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// Columns [first, last] holding pixels darker than `limit` (sum of channels); -1 when none.
std::pair<int, int> darkColumns(const Pixels& pixels, int limit, int top = 0, int bottom = -1) {
  if (bottom < 0) bottom = pixels.height;
  int first = -1, last = -1;
  for (int x = 0; x < pixels.width; ++x)
    for (int y = top; y < bottom; ++y)
      if (brightness(pixels.at(x, y)) < limit) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// ---------------------------------------------------------------------------
// A skinned host window with button children.

int clickCount = 0;

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++clickCount;
  if (message == WM_APP) {  // destroy from inside the message loop
    DestroyWindow(window);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void startEngineOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  skin::startEngine();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = hostProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "ButtonsTestHost";
  RegisterClassA(&wc);
}

class Host {
 public:
  explicit Host(int width = 480, int height = 320) {
    startEngineOnce();
    parkMouse();
    window = CreateWindowExA(0, "ButtonsTestHost", "buttons", WS_POPUP | WS_MINIMIZEBOX, 40, 40, width,
                             height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  ~Host() {
    if (IsWindow(window)) DestroyWindow(window);
    settle();
  }
  HWND add(const char* text, LONG style, int x, int y, int width = 110, int height = 30) {
    return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(++ids)), GetModuleHandleA(nullptr),
                           nullptr);
  }
  void skinAndShow(skin::SkinOptions options = {}) {
    if (!options.backgroundColour) options.backgroundColour = RGB(232, 238, 244);  // light, behind black captions
    skin::applySkin(window, options);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    pumpUntil([&] { return GetForegroundWindow() == window; });
    settle();
  }
  skin::SkinRecord& record() { return skin::skinRegistry[skin::registryIndexOf(window)]; }

  HWND window = nullptr;
  int ids = 100;
};

}  // namespace

// ---------------------------------------------------------------------------
// Which buttons are skinned, and how.

TEST(ButtonStyles, EligibleSetIsSkinnedAndPushButtonsBecomeOwnerDrawn) {
  struct Case {
    LONG style;
    int kind;  // -1: left alone; -2: a group box, the group-box kind's
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, 0},      {BS_DEFPUSHBUTTON, 0},   {BS_USERBUTTON, 0},    {BS_OWNERDRAW, -1},
      {BS_CHECKBOX, 5},        {BS_AUTOCHECKBOX, 5},    {BS_PUSHBOX, 5},       {BS_RADIOBUTTON, -1},
      {BS_AUTORADIOBUTTON, 4}, {BS_3STATE, -1},         {BS_AUTO3STATE, -1},   {BS_GROUPBOX, -2},
  };
  Host host(700, 300);
  std::vector<HWND> controls;
  int i = 0;
  for (const Case& c : cases) {
    controls.push_back(host.add("x", c.style, 10 + (i % 6) * 112, 40 + (i / 6) * 40));
    ++i;
  }
  std::vector<WNDPROC> original;
  for (HWND control : controls) original.push_back(testsupport::procedureOf(control));
  host.skinAndShow();
  skin::SkinRecord& record = host.record();

  for (size_t k = 0; k < controls.size(); ++k) {
    SCOPED_TRACE("style " + std::to_string(cases[k].style));
    HWND control = controls[k];
    const int index = record.buttons.find(control);
    const LONG type = static_cast<LONG>(GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK);
    const auto proc = testsupport::procedureOf(control);
    if (cases[k].kind < 0) {
      EXPECT_EQ(index, 0);
      if (cases[k].kind == -2)
        EXPECT_NE(proc, original[k]);
      else
        EXPECT_EQ(proc, original[k]);
      EXPECT_EQ(type, cases[k].style);
      continue;
    }
    ASSERT_GT(index, 0);
    EXPECT_EQ(record.buttons[index].kind, cases[k].kind);
    EXPECT_EQ(proc, &skin::buttonProc);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetPropA(control, "Hw_hProc")), original[k]);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(control, "Hw_lbID")), index);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(control, "Kj_Jzzts")), 0x606060);
    EXPECT_EQ(type, cases[k].kind == 0 ? BS_OWNERDRAW : cases[k].style);
    EXPECT_EQ(GetPropA(control, "Xzk_dhxg") != nullptr, cases[k].kind == 5);
    EXPECT_FALSE(record.buttons[index].fontName.empty());
    EXPECT_EQ(record.buttons[index].fontSize, 12);
  }
  // Skinning again records and subclasses nothing twice.
  const int count = record.buttons.count();
  skin::applyPushButtons(skin::registryIndexOf(host.window), host.window);
  skin::applyCheckButtons(skin::registryIndexOf(host.window), host.window);
  EXPECT_EQ(record.buttons.count(), count);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetPropA(controls[0], "Hw_hProc")), original[0]);
}

// ---------------------------------------------------------------------------
// Push buttons.

TEST(PushButton, DoubleClickGivesOneClick) {
  Host host;
  HWND button = host.add("OK", BS_PUSHBUTTON, 40, 60);
  host.skinAndShow();
  moveMouseTo(button, 50, 15);
  clickCount = 0;
  testsupport::clearMouseLog();
  leftDown();
  leftUp();
  leftDown();
  leftUp();
  // Both releases handled, and all they caused.
  EXPECT_TRUE(testsupport::waitForMouseMessages(WM_LBUTTONUP, button, 2));
  EXPECT_EQ(clickCount, 1);
}

TEST(PushButton, HoverOntoAnotherButtonRepaintsTheFirstAtOnceAndFadesInTheSecond) {
  Host host;
  HWND first = host.add("A", BS_PUSHBUTTON, 40, 60, 100, 30);
  HWND second = host.add("B", BS_PUSHBUTTON, 140, 60, 100, 30);
  host.skinAndShow();
  const Pixels firstNormal = grab(first);
  std::vector<skin::detail::FadeBlend> blends;
  skin::detail::fadeBlendTrace = &blends;

  moveMouseTo(first, 50, 15);
  ASSERT_TRUE(pumpUntil([&] { return !skin::fadeList.empty(); }));
  const UINT_PTR firstTimer = skin::fadeList[0]->timerId;
  EXPECT_EQ(skin::fadeList[0]->window, first);
  ASSERT_TRUE(pumpUntil([&] { return skin::fadeList.empty(); }));
  EXPECT_FALSE(KillTimer(nullptr, firstTimer));  // the finished fade killed its timer
  EXPECT_FALSE(same(grab(first), firstNormal));            // hot look

  blends.clear();
  moveMouseTo(second, 50, 15, false);
  ASSERT_TRUE(pumpUntil([&] { return !blends.empty(); }));
  // By the first blend of the second button, the first shows its normal look again.
  EXPECT_TRUE(same(grab(first), firstNormal));
  ASSERT_TRUE(pumpUntil([&] { return skin::fadeList.empty(); }));
  settle();
  skin::detail::fadeBlendTrace = nullptr;

  std::vector<int> alphas;
  for (const auto& blend : blends) {
    EXPECT_EQ(blend.window, second);
    alphas.push_back(blend.alpha);
  }
  EXPECT_EQ(alphas, (std::vector<int>{50, 75, 100, 125, 150, 175, 200, 225, 250}));
  EXPECT_EQ(host.record().lastHoverIndex, host.record().buttons.find(second));
}

TEST(PushButton, PressedLookHeldWhileDraggedOff) {
  Host host;
  HWND button = host.add("OK", BS_PUSHBUTTON, 40, 60);
  host.skinAndShow();
  moveMouseTo(button, 60, 15);
  pumpUntil([] { return skin::fadeList.empty(); });
  settle();
  const Pixels hot = grab(button);
  ASSERT_TRUE(testsupport::leftButtonSettled(button, true));
  EXPECT_TRUE(pumpUntil([&] { return skin::fadeList.empty() && !same(grab(button), hot); })) << "no pressed look";
  settle();
  const Pixels pressed = grab(button);
  moveMouseTo(host.window, 300, 250);  // off the button, still held: the moves go to the button
  EXPECT_TRUE(same(grab(button), pressed));
  ASSERT_TRUE(testsupport::leftButtonSettled(button, false));
  EXPECT_TRUE(pumpUntil([&] { return !same(grab(button), pressed); })) << "the pressed look stayed";
}

TEST(PushButton, DisabledLookIsGreyWithCaptionIn606060) {
  Host host;
  HWND enabled = host.add("WWWW", BS_PUSHBUTTON, 40, 60);
  HWND disabled = host.add("WWWW", BS_PUSHBUTTON | WS_DISABLED, 160, 60);
  host.skinAndShow();
  const Pixels on = grab(enabled);
  const Pixels off = grab(disabled);
  // Body: opaque silver under a faint white gradient.
  for (int y : {8, 15, 22}) {
    const COLORREF body = off.at(6, y);
    EXPECT_EQ(GetRValue(body), GetGValue(body));
    EXPECT_EQ(GetGValue(body), GetBValue(body));
    EXPECT_GE(GetRValue(body), 0xC0);
    EXPECT_LE(GetRValue(body), 0xD0);
  }
  // Caption: its darkest pixels are 0x606060 grey, as far as anti-aliasing
  // lets them reach it (enabled: black).
  auto darkest = [](const Pixels& p) {
    COLORREF best = 0xFFFFFF;
    for (int y = 4; y < p.height - 4; ++y)
      for (int x = 30; x < p.width - 30; ++x)
        if (brightness(p.at(x, y)) < brightness(best)) best = p.at(x, y);
    return best;
  };
  const COLORREF grey = darkest(off);
  EXPECT_EQ(GetRValue(grey), GetGValue(grey));
  EXPECT_EQ(GetGValue(grey), GetBValue(grey));
  EXPECT_GE(GetRValue(grey), 0x60);
  EXPECT_LE(GetRValue(grey), 0x68);
  EXPECT_LE(GetRValue(darkest(on)), 0x10);
}

// Push buttons of one size and state share one drawing of their shapes (kept
// with the window), laid over each button's own background; a button moved
// lays them again.
TEST(PushButton, ShapesDrawnOncePerSizeAndStateAndLaidOverEachBackground) {
  {
    Host host(600, 320);
    std::vector<HWND> same;
    for (int i = 0; i < 4; ++i) same.push_back(host.add("Same", BS_PUSHBUTTON, 20 + 130 * i, 60));
    HWND wider = host.add("Wider", BS_PUSHBUTTON, 20, 130, 160, 36);
    HWND disabled = host.add("Off", BS_PUSHBUTTON | WS_DISABLED, 200, 130);
    host.skinAndShow();
    skin::SkinRecord* record = &host.record();
    EXPECT_EQ(record->keptLayers.size(), 3u) << "normal 110 x 30, normal 160 x 36, disabled 110 x 30";

    SetWindowPos(same[0], nullptr, 300, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(same[0], nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    settle();
    EXPECT_EQ(record->keptLayers.size(), 3u) << "moved: the same layers laid again";
    const Pixels moved = grab(same[0]);
    skin::detail::lookCacheEnabled = false;
    RedrawWindow(same[0], nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    settle();
    const Pixels fresh = grab(same[0]);
    skin::detail::lookCacheEnabled = true;
    EXPECT_TRUE(moved.colours == fresh.colours) << "laid layers show what drawing them afresh shows";
    EXPECT_TRUE(IsWindow(wider) && IsWindow(disabled));
  }
  EXPECT_EQ(skin::keptLayerCount(), 0) << "the layers go with their window";
}

// A caption whose font family the system lacks is drawn in the generic
// sans-serif family instead of not at all.
TEST(ButtonCaptions, DrawnEvenWhenTheirFontIsMissing) {
  Host host;
  HWND push = host.add("WWWW", BS_PUSHBUTTON, 40, 60);
  HWND check = host.add("WWWW", BS_AUTOCHECKBOX, 160, 60);
  host.skinAndShow();
  for (HWND button : {push, check}) {
    skin::ButtonRecord* record = skin::buttonRecordOf(button);
    ASSERT_NE(record, nullptr);
    record->fontName = "No Such Font Family";
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    settle();
    const Pixels pixels = grab(button);
    int dark = 0;
    for (int y = 4; y < pixels.height - 4; ++y)
      for (int x = 30; x < pixels.width - 10; ++x)
        if (brightness(pixels.at(x, y)) < 200) ++dark;
    EXPECT_GT(dark, 10) << (button == push ? "push button" : "check box") << ": no caption drawn";
  }
}

TEST(PushButton, AmpersandUnderlinesTheNextLetterAndIsNotDrawn) {
  Host host;
  HWND prefixed = host.add("&AB", BS_PUSHBUTTON, 40, 60, 100, 40);
  HWND plain = host.add("AB", BS_PUSHBUTTON, 160, 60, 100, 40);
  host.skinAndShow();
  const Pixels withPrefix = grab(prefixed);
  const Pixels without = grab(plain);
  const auto span = darkColumns(without, 200, 4, 36);
  const auto prefixSpan = darkColumns(withPrefix, 200, 4, 36);
  ASSERT_GE(span.first, 0);
  EXPECT_NEAR(prefixSpan.first, span.first, 1);  // same centred width: no '&' drawn
  EXPECT_NEAR(prefixSpan.second, span.second, 1);
  // The only extra dark pixels are the underline, below the first letter.
  int extra = 0;
  const int middle = (span.first + span.second) / 2;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x)
      if (brightness(withPrefix.at(x, y)) < 200 && brightness(without.at(x, y)) >= 200) {
        ++extra;
        EXPECT_LE(x, middle + 1);
        EXPECT_GT(y, 20);
      }
  EXPECT_GE(extra, 4);
}

TEST(PushButton, ImageSkinDrawsTheStatePictures) {
  startEngineOnce();
  // A 5 x 5 picture: key lines at x = 1, 3 and y = 1, 3; parts of 1 pixel,
  // the top-left corner red.
  auto picture = [](unsigned int corner, bool cuts) {
    std::vector<unsigned int> pixels(25, 0xFF808080u);
    for (int k = 0; k < 5; ++k) {
      pixels[static_cast<size_t>(1 * 5 + k)] = pixels[static_cast<size_t>(3 * 5 + k)] = 0xFFFF00FFu;
      pixels[static_cast<size_t>(k * 5 + 1)] = cuts ? 0xFFFF00FFu : 0xFF808080u;
      pixels[static_cast<size_t>(k * 5 + 3)] = cuts ? 0xFFFF00FFu : 0xFF808080u;
    }
    pixels[0] = corner;
    skin::BitmapObj bitmap;
    bitmap.fromScan0(5, 5, 20, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()));
    return bitmap.encodePng();
  };
  skin::ButtonImage image;
  EXPECT_FALSE(image.load(picture(0xFFFF0000u, false)));  // only two key rows: does not cut
  EXPECT_FALSE(image.load("not a picture"));
  ASSERT_TRUE(image.load(picture(0xFFFF0000u, true), picture(0xFF0000FFu, true), "", picture(0, false)));
  EXPECT_EQ(image.cornerSize(), 10);
  EXPECT_EQ(image.inset(), 3);
  EXPECT_EQ(image.part(skin::ButtonImage::Normal, 1).pixels, std::vector<unsigned int>{0xFFFF0000u});
  EXPECT_EQ(image.part(skin::ButtonImage::Hot, 1).pixels, std::vector<unsigned int>{0xFF0000FFu});
  // Missing and uncut pictures fall back to the normal parts.
  EXPECT_EQ(image.part(skin::ButtonImage::Focus, 1).pixels, std::vector<unsigned int>{0xFFFF0000u});
  EXPECT_EQ(image.part(skin::ButtonImage::Disabled, 1).pixels, std::vector<unsigned int>{0xFFFF0000u});
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(image.part(skin::ButtonImage::Normal, k).width, 1);

  Host host;
  HWND button = host.add("", BS_PUSHBUTTON, 40, 60);
  skin::SkinOptions options;
  options.buttonImage = &image;
  host.skinAndShow(options);
  EXPECT_EQ(grab(button).at(0, 0), RGB(255, 0, 0));  // the normal top-left corner
  skin::repaintButton(button, 0, true);
  pumpUntil([] { return skin::fadeList.empty(); });
  EXPECT_NE(grab(button).at(0, 0), RGB(255, 0, 0));  // the hot corner, blended in
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons.

TEST(CheckButtons, HotLooks) {
  Host host;
  HWND radio = host.add("radio", BS_AUTORADIOBUTTON, 40, 60, 110, 24);
  HWND check = host.add("check", BS_AUTOCHECKBOX, 40, 120, 110, 24);
  host.skinAndShow();
  moveMouseTo(host.window, 300, 250);
  for (HWND control : {radio, check}) {
    SCOPED_TRACE(control == radio ? "radio button" : "check box");
    const Pixels normal = grab(control);
    moveMouseTo(control, 8, 12);
    EXPECT_TRUE(pumpUntil([&] { return skin::fadeList.empty() && !same(grab(control), normal); })) << "no hot look";
    settle();
    const Pixels hot = grab(control);
    if (control == radio) {
      // The glow ring just outside the 12-pixel circle takes the accent (blue > red).
      const COLORREF ring = hot.at(1, 12);
      EXPECT_GT(GetBValue(ring), GetRValue(ring) + 20);
      EXPECT_EQ(normal.at(1, 12), hot.at(20, 1));  // unchanged background elsewhere
    }
    // Leaving: Wine's leave notice may come late or, with the trailing cursor of
    // a virtual desktop, not at all; the notice itself is what is tested here.
    SendMessageA(control, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(same(grab(control), normal));
  }
}

// The button procedure of Windows paints check boxes and radio buttons
// itself on several messages; each must leave the skinned look.
TEST(CheckButtons, MessagesThatRepaintKeepTheSkinnedLook) {
  Host host;
  HWND radio = host.add("radio", BS_AUTORADIOBUTTON, 40, 60, 110, 24);
  HWND check = host.add("check", BS_AUTOCHECKBOX, 40, 120, 110, 24);
  host.skinAndShow();
  const struct {
    const char* name;
    std::function<void(HWND)> act;
  } steps[] = {
      {"set text", [](HWND c) { SetWindowTextA(c, "changed"); }},
      {"focus", [](HWND c) { SetFocus(c); }},
      {"kill focus", [&](HWND) { SetFocus(host.window); }},
      {"press state", [](HWND c) { SendMessageA(c, BM_SETSTATE, TRUE, 0); }},
      {"release state", [](HWND c) { SendMessageA(c, BM_SETSTATE, FALSE, 0); }},
      {"disable", [](HWND c) { EnableWindow(c, FALSE); }},
      {"enable", [](HWND c) { EnableWindow(c, TRUE); }},
      {"check", [](HWND c) { SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0); }},
  };
  for (HWND control : {radio, check}) {
    for (const auto& step : steps) {
      SCOPED_TRACE(std::string(control == radio ? "radio: " : "check box: ") + step.name);
      step.act(control);
      settle();
      const Pixels shown = grab(control);
      if (control == radio)
        skin::paintRadioButton(control, 0);
      else
        skin::paintCheckBox(control, 0, false, 0);
      EXPECT_TRUE(same(shown, grab(control)));
    }
  }
}

std::vector<DWORD> pauses;
void WINAPI recordPause(DWORD milliseconds) { pauses.push_back(milliseconds); }

TEST(CheckButtons, PressAnimationFrames) {
  Host host;
  HWND check = host.add("check", BS_AUTOCHECKBOX, 40, 60, 110, 24);
  host.skinAndShow();
  std::vector<skin::detail::CheckFrame> frames;
  skin::detail::checkFrameTrace = &frames;
  pauses.clear();
  skin::detail::checkAnimationPause = &recordPause;
  const Pixels unchecked = grab(check);

  auto press = [&] {
    frames.clear();
    pauses.clear();
    pumpFor(GetDoubleClickTime() + 50);  // two quick presses would make a double click
    moveMouseTo(check, 8, 12);
    leftDown();
    pumpUntil([&] { return frames.size() >= 4; });
    testsupport::leftButtonSettled(check, false);
    std::vector<std::pair<int, float>> result;
    for (const auto& f : frames) result.push_back({f.frame, f.scale});
    return result;
  };
  using Frames = std::vector<std::pair<int, float>>;
  EXPECT_EQ(press(), (Frames{{4, 0.5f}, {3, 1.0f}, {1, 1.0f}, {3, 1.0f}}));
  EXPECT_EQ(pauses, (std::vector<DWORD>{50, 45, 40}));
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  skin::repaintButton(check, 0, false);  // the normal look, whatever the hover did
  EXPECT_FALSE(same(grab(check), unchecked));  // the check mark

  EXPECT_EQ(press(), (Frames{{1, 1.0f}, {3, 1.0f}, {4, 0.6f}, {0, 0.0f}}));
  EXPECT_EQ(pauses, (std::vector<DWORD>{50, 45, 30}));
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  skin::repaintButton(check, 0, false);
  EXPECT_TRUE(same(grab(check), unchecked));
  skin::detail::checkFrameTrace = nullptr;
  skin::detail::checkAnimationPause = &Sleep;
}

TEST(CheckButtons, RadioCaptionStartsFifteenPixelsInAndDisabledDrawsDisabled) {
  Host host;
  HWND empty = host.add("", BS_AUTORADIOBUTTON, 40, 60, 110, 24);
  HWND text = host.add("WW", BS_AUTORADIOBUTTON, 40, 100, 110, 24);
  HWND disabled = host.add("WW", BS_AUTORADIOBUTTON | WS_DISABLED, 40, 140, 110, 24);
  host.skinAndShow();
  moveMouseTo(host.window, 300, 250);
  const Pixels a = grab(empty);
  const Pixels b = grab(text);
  int first = -1;
  for (int x = 0; x < a.width && first < 0; ++x)
    for (int y = 0; y < a.height; ++y)
      if (a.at(x, y) != b.at(x, y)) {
        first = x;
        break;
      }
  EXPECT_GE(first, 15);
  EXPECT_LE(first, 17);
  // A disabled radio button's caption is drawn in 0x606060, not black.
  const Pixels c = grab(disabled);
  int darkest = 765;
  for (int y = 0; y < c.height; ++y)
    for (int x = 15; x < c.width; ++x) darkest = std::min(darkest, brightness(c.at(x, y)));
  EXPECT_GE(darkest, 3 * 0x60 - 3);
  EXPECT_LE(darkest, 3 * 0x60 + 30);
}

// ---------------------------------------------------------------------------
// Teardown while a fade or an animation is under way.

TEST(Teardown, DestroyingTheWindowDuringAFadeLeavesNoTimerOrImage) {
  const size_t images = testsupport::workingImageCount();
  HDC fadeImage = nullptr;
  UINT_PTR timer = 0;
  {
    Host host;
    HWND button = host.add("OK", BS_PUSHBUTTON, 40, 60);
    host.skinAndShow();
    skin::repaintButton(button, 0, true);
    ASSERT_EQ(skin::fadeList.size(), 1u);
    timer = skin::fadeList[0]->timerId;
    fadeImage = skin::fadeList[0]->image.dc();
    PostMessageA(host.window, WM_APP, 0, 0);  // destroyed by the first message it pumps
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(host.window); }));
  }
  settle();
  EXPECT_TRUE(skin::fadeList.empty());
  EXPECT_FALSE(KillTimer(nullptr, timer));
  EXPECT_EQ(GetObjectType(fadeImage), 0u);
  EXPECT_EQ(testsupport::workingImageCount(), images);
  EXPECT_EQ(skin::skinRegistry.count(), 0);
}

TEST(Teardown, DestroyingTheWindowRightAfterACheckBoxPress) {
  const size_t images = testsupport::workingImageCount();
  {
    Host host;
    HWND check = host.add("check", BS_AUTOCHECKBOX, 40, 60, 110, 24);
    host.skinAndShow();
    std::vector<skin::detail::CheckFrame> frames;
    skin::detail::checkFrameTrace = &frames;
    PostMessageA(check, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 12));
    PostMessageA(host.window, WM_APP, 0, 0);
    pumpUntil([&] { return !IsWindow(host.window); });
    settle();
    skin::detail::checkFrameTrace = nullptr;
    EXPECT_EQ(frames.size(), 4u);  // the animation ran to its end first
    EXPECT_FALSE(IsWindow(host.window));
  }
  EXPECT_EQ(testsupport::workingImageCount(), images);
  EXPECT_EQ(skin::skinRegistry.count(), 0);
}

// ---------------------------------------------------------------------------
// Random messages.

TEST(Robustness, TenThousandRandomMessagesPerKind) {
  const size_t images = testsupport::workingImageCount();
  Host host;
  HWND push = host.add("OK", BS_PUSHBUTTON, 20, 60);
  HWND check = host.add("check", BS_AUTOCHECKBOX, 20, 120, 110, 24);
  HWND radio = host.add("radio", BS_AUTORADIOBUTTON, 20, 180, 110, 24);
  host.skinAndShow();
  const size_t skinnedImages = testsupport::workingImageCount();
  skin::detail::checkAnimationPause = &recordPause;
  std::mt19937 random(12345);
  const char* texts[] = {"", "&", "&&x", "\xb0\xb4\xc5\xa5", "a long caption that does not fit", "&AB"};
  for (HWND control : {push, check, radio}) {
    for (int i = 0; i < 10000; ++i) {
      const LPARAM point = MAKELPARAM(random() % 200 - 50, random() % 60 - 20);
      switch (random() % 12) {
        case 0: SendMessageA(control, WM_MOUSEMOVE, 0, point); break;
        case 1: SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, point); break;
        case 2: SendMessageA(control, WM_LBUTTONUP, 0, point); break;
        case 3: SendMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, point); break;
        case 4: SendMessageA(control, WM_MOUSELEAVE, 0, 0); break;
        case 5: SendMessageA(control, WM_KEYDOWN, random() % 2 ? VK_SPACE : VK_RETURN, 0); break;
        case 6: SendMessageA(control, WM_KEYUP, VK_SPACE, 0); break;
        case 7: SendMessageA(control, random() % 2 ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0); break;
        case 8: SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(texts[random() % 6])); break;
        case 9:
          SetWindowPos(control, nullptr, 0, 0, static_cast<int>(random() % 160), static_cast<int>(random() % 50),
                       SWP_NOMOVE | SWP_NOZORDER);
          break;
        case 10: SendMessageA(control, BM_SETCHECK, random() % 3, 0); break;
        case 11: SendMessageA(control, BM_SETSTATE, random() % 2, 0); break;
      }
      if (i % 50 == 0) testsupport::pump();  // let fades and posted paints run
    }
    ASSERT_TRUE(IsWindow(control));
  }
  EXPECT_TRUE(pumpUntil([] { return skin::fadeList.empty(); })) << "a fade runs on";
  settle();
  skin::detail::checkAnimationPause = &Sleep;
  EXPECT_TRUE(IsWindow(host.window));
  EXPECT_EQ(skin::skinRegistry.count(), 1);
  EXPECT_EQ(host.record().buttons.count(), 3);
  EXPECT_TRUE(skin::fadeList.empty());
  EXPECT_EQ(testsupport::workingImageCount(), skinnedImages);
  DestroyWindow(host.window);
  settle();
  EXPECT_EQ(testsupport::workingImageCount(), images);
}
