// The process-local copy of the engine's bookkeeping properties.
#include "skin/core/properties.h"

#include <cstring>
#include <iterator>
#include <unordered_map>

#include "skin/core/per_thread.h"

namespace skin {

namespace {

// The properties kept, in the order of a Kept's slots.
const char* const kKeptNames[] = {prop::kRecordIndex,  prop::kOwnerIndex,   prop::kPreviousProc,
                                  prop::kToolbarIndex, prop::kToolbarOwner, prop::kToolbarProc,
                                  prop::kColourBrush};
// Slot numbers follow kKeptNames, so kRecordIndex is slot 0 and kColourBrush slot 6.
constexpr int kKeptCount = static_cast<int>(std::size(kKeptNames));

struct Kept {
  HANDLE values[kKeptCount] = {};
};

std::unordered_map<HWND, Kept>& keptProps() {
  // The map is reached through a thread_local pointer, so a read on one thread sees only the
  // copies written on that thread; other windows fall through to GetPropA.
  thread_local std::unordered_map<HWND, Kept>* kept = nullptr;  // the calling thread's windows
  return perThread(kept);
}

// The slot of a kept property, or -1.
int slotOf(const char* name) {
  // The pointer test answers callers passing the prop constant itself without strcmp; strcmp still
  // matches an equal string from elsewhere.
  for (int i = 0; i < kKeptCount; ++i)
    if (name == kKeptNames[i] || std::strcmp(name, kKeptNames[i]) == 0) return i;
  return -1;
}

const char* const kHostLookNames[] = {prop::kTextColour,       prop::kDisabledTextColour, prop::kBackColour,
                                      prop::kBackAlpha,        prop::kContainerTinted,    prop::kContainerColour,
                                      prop::kContainerAlpha};
// Keeps this list and the size of a scope's have_ and values_ arrays in step.
static_assert(std::size(kHostLookNames) == HostLookScope::kSlots, "one slot per host look property");

int hostLookSlotOf(const char* name) {
  for (int i = 0; i < HostLookScope::kSlots; ++i)
    if (name == kHostLookNames[i] || std::strcmp(name, kHostLookNames[i]) == 0) return i;
  return -1;
}

thread_local HostLookScope* innermostScope = nullptr;

}  // namespace

HostLookScope::HostLookScope(HWND window, bool active) : window_(window), active_(active && window) {
  if (!active_) return;
  // Within a paint of the same window (its erase, its colour and draw
  // requests to the parent) the paint's reading holds.
  for (HostLookScope* scope = innermostScope; scope; scope = scope->outer_)
    if (scope->window_ == window) {
      // A nested scope for a window already in the chain stays inactive and unlinked, so reads
      // keep using the outer scope's cached values and its destructor leaves innermostScope alone.
      active_ = false;
      return;
    }
  // Scopes form a stack through outer_; the destructor pops this one, so scopes must end in
  // reverse order of creation.
  outer_ = innermostScope;
  innermostScope = this;
}

HostLookScope::~HostLookScope() {
  if (active_) innermostScope = outer_;
}

HANDLE readProp(HWND window, const char* name) {
  if (innermostScope && window) {
    int look = hostLookSlotOf(name);
    if (look >= 0) {
      for (HostLookScope* scope = innermostScope; scope; scope = scope->outer_) {
        if (scope->window_ != window) continue;
        // Filled on the first read only; have_ marks the slot as read, so an absent property is
        // cached as null too.
        if (!scope->have_[look]) {
          scope->values_[look] = GetPropA(window, name);
          scope->have_[look] = true;
        }
        return scope->values_[look];
      }
      // No scope covers this window, so a look property is read uncached.
      return GetPropA(window, name);
    }
  }
  int slot = slotOf(name);
  if (slot >= 0 && window) {
    auto& kept = keptProps();
    auto found = kept.find(window);
    // A kept name on a window writeProp never touched falls through to GetPropA.
    if (found != kept.end()) return found->second.values[slot];
  }
  return GetPropA(window, name);
}

void writeProp(HWND window, const char* name, HANDLE value) {
  if (!window) return;
  int slot = slotOf(name);
  if (slot < 0) {
    SetPropA(window, name, value);
    // Dropping have_ makes the next read inside the scope fetch the new value.
    int look = hostLookSlotOf(name);
    if (look >= 0)
      for (HostLookScope* scope = innermostScope; scope; scope = scope->outer_)
        if (scope->window_ == window) scope->have_[look] = false;
    return;
  }
  auto& kept = keptProps();
  auto found = kept.find(window);
  if (found == kept.end()) {
    // The first write for this window: whatever else of these it holds
    // already (set by someone else) is copied with it.
    Kept copy;
    // Snapshots all seven slots so later reads of the other slots still give what the window
    // already held.
    for (int i = 0; i < kKeptCount; ++i) copy.values[i] = GetPropA(window, kKeptNames[i]);
    found = kept.emplace(window, copy).first;
  }
  // If SetPropA fails, the copy re-reads the window so it matches what is really stored.
  if (SetPropA(window, name, value)) found->second.values[slot] = value;
  else found->second.values[slot] = GetPropA(window, name);
}

HANDLE takeProp(HWND window, const char* name) {
  if (!window) return nullptr;
  int slot = slotOf(name);
  if (slot < 0) return RemovePropA(window, name);
  auto& kept = keptProps();
  auto found = kept.find(window);
  if (found == kept.end()) return RemovePropA(window, name);
  // The copy knows the property is absent, so RemovePropA is skipped.
  if (!found->second.values[slot]) return nullptr;
  found->second.values[slot] = nullptr;
  return RemovePropA(window, name);
}

void forgetDeadWindowProps() {
  auto& kept = keptProps();
  for (auto it = kept.begin(); it != kept.end();) {
    // erase returns the next iterator, so only live windows advance it.
    if (IsWindow(it->first))
      ++it;
    else
      it = kept.erase(it);
  }
}

int keptPropWindowCount() { return static_cast<int>(keptProps().size()); }

}  // namespace skin
