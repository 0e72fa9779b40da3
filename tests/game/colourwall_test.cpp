// Black-box tests of colourwall.exe: one game process per screen size, driven
// through its buttons and read back through its windows and its pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/colourwall_ids.h"
#include "game_driver.h"

using namespace colourwall;
using gametest::Child;
using gametest::Children;
using gametest::Game;
using gametest::Picture;

namespace {

// "生成魔方墙", "替换", "找不到 看提示", "生成好了之后  在替换掉一个颜色", "  ★"
const std::string kBuildText = "\xc9\xfa\xb3\xc9\xc4\xa7\xb7\xbd\xc7\xbd";
const std::string kReplaceText = "\xcc\xe6\xbb\xbb";
const std::string kHintText = "\xd5\xd2\xb2\xbb\xb5\xbd\x20\xbf\xb4\xcc\xe1\xca\xbe";
const std::string kInstructionText =
    "\xc9\xfa\xb3\xc9\xba\xc3\xc1\xcb\xd6\xae\xba\xf3\x20\x20\xd4\xda\xcc\xe6\xbb\xbb\xb5\xf4\xd2\xbb"
    "\xb8\xf6\xd1\xd5\xc9\xab";
const std::string kStar = "\x20\x20\xa1\xef";

const COLORREF kPalette[] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x0080FF, 0xFFA8FF};

double nowMs() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return counter.QuadPart * 1000.0 / frequency.QuadPart;
}

bool inPalette(COLORREF colour) {
  for (COLORREF entry : kPalette) {
    if (entry == colour) return true;
  }
  return false;
}

// What a screen size must give. rows is the row count a build uses (cut so
// that rows x columns <= 4000); cells a wall's cell count.
struct Screen {
  int width, height;
  const char *boardWidth, *boardHeight, *columnCount, *rowCount;
  long columns, rows;
  const char* slotCount;
  long cells;
  bool pixels;  // the board's pixels can be read back from the display
};

const Screen kScreens[] = {
    {1920, 1080, "940", "960", "27.375", "28", 27, 28, "755", 28 * 26, true},
    {1366, 768, "663", "648", "18.71875", "18.25", 18, 18, "323", 18 * 17, true},
    {1365, 768, "662.5", "648", "18.703125", "18.25", 18, 18, "323", 18 * 17, true},
    // One column: every step of a row wraps, so no cell, yet 13 slots walked.
    {256, 600, "108", "480", "1.375", "13", 1, 13, "12", 0, true},
    // Two columns: half the slots are row ends, which hold no cells; a draw
    // that could land on them would leave rounds without a changed pair.
    {320, 400, "140", "280", "2.375", "6.75", 2, 6, "11", 6, true},
    // rowCount below 0: no row at all.
    {640, 100, "300", "-20", "7.375", "-2.625", 7, -2, "-1", 0, true},
    // 77 x 84 slots exceed the 4000 of a wall: the build walks 51 rows. The
    // desktop is larger than the test display, whose pixels cannot be read
    // beyond its edge, so colours go unchecked here.
    {5120, 2880, "2540", "2760", "77.375", "84.25", 77, 51, "3926", 51 * 76, false},
};

const Screen* currentScreen() {
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  for (const Screen& screen : kScreens) {
    if (screen.width == width && screen.height == height) return &screen;
  }
  return nullptr;
}

// Where the cells of a slot must be, from row and column.
struct Slot {
  long number, row, column;
  POINT left, right;
};

std::vector<Slot> filledSlots(const Screen& screen) {
  long boardWidth = std::atol(screen.boardWidth);
  std::vector<Slot> slots;
  for (long row = 1; row <= screen.rows; ++row) {
    for (long column = 1; column < screen.columns; ++column) {
      long y = 32 * row + 32;
      slots.push_back({(row - 1) * screen.columns + column, row, column, {32 * column + 15, y},
                       {boardWidth + 2 + 32 * column, y}});
    }
  }
  return slots;
}

// A cell's colour, read at two corners of its inside (clear of the 1-pixel
// border and of a centred star); CLR_INVALID if they disagree.
COLORREF cellColour(const Picture& picture, const Child& cell) {
  COLORREF first = picture.at(cell.rect.left + 4, cell.rect.top + 4);
  COLORREF second = picture.at(cell.rect.right - 5, cell.rect.bottom - 5);
  return first == second ? first : CLR_INVALID;
}

struct PairColours {
  std::vector<COLORREF> left, right;  // by index into filledSlots
};

class ColourWall : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_ = new Game;
    if (!game_->start()) {
      delete game_;
      game_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete game_;
    game_ = nullptr;
  }

  void SetUp() override {
    screen_ = currentScreen();
    ASSERT_NE(screen_, nullptr) << "no expectations for this screen size";
    ASSERT_NE(game_, nullptr) << "colourwall.exe did not start";
    slots_ = filledSlots(*screen_);
  }

  const Child& child(const Children& all, int id) {
    static const Child none;
    const Child* found = all.find(id);
    EXPECT_NE(found, nullptr) << "no control " << id;
    return found ? *found : none;
  }

  std::string field(int id) { return game_->text(game_->control(id)); }

  void expectTurn(bool replaceEnabled, bool hintEnabled) {
    EXPECT_TRUE(IsWindowEnabled(game_->control(kBuildButton)));
    EXPECT_EQ(IsWindowEnabled(game_->control(kReplaceButton)) != FALSE, replaceEnabled);
    EXPECT_EQ(IsWindowEnabled(game_->control(kHintButton)) != FALSE, hintEnabled);
  }

  // After a build: cells exactly in the filled slots, in place, shown and
  // without caption; row-end slots empty; template hidden again; the turn.
  void expectFreshBuild(const Children& all) {
    EXPECT_EQ(field(kSlotCountField), screen_->slotCount);
    expectTurn(true, false);
    EXPECT_FALSE(child(all, kTemplateCell).visible);
    long cellCount = 0;
    for (const Child& each : all.inZOrder) {
      if (each.id > kLeftCellBase && each.id <= kRightCellBase + kSlotLimit) ++cellCount;
    }
    EXPECT_EQ(cellCount, 2 * screen_->cells);
    EXPECT_EQ(static_cast<long>(slots_.size()), screen_->cells);
    for (const Slot& slot : slots_) {
      const Child* left = all.find(kLeftCellBase + slot.number);
      const Child* right = all.find(kRightCellBase + slot.number);
      ASSERT_TRUE(left && right) << "slot " << slot.number;
      EXPECT_EQ(left->rect.left, slot.left.x) << "slot " << slot.number;
      EXPECT_EQ(left->rect.top, slot.left.y) << "slot " << slot.number;
      EXPECT_EQ(right->rect.left, slot.right.x) << "slot " << slot.number;
      EXPECT_EQ(right->rect.top, slot.right.y) << "slot " << slot.number;
      EXPECT_EQ(left->rect.right - left->rect.left, 32);
      EXPECT_EQ(left->rect.bottom - left->rect.top, 32);
      EXPECT_TRUE(left->visible && right->visible) << "slot " << slot.number;
    }
    for (long row = 1; row <= screen_->rows; ++row) {
      long rowEnd = row * screen_->columns;
      EXPECT_EQ(all.find(kLeftCellBase + rowEnd), nullptr) << "row-end slot " << rowEnd;
      EXPECT_EQ(all.find(kRightCellBase + rowEnd), nullptr) << "row-end slot " << rowEnd;
    }
    expectCaptions(all, 0);
  }

  // Only the cells of `starredSlot` (0: none) carry a caption, the star.
  void expectCaptions(const Children& all, long starredSlot) {
    for (const Slot& slot : slots_) {
      std::string expected = slot.number == starredSlot ? kStar : "";
      for (int base : {kLeftCellBase, kRightCellBase}) {
        const Child* cell = all.find(base + slot.number);
        if (cell) {
          EXPECT_EQ(game_->caption(cell->window), expected) << "cell " << base + slot.number;
        }
      }
    }
  }

  // Cell colours as the screen shows them. The picture as the game left it
  // must equal the one after every window repainted itself: cells drawn in
  // one pass look exactly like cells that paint themselves.
  PairColours readColours(const Children& all, bool compareWithRepaint) {
    PairColours colours;
    if (!screen_->pixels || slots_.empty()) return colours;
    Picture shown = game_->settledPicture();
    EXPECT_FALSE(shown.empty());
    if (compareWithRepaint) {
      EXPECT_TRUE(shown == game_->settledPicture(true)) << "the board differs from its own repaint";
    }
    static const Child none;
    for (const Slot& slot : slots_) {
      const Child* left = all.find(kLeftCellBase + slot.number);
      const Child* right = all.find(kRightCellBase + slot.number);
      colours.left.push_back(cellColour(shown, left ? *left : none));
      colours.right.push_back(cellColour(shown, right ? *right : none));
    }
    return colours;
  }

  void expectPairsMatch(const PairColours& colours) {
    for (size_t i = 0; i < colours.left.size(); ++i) {
      EXPECT_TRUE(inPalette(colours.left[i])) << "slot " << slots_[i].number << std::hex << " colour "
                                              << colours.left[i];
      EXPECT_EQ(colours.left[i], colours.right[i]) << "slot " << slots_[i].number;
    }
  }

  // How long the curtain was up, bracketed by polls of its visibility: it
  // was up for at least `least` and at most `most` ms.
  struct CurtainTime {
    double least = -1, most = -1;
    // Both ends seen within 2 ms (the polls were not held up).
    bool precise() const { return most - least <= 4; }
  };

  // Presses "替换" and polls the curtain without pause until the turn has
  // passed to the hint.
  CurtainTime replaceWatchingCurtain() {
    HWND curtain = game_->control(kCurtain);
    HWND hint = game_->control(kHintButton);
    double lastDown = nowMs(), firstUp = -1, lastUp = -1, firstDownAfter = -1;
    game_->postClick(kReplaceButton);
    while (nowMs() - lastDown < 20000) {
      double before = nowMs();
      bool up = IsWindowVisible(curtain) != FALSE;
      double after = nowMs();
      if (up) {
        if (firstUp < 0) firstUp = after;
        lastUp = before;
      } else if (firstUp < 0) {
        lastDown = before;
      } else {
        firstDownAfter = after;
        if (IsWindowEnabled(hint)) break;
      }
    }
    game_->sync();
    EXPECT_GE(firstUp, 0) << "the curtain was never seen up";
    EXPECT_FALSE(IsWindowVisible(curtain));
    EXPECT_TRUE(IsWindowEnabled(hint)) << "the replacement did not finish";
    CurtainTime time;
    if (firstUp >= 0 && firstDownAfter >= 0) {
      time.least = lastUp - firstUp;
      time.most = firstDownAfter - lastDown;
    }
    return time;
  }

  // The slot whose colours differ after a replacement, 0 when none does;
  // checks that at most one pair differs and how it changed.
  long changedSlot(const PairColours& before, const PairColours& after) {
    long changed = 0;
    for (size_t i = 0; i < after.left.size(); ++i) {
      EXPECT_EQ(after.left[i], before.left[i]) << "left cell of slot " << slots_[i].number;
      if (after.right[i] == before.right[i]) continue;
      EXPECT_EQ(changed, 0) << "a second pair differs: slot " << slots_[i].number;
      changed = slots_[i].number;
      EXPECT_TRUE(inPalette(after.right[i])) << std::hex << after.right[i];
    }
    return changed;
  }

  // One turn: build, replace, hint, checking each step. A thorough round
  // also compares the screen with a full repaint and clicks the disabled
  // buttons; the others check the rules only (Wine makes every read of the
  // game's windows and pixels a round trip, so checks cost seconds).
  void playRound(const char* label, bool thorough) {
    SCOPED_TRACE(label);
    game_->click(kBuildButton);
    Children all = game_->children();
    expectFreshBuild(all);
    PairColours built = readColours(all, thorough);
    expectPairsMatch(built);

    if (thorough) {
      // A disabled hint does nothing, even when clicked from outside.
      game_->click(kHintButton);
      expectCaptions(all, 0);
    }

    // The game waits until more than 100 ms of tick count have passed; 2 ms
    // allow for the tick's granularity against this high-resolution clock.
    // A poll held up by a busy machine only widens the bracket: a short
    // lower end fails only when the bracket is tight.
    CurtainTime shown = replaceWatchingCurtain();
    EXPECT_GE(shown.most, 98.0) << "curtain up for less than " << shown.most << " ms";
    if (shown.least >= 98.0) {
      ++curtainTimesProven_;
    } else {
      EXPECT_FALSE(shown.precise()) << "curtain up for " << shown.least << " ms";
    }
    expectTurn(false, true);
    Children afterReplace = game_->children();
    EXPECT_EQ(afterReplace.inZOrder.front().id, kCurtain) << "curtain is not above the cells";
    PairColours replaced = readColours(afterReplace, thorough);
    long changed = changedSlot(built, replaced);
    if (screen_->pixels) {
      EXPECT_EQ(changed != 0, screen_->cells > 0) << "no pair changed";
    }

    if (thorough && changed) {
      // A disabled "替换" changes nothing more.
      game_->click(kReplaceButton);
      EXPECT_EQ(readColours(afterReplace, false).right, replaced.right);
    }

    game_->click(kHintButton);
    if (thorough) game_->click(kHintButton);  // a second press writes the same stars
    expectTurn(false, true);
    if (screen_->pixels) {
      expectCaptions(afterReplace, changed);
    } else {
      expectOneStarredPair(afterReplace);
    }
  }

  // Without pixels: the hint marks exactly one filled pair (or none).
  void expectOneStarredPair(const Children& all) {
    long starred = 0;
    for (const Slot& slot : slots_) {
      const Child* right = all.find(kRightCellBase + slot.number);
      if (right && game_->caption(right->window) == kStar) {
        EXPECT_EQ(starred, 0);
        starred = slot.number;
      }
    }
    EXPECT_EQ(starred != 0, screen_->cells > 0);
    expectCaptions(all, starred);
  }

  static Game* game_;
  const Screen* screen_ = nullptr;
  std::vector<Slot> slots_;
  int curtainTimesProven_ = 0;  // rounds whose curtain was seen up >= 98 ms
};

Game* ColourWall::game_ = nullptr;

TEST_F(ColourWall, StartsWithTheBoardOfTheScreen) {
  HWND main = game_->main();
  RECT place;
  GetWindowRect(main, &place);
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.top, 0);
  EXPECT_EQ(place.right, screen_->width);
  EXPECT_EQ(place.bottom, screen_->height - 40);
  LONG_PTR style = GetWindowLongPtrA(main, GWL_STYLE);
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_FALSE(game_->text(main).empty());

  EXPECT_EQ(field(kBoardWidthField), screen_->boardWidth);
  EXPECT_EQ(field(kBoardHeightField), screen_->boardHeight);
  EXPECT_EQ(field(kColumnCountField), screen_->columnCount);
  EXPECT_EQ(field(kRowCountField), screen_->rowCount);

  Children all = game_->children();
  struct Expected {
    int id;
    RECT rect;
    const std::string* text;
    bool visible, enabled;
  };
  const Expected controls[] = {
      {kBuildButton, {8, 8, 168, 48}, &kBuildText, true, true},
      {kReplaceButton, {483, 8, 555, 48}, &kReplaceText, true, false},
      {kHintButton, {765, 8, 897, 48}, &kHintText, true, false},
      {kInstructionLabel, {176, 16, 480, 40}, &kInstructionText, true, true},
      {kTemplateCell, {0, 64, 32, 96}, nullptr, false, true},
      {kCurtain, {0, 64, screen_->width, 64 + screen_->height}, nullptr, false, true},
  };
  for (const Expected& expected : controls) {
    const Child& control = child(all, expected.id);
    EXPECT_TRUE(EqualRect(&control.rect, &expected.rect)) << "control " << expected.id;
    EXPECT_EQ(control.visible, expected.visible) << "control " << expected.id;
    EXPECT_EQ(control.enabled, expected.enabled) << "control " << expected.id;
    if (expected.text) {
      EXPECT_EQ(game_->text(control.window), *expected.text);
    }
  }
  for (int id : {kBoardWidthField, kBoardHeightField, kColumnCountField, kRowCountField, kSlotCountField,
                 kPairColourField}) {
    EXPECT_FALSE(child(all, id).visible) << "field " << id;
  }
  // Nothing but the form's own controls before the first build.
  EXPECT_EQ(all.inZOrder.size(), 12u);
}

TEST_F(ColourWall, PlaysOneRound) { playRound("first round", true); }

TEST_F(ColourWall, TenRoundsKeepTheSameWindows) {
  // From the first build on, a build reuses the cells of the one before.
  size_t count = 0;
  for (int round = 1; round <= 10; ++round) {
    std::string label = "round " + std::to_string(round);
    playRound(label.c_str(), round == 1 || round == 10);
    if (round == 1) count = game_->children().inZOrder.size();
    EXPECT_EQ(game_->children().inZOrder.size(), count) << label;
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(count, 12u + 2 * screen_->cells);
  EXPECT_GT(curtainTimesProven_, 0) << "no replacement's curtain was seen up long enough";
}

TEST_F(ColourWall, ClosingEndsTheProcessWithZero) {
  EXPECT_EQ(game_->close(), 0);
  delete game_;
  game_ = nullptr;
}

}  // namespace
