// Counts of the engine's registries as the leak checks of the tests read them.
// The registries are per thread: every count is the calling thread's.
#pragma once

#include <cstddef>

#include "skin/core/engine_state.h"
#include "skin/core/look_cache.h"

namespace testsupport {

// Memory images the engine holds besides the controls' kept looks. Kept looks
// come and go with paints (bounded per control, dropped with their windows);
// what a leak would grow is this count.
inline std::size_t workingImageCount() {
  return skin::memoryImageRegistry.size() - static_cast<std::size_t>(skin::keptLookCount());
}

}  // namespace testsupport
