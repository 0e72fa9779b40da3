// Small owners of GDI handles, and the engine's memory image.
//
// A memory image is a memory device context with a 32-bit DIB section selected
// into it. Every memory image is entered in the engine's memory-image registry
// (device context, DIB section, previously selected object), so that it can be
// released through its device context alone (releaseMemoryImage). MemoryImage
// owns one registered device context and releases it when destroyed.
#pragma once

#include <windows.h>

#include <utility>

namespace skin {

// A new 32-bit bottom-up DIB section (no bits pointer requested).
HBITMAP createDibSection(int width, int height);
// Enters (or updates) a memory image in the registry.
void registerMemoryImage(HDC dc, HBITMAP dib, HGDIOBJ previous);
// Selects the previous object back, deletes the DIB section and the device
// context and forgets the entry: 1. A null or unregistered device context: 0.
int releaseMemoryImage(HDC dc);

// Deletes a GDI object (brush, bitmap, region, font, pen) when destroyed.
template <class Handle>
class ScopedGdiObject {
 public:
  ScopedGdiObject() = default;
  explicit ScopedGdiObject(Handle handle) : handle_(handle) {}
  ScopedGdiObject(const ScopedGdiObject&) = delete;
  ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;
  ScopedGdiObject(ScopedGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  ScopedGdiObject& operator=(ScopedGdiObject&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ~ScopedGdiObject() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  Handle release() { return std::exchange(handle_, nullptr); }
  void reset(Handle handle = nullptr) {
    if (handle_) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedRegion = ScopedGdiObject<HRGN>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedPen = ScopedGdiObject<HPEN>;

// Selects an object into a device context and selects the previous one back.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;
  ~ScopedSelect() {
    if (dc_ && previous_) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// GetDC / ReleaseDC of one window.
class ScopedGetDC {
 public:
  explicit ScopedGetDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ScopedGetDC(const ScopedGetDC&) = delete;
  ScopedGetDC& operator=(const ScopedGetDC&) = delete;
  ScopedGetDC(ScopedGetDC&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  ~ScopedGetDC() { reset(); }

  HDC get() const { return dc_; }
  operator HDC() const { return dc_; }
  HWND window() const { return window_; }
  void reset() {
    if (dc_) ReleaseDC(window_, std::exchange(dc_, nullptr));
  }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

// A device context obtained elsewhere (GetDC, GetWindowDC) that goes back with
// ReleaseDC; an empty owner when the window is null.
class WindowDc {
 public:
  WindowDc() = default;
  WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  WindowDc(WindowDc&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  WindowDc& operator=(WindowDc&& other) noexcept {
    if (this != &other) {
      reset();
      window_ = other.window_;
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }
  ~WindowDc() { reset(); }

  HDC get() const { return dc_; }
  HWND window() const { return window_; }
  void reset() {
    if (dc_) ReleaseDC(window_, std::exchange(dc_, nullptr));
  }
  // Gives the device context up without releasing it.
  HDC detach() { return std::exchange(dc_, nullptr); }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

// Owns one registered memory image (through its device context).
class MemoryImage {
 public:
  MemoryImage() = default;
  // Takes a device context that is already in the memory-image registry.
  explicit MemoryImage(HDC registeredDc) : dc_(registeredDc) {}
  MemoryImage(const MemoryImage&) = delete;
  MemoryImage& operator=(const MemoryImage&) = delete;
  MemoryImage(MemoryImage&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), width_(other.width_), height_(other.height_) {}
  MemoryImage& operator=(MemoryImage&& other) noexcept {
    if (this != &other) {
      reset();
      dc_ = std::exchange(other.dc_, nullptr);
      width_ = other.width_;
      height_ = other.height_;
    }
    return *this;
  }
  ~MemoryImage() { reset(); }

  // CreateCompatibleDC(NULL) + a width x height 32-bit DIB section, registered.
  static MemoryImage create(int width, int height);
  // A new memory device context holding `bitmap` (which the image then owns).
  static MemoryImage fromBitmap(HBITMAP bitmap);

  HDC dc() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  // Size given at creation (0 x 0 for an adopted device context).
  int width() const { return width_; }
  int height() const { return height_; }
  // The bitmap currently selected into the device context.
  HBITMAP bitmap() const {
    return dc_ ? static_cast<HBITMAP>(GetCurrentObject(dc_, OBJ_BITMAP)) : nullptr;
  }
  // Releases the image (releaseMemoryImage) and becomes empty.
  void reset() {
    if (dc_) releaseMemoryImage(std::exchange(dc_, nullptr));
    width_ = height_ = 0;
  }
  // Gives the device context up; the caller releases it with releaseMemoryImage.
  HDC detach() {
    width_ = height_ = 0;
    return std::exchange(dc_, nullptr);
  }

 private:
  HDC dc_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace skin
