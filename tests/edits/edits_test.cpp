// Skinned edit boxes, simulated scroll bars and combo boxes: real controls of
// a skinned window, driven with real messages and input, pixels read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "skin/controls/combo.h"
#include "skin/controls/edit.h"
#include "skin/controls/scroll_bar.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "engine_counts.h"
#include "test_colours.h"
#include "test_windows.h"

using namespace skin;

namespace {

// Global gtest environment, so the engine is started once, before the first test of the whole
// program runs.
class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override { startEngine(); }
};
// Registering at static initialisation puts the environment in place before RUN_ALL_TESTS; gtest
// takes ownership of the object.
testing::Environment* const engineEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

constexpr COLORREF kBackground = RGB(40, 90, 150);
// COLORREF keeps red in the low byte, so a hex literal reads blue, green, red from the left.
constexpr COLORREF kAccent = 0x00DDCA22;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

using testsupport::hostClass;
using testsupport::moveCursorTo;
using testsupport::mouseInput;

using testsupport::pump;
using testsupport::waitFor;
using testsupport::pumpFor;

// --- Colours.
using testsupport::channel;
using testsupport::blend;
using testsupport::closeTo;
using testsupport::brightness;
using testsupport::hex;
using testsupport::Snapshot;

// Screen coordinates of the whole window, non-client area included; on failure the zeroed
// rectangle is returned.
RECT windowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

// Queries the real system scroll bar of a control. cbSize must be set first, or GetScrollBarInfo
// fails and leaves the zeroed struct.
SCROLLBARINFO realBar(HWND control, bool vertical = true) {
  SCROLLBARINFO info = {};
  info.cbSize = sizeof(info);
  GetScrollBarInfo(control, vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &info);
  return info;
}

// --- Input.
void pressKey(WORD key) {
  // A key-down and a key-up for the same key. SendInput delivers them to the focused window of the
  // foreground thread, which is why Host::skin brings the window to the front.
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = key;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

std::string lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// A skinned window with a plain background colour; its controls are added
// before skin() and it is destroyed at the end of the test.
class Host {
 public:
  // controlAlpha given: transparent-controls mode; none: opaque controls.
  explicit Host(std::optional<int> controlAlpha = 160) {
    // Options are global, so they must be set before the window and its controls exist; the
    // destructor puts them back to (true, 160) for the next test.
    setControlOptions(true, controlAlpha);
    window_ = CreateWindowExA(0, hostClass(), "edits", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  }
  // The window may already be gone when a test destroyed it itself; the pump lets the engine
  // handle the destroy messages before the options are reset.
  ~Host() {
    if (IsWindow(window_)) DestroyWindow(window_);
    pump();
    setControlOptions(true, 160);
  }
  HWND window() const { return window_; }

  // Children always get WS_CHILD and the host as parent; style and exStyle are added to that, and
  // coordinates are in the host's client area.
  HWND add(const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
    return CreateWindowExA(exStyle, cls, text, WS_CHILD | style, x, y, w, h, window_, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  // Adds five fixed items and selects one; selection is an index into Alpha, Beta, Gamma, Delta,
  // Epsilon, so 1 selects "Beta".
  HWND addCombo(DWORD style, int x, int y, int w, int h, int selection = 0) {
    HWND combo = add("ComboBox", "", WS_VISIBLE | WS_VSCROLL | style, 0, x, y, w, h);
    for (const char* item : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"})
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    return combo;
  }

  // Skins with an opaque background, then shows, paints and activates the window. The 300 ms pump
  // gives the engine time to create overlays and finish its first paints before any pixel is read.
  void skin() {
    SkinOptions options;
    options.backgroundColour = kBackground;
    options.backgroundAlpha = 255;
    applySkin(window_, options);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    pumpFor(300);
  }

  SkinRecord& record() { return skinRegistry[registryIndexOf()]; }
  // The registry is searched from index 1 up to count(); 0 is returned when the window is not
  // registered.
  int registryIndexOf() const {
    for (int i = 1; i <= skinRegistry.count(); ++i)
      if (skinRegistry[i].hwnd == window_) return i;
    return 0;
  }
  // The window's background as shown just left of a control.
  COLORREF backgroundBeside(HWND control) const {
    // Four pixels left of and three below the control's top-left corner, read from a snapshot of
    // the host: the colour the control's translucent fills are blended over.
    RECT r = windowRect(control);
    return Snapshot(window_).atScreen(r.left - 4, r.top + 3);
  }

 private:
  // Created in the constructor and destroyed by the destructor or by a test.
  HWND window_ = nullptr;
};

// Moves the real cursor over a control and waits until it took the hot look.
void hover(HWND control, int hoverKind) {
  // The cursor goes six pixels inside the left edge at half height, clear of any drop button or
  // scroll bar on the right.
  RECT r = windowRect(control);
  moveCursorTo(r.left + 6, (r.top + r.bottom) / 2);
  HWND top = GetAncestor(control, GA_ROOT);
  // Hover state is held on the record of the top-level skinned window, not on the control, so the
  // record is found through the root ancestor.
  waitFor([&] {
    for (int i = 1; i <= skinRegistry.count(); ++i)
      if (skinRegistry[i].hwnd == top)
        return skinRegistry[i].lastHoverIndex >= 1 && skinRegistry[i].hoverKind == hoverKind;
    return false;
  });
  // The hover flag can be set before the hot frame has been painted, so a short pump lets the
  // paint land.
  pumpFor(50);
}

// This point lies outside the 640 x 480 host at the screen origin, so nothing of the host is
// hovered.
void parkCursor() { moveCursorTo(1000, 740); }

// ============================================================================
// Edit frames.

struct FrameCase {
  const char* name;
  DWORD style;
  DWORD exStyle;
  // kHot hovers the edit, kFocused gives it keyboard focus, and kNormal leaves it alone with focus
  // on a second edit.
  enum { kNormal, kHot, kFocused } state;
  // Expected colours at (0, 0) and (1, 1) of the edit's window, from the
  // frame fill F (background under white alpha 160).
  std::function<COLORREF(COLORREF)> outer;
  std::function<COLORREF(COLORREF)> inner;  // null: (1, 1) not part of the ring
};

// gtest prints this name for a failing parameter instead of dumping the raw bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class EditFrame : public testing::TestWithParam<FrameCase> {};

// Wine's edit takes WS_BORDER out of the window style at creation and draws a
// border of its own inside the client area; given afterwards, WS_BORDER makes
// the one-pixel non-client border that Windows gives such an edit.
void addPlainBorder(HWND edit) {
  // Adding the style is not enough by itself: SWP_FRAMECHANGED makes the window recompute its
  // non-client area, so the new border is laid out and drawn.
  SetWindowLongPtrA(edit, GWL_STYLE, GetWindowLongPtrA(edit, GWL_STYLE) | WS_BORDER);
  SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

// Reads the frame at the window's top-left, at its right edge and one pixel in, and checks each
// against colours derived from the fill actually shown beside the edit.
TEST_P(EditFrame, RingShowsStateColours) {
  const FrameCase& c = GetParam();
  parkCursor();
  Host host;
  HWND edit = host.add("Edit", "", WS_VISIBLE | ES_AUTOHSCROLL, c.exStyle, 60, 80, 200, 26);
  if (c.style & WS_BORDER) addPlainBorder(edit);
  // A second edit takes the focus, so the tested edit is neither focused nor hot unless its case
  // asks for it.
  HWND other = host.add("Edit", "", WS_VISIBLE | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 60, 200, 200, 26);
  host.skin();
  SetFocus(other);
  pumpFor(100);
  // The fill is derived before any hover or focus, from the background shown left of the edit, so
  // each expected colour follows from measured pixels.
  COLORREF fill = blend(host.backgroundBeside(edit), kWhite, 160);
  if (c.state == FrameCase::kHot) hover(edit, 1);
  if (c.state == FrameCase::kFocused) {
    SetFocus(edit);
    ASSERT_TRUE(waitFor([&] { return editRecordOf(edit) && editRecordOf(edit)->focused; }));
  }
  // Polling until the colour matches covers the engine's asynchronous repaint after hover or
  // focus.
  ASSERT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).in(edit, 0, 0), c.outer(fill)); }))
      << c.name << ": (0,0) shows " << hex(Snapshot(host.window()).in(edit, 0, 0)) << ", expected "
      << hex(c.outer(fill));
  Snapshot shot(host.window());
  RECT r = windowRect(edit);
  // The last column of the window, at y = 10, must carry the same outer colour, which shows the
  // ring runs round the whole edit.
  EXPECT_TRUE(closeTo(shot.in(edit, r.right - r.left - 1, 10), c.outer(fill))) << c.name << ": right edge";
  if (c.inner) {
    EXPECT_TRUE(closeTo(shot.in(edit, 1, 1), c.inner(fill))) << c.name << ": (1,1) " << hex(shot.in(edit, 1, 1));
  }
  // Leaves the cursor off the window so the next case does not start hot.
  parkCursor();
}

// Hot ring for a client-edge edit: a light blend over the fill, then the accent over that.
COLORREF hotOuter(COLORREF f) { return blend(blend(f, kWhite, 60), kAccent, 90); }
COLORREF hotInner(COLORREF f) { return blend(f, kAccent, 180); }
// The "border, hot" case also expects this colour: a WS_BORDER edit shows no hot look, only the
// plain ring.
COLORREF plainBlack(COLORREF f) { return blend(f, kBlack, 80); }
COLORREF focusAccent(COLORREF f) { return blend(f, kAccent, 180); }

// Parameter names must be letters, digits or underscores, so the index names each case and PrintTo
// supplies the readable text.
INSTANTIATE_TEST_SUITE_P(
    Looks, EditFrame,
    testing::Values(FrameCase{"client edge, hot", 0, WS_EX_CLIENTEDGE, FrameCase::kHot, hotOuter, hotInner},
                    FrameCase{"client edge, normal", 0, WS_EX_CLIENTEDGE, FrameCase::kNormal, plainBlack, nullptr},
                    FrameCase{"border, focused", WS_BORDER, 0, FrameCase::kFocused, focusAccent, nullptr},
                    FrameCase{"border, hot", WS_BORDER, 0, FrameCase::kHot, plainBlack, nullptr}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::to_string(info.index); });

// ============================================================================
// See-through background.

struct BackgroundCase {
  const char* name;
  int controlAlpha;
  // Set as a window property holding the COLORREF as an integer; 0 leaves the property off.
  COLORREF colour;  // "Kj_bjys", 0 = unset
  int alpha;        // "Kj_bjystmd", 0 = unset
  std::function<COLORREF(COLORREF)> expected;
};

void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class EditBackground : public testing::TestWithParam<BackgroundCase> {};

// Sets the property pair on a single-line and a multi-line edit, skins, and checks that the client
// area shows the parent's background under the expected veil.
TEST_P(EditBackground, ParentShowsThroughVeil) {
  const BackgroundCase& c = GetParam();
  parkCursor();
  Host host(c.controlAlpha);
  HWND edit = host.add("Edit", "", WS_VISIBLE | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 60, 80, 200, 26);
  HWND multi = host.add("Edit", "", WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 60,
                        140, 200, 80);
  for (HWND e : {edit, multi}) {
    // The integer is cast through INT_PTR so the property holds the value itself and not a
    // pointer.
    if (c.colour) SetPropA(e, "Kj_bjys", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(c.colour)));
    if (c.alpha) SetPropA(e, "Kj_bjystmd", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(c.alpha)));
  }
  host.skin();
  // The expectation is computed from the background measured beside the edit, so it holds whatever
  // the host actually shows there.
  COLORREF expected = c.expected(host.backgroundBeside(edit));
  for (HWND e : {edit, multi}) {
    RECT r = windowRect(e);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    // Sampled 20 pixels left of the right edge at half height, away from the frame and the empty
    // text line.
    ASSERT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).in(e, w - 20, h / 2), expected); }))
        << c.name << ": client shows " << hex(Snapshot(host.window()).in(e, w - 20, h / 2)) << ", expected "
        << hex(expected);
    // Typing repaints the background under the text that moved.
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"));
    // Setting and then clearing text makes the edit repaint where "abc" stood, at x = 6, so the
    // veil must be redrawn there and not left as blank fill.
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    pumpFor(50);
    EXPECT_TRUE(closeTo(Snapshot(host.window()).in(e, 6, h / 2), expected)) << c.name << ": after text";
  }
}

// With controlAlpha 0 the parent shows unveiled; "red 128" sets colour 0x0000FF, which equals
// kRed, with alpha 128; "white 160" sets nothing and gets the default white at 160.
INSTANTIATE_TEST_SUITE_P(
    Veils, EditBackground,
    testing::Values(BackgroundCase{"alpha 0", 0, 0, 0, [](COLORREF bg) { return bg; }},
                    BackgroundCase{"red 128", 160, 0x0000FF, 128, [](COLORREF bg) { return blend(bg, kRed, 128); }},
                    BackgroundCase{"white 160", 160, 0, 0, [](COLORREF bg) { return blend(bg, kWhite, 160); }}),
    [](const testing::TestParamInfo<BackgroundCase>& info) { return std::to_string(info.index); });

// ============================================================================
// Simulated scroll bars.

class ScrollBars : public testing::Test {
 protected:
  // Sixty lines in a 200-pixel-tall edit overflow it, so the real vertical bar has a thumb to
  // mirror.
  void SetUp() override {
    parkCursor();
    edit = host.add("Edit", lines(60).c_str(),
                    WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                    WS_EX_CLIENTEDGE, 60, 80, 220, 200);
    host.skin();
    // A fatal assertion in SetUp stops gtest from running the test body, so every test may use bar
    // as non-null.
    bar = editRecordOf(edit) ? editRecordOf(edit)->vScrollOverlay : nullptr;
    ASSERT_NE(bar, nullptr);
  }
  // The simulated bar shows the real bar's current thumb: its parts were
  // painted from it and the thumb's top edge is drawn there.
  bool showsRealThumb() {
    // Element 3 of vScrollParts is the thumb; its bounds must equal the real bar's current thumb
    // exactly, so a stale copy fails.
    SCROLLBARINFO info = realBar(edit);
    const RECT& thumb = editRecordOf(edit)->vScrollParts[3];
    if (thumb.top != info.xyThumbTop || thumb.bottom != info.xyThumbBottom) return false;
    RECT r = windowRect(bar);
    Snapshot shot(host.window());
    int x = (r.right - r.left) / 2;
    // The first pixel of the thumb must be more than 15 brightness units darker than the track
    // three pixels above it. For example, 400 at the thumb against 420 above passes, and 410
    // fails.
    return brightness(shot.in(bar, x, info.xyThumbTop)) + 15 < brightness(shot.in(bar, x, info.xyThumbTop - 3));
  }
  // Offset of the thumb from the top of the real bar.
  int thumbTop() { return realBar(edit).xyThumbTop; }

  Host host;
  HWND edit = nullptr;
  HWND bar = nullptr;
};

// Checks that the overlay sits exactly on the real bar, is a visible, disabled child of the host
// linked back to the edit by property, and stays there after the edit moves and resizes.
TEST_F(ScrollBars, OverlayLiesExactlyOverRealBar) {
  SCROLLBARINFO info = realBar(edit);
  RECT r = windowRect(bar);
  EXPECT_TRUE(EqualRect(&r, &info.rcScrollBar)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_EQ(GetParent(bar), host.window());
  EXPECT_TRUE(GetWindowLongPtrA(bar, GWL_STYLE) & WS_DISABLED);
  EXPECT_EQ(GetPropA(bar, "Mngd_zct"), edit);
  // Moving the edit takes the bar along.
  SetWindowPos(edit, nullptr, 90, 100, 240, 180, SWP_NOZORDER);
  // The move is checked after a pump, so the overlay may follow through posted messages and not
  // only during SetWindowPos.
  pumpFor(50);
  info = realBar(edit);
  r = windowRect(bar);
  EXPECT_TRUE(EqualRect(&r, &info.rcScrollBar));
  // The resize changes the thumb's size, so the overlay's thumb must be repainted as well as
  // moved.
  EXPECT_TRUE(waitFor([&] { return showsRealThumb(); }));
}

// Each of the three input paths must move the real thumb down and have the overlay repainted to
// match.
TEST_F(ScrollBars, ThumbFollowsWheelKeyboardAndDrag) {
  ASSERT_TRUE(waitFor([&] { return showsRealThumb(); })) << "initial thumb";
  SetFocus(edit);
  RECT e = windowRect(edit);

  int before = thumbTop();
  // Twenty pixels left of centre keeps the cursor over the text rather than the scroll bar; the
  // pump lets hover tracking settle before the wheel event.
  moveCursorTo((e.left + e.right) / 2 - 20, (e.top + e.bottom) / 2);
  pumpFor(200);
  // A negative wheel delta scrolls down; it is cast to DWORD because that is the type of the
  // input's mouseData field.
  INPUT wheel = mouseInput(MOUSEEVENTF_WHEEL, (e.left + e.right) / 2 - 20, (e.top + e.bottom) / 2,
                           static_cast<DWORD>(-WHEEL_DELTA * 2));
  SendInput(1, &wheel, sizeof(wheel));
  EXPECT_TRUE(waitFor([&] { return thumbTop() > before && showsRealThumb(); })) << "wheel";

  before = thumbTop();
  pressKey(VK_NEXT);
  pressKey(VK_NEXT);
  EXPECT_TRUE(waitFor([&] { return thumbTop() > before && showsRealThumb(); })) << "keyboard";

  before = thumbTop();
  SCROLLBARINFO info = realBar(edit);
  int x = (info.rcScrollBar.left + info.rcScrollBar.right) / 2;
  // The thumb offsets are relative to the bar's top, so the bar's screen top is added to reach the
  // thumb's centre on screen.
  int y = info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2;
  moveCursorTo(x, y);
  pumpFor(200);
  // Press on the thumb, move 10, 30 and 40 pixels down, then release. The drag is expected to move
  // the thumb more than 20 pixels, which wheel or keyboard rounding would not explain.
  INPUT drag[] = {mouseInput(MOUSEEVENTF_LEFTDOWN, x, y), mouseInput(0, x, y + 10), mouseInput(0, x, y + 30),
                  mouseInput(0, x, y + 40), mouseInput(MOUSEEVENTF_LEFTUP, x, y + 40)};
  SendInput(5, drag, sizeof(INPUT));
  EXPECT_TRUE(waitFor([&] { return thumbTop() > before + 20 && showsRealThumb(); }, 3000)) << "drag";
  parkCursor();
}

TEST_F(ScrollBars, HoveredArrowDrawnHotThenNormal) {
  ASSERT_TRUE(waitFor([&] { return showsRealThumb(); }));
  RECT r = windowRect(bar);
  // Pixel (3, 4) of the overlay lies in the up arrow; its colour is taken while nothing is
  // hovered.
  COLORREF normal = Snapshot(host.window()).in(bar, 3, 4);
  moveCursorTo(r.left + 8, r.top + 8);
  // A tolerance of 10 requires a clear change for the hot look, while the return check below
  // allows only 2.
  EXPECT_TRUE(waitFor([&] { return !closeTo(Snapshot(host.window()).in(bar, 3, 4), normal, 10); }))
      << "up arrow not hot: " << hex(Snapshot(host.window()).in(bar, 3, 4)) << " vs " << hex(normal);
  // Off the non-client area: into the edit's text, and off the edit.
  for (POINT away : {POINT{r.left - 40, r.top + 30}, POINT{1000, 740}}) {
    // The arrow is made hot again before each exit, so the second exit does not start from a
    // normal arrow.
    moveCursorTo(r.left + 8, r.top + 8);
    ASSERT_TRUE(waitFor([&] { return !closeTo(Snapshot(host.window()).in(bar, 3, 4), normal, 10); }));
    moveCursorTo(away.x, away.y);
    EXPECT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).in(bar, 3, 4), normal, 2); }))
        << "up arrow still hot after moving to " << away.x << "," << away.y;
  }
}

// One hit-test probe: a point built from the overlay's stored parts and the code the test expects
// back.
struct HitCase {
  const char* name;
  // Point in the bar from its parts: thumb or up-button rectangle corners.
  std::function<POINT(const ScrollBarParts&)> point;
  int expected;
};

// Probes the exact edges and corners of the thumb and buttons and the pixel just outside them, so
// an off-by-one in the bounds check changes the result.
TEST_F(ScrollBars, HitTestIncludesPartEdges) {
  // A page down moves the thumb off the top, so pixels above and below it lie in the track.
  SendMessageA(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
  ASSERT_TRUE(waitFor([&] { return showsRealThumb(); }));
  const HitCase cases[] = {
      {"thumb right edge", [](const ScrollBarParts& p) { return POINT{p[3].right, (p[3].top + p[3].bottom) / 2}; }, 1},
      {"thumb bottom edge", [](const ScrollBarParts& p) { return POINT{p[3].left + 2, p[3].bottom}; }, 1},
      {"thumb top-left corner", [](const ScrollBarParts& p) { return POINT{p[3].left, p[3].top}; }, 1},
      {"below thumb", [](const ScrollBarParts& p) { return POINT{p[3].left + 2, p[3].bottom + 1}; }, 0},
      {"left of thumb", [](const ScrollBarParts& p) { return POINT{p[3].left - 1, (p[3].top + p[3].bottom) / 2}; }, 0},
      {"up button bottom edge", [](const ScrollBarParts& p) { return POINT{p[1].right, p[1].bottom}; }, 3},
      {"down button top edge", [](const ScrollBarParts& p) { return POINT{p[2].left, p[2].top}; }, 4},
  };
  RECT r = windowRect(bar);
  // The stored parts are relative to the bar, so the bar's screen origin is added before building
  // the screen LPARAM.
  const ScrollBarParts& parts = editRecordOf(edit)->vScrollParts;
  for (const HitCase& c : cases) {
    POINT p = c.point(parts);
    EXPECT_EQ(hitTestScrollBar(edit, true, MAKELPARAM(r.left + p.x, r.top + p.y)), c.expected) << c.name;
  }
}

// An edit created without WS_VISIBLE still gets an overlay, which is hidden and parked as a 10 x
// 10 window at the host's top-left corner until the edit is shown.
TEST(ScrollBarHidden, HiddenControlGetsHiddenPlaceholderShownLater) {
  Host host;
  HWND edit = host.add("Edit", lines(40).c_str(), WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                       WS_EX_CLIENTEDGE, 60, 80, 200, 150);
  host.skin();
  HWND bar = editRecordOf(edit)->vScrollOverlay;
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(IsWindowVisible(bar));
  RECT r = windowRect(bar);
  RECT parent = windowRect(host.window());
  EXPECT_EQ(r.left - parent.left, 0);
  EXPECT_EQ(r.top - parent.top, 0);
  EXPECT_EQ(r.right - r.left, 10);
  EXPECT_EQ(r.bottom - r.top, 10);

  // Showing the edit must show the overlay and move it onto the real bar; hiding the edit again
  // must hide it.
  ShowWindow(edit, SW_SHOW);
  pumpFor(50);
  EXPECT_TRUE(IsWindowVisible(bar));
  SCROLLBARINFO info = realBar(edit);
  r = windowRect(bar);
  EXPECT_TRUE(EqualRect(&r, &info.rcScrollBar));
  ShowWindow(edit, SW_HIDE);
  pumpFor(50);
  EXPECT_FALSE(IsWindowVisible(bar));
}

// ============================================================================
// Combo boxes.

class Combos : public testing::Test {
 protected:
  void SetUp() override { parkCursor(); }
  Host host;
};

// Scans a rectangle in control-relative coordinates row by row and stops at the first matching
// pixel; an empty rectangle gives false.
bool anyPixel(const Snapshot& shot, HWND control, const RECT& area, const std::function<bool(COLORREF)>& test) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (test(shot.in(control, x, y))) return true;
  return false;
}

// The control's full window size as a rectangle at the origin, suited to anyPixel and inkBox.
RECT wholeOf(HWND control) {
  RECT r = windowRect(control);
  return {0, 0, r.right - r.left, r.bottom - r.top};
}

// Combo boxes are drawn with a key colour where their children are, so those children show
// through. The key colour itself must never reach the screen, and a tinted edit part must show its
// own colour.
TEST_F(Combos, ChildrenShowThroughHolesWithoutKeyColour) {
  HWND dropDown = host.addCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, 60, 80, 180, 200);
  HWND simple = host.addCombo(CBS_SIMPLE | CBS_AUTOHSCROLL, 300, 80, 180, 150);
  HWND edit = FindWindowExA(dropDown, nullptr, "Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  // The edit part shows its own (red) background; the body is white over blue.
  SetPropA(edit, "Kj_bjys", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x0000FF)));
  SetPropA(edit, "Kj_bjystmd", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(255)));
  host.skin();
  // Forces the edit part to repaint with the tint that was set before skinning.
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  RECT part = windowRect(edit);
  RECT combo = windowRect(dropDown);
  ASSERT_TRUE(waitFor([&] {
    // Sampled six pixels inside the edit part's right edge, at half height, clear of its text.
    return closeTo(Snapshot(host.window()).atScreen(part.right - 6, (part.top + part.bottom) / 2), kRed);
  })) << "edit part covered: " << hex(Snapshot(host.window()).atScreen(part.right - 6, (part.top + part.bottom) / 2));
  Snapshot shot(host.window());
  // Both combo kinds are scanned in full on one snapshot; any exact magenta pixel fails.
  for (HWND c : {dropDown, simple})
    EXPECT_FALSE(anyPixel(shot, c, wholeOf(c), [](COLORREF p) { return p == kMagenta; })) << "key colour shows";
  // The body left of the edit part is the translucent white.
  COLORREF body = blend(host.backgroundBeside(dropDown), kWhite, 160);
  // Bottom-left corner, one pixel in and two up, lies in the body below the edit part.
  EXPECT_TRUE(closeTo(shot.atScreen(combo.left + 1, combo.bottom - 2), body))
      << hex(shot.atScreen(combo.left + 1, combo.bottom - 2));
}

// The separator is the row one pixel above the list, in the frame's darkened body colour, checked
// near its left and right ends.
TEST_F(Combos, SimpleComboHasSeparatorAboveList) {
  HWND simple = host.addCombo(CBS_SIMPLE | CBS_AUTOHSCROLL, 60, 80, 180, 150);
  host.skin();
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(SendMessageA(simple, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
  RECT list = windowRect(info.hwndList);
  COLORREF body = blend(host.backgroundBeside(simple), kWhite, 160);
  COLORREF line = blend(body, kBlack, 80);
  int y = list.top - 1;
  ASSERT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).atScreen(list.left + 20, y), line); }))
      << hex(Snapshot(host.window()).atScreen(list.left + 20, y)) << " expected " << hex(line);
  EXPECT_TRUE(closeTo(Snapshot(host.window()).atScreen(list.right - 2, y), line));
}

// Hovers the combo box, then places a mark on it by hand; moves within the box must leave the mark
// in place, so the hot frame is painted on entry only.
TEST_F(Combos, HotFramePaintedOncePerEntry) {
  HWND combo = host.addCombo(CBS_DROPDOWNLIST, 60, 80, 180, 200);
  // A second combo box takes the focus, so the first one's frame shows hover and not focus.
  HWND other = host.addCombo(CBS_DROPDOWNLIST, 60, 200, 180, 200);
  host.skin();
  SetFocus(other);
  pumpFor(50);
  COLORREF body = blend(host.backgroundBeside(combo), kWhite, 160);
  hover(combo, 3);
  ASSERT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).in(combo, 0, 5), blend(body, kAccent, 200)); }))
      << hex(Snapshot(host.window()).in(combo, 0, 5));
  // A mark on the combo box survives further moves within it: no repaint.
  HDC dc = GetWindowDC(combo);
  // The green mark is drawn straight into the window DC, outside the engine's painting, so only a
  // repaint by the engine can remove it.
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  RECT mark = {0, 0, 3, 3};
  FillRect(dc, &mark, green);
  DeleteObject(green);
  ReleaseDC(combo, dc);
  RECT r = windowRect(combo);
  // Five small steps to the right stay inside the combo box.
  for (int i = 0; i < 5; ++i) moveCursorTo(r.left + 10 + 3 * i, (r.top + r.bottom) / 2);
  pumpFor(300);
  // The mark is checked by exact value at (1, 1), inside the 3 x 3 square.
  EXPECT_EQ(Snapshot(host.window()).in(combo, 1, 1), RGB(0, 255, 0));
  // Leaving paints the normal frame.
  parkCursor();
  EXPECT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).in(combo, 0, 5), blend(body, kBlack, 80)); }))
      << hex(Snapshot(host.window()).in(combo, 0, 5));
}

// Dark pixels of the text area of a drop-down list combo box.
RECT inkBox(HWND host, HWND combo) {
  Snapshot shot(host);
  RECT whole = wholeOf(combo);
  RECT box = {1000, 1000, -1, -1};
  // Skips a two-pixel frame and the right 22 pixels of the window; pixels with brightness below
  // 200 count as ink.
  for (int y = 2; y < whole.bottom - 2; ++y)
    for (int x = 2; x < whole.right - 22; ++x)
      if (brightness(shot.in(combo, x, y)) < 200) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x);
        box.bottom = std::max<LONG>(box.bottom, y);
      }
  return box;
}

TEST_F(Combos, SelectedTextInSongTi12AndClearedByReset) {
  HWND combo = host.addCombo(CBS_DROPDOWNLIST, 60, 80, 200, 200, 1);
  // A 28-pixel bold font is set on purpose; the size checks below pass only if the engine draws
  // the text at its own 12-pixel size and ignores this font.
  HFONT big = CreateFontA(-28, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  host.skin();
  char text[32] = {};
  GetWindowTextA(combo, text, sizeof(text));
  EXPECT_STREQ(text, "Beta");
  RECT ink = {};
  ASSERT_TRUE(waitFor([&] {
    ink = inkBox(host.window(), combo);
    return ink.right >= ink.left;
  })) << "no text drawn";
  // The box is inclusive, so its height is bottom - top + 1; 14 allows two pixels beyond the
  // 12-pixel type.
  EXPECT_LE(ink.bottom - ink.top + 1, 14) << "text taller than 12-pixel type";
  EXPECT_LE(ink.right - ink.left + 1, 40) << "text wider than \"Beta\" at 12 pixels";

  // Once the items are cleared, the drawn text must disappear at once, with no pump in between.
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  ink = inkBox(host.window(), combo);
  EXPECT_LT(ink.right, ink.left) << "text still shown after CB_RESETCONTENT";
  DestroyWindow(combo);
  // The font is deleted only after the combo box that uses it is gone.
  DeleteObject(big);
}

// The engine draws the selected text of drop-down lists only. Drawn for a
// simple combo box, the text lands over its list (its smoothed edges are not
// the key colour) and shows there whenever the combo box repaints.
TEST_F(Combos, SimpleComboDrawsNoTextOverItsList) {
  HWND simple = host.add("ComboBox", "", WS_VISIBLE | CBS_SIMPLE | CBS_AUTOHSCROLL, 0, 60, 80, 200, 150);
  SendMessageA(simple, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("WWWWWWWW"));
  SendMessageA(simple, CB_SETCURSEL, 0, 0);
  host.skin();
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(SendMessageA(simple, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
  // Below its one item the list is empty; compare it before and right after
  // a paint of the combo box, before the list repaints itself.
  RECT list = windowRect(info.hwndList);
  // Starts 24 pixels below the list's top to leave out its one item, and three pixels in from the
  // other edges.
  RECT below = {list.left + 3, list.top + 24, list.right - 3, list.bottom - 3};
  auto darkPixels = [&] {
    Snapshot shot(host.window());
    int dark = 0;
    for (int y = below.top; y < below.bottom; ++y)
      for (int x = below.left; x < below.right; ++x)
        if (brightness(shot.atScreen(x, y)) < 300) ++dark;
    return dark;
  };
  // Gives the list time to finish its own paint, so the first count sees it settled.
  pumpFor(100);
  ASSERT_EQ(darkPixels(), 0) << "the list is not empty below its item";
  // Calls the engine's paint directly with the host's registry index and the combo's index taken
  // from its "Hw_lbID" property. The count runs right after, with no pump, so the list cannot
  // repaint over stray text.
  paintCombo(host.registryIndexOf(), static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(simple, "Hw_lbID"))), false);
  EXPECT_EQ(darkPixels(), 0) << "text drawn over the list";
}

TEST_F(Combos, DroppedListIsLayeredAtAlpha220) {
  HWND combo = host.addCombo(CBS_DROPDOWNLIST, 60, 80, 200, 200);
  host.skin();
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
  // The list is made layered when it drops, so the test polls for the style before reading its
  // attributes.
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(waitFor([&] { return (GetWindowLongPtrA(info.hwndList, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }));
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(info.hwndList, &key, &alpha, &flags));
  EXPECT_EQ(alpha, 220);
  // Both flags are expected: alpha 220 for the whole list and magenta as its colour key.
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));
  EXPECT_EQ(key, kMagenta);
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  // The pump lets the close-up finish before the host is destroyed.
  pump();
}

// ============================================================================
// Brushes handed out in "Kj_dxjb" and handles in "Kj_wtjb".

TEST(HeldObjects, ReplacedBrushesDeletedAndLastOnesGoWithWindow) {
  // Covers the brushes returned to WM_CTLCOLOREDIT by the combo box and by the skinned window, and
  // the objects held in properties when their edits are destroyed.
  Host host;
  HWND combo = host.addCombo(CBS_DROPDOWN, 60, 80, 200, 200);
  HWND edit = host.add("Edit", "x", WS_VISIBLE | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 60, 200, 200, 26);
  host.skin();
  HWND part = FindWindowExA(combo, nullptr, "Edit", nullptr);
  // The DC only carries the request; the returned brush depends on the tint properties of the
  // part.
  HDC dc = GetDC(part);
  // A tint of the host's own, new for each answer, so each answer draws over
  // another background and hands out a new brush.
  auto tint = [](HWND control, int i) {
    // Red steps by 40, from 0 to 160, so each of the five answers sees a new colour.
    SetPropA(control, "Kj_bjys", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(RGB(40 * i, 0, 200))));
    SetPropA(control, "Kj_bjystmd", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(100)));
  };
  std::vector<HGDIOBJ> handedOut;
  for (int i = 0; i < 5; ++i) {
    tint(part, i);
    HGDIOBJ brush = reinterpret_cast<HGDIOBJ>(
        SendMessageA(combo, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(part)));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(GetPropA(part, "Kj_dxjb"), brush);
    handedOut.push_back(brush);
  }
  // Asked again over the same background: the same brush, nothing replaced.
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(combo, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                   reinterpret_cast<LPARAM>(part))),
            handedOut.back());
  ReleaseDC(part, dc);
  // GetObjectType returns 0 for a handle that is no longer valid, so every brush but the last must
  // have been deleted when replaced.
  for (size_t i = 0; i + 1 < handedOut.size(); ++i)
    EXPECT_EQ(GetObjectType(handedOut[i]), 0u) << "brush " << i << " not deleted when replaced";
  EXPECT_EQ(GetObjectType(handedOut.back()), static_cast<DWORD>(OBJ_BRUSH));

  // The same for the skinned window's answers to an edit of its own.
  dc = GetDC(edit);
  std::vector<HGDIOBJ> forEdit;
  for (int i = 0; i < 3; ++i) {
    tint(edit, i);
    // The host is asked for its own edit, three tints in a row.
    forEdit.push_back(reinterpret_cast<HGDIOBJ>(
        SendMessageA(host.window(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit))));
  }
  ReleaseDC(edit, dc);
  for (size_t i = 0; i + 1 < forEdit.size(); ++i)
    EXPECT_EQ(GetObjectType(forEdit[i]), 0u) << "window's brush " << i << " not deleted when replaced";

  // What is held for an edit goes when the edit is destroyed: the brush of the
  // last colour answer and a handle stored in "Kj_wtjb". Nothing may answer a
  // colour request in between, or the held handle would go before the destroy.
  HGDIOBJ editBrush = forEdit.back();
  // A bitmap stands in as the held object; the edit's destruction must delete it through
  // "Kj_wtjb".
  HBITMAP held = CreateBitmap(4, 4, 1, 32, nullptr);
  SetPropA(edit, "Kj_wtjb", held);
  ASSERT_EQ(GetObjectType(editBrush), static_cast<DWORD>(OBJ_BRUSH));
  ASSERT_EQ(GetObjectType(held), static_cast<DWORD>(OBJ_BITMAP));
  DestroyWindow(edit);
  EXPECT_EQ(GetObjectType(editBrush), 0u) << "the edit's last brush outlived it";
  EXPECT_EQ(GetObjectType(held), 0u) << "the handle held for the edit outlived it";
  // A new object that may reuse a deleted handle value survives the window's teardown.
  HBRUSH survivor = CreateSolidBrush(RGB(1, 2, 3));
  DestroyWindow(host.window());
  pump();
  // The combo's edit part goes with the host, and its last brush with it.
  EXPECT_EQ(GetObjectType(handedOut.back()), 0u) << "last brush of the edit part outlived it";
  EXPECT_EQ(GetObjectType(survivor), static_cast<DWORD>(OBJ_BRUSH));
  DeleteObject(survivor);
}

// ============================================================================
// Robustness: random messages to each control kind.

struct KindCase {
  const char* name;
  std::function<HWND(Host&)> make;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class RandomMessages : public testing::TestWithParam<KindCase> {};

// A seeded linear congruential generator makes every run send the same message sequence, so a
// failure can be reproduced.
void sendRandom(HWND control, unsigned& seed) {
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    // Uses the upper 16 bits of the seed, reduced to 0 to n - 1.
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  RECT r = windowRect(control);
  int w = r.right - r.left;
  int h = r.bottom - r.top;
  // Points reach 10 pixels past each edge: for a width of 200, next(220) - 10 gives x from -10 to
  // 209. MAKELPARAM keeps negative values as 16-bit two's complement.
  LPARAM client = MAKELPARAM(next(w + 20) - 10, next(h + 20) - 10);
  // The same spread in screen coordinates, for the non-client and wheel messages that take them.
  LPARAM screen = MAKELPARAM(r.left + next(w + 20) - 10, r.top + next(h + 20) - 10);
  static const WPARAM keys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_NEXT, VK_PRIOR, VK_HOME, VK_END,
                                VK_DELETE, VK_BACK, 'A', 'Z', VK_RETURN, VK_F4};
  static const char* const texts[] = {"", "a", "hello world", "line\r\nline\r\nline\r\nline\r\nline\r\nline",
                                      "\xb5\xa5\xd0\xd0"};
  int pick = next(16);
  switch (pick) {
    case 0: SendMessageA(control, WM_MOUSEMOVE, 0, client); break;
    case 1: SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, client); break;
    case 2: SendMessageA(control, WM_LBUTTONUP, 0, client); break;
    case 3: SendMessageA(control, WM_MOUSELEAVE, 0, 0); break;
    // The hit-test code alternates between the vertical and the horizontal bar.
    case 4: SendMessageA(control, WM_NCMOUSEMOVE, next(2) ? HTVSCROLL : HTHSCROLL, screen); break;
    case 5: SendMessageA(control, WM_NCMOUSELEAVE, 0, 0); break;
    case 6: SendMessageA(control, WM_MOUSEWHEEL, MAKEWPARAM(0, next(2) ? WHEEL_DELTA : -WHEEL_DELTA), screen); break;
    case 7: SendMessageA(control, WM_KEYDOWN, keys[next(14)], 0); break;
    case 8: SendMessageA(control, WM_CHAR, 'a' + next(26), 0); break;
    case 9: SetFocus(control); break;
    case 10: SetFocus(GetParent(control)); break;
    case 11: SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(texts[next(5)])); break;
    // Scroll codes 0 to 7 cover SB_LINEUP through SB_BOTTOM, with a position from 0 to 39.
    case 12: SendMessageA(control, WM_VSCROLL, MAKEWPARAM(next(8), next(40)), 0); break;
    case 13: SendMessageA(control, WM_HSCROLL, MAKEWPARAM(next(8), next(40)), 0); break;
    // Sizes from 60 x 22 up to 259 x 171, keeping the control's position.
    case 14: SetWindowPos(control, nullptr, 0, 0, 60 + next(200), 22 + next(150), SWP_NOMOVE | SWP_NOZORDER); break;
    case 15: RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW); break;
  }
}

// Sends 10,000 random messages to one control, then checks that the control lives and that no
// registry or image count has grown or shrunk.
TEST_P(RandomMessages, ProgramKeepsRunningAndRegistriesKeepTheirSizes) {
  const KindCase& c = GetParam();
  // Taken before the host exists, so the final checks show the host and its control gave back
  // everything they took.
  size_t imagesBefore = testsupport::workingImageCount();
  int windowsBefore = skinRegistry.count();
  {
    Host host;
    HWND control = c.make(host);
    host.skin();
    int edits = host.record().edits.count();
    int combos = host.record().combos.count();
    size_t images = testsupport::workingImageCount();
    unsigned seed = 12345;
    for (int i = 1; i <= 10000; ++i) {
      sendRandom(control, seed);
      // Every 50 messages the queue is pumped and the control and image count are checked; a fatal
      // failure here ends the test at that point.
      if (i % 50 == 0) {
        pump();
        ASSERT_TRUE(IsWindow(control));
        ASSERT_EQ(testsupport::workingImageCount(), images) << "after " << i << " messages";
      }
    }
    // Releases any button press left by the random sequence and moves focus off the control, so no
    // capture or hover state remains.
    SendMessageA(control, WM_LBUTTONUP, 0, 0);
    SetFocus(host.window());
    pump();
    // While the host lives the window registry holds exactly one more entry, and its edit and
    // combo counts are what skinning set up.
    EXPECT_EQ(skinRegistry.count(), windowsBefore + 1);
    EXPECT_EQ(host.record().edits.count(), edits);
    EXPECT_EQ(host.record().combos.count(), combos);
    EXPECT_EQ(testsupport::workingImageCount(), images);
  }
  // The host's destructor has run here, so its registry entry and images must be gone.
  EXPECT_EQ(skinRegistry.count(), windowsBefore);
  EXPECT_EQ(testsupport::workingImageCount(), imagesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RandomMessages,
    testing::Values(
        KindCase{"single-line edit",
                 [](Host& h) {
                   return h.add("Edit", "text", WS_VISIBLE | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 60, 80, 200, 26);
                 }},
        KindCase{"multi-line edit with bars",
                 [](Host& h) {
                   // Both bars and 30 lines of text give the random scroll and resize messages
                   // real overlays to act on.
                   return h.add("Edit", lines(30).c_str(),
                                WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                WS_EX_CLIENTEDGE, 60, 80, 200, 150);
                 }},
        KindCase{"simple combo", [](Host& h) { return h.addCombo(CBS_SIMPLE | CBS_AUTOHSCROLL, 60, 80, 180, 150); }},
        KindCase{"drop-down combo", [](Host& h) { return h.addCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, 60, 80, 180, 200); }},
        KindCase{"drop-down list combo", [](Host& h) { return h.addCombo(CBS_DROPDOWNLIST, 60, 80, 180, 200); }}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::to_string(info.index); });

}  // namespace
