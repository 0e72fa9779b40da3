// The engine's state and its exit routine.
#include "skin/core/engine_state.h"

#include <cstdlib>

#include "skin/core/frame.h"
#include "skin/core/per_thread.h"

namespace skin {

namespace {

// One thread's registries. The memory-image registry comes first, so that it
// outlives the records (whose images release themselves through it).
struct Registries {
  std::vector<MemoryImageEntry> memoryImages;
  OneBased<SkinRecord> skins;
  std::vector<std::unique_ptr<FadeRecord>> fades;
  PictureSet pictures;
};

// Emptied when the thread ends, but not freed: the names below refer to it
// for the rest of the thread.
struct KeptRegistries {
  Registries* registries = new Registries();
  ~KeptRegistries() {
    registries->fades.clear();
    registries->skins.clear();
    registries->pictures.clear();
    registries->memoryImages.clear();
  }
};

thread_local KeptRegistries* keptRegistries = nullptr;

Registries& threadRegistries() { return *perThread(keptRegistries).registries; }

}  // namespace

thread_local std::vector<MemoryImageEntry>& memoryImageRegistry = threadRegistries().memoryImages;
thread_local OneBased<SkinRecord>& skinRegistry = threadRegistries().skins;
thread_local std::vector<std::unique_ptr<FadeRecord>>& fadeList = threadRegistries().fades;
thread_local PictureSet& pictureSet = threadRegistries().pictures;

ULONG_PTR gdiplusToken = 0;
HICON skinIcon = nullptr;
std::atomic<int> firstSizePending{1};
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
thread_local int lastButtonHit = 0;

void makeThreadRegistries() { (void)memoryImageRegistry.size(); }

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
void exitRoutine() {
  stopReleasingAtThreadEnd();
  freeEngineState();
}
bool exitRoutineRegistered = false;
}  // namespace

void registerExitRoutine() {
  if (exitRoutineRegistered) return;
  exitRoutineRegistered = true;
  std::atexit(exitRoutine);
}

}  // namespace detail
}  // namespace skin
