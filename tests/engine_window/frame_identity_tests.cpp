// The rendered frame, pinned to the byte (sizes fit the 1280 x 800 desktop the
// tests run in; going back to the first size after a larger second one draws
// into the larger images the render keeps): for a table of option sets, full
// renders at a size, at another size, back at the first and once more at the
// same size, then a caption-button hover step and a retitle; after each, a
// checksum of frameCanvas, captionCopy and backBuffer (every byte of the
// window-sized part, the unused alpha byte included). The checksums were
// taken from the renderer as it drew before the cheaper render paths; any
// change of look fails here, and a look changed on purpose is recorded again
// with CW_FRAME_CHECKSUMS=print (the test then prints the table and passes).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "skin/core/frame.h"
#include "skin/core/primitives.h"

using namespace enginetest;

namespace {

// FNV-1a over the top-left w x h pixels of a memory image's DIB section, rows
// top to bottom; 0 for a missing image.
std::uint64_t checksum(const skin::MemoryImage& image, int w, int h) {
  if (!image) return 0;
  DIBSECTION section = {};
  HBITMAP bitmap = image.bitmap();
  if (!bitmap || GetObjectA(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits) return 0;
  GdiFlush();
  const int width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
  if (w > width || h > height) return 1;  // smaller than the window: never right
  const auto* bits = static_cast<const unsigned char*>(section.dsBm.bmBits);
  const std::ptrdiff_t stride = section.dsBm.bmWidthBytes;
  const bool bottomUp = section.dsBmih.biHeight > 0;
  std::uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = bits + (bottomUp ? height - 1 - y : y) * stride;
    for (int i = 0; i < 4 * w; ++i) hash = (hash ^ row[i]) * 1099511628211ull;
  }
  return hash;
}

struct Shot {
  std::uint64_t canvas, copy, back;
};

Shot shoot(const skin::SkinRecord& record) {
  RECT client = {};
  GetClientRect(record.hwnd, &client);
  return {checksum(record.frameCanvas, client.right, client.bottom),
          checksum(record.captionCopy, client.right, record.captionHeight),
          checksum(record.backBuffer, client.right, client.bottom)};
}

const char* const kShotNames[] = {"first size",         "second size",         "first size again",
                                  "same size again",    "hover step 1 at 120", "hover step 2 at 240",
                                  "hover step 1 at 120 again", "hover step 1 at 0", "retitle"};
const int kShots = 9;

struct Case {
  const char* name;
  int width, height;    // first size
  int width2, height2;  // second size
  std::function<void(skin::SkinOptions&)> options;
};

// The engine fills around a picture with the mean of random samples from its
// rightmost tenth of columns: those columns are of one colour here, so the
// fill is the same in every run.
std::string opaquePicture() {
  static const std::string png = makePng(300, 200, [](int x, int y) {
    if (x >= 270) return 0xFF3060A0u;
    return 0xFF000000u | (static_cast<unsigned>(x * 255 / 299) << 16) | (static_cast<unsigned>(y * 255 / 199) << 8) |
           static_cast<unsigned>((x ^ y) & 0xFF);
  });
  return png;
}

// Translucent in places: an alpha ramp across and a clear hole.
std::string translucentPicture() {
  static const std::string png = makePng(120, 90, [](int x, int y) {
    if (x >= 108) return 0xC0C08040u;
    unsigned alpha = (x > 40 && x < 60 && y > 30 && y < 50) ? 0u : static_cast<unsigned>(40 + x * 215 / 119);
    return (alpha << 24) | 0x00C08040u | static_cast<unsigned>(y * 2);
  });
  return png;
}

std::vector<skin::BottomBarItem> barItems() {
  std::string badge = makePng(16, 16, [](int x, int y) { return (x + y) % 5 ? 0xFF2080E0u : 0x80FFFFFFu; });
  return {{150, "Ready", badge, RGB(255, 255, 255)}, {-1, "Status", {}, RGB(255, 255, 0)}, {80, "1.0", {}, 0}};
}

void captionAndBar(skin::SkinOptions& options) {
  options.drawCaption = true;
  options.helpButton = true;
  options.menuButton = true;
  options.bottomBarHeight = 25;
  options.bottomBarItems = barItems();
}

void picture(skin::SkinOptions& options, const std::string& png, int mode) {
  options.backgroundPicture = png;
  options.pictureMode = mode;
}

const std::vector<Case>& cases() {
  using O = skin::SkinOptions;
  static const std::vector<Case> table = {
      {"opaque picture at the top left, caption, bar", 640, 480, 1000, 640,
       [](O& o) { captionAndBar(o), picture(o, opaquePicture(), 0); }},
      {"opaque picture at the top right", 500, 400, 333, 251,
       [](O& o) { captionAndBar(o), picture(o, opaquePicture(), 1); }},
      {"translucent picture centred", 401, 301, 800, 600,
       [](O& o) { captionAndBar(o), picture(o, translucentPicture(), 2); }},
      {"opaque picture stretched", 600, 400, 700, 450, [](O& o) { captionAndBar(o), picture(o, opaquePicture(), 3); }},
      {"translucent picture repeated along the top", 700, 300, 1001, 500,
       [](O& o) { captionAndBar(o), picture(o, translucentPicture(), 4); }},
      {"window smaller than the picture", 250, 160, 640, 480, [](O& o) { picture(o, opaquePicture(), 0); }},
      {"opaque picture at the top right of a narrow window", 250, 160, 640, 480,
       [](O& o) { picture(o, opaquePicture(), 1); }},
      {"opaque picture centred in a smaller window", 240, 160, 641, 480,
       [](O& o) { captionAndBar(o), picture(o, opaquePicture(), 2); }},
      {"opaque colour, no caption", 400, 300, 900, 640,
       [](O& o) {
         o.drawCaption = false;
         o.backgroundColour = RGB(20, 40, 120);
       }},
      {"colour at alpha 128 over a picture, filled below the caption", 640, 480, 500, 500,
       [](O& o) {
         captionAndBar(o), picture(o, opaquePicture(), 0);
         o.backgroundColour = RGB(200, 30, 60);
         o.backgroundAlpha = 128;
         o.fillBelowCaption = true;
       }},
      {"black filled below the caption, no icon", 520, 390, 700, 420,
       [](O& o) {
         o.backgroundColour = RGB(0, 0, 0);
         o.fillBelowCaption = true;
         o.hideIcon = true;
       }},
      {"colour at alpha 200, no title, no close button", 450, 350, 451, 351,
       [](O& o) {
         o.backgroundColour = RGB(90, 160, 70);
         o.backgroundAlpha = 200;
         o.showTitle = false;
         o.noCloseButton = true;
       }},
      {"tall caption over a translucent picture", 800, 600, 1024, 660,
       [](O& o) {
         captionAndBar(o), picture(o, translucentPicture(), 0);
         o.captionHeight = 40;
       }},
      {"nothing given", 400, 300, 640, 480, [](O&) {}},
  };
  return table;
}

// Checksums recorded from the renderer before its cheaper paths, per build.
#include "frame_identity_checksums.inc"

}  // namespace

TEST(FrameIdentity, RendersMatchTheRecordedChecksums) {
  const bool print = std::getenv("CW_FRAME_CHECKSUMS") && std::strcmp(std::getenv("CW_FRAME_CHECKSUMS"), "print") == 0;
  if (!print) {
    ASSERT_EQ(sizeof(kExpected) / sizeof(kExpected[0]), cases().size());
  }
  if (print) std::printf("const Shot kExpected[][kShots] = {\n");
  for (std::size_t n = 0; n < cases().size(); ++n) {
    const Case& c = cases()[n];
    WindowSetup setup;
    setup.width = c.width;
    setup.height = c.height;
    c.options(setup.options);
    TestWindow window(setup);
    SetWindowTextA(window, "Frame \xd6\xa1 title");  // "帧"
    skin::SkinRecord& record = window.record();
    const int index = window.index();
    Shot shots[kShots];
    skin::renderFrame(index, nullptr, true);
    shots[0] = shoot(record);
    SetWindowPos(window, nullptr, 0, 0, c.width2, c.height2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    skin::renderFrame(index, nullptr, true);
    shots[1] = shoot(record);
    SetWindowPos(window, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    skin::renderFrame(index, nullptr, true);
    shots[2] = shoot(record);
    skin::renderFrame(index, nullptr, false);
    shots[3] = shoot(record);
    const int steps[][2] = {{1, 120}, {2, 240}, {1, 120}, {1, 0}};  // button, alpha
    for (int i = 0; i < 4; ++i) {
      skin::paintCaptionButton(index, steps[i][0], nullptr, false, false, steps[i][1]);
      shots[4 + i] = shoot(record);
    }
    const std::wstring retitle = L"Another title";
    skin::paintTitle(index, nullptr, false, &retitle);
    shots[8] = shoot(record);

    if (print) {
      std::printf("    {  // %s\n", c.name);
      for (const Shot& s : shots)
        std::printf("        {0x%016llxull, 0x%016llxull, 0x%016llxull},\n", static_cast<unsigned long long>(s.canvas),
                    static_cast<unsigned long long>(s.copy), static_cast<unsigned long long>(s.back));
      std::printf("    },\n");
      continue;
    }
    for (int i = 0; i < kShots; ++i) {
      const Shot& expected = kExpected[n][i];
      EXPECT_EQ(shots[i].canvas, expected.canvas) << c.name << ", " << kShotNames[i] << ": frame canvas";
      EXPECT_EQ(shots[i].copy, expected.copy) << c.name << ", " << kShotNames[i] << ": caption copy";
      EXPECT_EQ(shots[i].back, expected.back) << c.name << ", " << kShotNames[i] << ": back buffer";
    }
  }
  if (print) std::printf("};\n");
}
