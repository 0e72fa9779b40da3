// The kept control looks.
#include "skin/core/look_cache.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "skin/core/engine_state.h"
#include "skin/core/per_thread.h"
#include "skin/core/primitives.h"

namespace skin {

namespace detail {
bool lookCacheEnabled = true;
thread_local long lookHits = 0;
thread_local long lookMisses = 0;
thread_local long unkeptImages = 0;
}  // namespace detail

namespace {

struct KeptLook {
  HWND control = nullptr;
  HWND topLevel = nullptr;
  int area = 0;
  RECT rect = {};
  LookKey key;
  MemoryImage image;
  std::uint64_t generation = 0;
};

// The number the next kept look gets (the calling thread's looks).
thread_local std::uint64_t nextGeneration = 1;

// A control keeps at most this many looks (one per image rectangle: a header
// keeps one per item); the oldest goes first.
constexpr int kLooksPerControl = 32;
// Every so many kept looks, the looks of windows that are gone are dropped.
constexpr int kSweepInterval = 64;

// Each look has its own allocation, so a painter's pointer to it stays valid
// while other looks are kept. The calling thread's looks, by control (a
// paint looks through its own control's few, never through every control's);
// made after the thread's memory-image registry, so they go before it when
// the thread ends.
using Kept = std::unique_ptr<KeptLook>;
using ControlLooks = std::vector<Kept>;
std::unordered_map<HWND, ControlLooks>& keptLooks() {
  thread_local std::unordered_map<HWND, ControlLooks>* looks = nullptr;
  if (!looks) makeThreadRegistries();
  return perThread(looks);
}

bool samePlace(const Kept& look, int area, const RECT& rect, int slot) {
  return look->area == area && look->key.slot() == slot && EqualRect(&look->rect, &rect);
}

// Drops the looks of every control for which drop(control, its looks) is true.
template <class Drop>
void dropControls(Drop drop) {
  auto& looks = keptLooks();
  for (auto it = looks.begin(); it != looks.end();) it = drop(it->first, it->second) ? looks.erase(it) : std::next(it);
}

}  // namespace

const MemoryImage* findLook(HWND control, int area, const RECT& rect, const LookKey& key, std::uint64_t* generation) {
  if (!detail::lookCacheEnabled) return nullptr;
  auto& looks = keptLooks();
  auto found = looks.find(control);
  if (found == looks.end()) return nullptr;
  for (auto& look : found->second) {
    if (!samePlace(look, area, rect, key.slot())) continue;
    if (!(look->key == key) || !look->image) return nullptr;
    if (generation) *generation = look->generation;
    return &look->image;
  }
  return nullptr;
}

std::uint64_t keepLook(HWND control, int area, const RECT& rect, const LookKey& key, HDC source, int w, int h) {
  if (!detail::lookCacheEnabled || !source || w <= 0 || h <= 0) return 0;
  thread_local int keptSinceSweep = 0;
  if (++keptSinceSweep >= kSweepInterval) {
    keptSinceSweep = 0;
    dropControls([](HWND kept, const ControlLooks&) { return !IsWindow(kept); });
  }
  auto& looks = keptLooks()[control];
  auto same =
      std::find_if(looks.begin(), looks.end(), [&](const Kept& look) { return samePlace(look, area, rect, key.slot()); });
  if (same == looks.end()) {
    if (looks.size() >= static_cast<std::size_t>(kLooksPerControl)) looks.erase(looks.begin());
    auto fresh = std::make_unique<KeptLook>();
    fresh->control = control;
    fresh->topLevel = GetAncestor(control, GA_ROOT);
    fresh->area = area;
    fresh->rect = rect;
    fresh->key = LookKey(key.slot());
    looks.push_back(std::move(fresh));
    same = looks.end() - 1;
  }
  KeptLook& look = **same;
  if (look.image.width() != w || look.image.height() != h) look.image = MemoryImage::create(w, h);
  if (!look.image) {
    looks.erase(same);
    if (looks.empty()) keptLooks().erase(control);
    return 0;
  }
  BitBlt(look.image.dc(), 0, 0, w, h, source, 0, 0, SRCCOPY);
  look.key = key;
  look.generation = nextGeneration++;
  return look.generation;
}

void forgetLooks(HWND control) { keptLooks().erase(control); }

void forgetLooksInside(HWND topLevel) {
  dropControls([topLevel](HWND control, const ControlLooks& looks) {
    return !IsWindow(control) ||
           std::any_of(looks.begin(), looks.end(), [topLevel](const Kept& look) { return look->topLevel == topLevel; });
  });
}

int keptLookCount() {
  int count = 0;
  for (const auto& control : keptLooks()) count += static_cast<int>(control.second.size());
  return count;
}

}  // namespace skin
