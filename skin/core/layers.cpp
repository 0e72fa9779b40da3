// Kept translucent layers, laid over a control's background.
#include "skin/core/layers.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "skin/core/dib_canvas.h"
#include "skin/core/engine_state.h"

namespace skin {

// One look's layers: premultiplied ARGB pixels, rows top first.
struct KeptLayers {
  LookKey key;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

namespace {

// Layers a window keeps at most: a few sizes and states of each kind.
constexpr std::size_t kLayersPerWindow = 48;

// Allocates a zeroed, fully transparent pixel buffer and wraps the same memory as the GDI+
// surface, so `paint` draws straight into `pixels`; null when the surface or its graphics cannot
// be made.
std::shared_ptr<KeptLayers> drawLayers(const LookKey& key, int w, int h, const LayerPainter& paint) {
  auto layers = std::make_shared<KeptLayers>();
  layers->key = key;
  layers->width = w;
  layers->height = h;
  layers->pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
  BitmapObj surface;
  if (!surface.fromScan0(w, h, w * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(layers->pixels.data())))
    return nullptr;
  {
    GraphicsObj graphics;
    if (!graphics.createFromImage(surface)) return nullptr;
    paint(graphics);
  }
  return layers;
}

// Searches the window's kept layers by size and key; a hit moves to the back, so the front is
// always the least recently used. With the cache off, every call draws and keeps a fresh set.
const KeptLayers* layersFor(SkinRecord& skin, const LookKey& key, int w, int h, const LayerPainter& paint) {
  auto& kept = skin.keptLayers;
  if (detail::lookCacheEnabled) {
    auto found = std::find_if(kept.begin(), kept.end(), [&](const std::shared_ptr<KeptLayers>& layers) {
      return layers->width == w && layers->height == h && layers->key == key;
    });
    if (found != kept.end()) {
      // Example: kept [A, B, C] and a hit on A gives [B, C, A].
      std::rotate(found, found + 1, kept.end());  // most recently used last
      return kept.back().get();
    }
  }
  std::shared_ptr<KeptLayers> layers = drawLayers(key, w, h, paint);
  if (!layers) return nullptr;
  // At 48 sets, the front (oldest use) makes room.
  if (kept.size() >= kLayersPerWindow) kept.erase(kept.begin());
  kept.push_back(std::move(layers));
  return kept.back().get();
}

}  // namespace

bool layLayers(SkinRecord& skin, HDC image, int x, int y, int w, int h, const LookKey& key,
               const LayerPainter& paint) {
  if (w <= 0 || h <= 0) return false;
  DibCanvas canvas(image);
  // The whole w x h block must lie inside the DIB, or nothing is touched.
  if (!canvas.valid() || x < 0 || y < 0 || x + w > canvas.width() || y + h > canvas.height()) return false;
  const KeptLayers* layers = layersFor(skin, key, w, h, paint);
  if (!layers) return false;
  for (int row = 0; row < h; ++row) {
    const std::uint32_t* source = &layers->pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(w)];
    BYTE* target = canvas.pixel(x, y + row);
    for (int column = 0; column < w; ++column, target += 4) {
      const std::uint32_t p = source[column];
      const unsigned a = p >> 24;
      // Fully transparent layer pixels leave the target as it was.
      if (a == 0) continue;
      const unsigned keep = 255 - a;
      // Only the three colour bytes are blended; the target's fourth byte keeps its value.
      for (int c = 0; c < 3; ++c) {
        const unsigned layer = (p >> (8 * c)) & 0xFF;
        target[c] = static_cast<BYTE>((layer * a + target[c] * keep + 127) / 255);
      }
    }
  }
  return true;
}

// Sums over every registered skinned window.
int keptLayerCount() {
  int count = 0;
  for (const SkinRecord& record : skinRegistry) count += static_cast<int>(record.keptLayers.size());
  return count;
}

}  // namespace skin
