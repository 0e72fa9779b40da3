// Skinned trackbars and progress bars: real controls of a skinned window,
// driven with real messages and input, pixels read back.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "skin/controls/progress.h"
#include "skin/controls/trackbar.h"
#include "skin/core/dib_canvas.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "engine_counts.h"
#include "test_colours.h"
#include "test_windows.h"

using namespace skin;

namespace {

class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    startEngine();
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
  }
};
testing::Environment* const engineEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

// A grey background: everything the panels and channels draw stays grey, so
// the accent colour (and nothing else) shows as colour.
constexpr COLORREF kBackground = RGB(128, 128, 128);
constexpr COLORREF kGreen = RGB(0, 255, 0);

using testsupport::hostClass;
using testsupport::moveCursorTo;
using testsupport::pump;
using testsupport::waitFor;
using testsupport::pumpFor;

// --- Colours.
using testsupport::hex;
int red(COLORREF c) { return GetRValue(c); }
int blue(COLORREF c) { return GetBValue(c); }
int brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }
// The accent (0x00DDCA22) is far bluer than red; greys are neither.
bool isAccent(COLORREF c) { return blue(c) - red(c) > 40; }

RECT windowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

// A control's picture as shown: its window device context copied into a DIB.
class Picture {
 public:
  Picture() = default;
  explicit Picture(HWND control) {
    RECT r = windowRect(control);
    width_ = r.right - r.left;
    height_ = r.bottom - r.top;
    HDC source = GetWindowDC(control);
    read(source);
    ReleaseDC(control, source);
  }
  // The pixels of a memory device context of the given size.
  Picture(HDC source, int width, int height) : width_(width), height_(height) { read(source); }
  // A rectangle of a device context.
  Picture(HDC source, const RECT& area) : width_(area.right - area.left), height_(area.bottom - area.top) {
    read(source, area.left, area.top);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    DWORD v = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  bool operator==(const Picture& other) const {
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
  }
  // Columns (or rows) where `test` holds somewhere along row (column) `line`.
  std::vector<int> columnsWhere(int row, const std::function<bool(COLORREF)>& test) const {
    std::vector<int> found;
    for (int x = 0; x < width_; ++x)
      if (test(at(x, row))) found.push_back(x);
    return found;
  }
  std::vector<int> rowsWhere(int column, const std::function<bool(COLORREF)>& test) const {
    std::vector<int> found;
    for (int y = 0; y < height_; ++y)
      if (test(at(column, y))) found.push_back(y);
    return found;
  }
  bool any(const std::function<bool(int, int, COLORREF)>& test) const {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (test(x, y, at(x, y))) return true;
    return false;
  }

 private:
  void read(HDC source, int left = 0, int top = 0) {
    pixels_ = testsupport::grabPixels(source, RECT{left, top, left + width_, top + height_});
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<DWORD> pixels_;
};

// Waits until the control shows the same picture twice in a row (its paints
// have settled) and returns it.
Picture settled(HWND control) {
  Picture last(control);
  for (int i = 0; i < 50; ++i) {
    pumpFor(20);
    Picture now(control);
    if (now == last) return now;
    last = now;
  }
  return last;
}

// Repaints a control now and returns what it shows.
Picture repainted(HWND control) {
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  return settled(control);
}

// --- Input.
void parkCursor() { moveCursorTo(1000, 740); }

// A skinned window with a plain grey background; its controls are added
// before skin() and it is destroyed at the end of the test.
class Host {
 public:
  explicit Host(bool trackbarPanel = true) {
    setControlOptions(true, 160, trackbarPanel);
    window_ = CreateWindowExA(0, hostClass(), "bars", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  }
  ~Host() {
    if (IsWindow(window_)) DestroyWindow(window_);
    pump();
    setControlOptions(true, 160);
  }
  HWND window() const { return window_; }

  HWND add(const char* cls, DWORD style, int x, int y, int w, int h, HWND parent = nullptr) {
    return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent ? parent : window_, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  HWND addTrackbar(DWORD style, int x, int y, int w, int h, int position, int maximum = 100) {
    HWND bar = add(TRACKBAR_CLASSA, style, x, y, w, h);
    SendMessageA(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, maximum));
    SendMessageA(bar, TBM_SETPOS, TRUE, position);
    return bar;
  }
  HWND addProgress(DWORD style, int x, int y, int w, int h, int low, int high, int position) {
    HWND bar = add(PROGRESS_CLASSA, style, x, y, w, h);
    SendMessageA(bar, PBM_SETRANGE32, static_cast<WPARAM>(low), high);
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    return bar;
  }

  void skin() {
    SkinOptions options;
    options.backgroundColour = kBackground;
    options.backgroundAlpha = 255;
    applySkin(window_, options);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    pumpFor(200);
  }

  SkinRecord& record() { return skinRegistry[registryIndex()]; }
  int registryIndex() const { return skinRegistry.find(window_); }

 private:
  HWND window_ = nullptr;
};

bool isBackground(COLORREF c) { return c == kBackground; }

// ============================================================================
// Which controls are skinned.

TEST(Apply, DirectTrackbarsAndProgressBarsGetRecordsWithTheirStyles) {
  Host host;
  struct TrackbarCase {
    DWORD style;
    int vertical, tickStyle, selectionRange;
  };
  const TrackbarCase trackbars[] = {
      {TBS_HORZ, 0, 1, 0},
      {TBS_VERT | TBS_BOTH, 1, 2, 0},
      {TBS_HORZ | TBS_TOP, 0, 0, 0},
      {TBS_VERT | TBS_LEFT | TBS_ENABLESELRANGE, 1, 0, 1},
      {TBS_HORZ | TBS_NOTICKS | TBS_BOTH, 0, 3, 0},
  };
  std::vector<HWND> made;
  for (int i = 0; i < 5; ++i) made.push_back(host.add(TRACKBAR_CLASSA, trackbars[i].style, 10 + 60 * i, 40, 50, 50));
  HWND horizontal = host.add(PROGRESS_CLASSA, 0, 10, 120, 200, 20);
  HWND vertical = host.add(PROGRESS_CLASSA, PBS_VERTICAL, 220, 120, 20, 100);
  // Not direct children: left alone.
  HWND holder = host.add("Static", 0, 300, 120, 200, 100);
  HWND nestedTrackbar = host.add(TRACKBAR_CLASSA, 0, 0, 0, 100, 30, holder);
  HWND nestedProgress = host.add(PROGRESS_CLASSA, 0, 0, 40, 100, 20, holder);
  WNDPROC nestedProc = testsupport::procedureOf(nestedTrackbar);
  host.skin();

  SkinRecord& skin = host.record();
  ASSERT_EQ(skin.trackbarRecords.count(), 5);
  for (int i = 0; i < 5; ++i) {
    TrackbarRecord* record = trackbarRecordOf(made[static_cast<size_t>(i)]);
    ASSERT_NE(record, nullptr) << i;
    EXPECT_EQ(record, &skin.trackbarRecords[i + 1]);
    EXPECT_EQ(record->vertical, trackbars[i].vertical) << i;
    EXPECT_EQ(record->tickStyle, trackbars[i].tickStyle) << i;
    EXPECT_EQ(record->selectionRange, trackbars[i].selectionRange) << i;
    EXPECT_EQ(record->hot, 0);
    HWND control = made[static_cast<size_t>(i)];
    EXPECT_EQ(GetPropA(control, "Hw_lbID"), reinterpret_cast<HANDLE>(static_cast<INT_PTR>(i + 1)));
    EXPECT_EQ(GetPropA(control, "Hw_FuID"), reinterpret_cast<HANDLE>(static_cast<INT_PTR>(host.registryIndex())));
    EXPECT_EQ(GetPropA(control, "Hw_hProc"), reinterpret_cast<HANDLE>(record->previousProc));
    EXPECT_EQ(testsupport::procedureOf(control), &TrackbarWindowProc);
  }
  ASSERT_EQ(skin.progressRecords.count(), 2);
  ASSERT_NE(progressRecordOf(horizontal), nullptr);
  ASSERT_NE(progressRecordOf(vertical), nullptr);
  EXPECT_EQ(progressRecordOf(horizontal)->vertical, 0);
  EXPECT_EQ(progressRecordOf(vertical)->vertical, 1);
  EXPECT_EQ(GetPropA(vertical, "Hw_lbID"), reinterpret_cast<HANDLE>(2));
  EXPECT_EQ(testsupport::procedureOf(vertical), &ProgressWindowProc);

  EXPECT_EQ(trackbarRecordOf(nestedTrackbar), nullptr);
  EXPECT_EQ(progressRecordOf(nestedProgress), nullptr);
  EXPECT_EQ(testsupport::procedureOf(nestedTrackbar), nestedProc);
}

TEST(Apply, NothingSkinnedWhenChildControlsAreOff) {
  Host host;
  HWND trackbar = host.add(TRACKBAR_CLASSA, 0, 10, 40, 200, 30);
  HWND progress = host.add(PROGRESS_CLASSA, 0, 10, 80, 200, 20);
  WNDPROC before = testsupport::procedureOf(trackbar);
  setControlOptions(false);
  host.skin();
  EXPECT_EQ(trackbarRecordOf(trackbar), nullptr);
  EXPECT_EQ(progressRecordOf(progress), nullptr);
  EXPECT_EQ(host.record().trackbarRecords[1].hwnd, nullptr);
  EXPECT_EQ(host.record().progressRecords[1].hwnd, nullptr);
  EXPECT_EQ(testsupport::procedureOf(trackbar), before);
}

// ============================================================================
// Trackbars on screen. A 200 x 32 horizontal trackbar under Wine reports the
// channel (8, 9, 192, 13) and an 11-pixel thumb; the accent bar and the thumb
// lie on the channel's rows.

struct TrackbarGeometry {
  RECT channel = {};
  RECT thumb = {};
};

TrackbarGeometry geometryOf(HWND trackbar) {
  TrackbarGeometry g;
  SendMessageA(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&g.channel));
  SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&g.thumb));
  return g;
}

// The accent bar's row of a horizontal trackbar: one below the channel's top
// edge (whose 4-pixel channel here fills the reported rectangle).
int accentRow(const TrackbarGeometry& g) { return g.channel.top + 1; }

TEST(Trackbar, AtMaximumAccentReachesTheThumb) {
  Host host(false);
  HWND below = host.addTrackbar(TBS_HORZ, 60, 80, 200, 32, 99);
  HWND atMax = host.addTrackbar(TBS_HORZ, 60, 140, 200, 32, 100);
  host.skin();
  parkCursor();
  for (HWND bar : {below, atMax}) {
    TrackbarGeometry g = geometryOf(bar);
    Picture shot = settled(bar);
    std::vector<int> accent = shot.columnsWhere(accentRow(g), isAccent);
    ASSERT_FALSE(accent.empty());
    EXPECT_EQ(accent.front(), g.channel.left + 1);
    // The thumb (6 pixels, centred on the reported thumb, at the maximum flush
    // with the channel end): the accent ends where it starts, and at the
    // maximum runs on under it (showing through its translucent edge).
    int thumbLeft = bar == atMax ? g.channel.right - 6 + 1 : g.thumb.left + (g.thumb.right - g.thumb.left - 6) / 2;
    EXPECT_EQ(accent.back(), bar == atMax ? thumbLeft : thumbLeft - 1) << (bar == atMax ? "at maximum" : "below");
    EXPECT_EQ(static_cast<int>(accent.size()), accent.back() - accent.front() + 1) << "accent bar has a gap";
  }
}

// DrawTrackbar on a memory image: the control's values given directly, so the
// thumb can be placed anywhere.
class Drawn {
 public:
  explicit Drawn(TrackbarDrawing d) : image_(MemoryImage::create(d.width, d.height)) {
    d.panel = false;
    {
      DibCanvas canvas(image_.dc());
      canvas.blend({0, 0, d.width, d.height}, kBackground, 255);
      DrawTrackbar(canvas.graphics(), d);
    }
    picture_ = Picture(image_.dc(), d.width, d.height);
  }
  const Picture& picture() const { return picture_; }

 private:
  MemoryImage image_;
  Picture picture_;
};

TrackbarDrawing horizontalDrawing(RECT thumb, int position, bool hot = false) {
  TrackbarDrawing d;
  d.width = 200;
  d.height = 32;
  d.channel = {8, 9, 192, 13};
  d.thumb = thumb;
  d.position = position;
  d.maximum = 100;
  d.hot = hot;
  d.thumbEdgeColour = RGB(255, 0, 0);
  d.fillColour = kGreen;
  return d;
}

bool isGreen(COLORREF c) { return GetGValue(c) - GetRValue(c) > 60 && GetGValue(c) - GetBValue(c) > 60; }
// The thumb's body: white shading to the red edge.
bool isThumb(COLORREF c) { return red(c) - blue(c) > 12 || brightness(c) > 3 * 235; }

TEST(Trackbar, AtMaximumAccentRunsTenPixelsFurther) {
  // A thumb in the middle: the accent ends at the thumb's left edge, and at
  // the maximum 10 pixels further, reaching out past the 6-pixel thumb.
  RECT thumb = {100, 2, 111, 23};
  Picture normal = Drawn(horizontalDrawing(thumb, 50)).picture();
  Picture atMax = Drawn(horizontalDrawing(thumb, 100)).picture();
  std::vector<int> before = normal.columnsWhere(10, isGreen);
  std::vector<int> after = atMax.columnsWhere(10, isGreen);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(before.front(), 9);
  EXPECT_EQ(before.back(), 101);  // up to the circle at x = 102
  EXPECT_EQ(after.back(), before.back() + 10);
  EXPECT_TRUE(isThumb(atMax.at(104, 10))) << "the thumb lies over the longer bar " << hex(atMax.at(104, 10));
}

// Away from 96 DPI the skin's own sizes grow with the scale: the channel's
// thickness and the hot thumb's diameter (12 pixels at 96 DPI) measure the
// scale times their 96-DPI size; the control's rectangles stay as given.
TEST(Trackbar, ChannelAndThumbGrowWithTheScale) {
  struct Measured {
    int channelRows = 0;
    int thumbColumns = 0;
  };
  auto measure = [](int dpi) {
    TrackbarDrawing d = horizontalDrawing({90, 2, 121, 40}, 50, true);
    d.height = 48;
    d.channel = {8, 20, 192, 24};
    d.scale = skin::Scale{dpi};
    Picture shot = Drawn(d).picture();
    Measured m;
    // The channel right of the thumb: every row that is not the background.
    m.channelRows = static_cast<int>(shot.rowsWhere(160, [](COLORREF c) { return c != kBackground; }).size());
    // The thumb across its middle row.
    std::vector<int> rows = shot.rowsWhere(105, isThumb);
    if (rows.empty()) return m;
    int middle = (rows.front() + rows.back()) / 2;
    std::vector<int> columns = shot.columnsWhere(middle, isThumb);
    if (!columns.empty()) m.thumbColumns = columns.back() - columns.front() + 1;
    return m;
  };
  Measured base = measure(96);
  EXPECT_EQ(base.thumbColumns, 12);
  ASSERT_GT(base.channelRows, 3);
  for (int dpi : {120, 144, 192}) {
    Measured m = measure(dpi);
    EXPECT_NEAR(m.thumbColumns, 12.0 * dpi / 96, 1.0) << dpi;
    EXPECT_NEAR(m.channelRows, base.channelRows * dpi / 96.0, 1.0) << dpi;
  }
}

struct ClampCase {
  const char* name;
  RECT thumb;
  bool hot;
  int left;   // expected first column of the circle
  int right;  // expected last column
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class ThumbClamp : public testing::TestWithParam<ClampCase> {};

TEST_P(ThumbClamp, CircleStaysOnTheChannel) {
  const ClampCase& c = GetParam();
  Picture shot = Drawn(horizontalDrawing(c.thumb, 50, c.hot)).picture();
  int row = c.hot ? 5 + 6 : 8 + 3;  // the circle's middle row
  std::vector<int> thumb = shot.columnsWhere(row, isThumb);
  ASSERT_FALSE(thumb.empty()) << c.name;
  EXPECT_NEAR(thumb.front(), c.left, 1) << c.name;
  EXPECT_NEAR(thumb.back(), c.right, 1) << c.name;
}

// Channel (8, 9, 192, 13): the circle is placed at channel right - d + 1 when
// the thumb reaches the channel's end, at channel left when it starts before.
INSTANTIATE_TEST_SUITE_P(
    Ends, ThumbClamp,
    testing::Values(ClampCase{"past the end", {185, 2, 230, 23}, false, 187, 192},
                    ClampCase{"past the end, hot", {185, 2, 230, 23}, true, 181, 192},
                    ClampCase{"before the start", {-30, 2, 5, 23}, false, 8, 13},
                    ClampCase{"before the start, hot", {-30, 2, 5, 23}, true, 8, 19},
                    ClampCase{"inside", {100, 2, 111, 23}, false, 102, 107}),
    [](const testing::TestParamInfo<ClampCase>& info) { return std::to_string(info.index); });

bool isThumbBody(COLORREF c) { return brightness(c) > 3 * 170; }

TEST(Trackbar, ThumbOnRealControlStaysOnTheChannelAtBothEnds) {
  Host host(false);
  HWND start = host.addTrackbar(TBS_HORZ, 60, 80, 200, 32, 0);
  HWND end = host.addTrackbar(TBS_HORZ, 60, 140, 200, 32, 100);
  host.skin();
  parkCursor();
  for (HWND bar : {start, end}) {
    TrackbarGeometry g = geometryOf(bar);
    // The reported thumb starts at the channel start (position 0) or ends at
    // the channel end (maximum); the 6-pixel circle sits flush with that end
    // rather than centred on the thumb.
    int circle = bar == start ? g.channel.left : g.channel.right - 6 + 1;
    int middleRow = g.channel.top + (g.channel.bottom - g.channel.top - 4) / 2 - 3 + 2 + 3;
    std::vector<int> body = settled(bar).columnsWhere(middleRow, isThumbBody);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.front(), circle + 1) << (bar == start ? "at the start" : "at the end");
    EXPECT_EQ(body.back(), circle + 5) << (bar == start ? "at the start" : "at the end");
  }
}

// Whether the thumb shows at its 12-pixel size: the rows 3 above and below
// the 6-pixel circle are covered.
bool showsBigThumb(HWND bar) {
  TrackbarGeometry g = geometryOf(bar);
  Picture shot(bar);
  int x = (g.thumb.left + g.thumb.right) / 2;
  return !isBackground(shot.at(x, 6)) && !isBackground(shot.at(x, 16));
}
bool showsSmallThumb(HWND bar) {
  TrackbarGeometry g = geometryOf(bar);
  Picture shot(bar);
  int x = (g.thumb.left + g.thumb.right) / 2;
  return isBackground(shot.at(x, 6)) && isBackground(shot.at(x, 16)) && !isBackground(shot.at(x, 8));
}

TEST(Trackbar, ThumbGrowsOnceUnderTheMouseAndShrinksWhenItLeaves) {
  parkCursor();
  Host host(false);
  HWND bar = host.addTrackbar(TBS_HORZ, 60, 80, 200, 32, 50);
  HWND other = host.addTrackbar(TBS_HORZ, 60, 160, 200, 32, 50);
  host.skin();
  ASSERT_TRUE(waitFor([&] { return showsSmallThumb(bar); }));
  RECT r = windowRect(bar);
  moveCursorTo(r.left + 20, r.top + 25);
  ASSERT_TRUE(waitFor([&] { return showsBigThumb(bar); })) << "thumb did not grow";
  EXPECT_EQ(trackbarRecordOf(bar)->hot, 1);
  EXPECT_EQ(host.record().hoverKind, 2);
  EXPECT_EQ(host.record().lastHoverIndex, 1);
  EXPECT_TRUE(showsSmallThumb(other));

  // A mark on the trackbar survives further moves over it: no repaint.
  HDC dc = GetWindowDC(bar);
  HBRUSH green = CreateSolidBrush(kGreen);
  RECT mark = {0, 0, 3, 3};
  FillRect(dc, &mark, green);
  DeleteObject(green);
  ReleaseDC(bar, dc);
  for (int i = 0; i < 5; ++i) moveCursorTo(r.left + 20 + 4 * i, r.top + 26);
  pumpFor(300);
  EXPECT_EQ(Picture(bar).at(1, 1), kGreen) << "repainted on a second move";

  parkCursor();
  EXPECT_TRUE(waitFor([&] { return showsSmallThumb(bar); })) << "thumb did not shrink";
  EXPECT_EQ(trackbarRecordOf(bar)->hot, 0);
  EXPECT_EQ(host.record().lastHoverIndex, 0);
}

TEST(Trackbar, SelectionBarOnlyWithSelectionRangeStyle) {
  Host host(false);
  const int selectionStyle = TBS_HORZ | TBS_ENABLESELRANGE;
  HWND with = host.addTrackbar(selectionStyle, 60, 80, 200, 32, 0);
  HWND without = host.addTrackbar(selectionStyle, 60, 160, 200, 32, 0);
  for (HWND bar : {with, without}) SendMessageA(bar, TBM_SETSEL, TRUE, MAKELPARAM(30, 70));
  // The control keeps its selection when the style goes.
  SetWindowLongPtrA(without, GWL_STYLE, GetWindowLongPtrA(without, GWL_STYLE) & ~TBS_ENABLESELRANGE);
  ASSERT_EQ(SendMessageA(without, TBM_GETSELSTART, 0, 0), 30);
  ASSERT_EQ(SendMessageA(without, TBM_GETSELEND, 0, 0), 70);
  host.skin();
  parkCursor();

  Picture withSelection = repainted(with);
  SendMessageA(with, TBM_CLEARSEL, TRUE, 0);
  Picture cleared = repainted(with);
  EXPECT_FALSE(withSelection == cleared) << "no selection bar drawn";
  // The bar lies over the channel from 30 to 70 of 100: bright against it.
  TrackbarGeometry g = geometryOf(with);
  int row = g.channel.top + (g.channel.bottom - g.channel.top - 4) / 2 + 1;
  int len = g.channel.right - g.channel.left;
  int middle = g.channel.left + len / 2;
  EXPECT_GT(brightness(withSelection.at(middle, row)), brightness(cleared.at(middle, row)) + 60)
      << hex(withSelection.at(middle, row)) << " vs " << hex(cleared.at(middle, row));
  // Scaled like its length: it starts at channel left + 30 * len / 100 + 1.
  int start = g.channel.left + 30 * len / 100 + 1;
  EXPECT_FALSE(withSelection.at(start - 2, row) == withSelection.at(start + 2, row)) << "start at " << start;
  std::vector<int> bright = withSelection.columnsWhere(row, [&](COLORREF c) { return brightness(c) > 3 * 225; });
  // Past the thumb, at position 0.
  bright.erase(bright.begin(), std::find_if(bright.begin(), bright.end(), [&](int x) { return x > g.thumb.right; }));
  ASSERT_FALSE(bright.empty());
  EXPECT_NEAR(bright.front(), start, 1);
  EXPECT_NEAR(bright.back(), start + 40 * len / 100 - 3, 1);

  Picture held = repainted(without);
  SendMessageA(without, TBM_CLEARSEL, TRUE, 0);
  EXPECT_TRUE(held == repainted(without)) << "selection drawn without TBS_ENABLESELRANGE";
}

TEST(Trackbar, PanelOffShowsTheBackgroundAroundChannelAndThumb) {
  for (bool panel : {true, false}) {
    Host host(panel);
    HWND bar = host.addTrackbar(TBS_HORZ, 60, 80, 200, 32, 40);
    host.skin();
    parkCursor();
    TrackbarGeometry g = geometryOf(bar);
    Picture shot = settled(bar);
    // Thumb and channel lie within rows 8..14 and columns 8..193.
    bool outsideCovered = shot.any([&](int x, int y, COLORREF c) {
      bool drawn = y >= g.channel.top - 1 && y <= g.channel.bottom + 1 && x >= g.channel.left && x <= g.channel.right + 1;
      return !drawn && !isBackground(c);
    });
    EXPECT_EQ(outsideCovered, panel) << (panel ? "panel not drawn" : "something drawn outside the channel");
    EXPECT_FALSE(isBackground(shot.at(100, g.channel.top + 2))) << "channel missing";
  }
}

// A trackbar that answers TBM_GETCHANNELRECT as Windows does for a vertical
// trackbar: read as if it were horizontal.
LRESULT CALLBACK windowsStyleChannel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, "TestPreviousProc"));
  LRESULT result = CallWindowProcA(previous, window, message, wParam, lParam);
  if (message == TBM_GETCHANNELRECT && lParam) {
    RECT* r = reinterpret_cast<RECT*>(lParam);
    *r = {r->top, r->left, r->bottom, r->right};
  }
  return result;
}

TEST(Trackbar, VerticalChannelRunsDownTheControlInEitherReporting) {
  Host host(false);
  HWND wine = host.addTrackbar(TBS_VERT, 60, 60, 32, 200, 50);
  HWND windows = host.addTrackbar(TBS_VERT, 160, 60, 32, 200, 50);
  SetPropA(windows, "TestPreviousProc", reinterpret_cast<HANDLE>(GetWindowLongPtrA(windows, GWLP_WNDPROC)));
  SetWindowLongPtrA(windows, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowsStyleChannel));
  host.skin();
  parkCursor();

  RECT real = geometryOf(wine).channel;
  RECT reported = geometryOf(windows).channel;
  ASSERT_GT(real.bottom - real.top, real.right - real.left) << "Wine reports the vertical channel upright";
  ASSERT_GT(reported.right - reported.left, reported.bottom - reported.top);

  Picture shot = settled(wine);
  EXPECT_TRUE(shot == settled(windows)) << "the two reports draw differently";
  // The channel runs down the control, the accent bar from its top to the thumb.
  int column = real.left + 2;
  std::vector<int> drawn = shot.rowsWhere(column, [](COLORREF c) { return !isBackground(c); });
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), real.top);
  EXPECT_GE(drawn.back(), real.bottom - 1);
  EXPECT_EQ(static_cast<int>(drawn.size()), drawn.back() - drawn.front() + 1);
  std::vector<int> accent = shot.rowsWhere(column, isAccent);
  ASSERT_FALSE(accent.empty());
  RECT thumb = geometryOf(wine).thumb;
  EXPECT_EQ(accent.front(), real.top + 1);
  EXPECT_EQ(accent.back(), thumb.top + (thumb.bottom - thumb.top - 6) / 2 - 1);
  // Nothing beside the channel and the thumb.
  EXPECT_FALSE(shot.any([&](int x, int, COLORREF c) { return (x < real.left - 1 || x > real.right + 1) && !isBackground(c); }));
}

// ============================================================================
// Progress bars.

// Columns (rows for a vertical bar) of the middle line that show the accent.
std::vector<int> accentAlong(HWND bar, bool vertical) {
  Picture shot = settled(bar);
  return vertical ? shot.rowsWhere(shot.width() / 2, isAccent) : shot.columnsWhere(shot.height() / 2, isAccent);
}

struct WidthCase {
  int position;
  int lastColumn;  // -1: no bar
};

TEST(Progress, BarWidthFollowsThePosition) {
  // 200 pixels for 0..100: the bar is 2 * position wide, drawn from column 1
  // to column width - 2; below 3 pixels no bar.
  const WidthCase cases[] = {{0, -1}, {1, -1}, {2, 2}, {10, 18}, {33, 64}, {50, 98}, {99, 196}, {100, 198}};
  Host host;
  HWND bar = host.addProgress(0, 60, 80, 200, 20, 0, 100, 0);
  host.skin();
  for (const WidthCase& c : cases) {
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(c.position), 0);
    std::vector<int> accent = accentAlong(bar, false);
    if (c.lastColumn < 0) {
      EXPECT_TRUE(accent.empty()) << "position " << c.position;
      continue;
    }
    ASSERT_FALSE(accent.empty()) << "position " << c.position;
    EXPECT_EQ(accent.front(), 1) << "position " << c.position;
    EXPECT_EQ(accent.back(), c.lastColumn) << "position " << c.position;
  }
}

TEST(Progress, VerticalBarFillsFromTheBottomAndSpansTheHeightAtMaximum) {
  Host host;
  HWND bar = host.addProgress(PBS_VERTICAL, 60, 60, 20, 200, 0, 100, 100);
  host.skin();
  std::vector<int> full = accentAlong(bar, true);
  ASSERT_FALSE(full.empty());
  EXPECT_EQ(full.front(), 1);
  EXPECT_EQ(full.back(), 198);
  EXPECT_EQ(static_cast<int>(full.size()), 198);
  SendMessageA(bar, PBM_SETPOS, 25, 0);
  std::vector<int> quarter = accentAlong(bar, true);
  ASSERT_FALSE(quarter.empty());
  EXPECT_EQ(quarter.front(), 150 + 1);
  EXPECT_EQ(quarter.back(), 198);
}

TEST(Progress, AtTheLowBoundOnlyThePanelIsDrawn) {
  Host host;
  HWND horizontal = host.addProgress(0, 60, 80, 200, 20, 0, 100, 0);
  HWND vertical = host.addProgress(PBS_VERTICAL, 300, 60, 20, 200, 0, 100, 0);
  host.skin();
  for (HWND bar : {horizontal, vertical}) {
    Picture shot = settled(bar);
    EXPECT_FALSE(shot.any([](int, int, COLORREF c) { return isAccent(c); })) << "a bar at position 0";
    // The panel: outline and gradient over the background.
    EXPECT_FALSE(isBackground(shot.at(shot.width() / 2, shot.height() / 2)));
    EXPECT_FALSE(isBackground(shot.at(shot.width() / 2, 0)));
  }
}

TEST(Progress, EmptyRangeDrawsThePanelOnly) {
  Host host;
  HWND horizontal = host.addProgress(0, 60, 80, 200, 20, 5, 5, 5);
  HWND vertical = host.addProgress(PBS_VERTICAL, 300, 60, 20, 200, 0, 0, 0);
  PBRANGE range = {};
  SendMessageA(horizontal, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
  ASSERT_EQ(range.iLow, 5);
  ASSERT_EQ(range.iHigh, 5);
  host.skin();
  for (HWND bar : {horizontal, vertical}) {
    Picture shot = settled(bar);
    EXPECT_FALSE(shot.any([](int, int, COLORREF c) { return isAccent(c); }));
    EXPECT_FALSE(isBackground(shot.at(shot.width() / 2, shot.height() / 2))) << "no panel";
  }
  EXPECT_TRUE(IsWindow(horizontal));
}

TEST(Progress, RangeWithNonZeroLowBoundFillsFromItsLowBound) {
  Host host;
  HWND shifted = host.addProgress(0, 60, 80, 200, 20, 50, 150, 100);
  HWND plain = host.addProgress(0, 60, 140, 200, 20, 0, 100, 50);
  HWND negative = host.addProgress(0, 60, 200, 200, 20, -100, 100, 0);
  host.skin();
  Picture half = settled(plain);
  EXPECT_TRUE(settled(shifted) == half);
  EXPECT_TRUE(settled(negative) == half);
  SendMessageA(shifted, PBM_SETPOS, 50, 0);
  EXPECT_TRUE(accentAlong(shifted, false).empty()) << "a bar at the low bound";
  SendMessageA(shifted, PBM_SETPOS, 150, 0);
  std::vector<int> full = accentAlong(shifted, false);
  ASSERT_FALSE(full.empty());
  EXPECT_EQ(full.back(), 198);
}

TEST(Progress, BarThinnerThanThreePixelsIsNotDrawn) {
  Host host;
  HWND narrow = host.addProgress(0, 60, 80, 200, 20, 0, 100, 1);         // 2 pixels long
  HWND flat = host.addProgress(0, 60, 140, 200, 2, 0, 100, 100);          // 2 pixels high
  HWND thin = host.addProgress(PBS_VERTICAL, 300, 60, 2, 120, 0, 100, 100);  // 2 pixels wide
  HWND shortBar = host.addProgress(PBS_VERTICAL, 340, 60, 20, 120, 0, 60, 1);  // 2 pixels high
  host.skin();
  for (HWND bar : {narrow, flat, thin, shortBar}) {
    Picture shot = settled(bar);
    EXPECT_FALSE(shot.any([](int, int, COLORREF c) { return isAccent(c); }));
  }
}

// ============================================================================
// The window's back buffer holds each control as it shows, at its place, also
// when the control has a border (its image covers the whole window rectangle).

TEST(BackBuffer, HoldsEachControlAsShownAtItsWindowRectangle) {
  Host host;
  HWND trackbar = host.addTrackbar(TBS_HORZ | WS_BORDER, 60, 80, 200, 34, 40);
  HWND progress = host.addProgress(WS_BORDER, 60, 140, 200, 22, 0, 100, 60);
  host.skin();
  parkCursor();
  for (HWND control : {trackbar, progress}) {
    RECT client = {};
    GetClientRect(control, &client);
    ASSERT_LT(client.right, 200) << "no border";
    Picture shown = repainted(control);
    Picture kept(host.record().backBuffer.dc(), rectInTopLevel(control));
    EXPECT_TRUE(kept == shown);
  }
}

// ============================================================================
// Teardown.

TEST(Teardown, DestroyingTheWindowEmptiesTheRegistries) {
  int windowsBefore = skinRegistry.count();
  size_t imagesBefore = testsupport::workingImageCount();
  {
    Host host;
    host.addTrackbar(TBS_HORZ | TBS_ENABLESELRANGE, 60, 60, 200, 32, 30);
    host.addTrackbar(TBS_VERT, 300, 60, 32, 200, 30);
    host.addProgress(0, 60, 120, 200, 20, 0, 100, 40);
    host.addProgress(PBS_VERTICAL, 360, 60, 20, 200, 0, 100, 40);
    host.skin();
    EXPECT_EQ(skinRegistry.count(), windowsBefore + 1);
    EXPECT_EQ(host.record().trackbarRecords.count(), 2);
    EXPECT_EQ(host.record().progressRecords.count(), 2);
  }
  EXPECT_EQ(skinRegistry.count(), windowsBefore);
  EXPECT_EQ(testsupport::workingImageCount(), imagesBefore);
}

// ============================================================================
// Robustness: random messages to each kind.

struct KindCase {
  const char* name;
  bool trackbar;  // else a progress bar: the two classes share message numbers
  std::function<HWND(Host&)> make;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class RandomMessages : public testing::TestWithParam<KindCase> {};

void sendRandom(HWND control, bool trackbar, unsigned& seed) {
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  RECT r = windowRect(control);
  int w = r.right - r.left;
  int h = r.bottom - r.top;
  LPARAM client = MAKELPARAM(next(w + 20) - 10, next(h + 20) - 10);
  static const WPARAM keys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_NEXT, VK_PRIOR, VK_HOME, VK_END};
  // Wine's own trackbar divides by its range with integers, so a range near
  // the 32-bit limits ends it before the skin sees anything; the progress bar
  // takes any range.
  static const int bounds[] = {0, 1, 5, 100, -100, 32767, -32768, 1000000, -1000000};
  static const int extremes[] = {0, 1, 100, -100, 0x7FFFFFFF, static_cast<int>(0x80000000), 0x7FFFFFFE};
  auto value = [&] { return trackbar ? bounds[next(9)] : extremes[next(7)]; };
  int pick = next(20);
  if (pick >= 7 && pick <= 14 && trackbar) {
    switch (pick) {
      case 7: SendMessageA(control, TBM_SETPOS, TRUE, next(2) ? next(120) - 10 : value()); break;
      case 8: SendMessageA(control, TBM_SETRANGEMIN, TRUE, next(2) ? next(50) - 10 : value()); break;
      case 9: SendMessageA(control, TBM_SETRANGEMAX, TRUE, next(2) ? next(200) - 10 : value()); break;
      case 10: SendMessageA(control, TBM_SETSEL, TRUE, MAKELPARAM(next(150) - 20, next(150) - 20)); break;
      case 11: SendMessageA(control, next(2) ? TBM_SETSELSTART : TBM_SETSELEND, TRUE, value()); break;
      case 12: SendMessageA(control, TBM_CLEARSEL, TRUE, 0); break;
      case 13: SendMessageA(control, TBM_SETPAGESIZE, 0, next(30)); break;
      case 14: SendMessageA(control, TBM_SETRANGE, TRUE, MAKELPARAM(next(100), next(300))); break;
    }
    return;
  }
  if (pick >= 7 && pick <= 14) {
    switch (pick) {
      case 7: SendMessageA(control, PBM_SETPOS, static_cast<WPARAM>(next(2) ? next(220) - 10 : value()), 0); break;
      case 8: SendMessageA(control, PBM_SETRANGE32, static_cast<WPARAM>(next(2) ? next(50) : value()), next(2) ? next(200) : value()); break;
      case 9: SendMessageA(control, PBM_SETRANGE, 0, MAKELPARAM(next(100), next(300))); break;
      case 10: SendMessageA(control, PBM_DELTAPOS, static_cast<WPARAM>(next(60) - 20), 0); break;
      case 11: SendMessageA(control, PBM_SETSTEP, static_cast<WPARAM>(next(40) - 10), 0); break;
      case 12: SendMessageA(control, PBM_STEPIT, 0, 0); break;
      case 13: SendMessageA(control, PBM_SETRANGE32, 5, 5); break;
      case 14: SendMessageA(control, PBM_SETBARCOLOR, 0, RGB(next(256), 0, 0)); break;
    }
    return;
  }
  switch (pick) {
    case 0: SendMessageA(control, WM_MOUSEMOVE, 0, client); break;
    case 1: SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, client); break;
    case 2: SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, client); break;
    case 3: SendMessageA(control, WM_LBUTTONUP, 0, client); break;
    case 4: SendMessageA(control, WM_MOUSELEAVE, 0, 0); break;
    case 5: SendMessageA(control, WM_KEYDOWN, keys[next(8)], 0); break;
    case 6: SetFocus(next(2) ? control : GetParent(control)); break;
    case 15: SetWindowPos(control, nullptr, 0, 0, next(260), next(260), SWP_NOMOVE | SWP_NOZORDER); break;
    case 16: SetWindowPos(control, nullptr, next(300), 40 + next(300), 0, 0, SWP_NOSIZE | SWP_NOZORDER); break;
    case 17: RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW); break;
    case 18: SendMessageA(control, WM_NCPAINT, 1, 0); break;
    case 19: SendMessageA(control, WM_MOUSEWHEEL, MAKEWPARAM(0, next(2) ? WHEEL_DELTA : -WHEEL_DELTA), 0); break;
  }
}

TEST_P(RandomMessages, ProgramKeepsRunningAndRegistriesKeepTheirSizes) {
  const KindCase& c = GetParam();
  size_t imagesBefore = testsupport::workingImageCount();
  int windowsBefore = skinRegistry.count();
  {
    Host host;
    HWND control = c.make(host);
    host.skin();
    int trackbars = host.record().trackbarRecords.count();
    int progressBars = host.record().progressRecords.count();
    size_t images = testsupport::workingImageCount();
    unsigned seed = 4711;
    for (int i = 1; i <= 10000; ++i) {
      sendRandom(control, c.trackbar, seed);
      if (i % 50 == 0) {
        pump();
        ASSERT_TRUE(IsWindow(control));
        ASSERT_EQ(testsupport::workingImageCount(), images) << "after " << i << " messages";
      }
    }
    SendMessageA(control, WM_LBUTTONUP, 0, 0);
    SetFocus(host.window());
    pump();
    EXPECT_EQ(skinRegistry.count(), windowsBefore + 1);
    EXPECT_EQ(host.record().trackbarRecords.count(), trackbars);
    EXPECT_EQ(host.record().progressRecords.count(), progressBars);
    EXPECT_EQ(testsupport::workingImageCount(), images);
  }
  EXPECT_EQ(skinRegistry.count(), windowsBefore);
  EXPECT_EQ(testsupport::workingImageCount(), imagesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RandomMessages,
    testing::Values(
        KindCase{"horizontal trackbar with selection", true,
                 [](Host& h) {
                   HWND bar = h.addTrackbar(TBS_HORZ | TBS_BOTH | TBS_ENABLESELRANGE, 60, 80, 200, 40, 30);
                   SendMessageA(bar, TBM_SETSEL, TRUE, MAKELPARAM(10, 60));
                   return bar;
                 }},
        KindCase{"vertical trackbar", true, [](Host& h) { return h.addTrackbar(TBS_VERT | TBS_LEFT, 60, 60, 32, 200, 30); }},
        KindCase{"horizontal progress bar", false, [](Host& h) { return h.addProgress(0, 60, 80, 200, 20, 0, 100, 30); }},
        KindCase{"vertical progress bar", false,
                 [](Host& h) { return h.addProgress(PBS_VERTICAL, 60, 60, 20, 200, 0, 100, 30); }}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::to_string(info.index); });

}  // namespace
