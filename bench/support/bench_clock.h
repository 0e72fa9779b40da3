// What every benchmark program needs: a millisecond clock and a message pump.
#pragma once

#include <windows.h>

#include <algorithm>

namespace bench {

// Milliseconds from the performance counter.
inline double nowMs() {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Dispatches every message waiting for this thread.
inline void pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Plain against skinned: `rounds` calls per side in five interleaved batches,
// so both sides see the same machine state; the fastest batch of each counts
// (the least disturbed by load). time(n) times n calls of one side.
struct SideBySide {
  double plain = 1e30;
  double skinned = 1e30;
};
template <class PlainTime, class SkinnedTime>
SideBySide fastestBatches(int rounds, PlainTime plainTime, SkinnedTime skinnedTime) {
  const int batch = rounds / 5 + 1;
  SideBySide best;
  for (int i = 0; i < 5; ++i) {
    best.plain = std::min(best.plain, static_cast<double>(plainTime(batch)));
    best.skinned = std::min(best.skinned, static_cast<double>(skinnedTime(batch)));
  }
  return best;
}

}  // namespace bench
