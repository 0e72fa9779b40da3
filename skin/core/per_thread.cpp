// Releasing each thread's engine objects when the thread ends.
#include "skin/core/per_thread.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace skin {
namespace detail {

namespace {

struct Release {
  void** slot;
  void* object;
  void (*release)(void*);
};
using ReleaseList = std::vector<Release>;

std::atomic<bool> processEnding{false};
thread_local ReleaseList* threadList = nullptr;

VOID WINAPI threadEnding(void* value) {
  auto* list = static_cast<ReleaseList*>(value);
  if (!list || processEnding) return;
  // An object's release may use objects made before it, never after.
  while (!list->empty()) {
    Release last = list->back();
    list->pop_back();
    *last.slot = nullptr;
    try {
      last.release(last.object);
    } catch (...) {
    }
  }
  if (threadList == list) threadList = nullptr;
  delete list;
}

DWORD fiberSlot() {
  static const DWORD slot = FlsAlloc(&threadEnding);
  return slot;
}

}  // namespace

bool releaseAtThreadEnd(void** slot, void* object, void (*release)(void*)) try {
  const DWORD fls = fiberSlot();
  if (fls == FLS_OUT_OF_INDEXES) return false;
  if (!threadList) {
    auto list = std::make_unique<ReleaseList>();
    if (!FlsSetValue(fls, list.get())) return false;
    threadList = list.release();
  }
  threadList->push_back(Release{slot, object, release});
  return true;
} catch (...) {
  return false;
}

void stopReleasingAtThreadEnd() { processEnding = true; }

}  // namespace detail
}  // namespace skin
