// The game's pure rules: board arithmetic, number texts, the palette, the
// replacement table and the random generator. No windows here, so the tests
// can check the rules directly.
#pragma once

#include <windows.h>

#include <cstdint>
#include <random>
#include <string>

namespace game {

// Colours as GDI keeps them, 0x00BBGGRR, in draw order 1..7.
constexpr int kPaletteSize = 7;
extern const COLORREF kPalette[kPaletteSize + 1];  // 1-based; [0] unused

// Index 1..7 of a palette colour, 0 for any other colour.
int paletteIndex(COLORREF colour);

// The colour a replacement draw (1..6) gives a cell of colour `current`: the
// draw-th colour of the palette without `current`. A colour outside the
// palette, or a draw outside 1..6, leaves the colour as it is.
COLORREF replacementColour(COLORREF current, int draw);

// Shortest decimal text that reads back as exactly `value`: 940 -> "940",
// 27.375 -> "27.375", 662.5 -> "662.5".
std::string realText(double value);

// The leading integer digits of a text, with an optional sign: "27.375" -> 27,
// "-2.625" -> -2, "" -> 0.
long leadingInteger(const std::string& text);

// The text read as a real number (0 when it holds none).
double realValue(const std::string& text);

// The row count a build uses: rowCount, reduced to the largest R with
// R x C <= slotLimit so that every slot the build walks exists.
long buildRowCount(long rowCount, long columnCount, long slotLimit);

// Place of a cell in row r, column j (1-based) of a board whose boardWidth
// reads as W.
POINT leftCellPlace(long row, long column);
POINT rightCellPlace(long boardWidth, long row, long column);

// The game's single random generator: uniform integers from inclusive ranges.
class Random {
 public:
  void seed(std::uint32_t value) { engine_.seed(value); }
  long between(long low, long high);  // low..high inclusive; low if high < low
 private:
  std::mt19937 engine_;
};

}  // namespace game
