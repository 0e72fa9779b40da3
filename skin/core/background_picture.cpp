// The background picture taken when a skin is applied, decoded at once or,
// when large, on a worker thread.
#include "skin/core/background_picture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include "skin/core/frame.h"
#include "skin/core/look_cache.h"
#include "skin/core/per_thread.h"
#include "skin/core/primitives.h"
#include "skin/gdiplus/picture_decoder.h"

namespace skin {

namespace gdip = Gdiplus;

namespace {

// Average colour of 2000 pixels drawn at random from the picture's rightmost
// tenth of columns, over all rows; the background fill under the picture. The
// generator is seeded once from the tick count: re-seeding before every draw
// would, within one tick, sample the same pixel 2000 times.
COLORREF edgeColourOf(BitmapObj& picture) {
  int width = static_cast<int>(picture.width());
  int height = static_cast<int>(picture.height());
  if (width <= 0 || height <= 0) return 0;
  int firstColumn = width - std::max(1, width / 10);
  std::mt19937 random(GetTickCount());
  std::uniform_int_distribution<int> column(firstColumn, width - 1);
  std::uniform_int_distribution<int> row(0, height - 1);
  const int samples = 2000;
  long long red = 0, green = 0, blue = 0;
  for (int i = 0; i < samples; ++i) {
    Gdiplus::ARGB pixel = 0;
    picture.getPixel(column(random), row(random), pixel);
    red += (pixel >> 16) & 0xFF;
    green += (pixel >> 8) & 0xFF;
    blue += pixel & 0xFF;
  }
  return RGB(red / samples, green / samples, blue / samples);
}

// The picture drawn on a new bitmap of its size (`canvas`), its open edges
// (right or left, and bottom) faded into the edge colour, so that it blends
// into the fill around it; returned encoded. Empty when it cannot be made.
// `whole` is the size of the picture it was cut from (its top left, or top
// right when anchored right): the bands lie where they lie on the whole.
std::string fadedIntoEdge(BitmapObj& picture, COLORREF edge, bool anchoredRight, SIZE whole, BitmapObj& canvas) {
  int width = static_cast<int>(picture.width());
  int height = static_cast<int>(picture.height());
  if (!canvas.fromScan0(width, height)) return std::string();
  {
    GraphicsObj graphics;
    if (!graphics.createFromImage(canvas)) return std::string();
    graphics.drawImageRectRect(picture, realRect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    Gdiplus::ARGB clear = argbFromColour(edge, 0);
    Gdiplus::ARGB solid = argbFromColour(edge, 255);
    // Bands a quarter of the picture wide, from clear at their inner side to
    // the full edge colour at the picture's last pixel row or column (pixel
    // centres); the mirrored wrap keeps the ends from tiling back to clear.
    const gdip::WrapMode mirrored = gdip::WrapModeTileFlipXY;
    const float wholeWidth = static_cast<float>(std::max<LONG>(whole.cx, width));
    const float wholeHeight = static_cast<float>(std::max<LONG>(whole.cy, height));
    float band = std::max(1.0f, wholeWidth / 4.0f);
    LinearGradientBrushObj across;
    if (anchoredRight) {
      const float left = width - wholeWidth;  // the whole picture's left edge
      across.create(makePoint(left + band - 0.5f, 0), makePoint(left + 0.5f, 0), clear, solid, mirrored);
      graphics.fillRectangle(across, left, 0, band, static_cast<float>(height));
    } else {
      across.create(makePoint(wholeWidth - band + 0.5f, 0), makePoint(wholeWidth - 0.5f, 0), clear, solid, mirrored);
      graphics.fillRectangle(across, wholeWidth - band, 0, band, static_cast<float>(height));
    }
    float bottom = std::max(1.0f, wholeHeight / 4.0f);
    LinearGradientBrushObj down;
    down.create(makePoint(0, wholeHeight - bottom + 0.5f), makePoint(0, wholeHeight - 0.5f), clear, solid, mirrored);
    graphics.fillRectangle(down, 0, wholeHeight - bottom, static_cast<float>(width), bottom);
  }
  return canvas.encodePng();
}

// Edge colour and prepared bytes of a decoded background picture: pictures
// placed at their own size (modes 0 and 1) get their open edges faded into
// the edge colour. Decoded already: the first render need not decode it again.
void usePicture(SkinRecord& record, BitmapObj picture, SIZE whole) {
  record.pictureEdgeColour = edgeColourOf(picture);
  if (record.pictureMode == 0 || record.pictureMode == 1) {
    BitmapObj faded;
    std::string prepared = fadedIntoEdge(picture, record.pictureEdgeColour, record.pictureMode == 1, whole, faded);
    if (prepared.empty()) return;
    record.backgroundPicture = std::move(prepared);
    picture = std::move(faded);
  }
  keepDecodedBackground(record.backgroundPicture, std::move(picture));
}

// --- Decoding on a worker thread.

// One decode, shared by the window's thread and the worker. The worker
// posts its message under `lock` unless the decode was dropped, and the
// window's thread drops it under the same lock before the window goes: no
// message is ever posted to a window that is gone.
struct LaterDecode {
  HWND window = nullptr;
  WPARAM serial = 0;
  HMODULE module = nullptr;  // a reference the worker gives back as it ends
  std::string bytes;
  PictureBound bound;
  std::atomic<bool> dropped{false};
  std::mutex lock;
  // The worker's result, read by the window's thread after the message.
  PixelDecode result = PixelDecode::kRefused;
  PixelPicture pixels;
  SIZE whole = {0, 0};
  static std::atomic<int> alive;
  LaterDecode() { ++alive; }
  ~LaterDecode() { --alive; }
  LaterDecode(const LaterDecode&) = delete;
  LaterDecode& operator=(const LaterDecode&) = delete;
  void drop() {
    std::lock_guard<std::mutex> hold(lock);
    dropped = true;
  }
};
std::atomic<int> LaterDecode::alive{0};

std::atomic<WPARAM> nextSerial{1};

// The calling thread's pending decodes; those left when the thread ends are
// dropped.
struct PendingDecodes {
  std::vector<std::shared_ptr<LaterDecode>> list;
  PendingDecodes() = default;
  PendingDecodes(const PendingDecodes&) = delete;
  PendingDecodes& operator=(const PendingDecodes&) = delete;
  ~PendingDecodes() {
    for (auto& decode : list) decode->drop();
  }
};
thread_local PendingDecodes* pendingSlot = nullptr;
std::vector<std::shared_ptr<LaterDecode>>& pendingDecodes() { return perThread(pendingSlot).list; }

DWORD WINAPI decodeOnWorker(void* parameter) {
  // The worker was given a reference to the module it runs in, so that
  // skin.dll unloaded meanwhile stays until the worker is done.
  HMODULE module = nullptr;
  {
    std::unique_ptr<std::shared_ptr<LaterDecode>> held(static_cast<std::shared_ptr<LaterDecode>*>(parameter));
    LaterDecode& decode = **held;
    module = decode.module;
    decode.result = decodePicturePixels(decode.bytes.data(), decode.bytes.size(), decode.bound, decode.pixels,
                                        &decode.whole, &decode.dropped);
    std::lock_guard<std::mutex> hold(decode.lock);
    if (!decode.dropped) PostMessageA(decode.window, laterPictureMessage(), decode.serial, 0);
  }
  if (module) FreeLibraryAndExitThread(module, 0);
  return 0;
}


// Starts decoding a large picture on a worker thread; false (nothing
// started) for a picture small enough to decode now, or when no thread can
// be made.
bool decodeLater(SkinRecord& record, const std::string& bytes) {
  int width = 0, height = 0;
  if (declaredPictureSize(bytes.data(), bytes.size(), width, height) != PictureHeader::kSize ||
      static_cast<long long>(width) * height <= kLaterPicturePixels)
    return false;
  auto decode = std::make_shared<LaterDecode>();
  decode->window = record.hwnd;
  decode->serial = nextSerial++;
  decode->bytes = bytes;
  decode->bound = backgroundPictureBound(record);
  // A reference to this module for the worker, which gives it back as it ends.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&decodeOnWorker),
                     &decode->module);
  auto* parameter = new std::shared_ptr<LaterDecode>(decode);
  HANDLE thread = CreateThread(nullptr, 0, &decodeOnWorker, parameter, 0, nullptr);
  if (!thread) {
    delete parameter;
    if (decode->module) FreeLibrary(decode->module);
    return false;
  }
  CloseHandle(thread);
  pendingDecodes().push_back(std::move(decode));
  return true;
}

}  // namespace

void takeBackgroundPicture(SkinRecord& record, const std::string& bytes) {
  record.pictureEdgeColour = 0;
  record.backgroundPicture.clear();
  dropLaterPicture(record.hwnd);
  try {
    if (decodeLater(record, bytes)) return;  // the fill shows until the picture arrives
    record.backgroundPicture = bytes;
    BitmapObj picture;
    SIZE whole = {};
    if (!decodeBackgroundPicture(record, bytes, picture, &whole) || picture.width() == 0 || picture.height() == 0) {
      record.backgroundPicture.clear();
      return;
    }
    usePicture(record, std::move(picture), whole);
  } catch (...) {
    record.backgroundPicture.clear();
    record.pictureEdgeColour = 0;
  }
}

UINT laterPictureMessage() {
  static const UINT message = RegisterWindowMessageA("SkinEngineLaterPicture");
  return message;
}

void takeLaterPicture(HWND window, SkinRecord& record, WPARAM serial) {
  if (!pendingSlot) return;
  auto& pending = pendingDecodes();
  auto found = std::find_if(pending.begin(), pending.end(), [&](const std::shared_ptr<LaterDecode>& decode) {
    return decode->window == window && decode->serial == serial;
  });
  if (found == pending.end()) return;
  std::shared_ptr<LaterDecode> decode = std::move(*found);
  pending.erase(found);
  try {
    BitmapObj picture;
    SIZE whole = decode->whole;
    bool decoded = decode->result == PixelDecode::kDecoded && bitmapFromPixels(decode->pixels, picture);
    decode->pixels = PixelPicture();
    if (decode->result == PixelDecode::kNoWic) decoded = decodeBackgroundPicture(record, decode->bytes, picture, &whole);
    if (!decoded || picture.width() == 0 || picture.height() == 0) return;  // refused: the fill stays
    record.backgroundPicture = decode->bytes;
    usePicture(record, std::move(picture), whole);
  } catch (...) {
    record.backgroundPicture.clear();
    record.pictureEdgeColour = 0;
  }
  // Drawn again as a new skin would be: the frame's pictures, the looks kept
  // for its controls, the frame and every control.
  record.framePictures.reset();
  forgetLooksInside(window);
  record.needsFullRepaint = 1;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void dropLaterPicture(HWND window) {
  if (!window || !pendingSlot) return;
  auto& pending = pendingDecodes();
  for (auto it = pending.begin(); it != pending.end();) {
    if ((*it)->window == window) {
      (*it)->drop();
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
}

int laterPicturesPending() { return pendingSlot ? static_cast<int>(pendingSlot->list.size()) : 0; }
int laterPictureDecodesAlive() { return LaterDecode::alive.load(); }

}  // namespace skin
