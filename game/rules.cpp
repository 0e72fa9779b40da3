#include "game/rules.h"

#include <cstdio>
#include <cstdlib>

namespace game {

const COLORREF kPalette[kPaletteSize + 1] = {
    0,
    0x0000FF,  // red
    0x00FFFF,  // yellow
    0x00FF00,  // green
    0xFF0000,  // blue
    0xFFFFFF,  // white
    0x0080FF,  // orange
    0xFFA8FF,  // pink
};

int paletteIndex(COLORREF colour) {
  for (int i = 1; i <= kPaletteSize; ++i) {
    if (kPalette[i] == colour) return i;
  }
  return 0;
}

COLORREF replacementColour(COLORREF current, int draw) {
  int skip = paletteIndex(current);
  if (skip == 0 || draw < 1 || draw > kPaletteSize - 1) return current;
  // The draw-th colour once the current one is taken out of the list.
  return kPalette[draw < skip ? draw : draw + 1];
}

std::string realText(double value) {
  if (value == 0) return "0";  // no "-0"
  char text[400];
  // Fewest decimals that read back exactly; the board values are exact
  // binary fractions, so this ends well before the limit.
  for (int decimals = 0; decimals <= 40; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

long leadingInteger(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > 100000000L) break;  // far beyond any board value
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

double realValue(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

long buildRowCount(long rowCount, long columnCount, long slotLimit) {
  if (rowCount > 0 && columnCount > 0 && rowCount > slotLimit / columnCount) {
    return slotLimit / columnCount;
  }
  return rowCount;
}

POINT leftCellPlace(long row, long column) {
  return POINT{static_cast<LONG>(32 * column + 15), static_cast<LONG>(32 * row + 32)};
}

POINT rightCellPlace(long boardWidth, long row, long column) {
  return POINT{static_cast<LONG>(boardWidth + 2 + 32 * column), static_cast<LONG>(32 * row + 32)};
}

long Random::between(long low, long high) {
  if (high <= low) return low;
  return std::uniform_int_distribution<long>(low, high)(engine_);
}

}  // namespace game
