// Each skinned control's last composed look, kept with everything it was made
// from, so that a repaint with the same inputs is one copy instead of a
// capture and a GDI+ composition.
//
// The pipeline (SeeThroughImage) adds what lies behind the control: the
// skinned window, the generation of its rendered frame, the control's place
// and the image's rectangle, and the engine-wide control options. The painter
// adds whatever else it reads: state, text, value, font, style.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "skin/core/gdi_handles.h"

namespace skin {

// The inputs of one look. Two keys are equal exactly when every value added
// to them, in order, is equal.
class LookKey {
 public:
  // `slot` tells apart two images a control keeps at the same rectangle
  // (its paint and, say, its colour answer's background).
  explicit LookKey(int slot = 0) : slot_(slot) {}
  int slot() const { return slot_; }

  template <class T, class = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
  LookKey& operator<<(T value) {
    return addRaw(static_cast<long long>(value));
  }
  LookKey& operator<<(const void* handle) { return addRaw(static_cast<long long>(reinterpret_cast<INT_PTR>(handle))); }
  LookKey& operator<<(const RECT& r) { return *this << r.left << r.top << r.right << r.bottom; }
  // Length first, so that ("ab", "c") and ("a", "bc") differ.
  LookKey& operator<<(const std::string& text) {
    addRaw(static_cast<long long>(text.size()));
    bytes_ += text;
    return *this;
  }
  LookKey& operator<<(const char* text) { return *this << std::string(text ? text : ""); }
  LookKey& operator<<(const std::wstring& text) {
    addRaw(static_cast<long long>(text.size()));
    bytes_.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return *this;
  }

  bool operator==(const LookKey& other) const { return slot_ == other.slot_ && bytes_ == other.bytes_; }
  bool operator!=(const LookKey& other) const { return !(*this == other); }

 private:
  LookKey& addRaw(long long value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof(value));
    return *this;
  }
  int slot_ = 0;
  std::string bytes_;
};

// The control's kept look for an image at `rect` (of the client area or the
// window rectangle, `area`) in the key's slot, made from `key`, or null.
// `generation`, if given, receives the look's number: each keeping of a look
// gets a new one, so two equal numbers mean the same pixels.
const MemoryImage* findLook(HWND control, int area, const RECT& rect, const LookKey& key,
                            std::uint64_t* generation = nullptr);
// Keeps a copy of the finished image `source` (w x h) as that look; replaces
// what was kept for the same control, area, rectangle and slot. Returns the
// look's new number (0 when nothing was kept).
std::uint64_t keepLook(HWND control, int area, const RECT& rect, const LookKey& key, HDC source, int w, int h);
// Drops the looks of one control (its window is going), or of every control
// inside a skinned top-level window.
void forgetLooks(HWND control);
void forgetLooksInside(HWND topLevel);
// Looks kept now, over all controls of the calling thread.
int keptLookCount();

namespace detail {
// Off: every paint composes afresh (the tests compare both ways). One switch
// for the process.
extern bool lookCacheEnabled;
// Paints served from a kept look, paints that composed one, and images
// composed without a look's inputs (never kept), on the calling thread.
extern thread_local long lookHits;
extern thread_local long lookMisses;
extern thread_local long unkeptImages;
}  // namespace detail

}  // namespace skin
