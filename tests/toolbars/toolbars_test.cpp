// Skinned toolbars and toolbar containers: real toolbars of a skinned window,
// driven with real messages and input, pixels read back from the toolbars.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "skin/controls/container.h"
#include "skin/controls/edit.h"
#include "skin/controls/toolbar.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "engine_counts.h"
#include "test_colours.h"
#include "test_windows.h"

using namespace skin;

// Rectangles compared and printed by the assertions.
bool operator==(const RECT& a, const RECT& b) {
  // Compared field by field, since RECT has no equality of its own; it sits in the global
  // namespace beside RECT so that EXPECT_EQ finds it by argument-dependent lookup.
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// gtest calls PrintTo when an assertion fails, so a mismatched rectangle shows its four edges, as
// in (20, 80, 80, 120), instead of raw bytes.
void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// Registered as a global environment, so SetUp runs once before the first test and the engine and
// window classes are ready for every test in the run.
class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // ICC_BAR_CLASSES registers the toolbar class that addToolbar creates; ICC_TREEVIEW_CLASSES
    // registers the tree view used by TreeOnToolbar.
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&init);
    startEngine();
  }
};
// Initialising this namespace-scope constant is what registers the environment during static
// initialisation, before the tests run; gtest owns the object from then on.
testing::Environment* const engineEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

// The skin's background, drawn at alpha 255, so every pixel a toolbar leaves undrawn reads back as
// exactly this colour and can be compared with ==.
constexpr COLORREF kBackground = RGB(40, 90, 150);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
// Used twice: as the mark painted into the back buffer, and as the colour key expected on a
// dropped combo list.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

using testsupport::hostClass;
using testsupport::moveCursorTo;
using testsupport::pump;
using testsupport::waitFor;
using testsupport::channel;
using testsupport::closeTo;
using testsupport::brightness;
using testsupport::hex;

// What a window's client area shows, read through its device context.
class ClientShot {
 public:
  // The pixels are grabbed once here. Later calls to at(), boxOf() and count() read this copy, so
  // a new ClientShot is needed after anything is drawn.
  explicit ClientShot(HWND window) {
    RECT r = {};
    GetClientRect(window, &r);
    width_ = r.right;
    height_ = r.bottom;
    HDC source = GetDC(window);
    pixels_ = testsupport::grabPixels(source, RECT{0, 0, width_, height_});
    ReleaseDC(window, source);
  }
  COLORREF at(int x, int y) const {
    // Off the client area at() returns CLR_INVALID instead of reading past the buffer, so probes
    // such as icon.x - 1 at an edge match none of the colour constants.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    // Pixels are stored row-major with width_ values per row: (x, y) is element y * width_ + x.
    DWORD v = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    // The grabbed value holds red in bits 16-23 and blue in the low byte, while COLORREF holds red
    // in the low byte. For example, 0x00FF0000 becomes RGB(255, 0, 0), which is kRed.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // Bounding box of the pixels inside `area` for which `match` holds; empty
  // (right <= left) when there are none.
  RECT boxOf(const RECT& area, const std::function<bool(COLORREF)>& match) const {
    // The box starts inside out (left at area.right, right at area.left), so the first match
    // collapses it onto that pixel. With no match it stays inverted and isEmpty() is true.
    // Example: a single match at (3, 4) gives {3, 4, 4, 5}.
    RECT box = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (match(at(x, y))) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  // The number of matching pixels, not their extent. The tests use it with thresholds such as more
  // than 200 of an icon's 256 pixels.
  int count(const RECT& area, const std::function<bool(COLORREF)>& match) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (match(at(x, y))) ++n;
    return n;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<DWORD> pixels_;
};

// The tolerance of 30 lets smoothed edges count as red.
bool isRed(COLORREF c) { return closeTo(c, kRed, 30); }
// Text (black, anti-aliased over the blue background) and the arrow's greys.
bool isDark(COLORREF c) {
  // Channels close to one another mean a grey, which rules out the background: RGB(40, 90, 150)
  // has red and blue 110 apart. It also rules out the red icon, whose channels are 255 apart. The
  // arrow's 0x33 and 0x41 greys have equal channels, so they pass.
  return brightness(c) < 330 && std::abs(channel(c, 0) - channel(c, 16)) < 40 && std::abs(channel(c, 0) - channel(c, 8)) < 40;
}
// Matches boxOf's convention for "nothing found": a zero or inverted width or height.
bool isEmpty(RECT r) { return r.right <= r.left || r.bottom <= r.top; }

// --- Icons: 16 x 16 pictures with distinct colours.
enum Picture { kRedSquare = 0, kQuadrants = 1, kGreenSquare = 2 };

// Four 8 x 8 quarters: white top-left, grey top-right, red bottom-left, blue bottom-right.
// GreyedIcon samples one pixel inside each quarter.
COLORREF quadrantColour(int x, int y) {
  if (y < 8) return x < 8 ? kWhite : kGrey;
  return x < 8 ? kRed : kBlue;
}

// The three pictures are drawn side by side into one 48 x 16 strip. The 16-pixel-wide image list
// cuts it into images 0, 1 and 2 in the order of the Picture enum.
HIMAGELIST makeImages() {
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 0);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 48;
  // A negative height makes the DIB top-down, so row y starts at pixels[y * 48].
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<DWORD*>(bits);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) {
      // Columns 0-15 hold the red square, 16-31 the quadrants (shifted back to 0-15 for
      // quadrantColour), and 32-47 the green square.
      COLORREF c = x < 16 ? kRed : x < 32 ? quadrantColour(x - 16, y) : kGreen;
      // A 32-bit DIB pixel is 0x00RRGGBB, the reverse of COLORREF's byte order, so each channel is
      // moved by hand.
      pixels[y * 48 + x] = (static_cast<DWORD>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  // A 48-pixel row of 1-bit pixels takes 6 bytes. All-zero mask bits keep every pixel opaque, so
  // the white and grey quarters are drawn and not keyed out.
  std::vector<BYTE> zeros(16 * 6, 0);  // an all-opaque mask (48 x 16, 1 bit per pixel, rows of 6 bytes)
  HBITMAP mask = CreateBitmap(48, 16, 1, 1, zeros.data());
  // The image list keeps copies of the bitmaps it is given, so the strip and the mask are deleted
  // right after the add.
  ImageList_Add(images, strip, mask);
  DeleteObject(strip);
  DeleteObject(mask);
  return images;
}

// Made on first use and never destroyed. Every toolbar shares this list, and the Teardown test
// checks that it still holds 3 images after a skinned toolbar goes.
HIMAGELIST sharedImages() {
  static HIMAGELIST images = makeImages();
  return images;
}

struct ButtonPlan {
  int image;
  BYTE state;
  BYTE style;
  const char* text;
};

// The plain enabled state; a state of 0 gives a disabled button.
constexpr BYTE kOn = TBSTATE_ENABLED;

// A toolbar of fixed place and size (no divider, no parent alignment) whose
// buttons are `width` pixels wide (0: the toolbar's own sizes).
HWND addToolbar(HWND parent, DWORD style, const std::vector<ButtonPlan>& buttons, int x, int y, int width = 0) {
  // CCS_NORESIZE and CCS_NOPARENTALIGN keep the given 560 x 64 at (x, y) instead of letting the
  // toolbar size and dock itself. Pixel positions in the tests rely on this.
  HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NORESIZE |
                                 CCS_NOPARENTALIGN | TBSTYLE_FLAT | style,
                                 x, y, 560, 64, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Must come before TB_ADDBUTTONS: the toolbar uses this size to read the TBBUTTON array.
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(sharedImages()));
  // Equal minimum and maximum fix every button's width. For example, 60 gives 60-pixel items,
  // which the centring formulas in the tests assume.
  if (width > 0) SendMessageA(toolbar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(width, width));
  std::vector<TBBUTTON> added;
  // Commands are numbered from 100 in plan order, so button i answers to command 100 + i. The
  // tests hide, enable or change buttons 100 and 101 this way.
  int command = 100;
  for (const ButtonPlan& plan : buttons) {
    TBBUTTON b = {};
    b.iBitmap = plan.image;
    b.idCommand = command++;
    b.fsState = plan.state;
    b.fsStyle = plan.style;
    // iString here is a pointer to the button's text rather than a string index.
    b.iString = reinterpret_cast<INT_PTR>(plan.text);
    added.push_back(b);
  }
  SendMessageA(toolbar, TB_ADDBUTTONSA, added.size(), reinterpret_cast<LPARAM>(added.data()));
  return toolbar;
}

RECT itemRect(HWND toolbar, int index) {
  RECT r = {};
  // In the toolbar's client coordinates, matching ClientShot(toolbar). If the message fails, the
  // rectangle stays all zero.
  SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

HWND child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// A skinned window with a plain background colour; its controls are added
// before skin() and it is destroyed at the end of the test.
class Host {
 public:
  // controlAlpha given: transparent-controls mode; none: opaque controls.
  explicit Host(std::optional<int> controlAlpha = 160) {
    // The option is set before the window exists so that applySkin later uses it. The destructor
    // puts back the default (true, 160), so the next test starts from it.
    setControlOptions(true, controlAlpha);
    // Made hidden; tests add their toolbars and children first, and then call skin().
    window_ = CreateWindowExA(0, hostClass(), "toolbars", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  }
  ~Host() {
    // Some tests destroy the window themselves (see the Containers tests), so it is destroyed here
    // only if it still exists.
    if (IsWindow(window_)) DestroyWindow(window_);
    // Lets the engine handle the destruction's messages before the options are reset.
    pump();
    setControlOptions(true, 160);
  }
  HWND window() const { return window_; }

  void skin() {
    SkinOptions options;
    options.backgroundColour = kBackground;
    options.backgroundAlpha = 255;
    applySkin(window_, options);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    // Returns only after the frame and every visible toolbar have been painted, so pixels grabbed
    // right after skin() show the skinned result.
    EXPECT_TRUE(waitFor([this] { return rendered(); })) << "a toolbar was not rendered";
  }
  // Registry indices start at 1; find gives 0 for a window with no record. record() therefore
  // assumes the window is skinned.
  int index() const { return skinRegistry.find(window_); }
  SkinRecord& record() { return skinRegistry[index()]; }
  // The frame is rendered and no visible toolbar waits for a paint.
  bool rendered() {
    // Not rendered while there is no frame canvas yet or a full repaint is still pending.
    if (!record().frameCanvas || record().needsFullRepaint) return false;
    for (ToolbarRecord& toolbar : record().toolbarRecords)
      if (toolbar.hwnd && IsWindowVisible(toolbar.hwnd) && GetUpdateRect(toolbar.hwnd, nullptr, FALSE)) return false;
    return true;
  }

 private:
  HWND window_ = nullptr;
};

// Renders the toolbar again now (a mouse move marks it for a new render).
void rerender(HWND toolbar) {
  // (550, 60) lies inside the 560 x 64 toolbar but to the right of the few buttons the tests add.
  // The move marks the toolbar for a new render without making a button hot, and UpdateWindow then
  // paints it at once.
  SendMessageA(toolbar, WM_MOUSEMOVE, 0, MAKELPARAM(550, 60));
  InvalidateRect(toolbar, nullptr, FALSE);
  UpdateWindow(toolbar);
}

// ============================================================================
// Button layout and looks.

struct LayoutCase {
  const char* name;
  DWORD style;
  // Expected top-left of the icon in item rectangle r.
  std::function<POINT(const RECT&)> icon;
  // Text lies below (false) or right of (true) the icon.
  bool textBeside;
};
// Gives each parameter its case name in gtest's output instead of a byte dump.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, IconPlacedAndTextBesideOrBelow) {
  const LayoutCase& c = GetParam();
  Host host;
  // One 60-pixel button whose short text "Ab" leaves room to find the icon and the text apart.
  HWND toolbar = addToolbar(host.window(), c.style, {{kRedSquare, kOn, BTNS_BUTTON, "Ab"}}, 20, 80, 60);
  host.skin();
  RECT r = itemRect(toolbar, 0);
  POINT icon = c.icon(r);
  ClientShot shot(toolbar);
  EXPECT_EQ(shot.at(icon.x, icon.y), kRed) << "icon corner at " << icon.x << "," << icon.y;
  EXPECT_EQ(shot.at(icon.x + 15, icon.y + 15), kRed);
  // The pixel just outside the icon's corner must be background; this pins the icon's exact place,
  // not just its overlap.
  EXPECT_EQ(shot.at(icon.x - 1, icon.y + 8), kBackground) << "icon starts further left";
  EXPECT_EQ(shot.at(icon.x + 8, icon.y - 1), kBackground) << "icon starts higher";
  // All red in the item must be exactly the 16 x 16 icon, so no stray red is drawn elsewhere in
  // the button.
  EXPECT_EQ(shot.boxOf(r, isRed), (RECT{icon.x, icon.y, icon.x + 16, icon.y + 16}));
  RECT text = shot.boxOf(r, isDark);
  ASSERT_FALSE(isEmpty(text)) << "no text drawn";
  // The text's bounding box must start beyond the icon's far edge on the axis the style lays it
  // out along.
  if (c.textBeside)
    EXPECT_GE(text.left, icon.x + 16) << "text not right of the icon";
  else
    EXPECT_GE(text.top, icon.y + 16) << "text not below the icon";
}

INSTANTIATE_TEST_SUITE_P(
    Styles, Layout,
    testing::Values(LayoutCase{"default", 0,
                               [](const RECT& r) {
                                 // Centred across the button and 2 pixels below its top. Example:
                                 // r = {0, 0, 60, h} gives x = (60 - 16) / 2 = 22, y = 2.
                                 return POINT{r.left + (r.right - r.left - 16) / 2, r.top + 2};
                               },
                               false},
                    LayoutCase{"list", TBSTYLE_LIST,
                               [](const RECT& r) {
                                 // Two pixels from the left and centred down the item. Example: a
                                 // 24-pixel-high item gives y = r.top + (24 - 16) / 2 = r.top + 4.
                                 return POINT{r.left + 2, r.top + (r.bottom - r.top - 16) / 2};
                               },
                               true}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(Buttons, HiddenButtonLeavesItsPlaceEmpty) {
  Host host;
  HWND toolbar = addToolbar(host.window(), 0,
                            {{kRedSquare, kOn, BTNS_BUTTON, "One"}, {kGreenSquare, kOn | TBSTATE_CHECKED, BTNS_CHECK, "Two"}},
                            20, 80);
  host.skin();
  // The second item's rectangle, taken before hiding, is where nothing may be drawn afterwards.
  RECT place = itemRect(toolbar, 1);
  auto green = [](COLORREF c) { return closeTo(c, kGreen, 30); };
  // Shows that the green icon is there before hiding, so a blank place afterwards proves that
  // hiding worked.
  ASSERT_GT(ClientShot(toolbar).count(place, green), 200) << "the second button is not drawn to begin with";
  // Command 101 is the second button.
  SendMessageA(toolbar, TB_HIDEBUTTON, 101, TRUE);
  pump();
  ClientShot shot(toolbar);
  // Every pixel where the hidden button stood must be plain background: no body, icon or text
  // remains.
  EXPECT_EQ(shot.count(place, [](COLORREF c) { return c != kBackground; }), 0) << "something drawn in the hidden button's place";
  EXPECT_GT(shot.count(itemRect(toolbar, 0), isRed), 200) << "the visible button lost its icon";
}

TEST(Buttons, DropDownKeepsTwelvePixelsForArrowEightFromTheRight) {
  Host host;
  // Sixteen wide letters overflow a 90-pixel button, so the text would run into the right edge
  // unless pixels are kept free.
  const char* text = "WWWWWWWWWWWWWWWW";
  HWND toolbar =
      addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_DROPDOWN, text}, {kRedSquare, kOn, BTNS_BUTTON, text}}, 20, 80, 90);
  host.skin();
  ClientShot shot(toolbar);
  RECT dropDown = itemRect(toolbar, 0);
  RECT plain = itemRect(toolbar, 1);
  int w = dropDown.right - dropDown.left, h = dropDown.bottom - dropDown.top;
  ASSERT_GE(w, 60);
  // The arrow is 7 pixels wide, ending 1 pixel from the right, and 4 high, centred down the item.
  // Example: h = 40 gives rows top + 17 to top + 21.
  RECT arrow = {dropDown.right - 8, dropDown.top + (h - 5) / 2, dropDown.right - 1, dropDown.top + (h - 5) / 2 + 4};
  RECT rightStrip = {dropDown.right - 12, dropDown.top, dropDown.right, dropDown.bottom};
  // Within the last 12 pixels the only dark pixels form exactly the arrow's box, so no text
  // reaches that strip.
  EXPECT_EQ(shot.boxOf(rightStrip, isDark), arrow) << "only the arrow lies in the last 12 pixels";
  // The arrow's middle column is darker at its top row (0x33) than at its bottom row (0x41).
  EXPECT_EQ(shot.at(arrow.left + 3, arrow.top), RGB(0x33, 0x33, 0x33));
  EXPECT_EQ(shot.at(arrow.left + 3, arrow.top + 3), RGB(0x41, 0x41, 0x41));
  // The same text on a plain button does run into those pixels.
  RECT plainStrip = {plain.right - 12, plain.top, plain.right, plain.bottom};
  EXPECT_GT(shot.count(plainStrip, isDark), 0) << "the text is too short to show the reserve";
  // An enabled drop-down icon moves 5 pixels left of the centre.
  EXPECT_EQ(shot.boxOf(dropDown, isRed).left, dropDown.left + (w - 16 - 10) / 2);
}

// Checked but not enabled: a whole drop-down keeps its colours, a plain
// button is greyed (red becomes the grey of its mean).
TEST(Buttons, CheckedDisabledWholeDropDownInColourPlainButtonGreyed) {
  Host host;
  HWND toolbar = addToolbar(host.window(), 0,
                            {{kRedSquare, TBSTATE_CHECKED, BTNS_WHOLEDROPDOWN, ""},
                             {kRedSquare, TBSTATE_CHECKED, BTNS_BUTTON, ""},
                             {kRedSquare, 0, BTNS_WHOLEDROPDOWN, ""}},
                            20, 80, 60);
  host.skin();
  ClientShot shot(toolbar);
  RECT whole = itemRect(toolbar, 0), plain = itemRect(toolbar, 1), idle = itemRect(toolbar, 2);
  int w = whole.right - whole.left;
  // With w = 60 the icon's left is (60 - 26) / 2 = 17, the drop-down's 5-pixel shift, and its top
  // is 2 pixels down. The red box proves that it is drawn in colour.
  EXPECT_EQ(shot.boxOf(whole, isRed), (RECT{whole.left + (w - 26) / 2, whole.top + 2, whole.left + (w - 26) / 2 + 16,
                                            whole.top + 18}));
  EXPECT_EQ(shot.count(plain, isRed), 0);
  int px = plain.left + (plain.right - plain.left - 16) / 2;
  // A pixel inside the greyed red square: RGB(255, 0, 0) averages to 255 / 3 = 85 on each channel.
  EXPECT_EQ(shot.at(px + 8, plain.top + 10), RGB(85, 85, 85));
  // A whole drop-down with no state bit at all is greyed, in its centred place.
  EXPECT_EQ(shot.count(idle, isRed), 0);
  // Centred with no 5-pixel shift, unlike the checked drop-down in item 0.
  EXPECT_EQ(shot.at(idle.left + (idle.right - idle.left - 16) / 2 + 8, idle.top + 10), RGB(85, 85, 85));
}

// What the four quarters of the icon (white, grey, red, blue) become.
struct GreyCase {
  const char* name;
  BYTE state;
  COLORREF white;
  COLORREF grey;
  COLORREF red;
  COLORREF blue;
};
void PrintTo(const GreyCase& c, std::ostream* os) { *os << c.name; }
class GreyedIcon : public testing::TestWithParam<GreyCase> {};

TEST_P(GreyedIcon, WhiteAndGreyDropOutColoursTurnGrey) {
  const GreyCase& c = GetParam();
  Host host;
  HWND toolbar = addToolbar(host.window(), 0, {{kQuadrants, c.state, BTNS_BUTTON, ""}}, 20, 80, 60);
  host.skin();
  RECT r = itemRect(toolbar, 0);
  // The icon's top-left corner in the default style: centred across the button, 2 pixels down.
  int x = r.left + (r.right - r.left - 16) / 2, y = r.top + 2;
  ClientShot shot(toolbar);
  // The offsets 3 and 12 fall well inside each 8 x 8 quarter. Colours are compared as hex strings
  // so that a failure prints readable values.
  EXPECT_EQ(hex(shot.at(x + 3, y + 3)), hex(c.white)) << "white quarter";
  EXPECT_EQ(hex(shot.at(x + 12, y + 3)), hex(c.grey)) << "grey quarter";
  EXPECT_EQ(hex(shot.at(x + 3, y + 12)), hex(c.red)) << "red quarter";
  EXPECT_EQ(hex(shot.at(x + 12, y + 12)), hex(c.blue)) << "blue quarter";
}

// Disabled: white and grey vanish into the background, and red and blue (both summing to 255)
// become grey 85. Indeterminate: the same, but with red and blue at 105, 85, 85. Enabled: the
// picture is drawn as it is.
INSTANTIATE_TEST_SUITE_P(States, GreyedIcon,
                         testing::Values(GreyCase{"disabled", 0, kBackground, kBackground, RGB(85, 85, 85),
                                                  RGB(85, 85, 85)},
                                         GreyCase{"indeterminate", kOn | TBSTATE_INDETERMINATE, kBackground,
                                                  kBackground, RGB(105, 85, 85), RGB(105, 85, 85)},
                                         GreyCase{"enabled", kOn, kWhite, kGrey, kRed, kBlue}),
                         [](const testing::TestParamInfo<GreyCase>& info) { return std::string(info.param.name); });

TEST(Buttons, StyleWithExtraBitShowsTextButNoIcon) {
  Host host;
  // Both buttons carry BTNS_AUTOSIZE; one also carries BTNS_CHECK. Each must show its text (more
  // than 10 dark pixels) and no red icon.
  HWND toolbar = addToolbar(host.window(), 0,
                            {{kRedSquare, kOn, BTNS_AUTOSIZE, "WWW"}, {kRedSquare, kOn, BTNS_CHECK | BTNS_AUTOSIZE, "WWW"}},
                            20, 80, 60);
  host.skin();
  ClientShot shot(toolbar);
  for (int i = 0; i < 2; ++i) {
    RECT r = itemRect(toolbar, i);
    EXPECT_EQ(shot.count(r, isRed), 0) << "button " << i;
    EXPECT_GT(shot.count(r, isDark), 10) << "button " << i;
  }
}

// A toolbar the program moves is rendered again at its new place, also while
// its window is not the active one.
TEST(Rendering, MovedToolbarIsRenderedAtItsNewPlace) {
  // The same check runs once with see-through controls at alpha 160 and once with opaque controls
  // (no alpha). SCOPED_TRACE labels any failure with its mode.
  for (std::optional<int> alpha : {std::optional<int>(160), std::optional<int>()}) {
    SCOPED_TRACE(alpha ? "see-through controls" : "opaque controls");
    Host host(alpha);
    HWND toolbar = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 80);
    host.skin();
    ASSERT_GT(ClientShot(toolbar).count(itemRect(toolbar, 0), isRed), 200);
    // A second top-level window takes the foreground, so the move below happens while the skinned
    // window is inactive.
    HWND other = CreateWindowExA(0, hostClass(), "other", WS_POPUP | WS_VISIBLE, 700, 500, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(waitFor([&] { return host.record().active == 0; }));
    // Rendered as it stands: nothing waits for a new render.
    InvalidateRect(toolbar, nullptr, FALSE);
    UpdateWindow(toolbar);
    ASSERT_EQ(toolbarRecordOf(toolbar)->dirty, 0);
    // Moved down to y 260 with its size kept.
    SetWindowPos(toolbar, nullptr, 20, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(waitFor([&] {
      return ClientShot(toolbar).count(itemRect(toolbar, 0), isRed) > 200 && host.rendered();
    })) << "the button is not shown at the new place";
    // Checked again after the wait, so a render that came and was then painted over would fail.
    EXPECT_GT(ClientShot(toolbar).count(itemRect(toolbar, 0), isRed), 200);
    DestroyWindow(other);
    pump();
  }
}

// A new image list replaces the one taken when the skin was applied (the
// program may destroy the old one).
TEST(Buttons, NewImageListIsDrawnOnceSet) {
  Host host;
  HWND toolbar = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 80);
  host.skin();
  HIMAGELIST replacement = makeImages();
  // With image 0 gone, the quadrants become image 0 and the green square image 1.
  ImageList_Remove(replacement, kRedSquare);  // the green square is image 1 now
  SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(replacement));
  // Points button 100 at image 1 of the new list, which is the green square.
  SendMessageA(toolbar, TB_CHANGEBITMAP, 100, 1);
  pump();
  // The engine's property on the toolbar must now hold the replacement list, not the one taken
  // when the skin was applied.
  EXPECT_EQ(GetPropA(toolbar, "Kj_wtjb"), replacement);
  ClientShot shot(toolbar);
  EXPECT_GT(shot.count(itemRect(toolbar, 0), [](COLORREF c) { return closeTo(c, kGreen, 30); }), 200);
  // The shared list is put back before the replacement is destroyed, so the toolbar never holds a
  // destroyed list.
  SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(sharedImages()));
  ImageList_Destroy(replacement);
}

// ============================================================================
// Rendering and the back buffer.

// Paints a magenta mark into the window's back buffer where the toolbar lies.
void markBackBuffer(Host& host, HWND toolbar) {
  // The toolbar's client area in the top-level window's client coordinates, where the back buffer
  // keeps the toolbar's pixels.
  RECT r = clientRectInTopLevel(toolbar);
  HBRUSH brush = CreateSolidBrush(kMagenta);
  FillRect(host.record().backBuffer.dc(), &r, brush);
  DeleteObject(brush);
}

TEST(Rendering, PaintWithNothingChangedComesFromBackBuffer) {
  Host host;
  HWND toolbar = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 80);
  host.skin();
  // Nothing is waiting for a render, so the next paint can only copy from the back buffer.
  ASSERT_EQ(toolbarRecordOf(toolbar)->dirty, 0);
  markBackBuffer(host, toolbar);
  InvalidateRect(toolbar, nullptr, FALSE);
  UpdateWindow(toolbar);
  // Magenta on screen proves that the paint copied the back buffer instead of rendering the
  // toolbar again.
  EXPECT_EQ(ClientShot(toolbar).at(2, 2), kMagenta) << "not copied from the back buffer";
  // After a change the toolbar is rendered again, and so is its back-buffer copy.
  rerender(toolbar);
  EXPECT_EQ(ClientShot(toolbar).at(2, 2), kBackground);
  // A second unchanged paint copies the back buffer again. Background here proves that the fresh
  // render reached the buffer as well.
  InvalidateRect(toolbar, nullptr, FALSE);
  UpdateWindow(toolbar);
  ClientShot shot(toolbar);
  EXPECT_EQ(shot.at(2, 2), kBackground);
  EXPECT_GT(shot.count(itemRect(toolbar, 0), isRed), 200);
}

// The real mouse over a button: the toolbar renders it hot (the lightened
// rounded body); leaving renders it plain again.
TEST(Rendering, HoveredButtonDrawnHotThenPlain) {
  Host host;
  HWND toolbar = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 80, 60);
  host.skin();
  RECT r = itemRect(toolbar, 0);
  // Three pixels in from the item's left edge: a 60-pixel button puts its icon at x + 22, so this
  // point shows only the body.
  POINT inside = {r.left + 3, (r.top + r.bottom) / 2};  // within the body, clear of icon and text
  ASSERT_EQ(ClientShot(toolbar).at(inside.x, inside.y), kBackground);
  // The cursor goes to the button's centre, converted to screen coordinates for the real mouse.
  POINT screen = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(toolbar, &screen);
  moveCursorTo(screen.x, screen.y);
  // Hot item 0 is the first button. The wait also requires the hot render to be finished before
  // the pixel is read.
  ASSERT_TRUE(waitFor([&] { return SendMessageA(toolbar, TB_GETHOTITEM, 0, 0) == 0 && host.rendered(); }));
  COLORREF hot = ClientShot(toolbar).at(inside.x, inside.y);
  // The hot body must be more than 60 brighter than the background at the same pixel.
  EXPECT_GT(brightness(hot), brightness(kBackground) + 60) << hex(hot);
  // (1000, 700) lies outside the 640 x 480 window at the screen's origin.
  moveCursorTo(1000, 700);  // off the window
  // A hot item of -1 means no button is hot any more.
  ASSERT_TRUE(waitFor([&] { return SendMessageA(toolbar, TB_GETHOTITEM, 0, 0) == -1 && host.rendered(); }));
  EXPECT_EQ(ClientShot(toolbar).at(inside.x, inside.y), kBackground);
}

// A button disabled by the program is shown greyed, also when nothing else
// asks for a new render: opaque controls (the erase is the toolbar's own) or
// an inactive window.
struct ChangeCase {
  const char* name;
  std::optional<int> controlAlpha;
  bool active;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
class ProgramChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(ProgramChange, DisabledButtonShownGreyed) {
  const ChangeCase& c = GetParam();
  Host host(c.controlAlpha);
  HWND toolbar = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 80);
  host.skin();
  HWND other = nullptr;
  // For the inactive case another window takes the foreground, and the test waits until the record
  // shows the skinned window inactive.
  if (!c.active) {
    other = CreateWindowExA(0, hostClass(), "other", WS_POPUP | WS_VISIBLE, 700, 0, 100, 100, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(waitFor([&] { return host.record().active == 0; }));
  }
  ASSERT_GT(ClientShot(toolbar).count(itemRect(toolbar, 0), isRed), 200);
  // Command 100 is the only button. The greyed icon contains no red, so a count of 0 shows the
  // greyed render.
  SendMessageA(toolbar, TB_ENABLEBUTTON, 100, FALSE);
  pump();
  ClientShot shot(toolbar);
  EXPECT_EQ(shot.count(itemRect(toolbar, 0), isRed), 0) << "still shown enabled";
  if (other) DestroyWindow(other);
}

// Opaque controls in an active window, and see-through controls (alpha 160) in an inactive window.
INSTANTIATE_TEST_SUITE_P(Modes, ProgramChange,
                         testing::Values(ChangeCase{"OpaqueControls", std::nullopt, true},
                                         ChangeCase{"InactiveWindow", 160, false}),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The window renders its frame anew (a new size): the toolbar keeps its
// buttons on screen and in the back buffer it is repainted from.
class FullRender : public testing::TestWithParam<ChangeCase> {};

TEST_P(FullRender, ButtonsSurviveAFullRenderOfTheWindow) {
  const ChangeCase& c = GetParam();
  Host host(c.controlAlpha);
  HWND toolbar = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 80);
  host.skin();
  // The first size change after the engine started renders nothing; this one must.
  firstSizePending = 0;
  SetWindowPos(host.window(), nullptr, 0, 0, 700, 520, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The resize must mark the window for a full repaint at once, before any message is pumped.
  ASSERT_EQ(host.record().needsFullRepaint, 1);
  ASSERT_TRUE(waitFor([&] { return host.rendered(); }));

  EXPECT_GT(ClientShot(toolbar).count(itemRect(toolbar, 0), isRed), 200) << "lost on screen";
  // A paint with nothing changed comes from the back buffer (see
  // PaintWithNothingChangedComesFromBackBuffer). A red icon here shows the buffer kept the button
  // through the full render.
  InvalidateRect(toolbar, nullptr, FALSE);
  UpdateWindow(toolbar);
  EXPECT_GT(ClientShot(toolbar).count(itemRect(toolbar, 0), isRed), 200) << "lost in the back buffer";
}

// (A full render activates the window, so an inactive window is no case here.)
INSTANTIATE_TEST_SUITE_P(Modes, FullRender,
                         testing::Values(ChangeCase{"OpaqueControls", std::nullopt, true},
                                         ChangeCase{"TransparentControls", 160, true}),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// ============================================================================
// Containers.

HWND addComboTo(HWND parent, DWORD style, int x, int y) {
  // The 160-pixel height leaves room for the dropped list. The first of the three items is
  // selected so the box shows text.
  HWND combo = child(parent, "ComboBox", "", WS_VSCROLL | style, x, y, 120, 160);
  for (const char* item : {"Alpha", "Beta", "Gamma"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  return combo;
}

TEST(Containers, OnlyAToolbarWithChildrenBecomesAContainer) {
  Host host;
  // Without child windows the toolbar keeps only its toolbar procedure and gets no container
  // record.
  HWND bare = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 40);
  HWND holder = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 120);
  // A child window on the toolbar is what turns it into a container.
  HWND edit = child(holder, "Edit", "text", WS_BORDER, 200, 8, 120, 24);
  host.skin();
  SkinRecord& record = host.record();
  // Both toolbars get toolbar records; only the second also gets a container record.
  EXPECT_EQ(record.toolbarRecords.count(), 2);
  EXPECT_EQ(record.containerRecords.find(bare), 0);
  EXPECT_EQ(testsupport::procedureOf(bare), &ToolbarWindowProc);
  EXPECT_EQ(GetPropA(bare, "Hw_hProc"), nullptr);

  int container = record.containerRecords.find(holder);
  ASSERT_GE(container, 1);
  // The container procedure sits in front of the toolbar procedure. The toolbar procedure is kept
  // both in the Hw_hProc property and in previousProc.
  EXPECT_EQ(testsupport::procedureOf(holder), &ContainerWindowProc);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetPropA(holder, "Hw_hProc")), &ToolbarWindowProc);
  EXPECT_EQ(record.containerRecords[container].previousProc, &ToolbarWindowProc);
  // Hw_lbID holds the container's index and Hw_FuID the window's registry index, so the container
  // finds its records from its handle alone.
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(holder, "Hw_lbID")), container);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(holder, "Hw_FuID")), host.index());
  RECT client = {};
  GetClientRect(holder, &client);
  // The recorded size equals the toolbar's client size when the skin is applied.
  EXPECT_EQ(record.containerRecords[container].width, client.right);
  EXPECT_EQ(record.containerRecords[container].height, client.bottom);
  // The child is skinned as one of the window's own edits.
  EXPECT_GE(record.edits.find(edit), 1);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(edit, "Hw_FuID")), host.index());
  // Its colour request reaches the skinned window's answer through the container.
  HDC dc = GetDC(edit);
  // The edit's colour request is sent to the container, which must answer with a non-zero brush,
  // the same one stored on the edit as Kj_dxjb.
  LRESULT brush = SendMessageA(holder, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
  ReleaseDC(edit, dc);
  EXPECT_NE(brush, 0);
  EXPECT_EQ(reinterpret_cast<LRESULT>(GetPropA(edit, "Kj_dxjb")), brush);
}

TEST(Containers, RenumberedWhenOneInTheMiddleGoesAndWhenAWindowGoes) {
  Host first;
  Host second;
  HWND toolbars[3];
  // Each toolbar gets a button child, so all three become containers of the first window, numbered
  // 1 to 3 in creation order.
  for (int i = 0; i < 3; ++i) {
    toolbars[i] = addToolbar(first.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 40 + 80 * i);
    child(toolbars[i], "Button", "b", BS_PUSHBUTTON, 200, 6, 60, 24);
  }
  // One container on a second skinned window, which takes registry index 2.
  HWND other = addToolbar(second.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 40);
  child(other, "Button", "b", BS_PUSHBUTTON, 200, 6, 60, 24);
  first.skin();
  second.skin();
  ASSERT_EQ(first.record().containerRecords.count(), 3);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(reinterpret_cast<INT_PTR>(GetPropA(toolbars[i], "Hw_lbID")), i + 1);

  // DestroyWindow sends the destruction messages before it returns, so the records are checked
  // without pumping.
  DestroyWindow(toolbars[1]);
  SkinRecord& record = first.record();
  ASSERT_EQ(record.containerRecords.count(), 2);
  // The survivors move down: the old index 3 becomes 2. Each Hw_lbID property must follow its
  // container's new index.
  EXPECT_EQ(record.containerRecords[1].hwnd, toolbars[0]);
  EXPECT_EQ(record.containerRecords[2].hwnd, toolbars[2]);
  for (int i : {0, 2})
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(toolbars[i], "Hw_lbID")), record.containerRecords.find(toolbars[i]));

  // The window in front of `second` goes: its toolbar and container follow.
  ASSERT_EQ(second.index(), 2);
  // Removing the window at index 1 moves the second window to index 1. Its toolbar's properties
  // must be renumbered with it.
  DestroyWindow(first.window());
  pump();
  ASSERT_EQ(second.index(), 1);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(other, "Kj_FuID")), 1);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(other, "Hw_FuID")), 1);
  EXPECT_NE(toolbarRecordOf(other), nullptr);
  // A size message marks the container dirty only if Hw_FuID and Hw_lbID still lead to its record
  // under the new numbering.
  SendMessageA(other, WM_SIZE, 0, 0);
  EXPECT_EQ(second.record().containerRecords[1].dirty, 1) << "the container no longer finds its record";
}

// A see-through child of a toolbar follows its window's new registry index
// as the window's own see-through children do.
TEST(Containers, SeeThroughChildrenRenumberedWhenAWindowGoes) {
  Host first;
  Host second;
  HWND other = addToolbar(second.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 40);
  // WS_EX_TRANSPARENT statics are given the see-through procedure: one as a child of a toolbar,
  // one as a direct child of the window.
  HWND onToolbar = CreateWindowExA(WS_EX_TRANSPARENT, "Static", "label", WS_CHILD | WS_VISIBLE, 200, 6, 80, 20, other,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND onWindow = CreateWindowExA(WS_EX_TRANSPARENT, "Static", "label", WS_CHILD | WS_VISIBLE, 20, 200, 80, 20,
                                  second.window(), nullptr, GetModuleHandleA(nullptr), nullptr);
  first.skin();
  second.skin();
  ASSERT_GE(second.record().containerRecords.find(other), 1);
  for (HWND label : {onToolbar, onWindow}) {
    ASSERT_EQ(testsupport::procedureOf(label), &transparentProc);
    // Both labels first carry the second window's index, 2.
    ASSERT_EQ(reinterpret_cast<INT_PTR>(GetPropA(label, "Hw_FuID")), 2);
  }
  DestroyWindow(first.window());
  pump();
  ASSERT_EQ(second.index(), 1);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(onWindow, "Hw_FuID")), 1);
  // After the first window goes, the label on the toolbar must carry index 1 too, like the label
  // on the window.
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(onToolbar, "Hw_FuID")), 1) << "the toolbar's child kept the old index";
}

// A red window of its own, which the skin leaves alone.
const char* redChildClass() {
  // Registered on the first call only. The red class brush makes DefWindowProcA fill the whole
  // client area with red when it is erased.
  static const char* const name = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CwRedChild";
    wc.hbrBackground = CreateSolidBrush(kRed);
    RegisterClassA(&wc);
    return "CwRedChild";
  }();
  return name;
}

// The container's recorded size follows the toolbar: a child that the grown
// toolbar uncovers is left out of the toolbar's renders.
TEST(Containers, RecordedSizeFollowsTheToolbar) {
  Host host;
  HWND holder = addToolbar(host.window(), 0, {{kGreenSquare, kOn, BTNS_BUTTON, "One"}}, 20, 120);
  // The child spans x 100 to 220, but the toolbar is cut to 150 wide below, so only part of the
  // child is visible when the skin is applied.
  HWND red = child(holder, redChildClass(), "", 0, 100, 8, 120, 40);
  SetWindowPos(holder, nullptr, 0, 0, 150, 64, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  host.skin();
  int container = host.record().containerRecords.find(holder);
  ASSERT_GE(container, 1);
  // The recorded width is the size at skin time: 150.
  ASSERT_EQ(host.record().containerRecords[container].width, 150);
  // Growing the toolbar uncovers all of the child, and the container's recorded size must follow.
  SetWindowPos(holder, nullptr, 0, 0, 400, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(waitFor([&] { return host.rendered(); }));
  RECT client = {};
  GetClientRect(holder, &client);
  EXPECT_EQ(host.record().containerRecords[container].width, client.right);
  EXPECT_EQ(host.record().containerRecords[container].height, client.bottom);
  // A render of the toolbar alone (as for a hot button): the child is not
  // painted again afterwards.
  SendMessageA(holder, WM_MOUSEMOVE, 0, MAKELPARAM(550, 60));
  RedrawWindow(holder, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
  ASSERT_EQ(toolbarRecordOf(holder)->dirty, 0);
  ClientShot shot(red);
  // All 120 * 40 = 4800 pixels of the child must still be red, so the toolbar's render left the
  // child's area alone.
  EXPECT_EQ(shot.count(RECT{0, 0, 120, 40}, isRed), 120 * 40) << "the toolbar drew over its child";
}

class DroppedList : public testing::TestWithParam<bool> {};

// The same answer whether the combo box sits on a toolbar or on the window.
TEST_P(DroppedList, LayeredAtAlpha220WithMagentaKey) {
  bool onToolbar = GetParam();
  Host host;
  HWND parent = host.window();
  // On a toolbar, the combo box makes that toolbar a container, so the dropped list is reached
  // through it.
  if (onToolbar) parent = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 40);
  HWND combo = addComboTo(parent, CBS_DROPDOWNLIST, 200, 8);
  host.skin();
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  // The combo box reports the handle of its list window, which is the one that gets layered.
  ASSERT_TRUE(SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // The list becomes layered only once it is dropped, so the test waits for the style.
  EXPECT_TRUE(waitFor([&] { return (GetWindowLongPtrA(info.hwndList, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }));
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  // Expects 220 alpha and a magenta colour key, both flags set, in either parent case.
  EXPECT_TRUE(GetLayeredWindowAttributes(info.hwndList, &key, &alpha, &flags));
  EXPECT_EQ(alpha, 220);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));
  EXPECT_EQ(key, kMagenta);
  // The list is closed and its messages handled before the Host is destroyed.
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  pump();
}

INSTANTIATE_TEST_SUITE_P(Parents, DroppedList, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OnToolbar" : "OnWindow");
                         });

// A tree view on a toolbar: expanding an item (a user action, which notifies
// the parent) leaves the whole tree view to be redrawn, not only the rows
// below the item as the tree view itself asks.
class TreeOnToolbar : public testing::TestWithParam<bool> {};

TEST_P(TreeOnToolbar, ExpandingInvalidatesTheWholeTree) {
  bool skinned = GetParam();
  Host host;
  HWND toolbar = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 40);
  HWND tree = child(toolbar, WC_TREEVIEWA, "", TVS_HASBUTTONS | TVS_LINESATROOT, 200, 0, 200, 60);
  // A root item A and a root item B with one child B1. Only B can expand.
  TVINSERTSTRUCTA item = {};
  item.hParent = TVI_ROOT;
  item.hInsertAfter = TVI_LAST;
  item.item.mask = TVIF_TEXT;
  item.item.pszText = const_cast<char*>("A");
  SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  item.item.pszText = const_cast<char*>("B");
  auto parentItem = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  item.hParent = parentItem;
  item.item.pszText = const_cast<char*>("B1");
  SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  // The plain run shows that the tree view alone invalidates less than its whole client area, so
  // the skinned case tests something.
  if (skinned) {
    host.skin();
  } else {
    ShowWindow(host.window(), SW_SHOW);
    UpdateWindow(host.window());
  }
  pump();
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(parentItem));
  // Painting and then validating empties the update region, so only the expansion's own
  // invalidation is left to measure.
  UpdateWindow(tree);
  ValidateRect(tree, nullptr);
  // Right arrow on the selected, collapsed item B expands it, which notifies the toolbar as a user
  // action would.
  SendMessageA(tree, WM_KEYDOWN, VK_RIGHT, 0);  // expands the selected item
  // B must have a child for the expansion to change anything.
  ASSERT_TRUE(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parentItem)));
  RECT update = {}, client = {};
  GetClientRect(tree, &client);
  ASSERT_TRUE(GetUpdateRect(tree, &update, FALSE));
  // Skinned: the update rectangle is the whole client area. Plain: it starts below the top, from
  // B's row.
  if (skinned)
    EXPECT_EQ(update, client);
  else
    EXPECT_GT(update.top, 0) << "the tree view itself asks for the whole area: this case shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Windows, TreeOnToolbar, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Skinned" : "Plain");
                         });

// ============================================================================
// Teardown.

TEST(Teardown, DestroyingTheWindowEmptiesTheRegistriesAndKeepsTheImageList) {
  // Counts taken before the Host is made, so the checks below hold whatever earlier tests left.
  size_t imagesBefore = testsupport::workingImageCount();
  int windowsBefore = skinRegistry.count();
  {
    Host host;
    HWND toolbar = addToolbar(host.window(), 0,
                              {{kRedSquare, kOn, BTNS_BUTTON, "One"}, {kQuadrants, 0, BTNS_DROPDOWN, "Two"}}, 20, 40);
    // A combo box and an edit on the first toolbar, and a button on the second, make both toolbars
    // containers.
    addComboTo(toolbar, CBS_DROPDOWN, 200, 8);
    child(toolbar, "Edit", "text", WS_BORDER, 330, 8, 100, 24);
    HWND nested = addToolbar(host.window(), 0, {{kRedSquare, kOn, BTNS_BUTTON, "One"}}, 20, 140);
    child(nested, "Button", "b", BS_PUSHBUTTON, 200, 6, 60, 24);
    host.skin();
    // Forces a toolbar render, so working images exist that must be freed at teardown.
    rerender(toolbar);
    EXPECT_EQ(skinRegistry.count(), windowsBefore + 1);
    EXPECT_EQ(host.record().containerRecords.count(), 2);
  }
  // The Host destructor destroyed the window: its record and working images must be gone, and the
  // shared image list must be untouched.
  EXPECT_EQ(skinRegistry.count(), windowsBefore);
  EXPECT_EQ(testsupport::workingImageCount(), imagesBefore);
  EXPECT_EQ(ImageList_GetImageCount(sharedImages()), 3) << "the toolbar's image list was deleted";
}

// ============================================================================
// Robustness: random messages to a toolbar with buttons of every style and a
// combo box on it.

void sendRandom(HWND toolbar, unsigned& seed) {
  auto next = [&seed](int n) {
    // A linear congruential step. The bits from 16 up are reduced mod n, giving 0 to n - 1, and
    // the fixed seed repeats the same sequence every run.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  RECT r = {};
  GetClientRect(toolbar, &r);
  // Points reach 10 pixels beyond each edge. Example: a 560-wide toolbar gives x from -10 to 569.
  LPARAM point = MAKELPARAM(next(r.right + 20) - 10, next(r.bottom + 20) - 10);
  int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  // Commands run from 100 to 100 + count, one past the last button, so an unknown command is sent
  // too.
  WPARAM command = static_cast<WPARAM>(100 + next(count + 1));
  switch (next(16)) {
    case 0: SendMessageA(toolbar, WM_MOUSEMOVE, 0, point); break;
    case 1: SendMessageA(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, point); break;
    case 2: SendMessageA(toolbar, WM_LBUTTONUP, 0, point); break;
    case 3: SendMessageA(toolbar, WM_MOUSELEAVE, 0, 0); break;
    // Random state bytes from 0 to 31 combine checked, pressed, enabled, hidden and indeterminate.
    case 4: SendMessageA(toolbar, TB_SETSTATE, command, static_cast<BYTE>(next(32))); break;
    // Hot items from -1 (none) to count, one past the last button.
    case 5: SendMessageA(toolbar, TB_SETHOTITEM, static_cast<WPARAM>(next(count + 2) - 1), 0); break;
    // Hides with a chance of 1 in 4 and shows otherwise, so most buttons stay visible.
    case 6: SendMessageA(toolbar, TB_HIDEBUTTON, command, next(4) == 0); break;
    case 7: SendMessageA(toolbar, TB_CHECKBUTTON, command, next(2)); break;
    // Toggles only TBSTYLE_LIST and keeps the rest of addToolbar's style, so the toolbar stays at
    // its fixed place and size.
    case 8: SendMessageA(toolbar, TB_SETSTYLE, 0, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN |
                                                      TBSTYLE_FLAT | (next(2) ? TBSTYLE_LIST : 0)); break;
    case 9: SetWindowPos(toolbar, nullptr, 0, 0, 100 + next(500), 20 + next(80), SWP_NOMOVE | SWP_NOZORDER); break;
    case 10: SetWindowPos(toolbar, nullptr, next(60), 40 + next(60), 0, 0, SWP_NOSIZE | SWP_NOZORDER); break;
    case 11: RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); break;
    case 12: InvalidateRect(toolbar, nullptr, FALSE); UpdateWindow(toolbar); break;
    case 13: SendMessageA(toolbar, WM_KEYDOWN, next(2) ? VK_LEFT : VK_RIGHT, 0); break;
    // WM_ACTIVATE to the skinned window with 0 (inactive) or 1 (active) switches its active look
    // under the toolbar.
    case 14: SendMessageA(GetParent(toolbar), WM_ACTIVATE, static_cast<WPARAM>(next(2)), 0); break;
    case 15: SendMessageA(toolbar, TB_ENABLEBUTTON, command, next(2)); break;
  }
}

TEST(RandomMessages, ProgramKeepsRunningAndRegistriesKeepTheirSizes) {
  size_t imagesBefore = testsupport::workingImageCount();
  int windowsBefore = skinRegistry.count();
  {
    Host host;
    // Buttons of every style and state, including separators, a wrap, a hidden button and one
    // without an image.
    HWND toolbar = addToolbar(host.window(), 0,
                              {{kRedSquare, kOn, BTNS_BUTTON, "Button"},
                               {0, kOn, BTNS_SEP, ""},
                               {kQuadrants, kOn, BTNS_CHECK, "Check"},
                               {kGreenSquare, kOn, BTNS_CHECKGROUP, "Group"},
                               {kGreenSquare, kOn, BTNS_CHECKGROUP, "Group"},
                               {kRedSquare, kOn, BTNS_DROPDOWN, "Drop"},
                               {kQuadrants, kOn, BTNS_WHOLEDROPDOWN, "Whole"},
                               {kRedSquare, kOn, BTNS_AUTOSIZE, "Auto"},
                               {kRedSquare, kOn | TBSTATE_WRAP, BTNS_BUTTON, "Wrap"},
                               {0, kOn, BTNS_SEP, ""},
                               {kGreenSquare, kOn | TBSTATE_HIDDEN, BTNS_BUTTON, "Hidden"},
                               {I_IMAGENONE, kOn, BTNS_BUTTON, "No icon"}},
                              10, 40);
    // The combo box makes the toolbar a container, so random messages also pass through the
    // container procedure.
    addComboTo(toolbar, CBS_DROPDOWNLIST, 420, 4);
    host.skin();
    SkinRecord& record = host.record();
    // Record and image counts after skinning. The random messages must neither add nor lose any of
    // them.
    int toolbars = record.toolbarRecords.count();
    int containers = record.containerRecords.count();
    size_t images = testsupport::workingImageCount();
    unsigned seed = 12345;
    for (int i = 1; i <= 10000; ++i) {
      sendRandom(toolbar, seed);
      // Every 50 messages, pending messages are handled and the toolbar and the working-image
      // count are checked, so a failure names roughly where it started.
      if (i % 50 == 0) {
        pump();
        ASSERT_TRUE(IsWindow(toolbar));
        ASSERT_EQ(testsupport::workingImageCount(), images) << "after " << i << " messages";
      }
    }
    // A final button-up ends any press left open by a random WM_LBUTTONDOWN before the counts are
    // compared.
    SendMessageA(toolbar, WM_LBUTTONUP, 0, 0);
    pump();
    EXPECT_EQ(skinRegistry.count(), windowsBefore + 1);
    EXPECT_EQ(record.toolbarRecords.count(), toolbars);
    EXPECT_EQ(record.containerRecords.count(), containers);
    EXPECT_EQ(testsupport::workingImageCount(), images);
  }
  // Destroying the window returns the registry and the working images to their counts from before
  // the test.
  EXPECT_EQ(skinRegistry.count(), windowsBefore);
  EXPECT_EQ(testsupport::workingImageCount(), imagesBefore);
}

}  // namespace
