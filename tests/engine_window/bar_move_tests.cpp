// The bottom bar, the resize zones and move loop, the work-area fit and the
// tracking limits.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "harness.h"
#include "skin/core/bottom_bar.h"

using namespace enginetest;

namespace {

// Builds one bar item per width, each labelled "item" with no picture and white text. As the cases
// below show, a width of -1 asks for a share of the width that the fixed items leave over.
std::vector<skin::BottomBarItem> itemsOfWidths(const std::vector<int>& widths) {
  std::vector<skin::BottomBarItem> items;
  for (int width : widths) items.push_back(skin::BottomBarItem{width, "item", {}, RGB(255, 255, 255)});
  return items;
}

}  // namespace

// Each case checks the item layout twice: first on the 400-wide window, then after a resize to
// 500. On the 400 client the bar is 394 wide. With {100, -1}, the second item starts at 3 + 100 =
// 103 and takes 394 - 100 = 294. Three shares split 394 into 131 each (393 used), starting at 3,
// 134 and 265. At 500, 494 / 3 truncates to 164.
TEST(BottomBar, LayoutSharesTheWidthLeftByFixedItems) {
  struct Case {
    const char* name;
    std::optional<std::vector<int>> widths;
    std::vector<std::pair<int, int>> at400;  // (x, width) on a 400-wide client
    std::vector<std::pair<int, int>> at500;
  };
  // Items of width 0 all collapse onto x 3. Without any item list, the engine lays out one item
  // that spans the whole bar.
  const Case cases[] = {
      {"fixed and shared", std::vector<int>{100, -1}, {{3, 100}, {103, 294}}, {{3, 100}, {103, 394}}},
      {"three shares", std::vector<int>{-1, -1, -1}, {{3, 131}, {134, 131}, {265, 131}}, {{3, 164}, {167, 164}, {331, 164}}},
      {"all of width 0", std::vector<int>{0, 0, 0}, {{3, 0}, {3, 0}, {3, 0}}, {{3, 0}, {3, 0}, {3, 0}}},
      {"one item by default", std::nullopt, {{3, 394}}, {{3, 494}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSetup setup;
    setup.options.bottomBarHeight = 25;
    // Items are only set when the case gives widths, so the nullopt case runs on the engine's
    // default of a single item.
    if (c.widths) setup.options.bottomBarItems = itemsOfWidths(*c.widths);
    TestWindow window(setup);
    const skin::SkinRecord& record = window.record();
    EXPECT_EQ(record.bottomBarRect.x, 3);
    // The bar's y is 300 - 25 - 3 - 1 = 271 on the 300-high window, the row the hit-test cases
    // below start from.
    EXPECT_EQ(record.bottomBarRect.y, 300 - 25 - 3 - 1);
    // The bar rectangle is checked once, before any resize, so these are the 400-wide values.
    EXPECT_EQ(record.bottomBarRect.width, 394);
    EXPECT_EQ(record.bottomBarRect.height, 25);
    // Each pass ends with a resize to 500, so the second pass reads the layout that the
    // WM_WINDOWPOSCHANGED from that resize produced.
    for (const auto* expected : {&c.at400, &c.at500}) {
      ASSERT_EQ(record.bottomBarItemRects.count(), static_cast<int>(expected->size()));
      // Item rectangles are numbered from 1, so each is matched with expected entry i - 1.
      for (int i = 1; i <= record.bottomBarItemRects.count(); ++i) {
        const skin::BoxRect& rect = record.bottomBarItemRects[i];
        EXPECT_EQ(rect.x, (*expected)[i - 1].first) << "item " << i;
        EXPECT_EQ(rect.width, (*expected)[i - 1].second) << "item " << i;
        EXPECT_EQ(rect.y, record.bottomBarRect.y);
        EXPECT_EQ(rect.height, 25);
      }
      // Every WM_WINDOWPOSCHANGED lays the bar out again.
      SetWindowPos(window, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

// A point counts only when it lies strictly inside an item. The left edge 3, the shared border
// 103, the right edge 397, and rows 271 and 296 all give 0. Points at 4 and 104 hit items 1 and 2.
TEST(BottomBar, HitTestIsStrictInsideItems) {
  WindowSetup setup;
  setup.options.bottomBarHeight = 25;
  setup.options.bottomBarItems = itemsOfWidths({100, -1});
  TestWindow window(setup);  // bar: x 3..397, y 271..296; items 3..103 and 103..397
  struct Case {
    int x, y, item;
  };
  const Case cases[] = {{50, 280, 1}, {4, 272, 1},  {3, 280, 0},   {103, 280, 0}, {104, 280, 2},
                        {396, 295, 2}, {397, 280, 0}, {50, 271, 0}, {50, 296, 0},  {50, 270, 0}};
  // The result is the 1-based item number, or 0 when no item is hit.
  for (const Case& c : cases) EXPECT_EQ(skin::hitTestBottomBarItem(window.index(), c.x, c.y), c.item) << c.x << "," << c.y;

  // A window with no bar gives 0 even at a point that is inside the first window's bar.
  WindowSetup none;
  TestWindow bare(none);
  EXPECT_EQ(skin::hitTestBottomBarItem(bare.index(), 50, 280), 0);
}

// With a 300-high caption, a double click anywhere would maximize. At x 50 the click lies inside
// item 1 and is taken by the bar. At x 103 it is on the item border, which the strict hit test
// counts as no item, so the caption maximizes.
TEST(BottomBar, ADoubleClickOnAnItemDoesNotMaximize) {
  WindowSetup setup;
  setup.options.captionHeight = 300;  // the whole window counts as caption
  setup.options.bottomBarHeight = 25;
  setup.options.bottomBarItems = itemsOfWidths({100, -1});
  // A fresh window per case keeps one case's maximized state from carrying into the next.
  for (auto [x, maximizes] : {std::pair{50, false}, std::pair{103, true}}) {
    TestWindow window(setup);
    SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, packPoint(x, 280));
    EXPECT_EQ(window.record().maximized, maximizes ? 1 : 0) << x;
  }
}

// The 48 x 48 picture is shrunk to fit item 1, and the 16 x 16 one is kept at its own size. Probes
// inside each drawn square must be red; probes right of, below or above them must not be.
TEST(BottomBar, PicturesFitTheBar) {
  WindowSetup setup;
  setup.options.backgroundColour = RGB(0, 0, 80);
  setup.options.bottomBarHeight = 25;
  setup.options.bottomBarItems = std::vector<skin::BottomBarItem>{
      {100, "", makePng(48, 48, [](int, int) { return 0xFFFF0000u; }), 0},  // drawn 17 x 17 at (5, 275)
      {-1, "", makePng(16, 16, [](int, int) { return 0xFFFF0000u; }), 0},   // kept 16 x 16 at (105, 275.5)
  };
  TestWindow window(setup);
  struct Case {
    int x, y;
    bool red;
  };
  const Case cases[] = {{6, 276, true},   {20, 290, true},   {23, 283, false}, {13, 293, false}, {13, 273, false},
                        {106, 277, true}, {120, 290, true},  {122, 283, false}, {112, 293, false}};
  for (const Case& c : cases) {
    COLORREF pixel = canvasPixel(window, c.x, c.y);
    // Red is judged loosely (red above 200, blue below 60), since scaled edges mix with the
    // background.
    EXPECT_EQ(GetRValue(pixel) > 200 && GetBValue(pixel) < 60, c.red) << c.x << "," << c.y << " " << describe(pixel);
  }
}

// Presses on a 400 x 300 window: a resize command, the move loop, or nothing.
TEST(MoveResize, ZonesStartTheirCommands) {
  // Both values lie below every resize command value in the table, so `expected > kMove` picks out
  // exactly the resize cases.
  const WPARAM kMove = 1, kNothing = 0;
  struct Case {
    int x, y;
    WPARAM expected;
    LPCSTR cursor;  // null: left alone
  };
  // Corner zones reach about ten pixels along each edge: (10, 2) is still a corner while (11, 2)
  // is only the top. (395, 5) shows the NE-SW cursor, yet its press starts nothing.
  const Case cases[] = {
      {2, 50, 0xF001, IDC_SIZEWE},    {3, 150, 0xF001, IDC_SIZEWE},  {4, 150, kMove, nullptr},
      {2, 11, 0xF001, IDC_SIZEWE},    {398, 150, 0xF002, IDC_SIZEWE}, {200, 2, 0xF003, IDC_SIZENS},
      {11, 2, 0xF003, IDC_SIZENS},    {200, 298, 0xF006, IDC_SIZENS}, {2, 5, 0xF004, IDC_SIZENWSE},
      {10, 2, 0xF004, IDC_SIZENWSE},  {395, 2, 0xF005, IDC_SIZENESW}, {5, 295, 0xF007, IDC_SIZENESW},
      {397, 297, 0xF008, IDC_SIZENWSE}, {200, 150, kMove, nullptr},   {395, 5, kNothing, IDC_SIZENESW},
      {60, 110, kNothing, nullptr},  // a child control takes the press
  };
  WindowSetup setup;
  // The static child at 50,100 sized 80 x 20 covers (60, 110), so that press reaches the child: no
  // command, no move loop, and the arrow stays.
  setup.children = [](HWND parent) {
    CreateWindowExA(0, "Static", "child", WS_CHILD | WS_VISIBLE, 50, 100, 80, 20, parent, nullptr, nullptr, nullptr);
  };
  TestWindow window(setup);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // The cursor over the zone (the strip's corner point is still a zone for the cursor).
    SetCursor(arrow);
    SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(c.x, c.y));
    EXPECT_EQ(GetCursor(), c.cursor ? LoadCursorA(nullptr, c.cursor) : arrow);

    // The log and the repaint flag are cleared so each press is judged on its own. A resize
    // command must also set needsFullRepaint back to 1.
    hostLog = HostLog{};
    window.record().needsFullRepaint = 0;
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, packPoint(c.x, c.y));
    if (c.expected > kMove) {
      ASSERT_EQ(hostLog.sysCommands.size(), 1u);
      EXPECT_EQ(hostLog.sysCommands[0], c.expected);
      EXPECT_EQ(window.record().needsFullRepaint, 1);
    } else {
      EXPECT_TRUE(hostLog.sysCommands.empty());
    }
    // Only presses that fall in the move class start the move loop, and then once.
    EXPECT_EQ(hostLog.moveLoops, c.expected == kMove ? 1 : 0);
  }
}

// With resizing off, the edge and corner points that started resize commands above start the move
// loop instead and leave the arrow cursor.
TEST(MoveResize, WithoutResizingEdgesMoveAndTheCursorStays) {
  WindowSetup setup;
  setup.options.resizable = false;
  TestWindow window(setup);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  for (auto [x, y] : {std::pair{2, 50}, std::pair{397, 297}, std::pair{200, 2}}) {
    SetCursor(arrow);
    SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(x, y));
    EXPECT_EQ(GetCursor(), arrow);
    hostLog = HostLog{};
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, packPoint(x, y));
    EXPECT_TRUE(hostLog.sysCommands.empty());
    EXPECT_EQ(hostLog.moveLoops, 1) << x << "," << y;
  }
}

// With a 25-high bar, presses at x 200 on rows 275 and 290 start no move loop, while row 274 still
// does, and so does (4, 280).
TEST(MoveResize, TheBottomBarBandAndAMaximizedWindowTakeNoPress) {
  WindowSetup setup;
  setup.options.bottomBarHeight = 25;
  TestWindow window(setup);
  struct Case {
    int x, y, moves;
  };
  for (const Case& c : {Case{200, 290, 0}, Case{200, 275, 0}, Case{200, 274, 1}, Case{4, 280, 1}}) {
    hostLog = HostLog{};
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, packPoint(c.x, c.y));
    EXPECT_EQ(hostLog.moveLoops, c.moves) << c.x << "," << c.y;
  }
  // Setting maximized straight in the record, without a real maximize, is enough to make both a
  // move press and an edge press start nothing.
  window.record().maximized = 1;
  hostLog = HostLog{};
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, packPoint(200, 150));
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, packPoint(2, 50));
  EXPECT_EQ(hostLog.moveLoops, 0);
  EXPECT_TRUE(hostLog.sysCommands.empty());
}

namespace {

// Sets a work area for the test and puts the old one back afterwards.
class WorkArea {
 public:
  // The current work area is saved before the new one is set, so the destructor can put it back
  // even if the test fails later.
  explicit WorkArea(RECT wanted) {
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &original_, 0);
    SystemParametersInfoA(SPI_SETWORKAREA, 0, &wanted, 0);
  }
  // Restores the saved area on scope exit, so later tests see the desktop's own work area.
  ~WorkArea() { SystemParametersInfoA(SPI_SETWORKAREA, 0, &original_, 0); }
  // Reads the area anew. The test reads back what the system took rather than trusting the
  // requested rectangle.
  static RECT current() {
    RECT area = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
  }

 private:
  RECT original_ = {};
};

}  // namespace

// Sizing a window with a WS_MAXIMIZEBOX style to the full screen marks it maximized and shrinks it
// to the work area, which is the screen less 40 rows at the bottom. Without that box, the window
// keeps the full screen size and is not marked.
TEST(MoveResize, AWindowMaximizedOverTheScreenIsFittedToTheWorkArea) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The test stops on screens narrower than 1280.
  ASSERT_GE(screenWidth, 1280);
  WorkArea scope(RECT{0, 0, screenWidth, screenHeight - 40});
  RECT work = WorkArea::current();
  const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;

  for (DWORD style : {kDefaultStyle, static_cast<DWORD>(WS_POPUP | WS_MINIMIZEBOX)}) {
    WindowSetup setup;
    setup.style = style;
    TestWindow window(setup);
    SetWindowPos(window, nullptr, 0, 0, screenWidth, screenHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT bounds = {};
    GetWindowRect(window, &bounds);
    bool fitted = (style & WS_MAXIMIZEBOX) != 0;
    SCOPED_TRACE(fitted ? "with a maximise box" : "without");
    EXPECT_EQ(window.record().maximized, fitted ? 1 : 0);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, fitted ? workWidth : screenWidth);
    EXPECT_EQ(bounds.bottom, fitted ? workHeight : screenHeight);
  }
}

// Filling every byte with 7 marks all fields, so memcmp shows what the handler wrote. When not
// maximized it writes nothing. When maximized it writes only the tracking sizes: a 200 x 150
// minimum and the work-area size as the maximum.
TEST(MoveResize, TrackingLimitsWhileMaximized) {
  RECT work = WorkArea::current();
  TestWindow window(WindowSetup{});
  for (int maximized : {0, 1}) {
    window.record().maximized = maximized;
    MINMAXINFO info;
    FillMemory(&info, sizeof(info), 7);
    MINMAXINFO before = info;
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (!maximized) {
      EXPECT_EQ(std::memcmp(&info, &before, sizeof(info)), 0) << "left alone";
      continue;
    }
    EXPECT_EQ(info.ptMinTrackSize.x, 200);
    EXPECT_EQ(info.ptMinTrackSize.y, 150);
    EXPECT_EQ(info.ptMaxTrackSize.x, work.right - work.left);
    EXPECT_EQ(info.ptMaxTrackSize.y, work.bottom - work.top);
    // ptMaxSize and ptMaxPosition are adjacent POINTs in MINMAXINFO, so comparing two POINTs from
    // ptMaxSize covers both.
    EXPECT_EQ(std::memcmp(&info.ptMaxSize, &before.ptMaxSize, sizeof(POINT) * 2), 0) << "others left alone";
  }
}
