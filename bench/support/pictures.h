// The gallery's pictures, compiled into the benchmarks (bench_pictures).
#pragma once

#include <cstddef>
#include <string>

namespace bench::pictures {
extern const unsigned char background_png[];
extern const std::size_t background_png_size;
extern const unsigned char badge_png[];
extern const std::size_t badge_png_size;
}  // namespace bench::pictures

namespace bench {

// The gallery's 1000 x 700 background picture, encoded.
inline std::string backgroundPicture() {
  return std::string(reinterpret_cast<const char*>(pictures::background_png), pictures::background_png_size);
}

}  // namespace bench
