// Engine start-up and the engine-wide option setters.
#include "skin/core/engine_state.h"
#include "skin/skin.h"

namespace skin {

void startEngine() {}

void setControlOptions(bool skinChildren, std::optional<int> alpha, std::optional<bool> trackbarPanel) {
  skinChildControls = skinChildren ? 1 : 0;
  controlAlpha = alpha.value_or(160);
  transparentControls = alpha.has_value() ? 1 : 0;
  trackbarBackground = trackbarPanel.value_or(true) ? 1 : 0;
}

void setHoverTracking(bool value) { hoverTracking = value ? 1 : 0; }

}  // namespace skin
