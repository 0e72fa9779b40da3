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
std::atomic<int> threadsWithObjects{0};
thread_local ReleaseList* threadList = nullptr;

std::atomic<int> madeAfterRelease{0};

std::mutex slotLock;
DWORD slot = FLS_OUT_OF_INDEXES;  // guarded by slotLock
// A thread-local-storage index (not the run time's thread_local, which may be
// gone by then): set on a thread once its objects were released.
std::atomic<DWORD> releasedMark{TLS_OUT_OF_INDEXES};

VOID WINAPI threadEnding(void* value) {
  auto* list = static_cast<ReleaseList*>(value);
  if (!list || processEnding) return;
  // From here on the engine's procedures and hooks on this thread only pass
  // messages on: the system may still send its windows their last messages.
  if (releasedMark != TLS_OUT_OF_INDEXES) TlsSetValue(releasedMark, reinterpret_cast<void*>(1));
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
  --threadsWithObjects;
}

DWORD fiberSlot() {
  std::lock_guard<std::mutex> hold(slotLock);
  if (slot == FLS_OUT_OF_INDEXES && !processEnding) {
    if (releasedMark == TLS_OUT_OF_INDEXES) releasedMark = TlsAlloc();
    slot = FlsAlloc(&threadEnding);
  }
  return slot;
}

}  // namespace

bool releaseAtThreadEnd(void** slot, void* object, void (*release)(void*)) try {
  if (threadReleased()) {
    ++madeAfterRelease;
    return false;
  }
  const DWORD fls = fiberSlot();
  if (fls == FLS_OUT_OF_INDEXES) return false;
  if (!threadList) {
    auto list = std::make_unique<ReleaseList>();
    if (!FlsSetValue(fls, list.get())) return false;
    threadList = list.release();
    ++threadsWithObjects;
  }
  threadList->push_back(Release{slot, object, release});
  return true;
} catch (...) {
  return false;
}

void stopReleasingAtThreadEnd() {
  processEnding = true;
  // The slot goes too: its callback may be about to leave with skin.dll.
  // Freeing it calls the callback for every thread, which now does nothing.
  std::lock_guard<std::mutex> hold(slotLock);
  if (slot != FLS_OUT_OF_INDEXES) FlsFree(slot);
  slot = FLS_OUT_OF_INDEXES;
}

bool threadReleased() {
  const DWORD mark = releasedMark;
  if (mark == TLS_OUT_OF_INDEXES) return false;
  // TlsGetValue clears the last error; a host reading it after a message
  // that passed through the engine must find its own.
  const DWORD error = GetLastError();
  const bool released = TlsGetValue(mark) != nullptr;
  SetLastError(error);
  return released;
}

int threadsHoldingObjects() { return threadsWithObjects; }

int objectsMadeAfterRelease() { return madeAfterRelease; }

}  // namespace detail
}  // namespace skin
