// The engine's stored pictures (resources/*.png, compiled in as PNG bytes).
#pragma once

#include <cstddef>
#include <string>

namespace skin::pictures {

// Caption-button glyphs: 26 x 18, the close glyph 38 x 18.
extern const unsigned char caption_help_png[];
extern const std::size_t caption_help_png_size;
extern const unsigned char caption_menu_png[];
extern const std::size_t caption_menu_png_size;
extern const unsigned char caption_minimise_png[];
extern const std::size_t caption_minimise_png_size;
extern const unsigned char caption_maximise_png[];
extern const std::size_t caption_maximise_png_size;
extern const unsigned char caption_restore_png[];
extern const std::size_t caption_restore_png_size;
extern const unsigned char caption_close_png[];
extern const std::size_t caption_close_png_size;
// The same glyphs drawn 1.5 and 2 times larger, for displays at 144 and 192 DPI.
extern const unsigned char caption_help_144_png[];
extern const std::size_t caption_help_144_png_size;
extern const unsigned char caption_menu_144_png[];
extern const std::size_t caption_menu_144_png_size;
extern const unsigned char caption_minimise_144_png[];
extern const std::size_t caption_minimise_144_png_size;
extern const unsigned char caption_maximise_144_png[];
extern const std::size_t caption_maximise_144_png_size;
extern const unsigned char caption_restore_144_png[];
extern const std::size_t caption_restore_144_png_size;
extern const unsigned char caption_close_144_png[];
extern const std::size_t caption_close_144_png_size;
extern const unsigned char caption_help_192_png[];
extern const std::size_t caption_help_192_png_size;
extern const unsigned char caption_menu_192_png[];
extern const std::size_t caption_menu_192_png_size;
extern const unsigned char caption_minimise_192_png[];
extern const std::size_t caption_minimise_192_png_size;
extern const unsigned char caption_maximise_192_png[];
extern const std::size_t caption_maximise_192_png_size;
extern const unsigned char caption_restore_192_png[];
extern const std::size_t caption_restore_192_png_size;
extern const unsigned char caption_close_192_png[];
extern const std::size_t caption_close_192_png_size;

// Check-box picture strip, 131 x 16: six pictures of 21 x 16 between key columns.
extern const unsigned char check_box_strip_png[];
extern const std::size_t check_box_strip_png_size;

// Arrows of 14 x 14 (scroll bars, combo boxes, up-down controls).
extern const unsigned char arrow_up_png[];
extern const std::size_t arrow_up_png_size;
extern const unsigned char arrow_down_png[];
extern const std::size_t arrow_down_png_size;
extern const unsigned char arrow_left_png[];
extern const std::size_t arrow_left_png_size;
extern const unsigned char arrow_right_png[];
extern const std::size_t arrow_right_png_size;

// Toolbar drop-down arrow, 7 x 5.
extern const unsigned char drop_down_arrow_png[];
extern const std::size_t drop_down_arrow_png_size;

// A stored picture as a byte string.
inline std::string bytes(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace skin::pictures
