// The engine's process-wide state and its exit routine.
#include "skin/core/engine_state.h"

#include <cstdlib>

#include "skin/core/frame.h"

namespace skin {

// The memory-image registry is defined before the skin registry, so that it
// outlives the records (whose images release themselves through it).
std::vector<MemoryImageEntry> memoryImageRegistry;
OneBased<SkinRecord> skinRegistry;
std::vector<std::unique_ptr<FadeRecord>> fadeList;
PictureSet pictureSet;

ULONG_PTR gdiplusToken = 0;
HICON skinIcon = nullptr;
int firstSizePending = 1;
int skinChildControls = 1;
int controlAlpha = 160;
int transparentControls = 0;
COLORREF accentColour = 0x00DDCA22;
int trackbarBackground = 1;
int hoverTracking = 0;
int onlyMarkedLabelsSeeThrough = 0;
ButtonActionRoutine buttonActionRoutine = nullptr;
int frameInset = 0;
int defaultPictureMode = 0;
int lastButtonHit = 0;

void shutdownGdiplus() {
  if (!gdiplusToken) return;
  gdiplusShutdown(gdiplusToken);
  gdiplusToken = 0;
}

namespace detail {

void freeEngineState() {
  // The process is ending: the records, the fades and the registries are
  // freed, but no device context or GDI object is released (the system takes
  // them back), so the memory images are let go rather than deleted.
  for (SkinRecord& record : skinRegistry) {
    record.frameCanvas.detach();
    record.captionCopy.detach();
    record.backBuffer.detach();
  }
  for (auto& fade : fadeList) {
    fade->image.detach();
    fade->windowDc.detach();
  }
  skinRegistry.clear();
  fadeList.clear();
  memoryImageRegistry.clear();
  pictureSet.clear();
  forgetBackgroundPictures();
}

namespace {
void exitRoutine() { freeEngineState(); }
bool exitRoutineRegistered = false;
}  // namespace

void registerExitRoutine() {
  if (exitRoutineRegistered) return;
  exitRoutineRegistered = true;
  std::atexit(exitRoutine);
}

}  // namespace detail
}  // namespace skin
