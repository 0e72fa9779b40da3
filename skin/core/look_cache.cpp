// The kept control looks.
#include "skin/core/look_cache.h"

#include <algorithm>
#include <memory>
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
};

// A control keeps at most this many looks (one per image rectangle: a header
// keeps one per item); the oldest goes first.
constexpr int kLooksPerControl = 32;
// Every so many kept looks, the looks of windows that are gone are dropped.
constexpr int kSweepInterval = 64;

// Each look has its own allocation, so a painter's pointer to it stays valid
// while other looks are kept. The calling thread's looks (its controls'); made
// after the thread's memory-image registry, so they go before it when the
// thread ends.
using Kept = std::unique_ptr<KeptLook>;
std::vector<Kept>& keptLooks() {
  thread_local std::vector<Kept>* looks = nullptr;
  if (!looks) makeThreadRegistries();
  return perThread(looks);
}

bool samePlace(const Kept& look, HWND control, int area, const RECT& rect, int slot) {
  return look->control == control && look->area == area && look->key.slot() == slot && EqualRect(&look->rect, &rect);
}

template <class Drop>
void dropLooks(Drop drop) {
  auto& looks = keptLooks();
  looks.erase(std::remove_if(looks.begin(), looks.end(), drop), looks.end());
}

}  // namespace

const MemoryImage* findLook(HWND control, int area, const RECT& rect, const LookKey& key) {
  if (!detail::lookCacheEnabled) return nullptr;
  for (auto& look : keptLooks())
    if (samePlace(look, control, area, rect, key.slot())) return look->key == key && look->image ? &look->image : nullptr;
  return nullptr;
}

void keepLook(HWND control, int area, const RECT& rect, const LookKey& key, HDC source, int w, int h) {
  if (!detail::lookCacheEnabled || !source || w <= 0 || h <= 0) return;
  thread_local int keptSinceSweep = 0;
  if (++keptSinceSweep >= kSweepInterval) {
    keptSinceSweep = 0;
    dropLooks([](const Kept& look) { return !IsWindow(look->control); });
  }
  auto& looks = keptLooks();
  auto same =
      std::find_if(looks.begin(), looks.end(), [&](const Kept& look) { return samePlace(look, control, area, rect, key.slot()); });
  if (same == looks.end()) {
    auto ofControl = [control](const Kept& look) { return look->control == control; };
    if (std::count_if(looks.begin(), looks.end(), ofControl) >= kLooksPerControl)
      looks.erase(std::find_if(looks.begin(), looks.end(), ofControl));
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
    return;
  }
  BitBlt(look.image.dc(), 0, 0, w, h, source, 0, 0, SRCCOPY);
  look.key = key;
}

void forgetLooks(HWND control) {
  dropLooks([control](const Kept& look) { return look->control == control; });
}

void forgetLooksInside(HWND topLevel) {
  dropLooks([topLevel](const Kept& look) { return look->topLevel == topLevel || !IsWindow(look->control); });
}

int keptLookCount() { return static_cast<int>(keptLooks().size()); }

}  // namespace skin
