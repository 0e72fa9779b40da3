// Engine start-up and the engine-wide option setters.
#include "skin/core/engine_state.h"

#include <mutex>

#include "skin/core/pictures.h"
#include "skin/skin.h"

namespace skin {

namespace {
// Two threads starting the engine at once start GDI+ once.
std::mutex startLock;
}  // namespace

void prepareThreadPictures() {
  if (pictureSet.count() == 0)
    pictureSet.build(pictures::check_box_strip_png, pictures::check_box_strip_png_size, 0x00FF00FF);
}

void startEngine() try {
  std::lock_guard<std::mutex> hold(startLock);
  // The exit routine frees what the engine keeps; registered once.
  detail::registerExitRoutine();

  // 1. GDI+ (version 1, no callback, background thread and codecs enabled).
  if (!gdiplusToken) gdiplusToken = gdiplusStartup();

  // 2. The caption icon: resource 0x81, else "DEFAULT_ICON".
  HINSTANCE module = GetModuleHandleA(nullptr);
  skinIcon = LoadIconA(module, MAKEINTRESOURCEA(0x81));
  if (!skinIcon) skinIcon = LoadIconA(module, "DEFAULT_ICON");

  // 3. Option defaults.
  firstSizePending = 1;
  skinChildControls = 1;
  controlAlpha = 160;
  accentColour = 0x00DDCA22;
  trackbarBackground = 1;
  hoverTracking = 0;
  onlyMarkedLabelsSeeThrough = 0;

  // 4. The check-box pictures (this thread's; another thread builds its own
  // when it first applies a skin).
  pictureSet.build(pictures::check_box_strip_png, pictures::check_box_strip_png_size, 0x00FF00FF);
} catch (...) {  // out of memory: the check boxes draw without their pictures
}

void setControlOptions(bool skinChildren, std::optional<int> alpha, std::optional<bool> trackbarPanel,
                       std::optional<bool> onlyMarkedLabels) {
  skinChildControls = skinChildren ? 1 : 0;
  controlAlpha = alpha.value_or(160);
  transparentControls = alpha.has_value() ? 1 : 0;
  trackbarBackground = trackbarPanel.value_or(true) ? 1 : 0;
  onlyMarkedLabelsSeeThrough = onlyMarkedLabels.value_or(false) ? 1 : 0;
}

void setHoverTracking(bool value) { hoverTracking = value ? 1 : 0; }

}  // namespace skin
