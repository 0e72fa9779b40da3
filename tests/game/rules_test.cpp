// The game's rules checked directly: number texts, the row cut that keeps a
// build inside 4000 slots, and the replacement of a colour.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/rules.h"

namespace {

// Every value is a binary fraction, so realValue can return exactly the double and EXPECT_EQ may
// compare doubles; leadingInteger truncates toward zero, -2.625 giving -2.
TEST(Rules, RealTextIsTheShortestExactDecimal) {
  const struct {
    double value;
    const char* text;
    long integer;
  } cases[] = {
      {940, "940", 940},           {27.375, "27.375", 27},          {662.5, "662.5", 662},
      {18.71875, "18.71875", 18},  {18.703125, "18.703125", 18},    {18.25, "18.25", 18},
      {-2.625, "-2.625", -2},      {0.5, "0.5", 0},                 {0, "0", 0},
      {-20, "-20", -20},           {1.375, "1.375", 1},             {84.25, "84.25", 84},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(game::realText(each.value), each.text);
    EXPECT_EQ(game::leadingInteger(each.text), each.integer) << each.text;
    EXPECT_EQ(game::realValue(each.text), each.value) << each.text;
  }
  // A text with no leading digits yields 0.
  EXPECT_EQ(game::leadingInteger(""), 0);
  EXPECT_EQ(game::leadingInteger("x12"), 0);
}

// buildRowCount keeps the largest row count whose product with columns stays within 4000: for 84 x
// 77 = 6468 it is 4000 / 77 = 51, giving 3927 slots.
TEST(Rules, BuildRowsAreCutToFitTheSlots) {
  const struct {
    long rows, columns, built;
  } cases[] = {
      {28, 27, 28},     // 1920 x 1080: 756 slots
      {84, 77, 51},     // 5120 x 2880: 6468 slots, cut to 51 x 77 = 3927
      {40, 100, 40},    // exactly 4000
      {41, 100, 40},
      {13, 1, 13},      // one column: nothing is built, nothing cut
      {-2, 7, -2},      // no rows
      {5, 0, 5},
      {3, 4001, 0},     // not even one row fits
  };
  for (const auto& each : cases) {
    long built = game::buildRowCount(each.rows, each.columns, 4000);
    EXPECT_EQ(built, each.built) << each.rows << " x " << each.columns;
    // The bound is checked only when both counts are positive, since zero or negative rows pass
    // through unchanged.
    if (each.columns > 0 && built > 0) {
      EXPECT_LE(built * each.columns, 4000);
    }
  }
}

// Draw n gives the nth palette colour once the current one is skipped, so a draw never returns the
// current colour.
TEST(Rules, ReplacementTable) {
  // Current colour, then the colours of draws 1..6.
  const COLORREF table[7][7] = {
      {0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x0080FF, 0xFFA8FF},
      {0x00FFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x0080FF, 0xFFA8FF},
      {0x00FF00, 0x0000FF, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x0080FF, 0xFFA8FF},
      {0xFF0000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFFFF, 0x0080FF, 0xFFA8FF},
      {0xFFFFFF, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0x0080FF, 0xFFA8FF},
      {0x0080FF, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0xFFA8FF},
      {0xFFA8FF, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x0080FF},
  };
  for (const auto& row : table) {
    for (int draw = 1; draw <= 6; ++draw) {
      EXPECT_EQ(game::replacementColour(row[0], draw), row[draw]) << std::hex << row[0] << " draw " << draw;
    }
  }
  // A colour outside the palette is returned unchanged.
  EXPECT_EQ(game::replacementColour(0x123456, 3), 0x123456u);  // not a palette colour
}

// The fixed seed makes the run repeatable; 6000 draws should give each of the six other colours
// about 1000 hits, within 200.
TEST(Rules, EveryOtherColourIsDrawnEvenly) {
  game::Random random;
  random.seed(12345);
  const int kDraws = 6000;
  // Uses entries 1 through kPaletteSize of game::kPalette.
  for (int index = 1; index <= game::kPaletteSize; ++index) {
    COLORREF current = game::kPalette[index];
    std::map<COLORREF, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[game::replacementColour(current, random.between(1, 6))];
    EXPECT_EQ(seen.size(), 6u) << std::hex << current;
    EXPECT_EQ(seen.count(current), 0u);
    for (const auto& colour : seen) {
      EXPECT_NEAR(colour.second, kDraws / 6, kDraws / 6 / 5) << std::hex << colour.first;
    }
  }
}

TEST(Rules, RandomDrawsStayInTheirRange) {
  game::Random random;
  random.seed(7);
  std::map<long, int> seen;
  // 7000 draws over 1..7 must hit every value, the smallest being 1 and the largest 7.
  for (int i = 0; i < 7000; ++i) ++seen[random.between(1, 7)];
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 7);
  EXPECT_EQ(random.between(5, 5), 5);
  // A range whose high end lies below its low end yields the low end.
  EXPECT_EQ(random.between(1, 0), 1);  // an empty range yields its low end
}

}  // namespace
