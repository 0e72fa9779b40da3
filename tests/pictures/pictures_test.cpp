// Pictures not fit to draw, handed to every picture entry point: the
// background, the push-button image and the bottom-bar items. The table of
// known bad pictures (garbage, cut short, a huge declared size, a huge valid
// photo), then a long run of pictures mutated from small PNG (interlaced,
// 16-bit, low bit depths with tRNS, image data split over many chunks), JPEG,
// BMP and GIF seeds (flipped bytes, cut lengths, declared sizes from 0 to 2^32 - 1,
// wrong chunk lengths, palette indexes out of range): nothing crashes, every
// window shows, every handle is given back and memory stays level.
// --inputs=N sets the long run's count.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine_counts.h"
#include "png_writer.h"
#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/primitives.h"
#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/gdiplus/picture_decoder.h"
#include "skin/skin.h"
#include "test_windows.h"

namespace {

using testsupport::pump;
using namespace testsupport::png;

// A palette PNG whose pixels use indexes 0..255 with only two palette entries.
std::string paletteOutOfRange() {
  std::string rows;
  for (int y = 0; y < 8; ++y) {
    rows += '\0';
    for (int x = 0; x < 16; ++x) rows += static_cast<char>((x * 16 + y * 37) & 0xFF);
  }
  return kPngSignature + ihdr(16, 8, 8, 3) + pngChunk("PLTE", std::string("\xff\x00\xff\x20\x40\x60", 6)) +
         pngChunk("IDAT", storedDeflated(rows)) + pngChunk("IEND", "");
}

// A PNG of random image data laid out for its kind (each row's filter byte
// 0..4), split into IDAT chunks of `split` bytes: interlaced, 16-bit, low
// bit depths with tRNS, for the decoder's paths the GDI+ seeds do not take.
std::string randomPng(int w, int h, int depth, int colourType, bool interlaced, const std::string& extra,
                      std::size_t split, std::uint32_t seed) {
  const int channels = colourType == 0 || colourType == 3 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
  std::mt19937 random(seed);
  std::string rows;
  const auto addRows = [&](int pw, int ph) {
    if (pw <= 0 || ph <= 0) return;
    const std::size_t bytes = (static_cast<std::size_t>(pw) * channels * depth + 7) / 8;
    for (int y = 0; y < ph; ++y) {
      rows += static_cast<char>(random() % 5);
      for (std::size_t i = 0; i < bytes; ++i) rows += static_cast<char>(random());
    }
  };
  if (interlaced) {
    static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : passes) addRows((w - p[0] + p[2] - 1) / p[2], (h - p[1] + p[3] - 1) / p[3]);
  } else {
    addRows(w, h);
  }
  std::string header = ihdr(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), depth, colourType);
  if (interlaced) {
    header[8 + 12] = 1;
    putBe32(header, 8 + 13, crc32(header.data() + 4, 17));
  }
  std::string png = kPngSignature + header + extra;
  const std::string data = storedDeflated(rows);
  for (std::size_t at = 0; at < data.size(); at += split) png += pngChunk("IDAT", data.substr(at, split));
  return png + pngChunk("IEND", "");
}

// --- Seeds encoded by GDI+.

std::string encode(const skin::BitmapObj& bitmap, const wchar_t* mime) {
  CLSID encoder;
  if (!skin::encoderClsid(mime, encoder)) return std::string();
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) || !stream) return std::string();
  std::string bytes;
  if (bitmap.saveToStream(stream, encoder)) {
    STATSTG stat{};
    HGLOBAL block = nullptr;
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && SUCCEEDED(GetHGlobalFromStream(stream, &block)))
      if (const void* data = GlobalLock(block)) {
        bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(stat.cbSize.QuadPart));
        GlobalUnlock(block);
      }
  }
  stream->Release();
  return bytes;
}

// A 20 x 16 button picture that cuts (magenta key lines at columns 5 and 14,
// rows 4 and 11), the rest a gradient.
skin::BitmapObj buttonPicture() {
  skin::BitmapObj bitmap;
  bitmap.fromScan0(20, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      Gdiplus::ARGB colour = 0xFF000000u | static_cast<Gdiplus::ARGB>(x * 12) << 16 | static_cast<Gdiplus::ARGB>(y * 15);
      if ((y == 0 && (x == 5 || x == 14)) || (x == 0 && (y == 4 || y == 11))) colour = 0xFFFF00FFu;
      bitmap.setPixel(x, y, colour);
    }
  return bitmap;
}

std::vector<std::string> seeds() {
  skin::BitmapObj picture = buttonPicture();
  std::vector<std::string> list;
  for (const wchar_t* mime : {L"image/png", L"image/jpeg", L"image/bmp", L"image/gif"}) {
    std::string bytes = encode(picture, mime);
    if (!bytes.empty()) list.push_back(bytes);
  }
  list.push_back(paletteOutOfRange());
  list.push_back(blackPng(40, 30));
  list.push_back(randomPng(19, 13, 8, 6, true, std::string(), 64, 1));
  list.push_back(randomPng(17, 11, 16, 0, false, pngChunk("tRNS", std::string("\x12\x34", 2)), 50, 2));
  list.push_back(randomPng(21, 9, 16, 2, true, std::string(), 1 << 16, 3));
  list.push_back(randomPng(23, 10, 4, 3, true,
                           pngChunk("PLTE", std::string(24, '\x55')) + pngChunk("tRNS", std::string(5, '\x80')), 40, 4));
  list.push_back(randomPng(30, 7, 2, 0, false, pngChunk("tRNS", std::string("\x00\x02", 2)), 16, 5));
  return list;
}

// --- Mutations.

bool isPng(const std::string& s) { return s.size() >= 8 && s.compare(0, 8, kPngSignature, 8) == 0; }

// The chunks of a PNG: offsets of their length fields.
std::vector<std::size_t> pngChunks(const std::string& s) {
  std::vector<std::size_t> at;
  for (std::size_t p = 8; p + 12 <= s.size();) {
    at.push_back(p);
    const std::uint64_t next = p + 12ull + be32(s, p);
    if (next > s.size()) break;
    p = static_cast<std::size_t>(next);
  }
  return at;
}

// Recomputes every whole chunk's CRC, so that a decoder reads past it.
void fixCrcs(std::string& s) {
  for (std::size_t p : pngChunks(s)) {
    const std::uint64_t end = p + 8ull + be32(s, p);
    if (end + 4 > s.size()) break;
    putBe32(s, static_cast<std::size_t>(end), crc32(s.data() + p + 4, static_cast<std::size_t>(end - p - 4)));
  }
}

std::uint32_t declaredValue(std::mt19937& random) {
  static const std::uint32_t values[] = {0,          1,          2,          255,        256,        4096,
                                         16384,      32767,      32768,      65535,      65536,      1u << 20,
                                         1u << 24,   0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 60000,      12000};
  if (random() % 4 == 0) return random();
  return values[random() % (sizeof(values) / sizeof(values[0]))];
}

void setDeclaredSize(std::string& s, std::mt19937& random) {
  const std::uint32_t w = declaredValue(random), h = declaredValue(random);
  if (isPng(s) && s.size() >= 24) {
    putBe32(s, 16, w);
    putBe32(s, 20, h);
    fixCrcs(s);
  } else if (s.size() >= 26 && s[0] == 'B' && s[1] == 'M') {
    putLe(s, 18, w, 4);
    putLe(s, 22, h, 4);
  } else if (s.size() >= 10 && s.compare(0, 3, "GIF") == 0) {
    putLe(s, 6, w, 2);
    putLe(s, 8, h, 2);
  } else {
    // JPEG: the first frame header's height and width.
    for (std::size_t p = 2; p + 9 < s.size(); ++p)
      if (static_cast<unsigned char>(s[p]) == 0xFF && (s[p + 1] == '\xC0' || s[p + 1] == '\xC2')) {
        s[p + 5] = static_cast<char>(h >> 8);
        s[p + 6] = static_cast<char>(h);
        s[p + 7] = static_cast<char>(w >> 8);
        s[p + 8] = static_cast<char>(w);
        break;
      }
  }
}

std::string mutate(const std::string& seed, std::mt19937& random) {
  std::string s = seed;
  switch (random() % 6) {
    case 0: {  // flipped bytes
      const int flips = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < flips && !s.empty(); ++i) s[random() % s.size()] ^= static_cast<char>(1 + random() % 255);
      if (isPng(seed) && random() % 2) fixCrcs(s);
      break;
    }
    case 1:  // cut short
      s.resize(random() % s.size());
      break;
    case 2:
      setDeclaredSize(s, random);
      break;
    case 3: {  // a wrong chunk length (or, not PNG, a byte flipped in the header)
      std::vector<std::size_t> chunks = isPng(s) ? pngChunks(s) : std::vector<std::size_t>();
      if (chunks.empty()) {
        s[random() % std::min<std::size_t>(s.size(), 64)] ^= static_cast<char>(1 + random() % 255);
      } else {
        const std::size_t at = chunks[random() % chunks.size()];
        putBe32(s, at, random() % 3 == 0 ? random() : be32(s, at) + static_cast<std::uint32_t>(random() % 64) - 32);
      }
      break;
    }
    case 4: {  // bytes changed inside the data, the checksums made right
      for (int i = 0; i < 4 && s.size() > 40; ++i) s[40 + random() % (s.size() - 40)] = static_cast<char>(random());
      if (isPng(s)) fixCrcs(s);
      break;
    }
    default: {  // palette entries taken away (a PNG's PLTE shortened), else cut and flipped
      bool done = false;
      if (isPng(s))
        for (std::size_t at : pngChunks(s))
          if (s.compare(at + 4, 4, "PLTE") == 0 && be32(s, at) >= 6) {
            const std::uint32_t keep = 3 * (1 + static_cast<std::uint32_t>(random() % (be32(s, at) / 3 - 1)));
            s.erase(at + 8 + keep, be32(s, at) - keep);
            putBe32(s, at, keep);
            fixCrcs(s);
            done = true;
            break;
          }
      if (!done) {
        s.resize(s.size() - random() % (s.size() / 2 + 1));
        if (!s.empty()) s[random() % s.size()] ^= static_cast<char>(0x80);
      }
      break;
    }
  }
  return s;
}

// --- The windows.

const DWORD kStyle = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

struct Feed {
  const skin::SkinOptions* options = nullptr;
};
Feed feed;

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 60, 90, 28, window,
                    reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    if (feed.options) skin::applySkin(window, *feed.options);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* hostClass() {
  static const char* name = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CwPicturesHost";
    RegisterClassA(&wc);
    return "CwPicturesHost";
  }();
  return name;
}

HWND makeWindow(const skin::SkinOptions& options, int width = 240, int height = 160) {
  feed.options = &options;
  HWND window = CreateWindowExA(0, hostClass(), "Pictures", kStyle | WS_VISIBLE, 50, 50, width, height, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  feed.options = nullptr;
  if (window) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  pump();
  return window;
}

BOOL CALLBACK countWindow(HWND, LPARAM counter) {
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

int threadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The process's memory in use: its committed private bytes where the system
// reports them, else the address space it has taken (Wine reports no
// private bytes).
std::size_t memoryInUse() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
  if (counters.PrivateUsage != 0) return counters.PrivateUsage;
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof(status);
  GlobalMemoryStatusEx(&status);
  return static_cast<std::size_t>(status.ullTotalVirtual - status.ullAvailVirtual);
}

int inputCount() {
  const char* flag = std::strstr(GetCommandLineA(), "--inputs=");
  return flag ? std::max(1, std::atoi(flag + 9)) : 3000;
}

class Pictures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    skin::startEngine();
  }
};

// The picture shown by every entry point at once: as the background (in
// `mode`), as the normal and hot button pictures, and as a bottom-bar item.
// The window shows, skinned; its canvas is given back when it goes.
void feedEverywhere(const std::string& bytes, int mode, bool checkHandles) {
  skin::ButtonImage image;
  image.load(bytes, bytes);
  skin::SkinOptions options;
  options.drawCaption = true;
  options.backgroundPicture = bytes;
  options.pictureMode = mode;
  options.bottomBarHeight = 28;
  options.bottomBarItems = std::vector<skin::BottomBarItem>{{120, "item", bytes, 0}, {-1, "rest", std::string(), 0}};
  if (image.loaded()) options.buttonImage = &image;
  HWND window = makeWindow(options);
  ASSERT_TRUE(IsWindow(window));
  ASSERT_TRUE(IsWindowVisible(window));
  ASSERT_NE(skin::registryIndexOf(window), 0);
  HDC canvas = nullptr;
  HBITMAP canvasBitmap = nullptr;
  if (checkHandles) {
    const skin::SkinRecord* record = skin::skinRegistry.at(skin::registryIndexOf(window));
    ASSERT_NE(record, nullptr);
    canvas = record->frameCanvas.dc();
    canvasBitmap = record->frameCanvas.bitmap();
  }
  DestroyWindow(window);
  pump();
  if (checkHandles && canvas) {
    EXPECT_EQ(GetObjectType(canvas), 0u);
  }
  if (checkHandles && canvasBitmap) {
    EXPECT_EQ(GetObjectType(canvasBitmap), 0u);
  }
}

TEST_F(Pictures, TableOfBadPicturesIsRefusedAndTheWindowShows) {
  const std::string good = encode(buttonPicture(), L"image/png");
  ASSERT_FALSE(good.empty());
  std::string garbage = std::string(kPngSignature, 8);
  for (int i = 0; i < 400; ++i) garbage += static_cast<char>((i * 73 + 11) & 0xFF);
  const std::string longer = blackPng(300, 200) + std::string();
  std::string cut = longer.substr(0, longer.size() - 30);  // inside the data
  std::string huge = kPngSignature + ihdr(60000, 60000, 8, 6) + pngChunk("IDAT", zerosDeflated(1000));
  huge += pngChunk("IEND", "");
  huge += std::string(177 > huge.size() ? 177 - huge.size() : 0, '\0');

  for (const std::string* bad : {&garbage, &cut, &huge}) {
    skin::ButtonImage image;
    EXPECT_FALSE(image.load(*bad));
    for (int mode = 0; mode <= 4; ++mode) {
      skin::SkinOptions options;
      options.backgroundPicture = *bad;
      options.pictureMode = mode;
      HWND window = makeWindow(options);
      ASSERT_TRUE(IsWindowVisible(window));
      const int index = skin::registryIndexOf(window);
      ASSERT_NE(index, 0) << "skinned, with its colour";
      EXPECT_TRUE(skin::skinRegistry.at(index)->backgroundPicture.empty()) << "refused";
      DestroyWindow(window);
      pump();
    }
  }

  // A valid 12000 x 12000 photo: shown as the background, decoded no larger
  // than the window can show; refused as a button image.
  const std::string photo = gradientPng(12000, 12000);
  for (int mode : {0, 3}) {
    skin::SkinOptions options;
    options.backgroundPicture = photo;
    options.pictureMode = mode;
    HWND window = makeWindow(options, 1280, 800);
    ASSERT_TRUE(IsWindowVisible(window));
    const int index = skin::registryIndexOf(window);
    ASSERT_NE(index, 0);
    skin::BitmapObj decoded;
    ASSERT_TRUE(skin::decodeBackgroundPicture(*skin::skinRegistry.at(index), photo, decoded));
    EXPECT_LE(decoded.width(), 4u * static_cast<UINT>(GetSystemMetrics(SM_CXMAXTRACK)));
    EXPECT_LT(decoded.width(), 12000u);
    DestroyWindow(window);
    pump();
  }
  skin::ButtonImage image;
  EXPECT_FALSE(image.load(photo));
  EXPECT_TRUE(image.load(good)) << "the engine goes on";
}

TEST_F(Pictures, DeclaredSizesAreReadFromTheHeaders) {
  int w = 0, h = 0;
  const std::string png = blackPng(12000, 9000);
  EXPECT_EQ(skin::declaredPictureSize(png.data(), png.size(), w, h), skin::PictureHeader::kSize);
  EXPECT_EQ(w, 12000);
  EXPECT_EQ(h, 9000);
  skin::BitmapObj picture = buttonPicture();
  for (const wchar_t* mime : {L"image/jpeg", L"image/bmp", L"image/gif"}) {
    const std::string bytes = encode(picture, mime);
    if (bytes.empty()) continue;
    EXPECT_EQ(skin::declaredPictureSize(bytes.data(), bytes.size(), w, h), skin::PictureHeader::kSize);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 16);
  }
  const std::string cut = png.substr(0, 20);
  EXPECT_EQ(skin::declaredPictureSize(cut.data(), cut.size(), w, h), skin::PictureHeader::kBroken);
}

TEST_F(Pictures, MutatedPicturesAtEveryEntryPoint) {
  const std::vector<std::string> seedList = seeds();
  ASSERT_GE(seedList.size(), 5u);
  std::mt19937 random(20261214);
  const int inputs = inputCount();
  // A warm-up round first: the codecs and the engine's own first allocations.
  for (int i = 0; i < 40; ++i) feedEverywhere(mutate(seedList[i % seedList.size()], random), i % 5, false);
  for (const std::string& seed : seedList) feedEverywhere(seed, 0, false);
  const int windowsBefore = threadWindows();
  const std::size_t imagesBefore = testsupport::workingImageCount();
  const std::size_t memoryBefore = memoryInUse();
  for (int i = 0; i < inputs; ++i) {
    const std::string bytes = mutate(seedList[i % seedList.size()], random);
    feedEverywhere(bytes, static_cast<int>(random() % 5), i % 50 == 0);
    if (HasFatalFailure()) {
      ADD_FAILURE() << "input " << i << " of " << bytes.size() << " bytes";
      return;
    }
  }
  EXPECT_EQ(skin::skinRegistry.count(), 0);
  EXPECT_EQ(threadWindows(), windowsBefore);
  EXPECT_EQ(testsupport::workingImageCount(), imagesBefore);
  // Within 10 %, plus what the system's codecs keep themselves: under Wine
  // each decode of a valid picture leaves about 4 KB behind, through GDI+
  // alone as much as through the engine (3000 decodes of the seeds, either
  // way: 12 MB), and an input is decoded up to four times (two button
  // states, the background, the bar item); 10 KB an input is allowed for.
  const std::size_t memoryAfter = memoryInUse();
  const double allowed = 1.10 * static_cast<double>(memoryBefore) + 10.0 * 1024 * inputs;
  EXPECT_LE(static_cast<double>(memoryAfter), allowed)
      << memoryBefore / 1024 << " KB before, " << memoryAfter / 1024 << " KB after";
  std::printf("%d mutated pictures; memory in use %zu KB before, %zu KB after (%.0f KB allowed)\n", inputs,
              memoryBefore / 1024, memoryAfter / 1024, allowed / 1024);
}

}  // namespace

