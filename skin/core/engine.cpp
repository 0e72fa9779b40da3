// Engine start-up and options (filled in by the engine core).
#include "skin/skin.h"

namespace skin {

void startEngine() {}
void applySkin(HWND, const SkinOptions&) {}
void setControlOptions(bool, std::optional<int>, std::optional<bool>) {}
void setHoverTracking(bool) {}

}  // namespace skin
