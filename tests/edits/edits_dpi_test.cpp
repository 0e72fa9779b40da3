// Edit boxes, their simulated scroll bars and list boxes in a per-monitor-aware
// program whose windows are shown at 144 DPI: the simulated bars cover the
// real ones (as wide as the system's bars at that DPI), their arrow buttons
// and glyphs are 1.5 times their size at 96 DPI, and the frames find the
// client area beside the wider bars. At 96 DPI the tests skip themselves.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "skin/controls/edit.h"
#include "skin/controls/scroll_bar.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/core/shared_ops.h"
#include "skin/skin.h"
#include "test_colours.h"
#include "test_windows.h"

using namespace skin;

namespace {

using testsupport::brightness;
using testsupport::closeTo;
using testsupport::hex;
using testsupport::hostClass;
using testsupport::moveCursorTo;
using testsupport::pump;
using testsupport::pumpFor;
using testsupport::settle;
using testsupport::Snapshot;
using testsupport::waitFor;

// Per-monitor awareness, declared before any window is made (looked up: the
// function is missing on older systems, where the tests skip themselves).
class AwareEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    auto set = user32 ? reinterpret_cast<SetContextFn>(
                            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                      : nullptr;
    if (set) set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));  // per-monitor v2
    startEngine();
  }
};
testing::Environment* const awareEnvironment = testing::AddGlobalTestEnvironment(new AwareEnvironment);

constexpr COLORREF kBackground = RGB(40, 90, 150);

RECT windowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

SCROLLBARINFO realBar(HWND control) {
  SCROLLBARINFO info = {};
  info.cbSize = sizeof(info);
  GetScrollBarInfo(control, OBJID_VSCROLL, &info);
  return info;
}

std::string lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// 96-DPI sizes at the window's DPI, as the host lays out its controls.
int at(int dpi, int size) { return MulDiv(size, dpi, 96); }

// A skinned window laid out at its DPI, holding a scrolled edit and a list box.
class DpiHost : public testing::Test {
 protected:
  void SetUp() override {
    setControlOptions(true, 160);
    window = CreateWindowExA(0, hostClass(), "dpi", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    dpi = windowDpi(window);
    if (dpi == 96) GTEST_SKIP() << "the window is shown at 96 DPI";
    SetWindowPos(window, nullptr, 0, 0, at(dpi, 640), at(dpi, 480), SWP_NOZORDER);
    edit = add("Edit", lines(60).c_str(), WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 40, 60, 220,
               200);
    list = add("ListBox", "", WS_VSCROLL | LBS_NOTIFY, 320, 60, 220, 200);
    for (int i = 1; i <= 40; ++i)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
    SkinOptions options;
    options.backgroundColour = kBackground;
    options.backgroundAlpha = 255;
    applySkin(window, options);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
    moveCursorTo(at(dpi, 630), at(dpi, 470));
    settle();
    bar = editRecordOf(edit) ? editRecordOf(edit)->vScrollOverlay : nullptr;
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    pump();
  }
  HWND add(const char* cls, const char* text, DWORD style, int x, int y, int w, int h) {
    return CreateWindowExA(WS_EX_CLIENTEDGE, cls, text, WS_CHILD | WS_VISIBLE | style, at(dpi, x), at(dpi, y),
                           at(dpi, w), at(dpi, h), window, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  // The bar's pixels have been painted from the real bar's current state.
  bool barPainted() {
    SCROLLBARINFO info = realBar(edit);
    const RECT& thumb = editRecordOf(edit)->vScrollParts[3];
    return thumb.top == info.xyThumbTop && thumb.bottom == info.xyThumbBottom;
  }

  HWND window = nullptr;
  HWND edit = nullptr;
  HWND list = nullptr;
  HWND bar = nullptr;
  int dpi = 96;
};

TEST_F(DpiHost, SimulatedBarCoversTheRealBarAtTheSystemWidthForTheDpi) {
  const int width = systemMetricForDpi(SM_CXVSCROLL, dpi);
  // The system's bar at this DPI is 1.5 times (for 144) the 17 pixels at 96.
  EXPECT_NEAR(width, 17.0 * dpi / 96, 1.0);
  SCROLLBARINFO info = realBar(edit);
  RECT r = windowRect(bar);
  EXPECT_TRUE(EqualRect(&r, &info.rcScrollBar))
      << r.left << "," << r.top << " " << r.right << "," << r.bottom << " vs " << info.rcScrollBar.left << ","
      << info.rcScrollBar.top << " " << info.rcScrollBar.right << "," << info.rcScrollBar.bottom;
  EXPECT_EQ(r.right - r.left, width);
  ASSERT_TRUE(waitFor([&] { return barPainted(); }));
  // Every column of the bar shows the simulated track, none the system's
  // bar: the track is the bar's colour beside the thumb, all across.
  Snapshot shot(window);
  int y = (info.xyThumbBottom + (r.bottom - r.top - width)) / 2;  // between thumb and down button
  COLORREF middle = shot.in(bar, width / 2, y);
  for (int x = 0; x < width; ++x)
    EXPECT_TRUE(closeTo(shot.in(bar, x, y), middle, 24)) << "column " << x << ": " << hex(shot.in(bar, x, y));
}

TEST_F(DpiHost, FramesFindTheClientAreaBesideTheWiderBar) {
  for (HWND control : {edit, list}) {
    RECT window = windowRect(control);
    POINT origin = {0, 0};
    ClientToScreen(control, &origin);
    RECT client = {};
    GetClientRect(control, &client);
    RECT found = clientAreaInWindow(control);
    EXPECT_EQ(found.left, origin.x - window.left);
    EXPECT_EQ(found.top, origin.y - window.top);
    EXPECT_EQ(found.right - found.left, client.right);
  }
}

TEST_F(DpiHost, ArrowButtonIsHotAlongTheRealButtonsLength) {
  ASSERT_TRUE(waitFor([&] { return barPainted(); }));
  RECT r = windowRect(bar);
  const int width = r.right - r.left;
  // The real arrow button is as long as the bar is wide; a point in its lower
  // part lies beyond the 17 pixels of the button at 96 DPI.
  const int y = width - 3;
  ASSERT_GT(y, 17);
  const SCROLLBARINFO info = realBar(edit);
  ASSERT_GT(info.xyThumbTop, y) << "the thumb starts inside the arrow button";
  EXPECT_EQ(hitTestScrollBar(edit, true, MAKELPARAM(r.left + width / 2, r.top + y)), kScrollPartUp);
  // Past the real button (the thumb begins there) it is not the button.
  EXPECT_NE(hitTestScrollBar(edit, true, MAKELPARAM(r.left + width / 2, r.top + width + 2)), kScrollPartUp);
  // Hovered there, the whole button is drawn hot: a pixel near its lower end
  // changes.
  const int probeX = 3 * width / 4, probeY = width - 4;
  COLORREF normal = Snapshot(window).in(bar, probeX, probeY);
  moveCursorTo(r.left + width / 2, r.top + y);
  EXPECT_TRUE(waitFor([&] { return !closeTo(Snapshot(window).in(bar, probeX, probeY), normal, 10); }))
      << hex(Snapshot(window).in(bar, probeX, probeY)) << " vs " << hex(normal);
  moveCursorTo(at(dpi, 630), at(dpi, 470));
  settle();
}

// Rows of the arrow picture that have opaque pixels.
int pictureGlyphHeight(Arrow arrow) {
  const BitmapObj& picture = arrowPicture(arrow);
  int top = -1, bottom = -1;
  const int w = static_cast<int>(picture.width()), h = static_cast<int>(picture.height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Gdiplus::ARGB argb = 0;
      if (picture.getPixel(x, y, argb) && (argb >> 24) >= 128) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
  return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(DpiHost, ArrowGlyphIsDrawnAtTheScaledSize) {
  ASSERT_TRUE(waitFor([&] { return barPainted(); }));
  const int expected = pictureGlyphHeight(Arrow::kUp);
  ASSERT_GT(expected, 2);
  RECT r = windowRect(bar);
  const int width = r.right - r.left;
  Snapshot shot(window);
  // Dark rows in the middle of the up button (its outline left aside), against
  // the track's brightness at the button's side.
  const int track = brightness(shot.in(bar, width / 2, width + 6));
  const int margin = at(dpi, 4);
  int top = -1, bottom = -1;
  for (int y = margin; y < width - margin; ++y)
    for (int x = margin; x < width - margin; ++x)
      if (brightness(shot.in(bar, x, y)) + 60 < track) {
        if (top < 0) top = y;
        bottom = y;
      }
  ASSERT_GE(top, 0) << "no glyph drawn";
  EXPECT_NEAR(bottom - top + 1, expected * dpi / 96.0, 1.5) << "glyph of " << expected << " rows at 96 DPI";
}

}  // namespace
