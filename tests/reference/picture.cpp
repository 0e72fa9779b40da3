/*
 * Moves pictures between the screen, PNG files and memory, and compares them. Every Picture holds
 * 0x00RRGGBB values with the top byte cleared, whether it came from a top-down 32-bit DIB section
 * of the screen or from a GDI+ bitmap, so pictures from either source compare with ==. GDI+ is
 * started on the first load or save and never shut down. compare and takeChanges index the
 * expected picture, the actual one and any non-empty tolerance alike, so all three must have the
 * same pixel count.
 */
#include "picture.h"

#include <algorithm>

#include <objidl.h>
#include <gdiplus.h>

namespace reftest {
namespace {

// GDI+ is started once for the whole run and left running until the process ends.
void startGdiplus() {
  // A function-local static initialiser runs once, even with concurrent callers; the token is
  // dropped because GDI+ is never shut down.
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  (void)started;
}

std::wstring wide(const std::string& text) {
  // With -1 as length the counted size includes the terminator, which resize then drops; if size
  // is 0, the one-character buffer still yields an empty string.
  int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring result(size > 0 ? size : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &result[0], size);
  result.resize(result.size() - 1);
  return result;
}

bool pngEncoder(CLSID& clsid) {
  UINT count = 0, bytes = 0;
  // The first call sizes the whole encoder list, so one buffer of that many bytes holds the
  // ImageCodecInfo array together with the strings it points into.
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<unsigned char> buffer(bytes);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    // The encoder is matched by MIME type; false when no encoder lists image/png.
    if (encoders[i].MimeType && std::wstring(encoders[i].MimeType) == L"image/png") {
      clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

void Picture::fill(RECT area, std::uint32_t colour) {
  // Clips first, so an area wholly outside the picture changes nothing. On a 10-wide picture, (-3,
  // 2, 4, 5) fills columns 0..3 of rows 2..4, each row as one run.
  RECT whole = {0, 0, width, height};
  if (!IntersectRect(&area, &area, &whole)) return;
  for (int y = area.top; y < area.bottom; ++y)
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width + area.left, area.right - area.left, colour);
}

Picture grabScreen(const RECT& area) {
  Picture picture;
  int width = area.right - area.left, height = area.bottom - area.top;
  // An empty or inverted area gives an empty picture.
  if (width <= 0 || height <= 0) return picture;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  // The DIB section exposes the copied pixels through bits, and 32-bit rows need no padding, so
  // they are read as one packed block.
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // If BitBlt fails, the picture stays empty.
    if (BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY)) {
      // Ensures the BitBlt has finished writing before the bits are read.
      GdiFlush();
      const auto* first = static_cast<const std::uint32_t*>(bits);
      picture.width = width;
      picture.height = height;
      picture.pixels.assign(first, first + static_cast<size_t>(width) * height);
      // Clears the unused top byte so equality ignores it.
      for (auto& pixel : picture.pixels) pixel &= 0xFFFFFF;
    }
    // The DC's previous bitmap is put back before the DIB section and the DC are deleted.
    SelectObject(memory, previous);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

bool loadPng(const std::string& path, Picture& picture, std::string& error) {
  startGdiplus();
  // Checked first, so a missing file gets a plain reason instead of a GDI+ status.
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    error = "no such file";
    return false;
  }
  Gdiplus::Bitmap bitmap(wide(path).c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) {
    error = "GDI+ cannot read it (status " + std::to_string(bitmap.GetLastStatus()) + ")";
    return false;
  }
  int width = static_cast<int>(bitmap.GetWidth()), height = static_cast<int>(bitmap.GetHeight());
  Gdiplus::Rect rect(0, 0, width, height);
  Gdiplus::BitmapData data = {};
  // Locking as PixelFormat32bppRGB has GDI+ convert any stored format into 32-bit pixels, which
  // are then masked like the screen's.
  if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok) {
    error = "GDI+ cannot convert its pixels";
    return false;
  }
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Rows are addressed through Stride, the row pitch GDI+ reports, rather than width * 4.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data.Scan0) +
                                                             static_cast<std::ptrdiff_t>(y) * data.Stride);
    for (int x = 0; x < width; ++x) picture.pixels[static_cast<size_t>(y) * width + x] = row[x] & 0xFFFFFF;
  }
  bitmap.UnlockBits(&data);
  return true;
}

bool savePng(const std::string& path, const Picture& picture, std::string& error) {
  startGdiplus();
  CLSID png = {};
  if (!pngEncoder(png)) {
    error = "GDI+ has no PNG encoder";
    return false;
  }
  // 24 bits per pixel: the pictures are opaque, and the files stay smaller.
  Gdiplus::Bitmap bitmap(picture.width, picture.height, PixelFormat24bppRGB);
  Gdiplus::Rect rect(0, 0, picture.width, picture.height);
  Gdiplus::BitmapData data = {};
  if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB, &data) != Gdiplus::Ok) {
    error = "GDI+ cannot make a bitmap of that size";
    return false;
  }
  for (int y = 0; y < picture.height; ++y) {
    auto* row = static_cast<unsigned char*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < picture.width; ++x) {
      std::uint32_t pixel = picture.at(x, y);
      // GDI+ 24-bit rows hold blue, green and red in that order, so 0x123456 is written as bytes
      // 0x56, 0x34, 0x12.
      row[3 * x] = pixel & 0xFF;
      row[3 * x + 1] = (pixel >> 8) & 0xFF;
      row[3 * x + 2] = (pixel >> 16) & 0xFF;
    }
  }
  // Unlocking commits the written pixels to the bitmap before Save.
  bitmap.UnlockBits(&data);
  Gdiplus::Status status = bitmap.Save(wide(path).c_str(), &png, nullptr);
  if (status != Gdiplus::Ok) {
    error = "GDI+ cannot write it (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

namespace {

// Each 8-bit channel must lie within tolerance; with tolerance 5, 0x102030 against 0x152A30 passes
// red (5 apart) but fails green (10 apart).
bool within(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    int delta = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (delta > tolerance || delta < -tolerance) return false;
  }
  return true;
}

}  // namespace

// Pixels within their tolerance keep the expected value and the rest take the actual one; with an
// empty tolerance every pixel that differs at all is taken.
Picture takeChanges(const Picture& expected, const Picture& actual, const Tolerance& tolerance) {
  Picture result = expected;
  for (std::size_t i = 0; i < result.pixels.size(); ++i)
    if (!within(expected.pixels[i], actual.pixels[i], tolerance.empty() ? 0 : tolerance[i]))
      result.pixels[i] = actual.pixels[i];
  return result;
}

Difference compare(const Picture& expected, const Picture& actual, const Tolerance& tolerance) {
  Difference result;
  const int width = expected.width, height = expected.height;
  std::vector<unsigned char> differs(static_cast<size_t>(width) * height, 0);
  // The bounds start inverted (left = width, right = 0), so the first differing pixel sets all
  // four sides; with no differences they stay inverted and count stays 0.
  result.bounds = {width, height, 0, 0};
  // The index of the first differing pixel in row-major order, where the region search starts.
  int first = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * width + x;
      if (expected.pixels[i] == actual.pixels[i]) continue;
      if (!tolerance.empty() && within(expected.pixels[i], actual.pixels[i], tolerance[i])) continue;
      // In differs, 0 means equal, 1 differing and 2 differing and already queued for the first
      // region.
      differs[i] = 1;
      if (first < 0) first = static_cast<int>(i);
      ++result.count;
      result.bounds.left = std::min<LONG>(result.bounds.left, x);
      result.bounds.top = std::min<LONG>(result.bounds.top, y);
      result.bounds.right = std::max<LONG>(result.bounds.right, x + 1);
      result.bounds.bottom = std::max<LONG>(result.bounds.bottom, y + 1);
    }
  }

  // The first region: differing pixels reachable from the first one through
  // gaps of at most kGap pixels (a changed word or border is one region).
  if (first >= 0) {
    const int kGap = 6;
    // Breadth-first search: queue doubles as the visited list, and each pixel reached pulls in
    // every unvisited differing pixel in the 13 x 13 square around it, so pixels up to 6 apart in
    // both axes join one region.
    std::vector<int> queue{first};
    differs[first] = 2;
    result.firstRegion = {width, height, 0, 0};
    for (size_t next = 0; next < queue.size(); ++next) {
      int cx = queue[next] % width, cy = queue[next] / width;
      result.firstRegion.left = std::min<LONG>(result.firstRegion.left, cx);
      result.firstRegion.top = std::min<LONG>(result.firstRegion.top, cy);
      result.firstRegion.right = std::max<LONG>(result.firstRegion.right, cx + 1);
      result.firstRegion.bottom = std::max<LONG>(result.firstRegion.bottom, cy + 1);
      for (int y = std::max(0, cy - kGap); y <= std::min(height - 1, cy + kGap); ++y) {
        for (int x = std::max(0, cx - kGap); x <= std::min(width - 1, cx + kGap); ++x) {
          size_t i = static_cast<size_t>(y) * width + x;
          if (differs[i] != 1) continue;
          differs[i] = 2;
          queue.push_back(static_cast<int>(i));
        }
      }
    }
    // Each pixel is counted once, because it is marked 2 before it is queued.
    result.firstRegionCount = static_cast<int>(queue.size());
  }

  // The difference picture: the expected picture faded towards white, with
  // every differing pixel pure red.
  result.picture.width = width;
  result.picture.height = height;
  result.picture.pixels.resize(differs.size());
  for (size_t i = 0; i < differs.size(); ++i) {
    if (differs[i]) {
      // Both marks count, so first-region pixels are red too.
      result.picture.pixels[i] = 0xFF0000;
      continue;
    }
    std::uint32_t pixel = expected.pixels[i], faded = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      std::uint32_t channel = (pixel >> shift) & 0xFF;
      // Each channel keeps a quarter of its distance from 255: 0 becomes 255 - 63 = 192, and 200
      // becomes 255 - 13 = 242.
      faded |= (255 - (255 - channel) / 4) << shift;
    }
    result.picture.pixels[i] = faded;
  }
  return result;
}

}  // namespace reftest
