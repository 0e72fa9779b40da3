// What every skinned control kind is built from: its hover kind, one installer
// and one typed lookup for its record, the see-through paint pipeline, and the
// table of kinds that applying, renumbering, teardown and the parent's message
// relays walk.
//
// A kind is its own skin/controls/<kind>.{h,cpp} and one row in controlKinds().
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "skin/core/dib_canvas.h"
#include "skin/core/engine_state.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/look_cache.h"
#include "skin/core/properties.h"

namespace skin {

// The skin record's `hoverKind`: which kind of control `hoverIndex` and
// `lastHoverIndex` count in.
namespace hover {
constexpr int kPushButton = 0;
constexpr int kEdit = 1;
constexpr int kTrackbar = 2;
constexpr int kCombo = 3;
constexpr int kList = 4;
constexpr int kUpDown = 8;
constexpr int kHeader = 9;
constexpr int kTab = 10;
}  // namespace hover

// The key colour: pixels of it are left out of keyed copies (children that
// paint themselves show through).
constexpr COLORREF kKeyColour = 0x00FF00FF;

// A record array of the skin record, e.g. &SkinRecord::trackbarRecords.
template <class Record>
using RecordsOf = RecordArray<Record> SkinRecord::*;

// The skin record that a control's "Hw_FuID" names, or null.
inline SkinRecord* ownerOf(HWND control) { return skinRegistry.at(propInt(control, prop::kOwnerIndex)); }

// Record `index` of skinned window `owner`, or null when either is out of range.
template <class Record>
Record* recordAt(int owner, int index, RecordsOf<Record> records) {
  SkinRecord* skin = skinRegistry.at(owner);
  return skin ? (skin->*records).at(index) : nullptr;
}

// The control's record, found through "Hw_FuID" and "Hw_lbID" and checked
// against the control; null when the control has none (any more).
template <class Record>
Record* recordOf(HWND control, RecordsOf<Record> records) {
  if (!control) return nullptr;
  Record* record = recordAt(propInt(control, prop::kOwnerIndex), propInt(control, prop::kRecordIndex), records);
  return record && record->hwnd == control ? record : nullptr;
}

// Adds a record for `control` to skinned window `owner`'s array (reuse-or-grow),
// sets its hwnd, lets `prepare` fill the kind's own fields, sets "Hw_lbID",
// "Hw_FuID" and "Hw_hProc" and installs `proc`, keeping the previous procedure
// in the record's previousProc. Returns the record index; 0 when the window is
// not skinned or the control already has a record there.
template <class Record, class Prepare>
int subclassControl(int owner, HWND control, RecordsOf<Record> records, WNDPROC proc, Prepare prepare) {
  SkinRecord* skin = skinRegistry.at(owner);
  if (!skin || !control || (skin->*records).find(control)) return 0;
  int index = (skin->*records).addRecord();
  Record& record = (skin->*records)[index];
  record.hwnd = control;
  prepare(record);
  // Properties first: the procedure may see a message as soon as it is in place.
  WNDPROC previous = procedureToReplace(control);
  record.previousProc = previous;
  setPropInt(control, prop::kRecordIndex, index);
  setPropInt(control, prop::kOwnerIndex, owner);
  writeProp(control, prop::kPreviousProc, reinterpret_cast<HANDLE>(previous));
  installProcedure(control, proc);
  return index;
}
template <class Record>
int subclassControl(int owner, HWND control, RecordsOf<Record> records, WNDPROC proc) {
  return subclassControl(owner, control, records, proc, [](Record&) {});
}

// Calls visit(child) for each direct child of `parent` of the window class.
template <class Visit>
void forEachChildOfClass(HWND parent, const char* windowClass, Visit visit) {
  for (HWND child = FindWindowExA(parent, nullptr, windowClass, nullptr); child;
       child = FindWindowExA(parent, child, windowClass, nullptr))
    visit(child);
}

// The hover bookkeeping every kind shares: the control becomes `hoverIndex`;
// returns true when it was not already the last hovered control of `kind`
// (the caller then paints its hot look). Afterwards it is.
bool enterHover(SkinRecord& skin, int index, int kind);

// --- The see-through paint pipeline: capture what lies behind the control,
// draw over it, show it on the control, copy it back into the window's back
// buffer, so the window can always be redrawn as one picture.
class SeeThroughImage {
 public:
  // Where the image lies: the control's client area (client coordinates, shown
  // through GetDC) or its window rectangle (window coordinates, GetWindowDC).
  enum class Area { Client, Window };

  // Captures `rect` of the control's background.
  SeeThroughImage(HWND control, const RECT& rect, Area area);
  // The whole client area or the whole window rectangle.
  SeeThroughImage(HWND control, Area area);
  // With the look's inputs: when the control's kept look at this rectangle
  // was made from the same inputs over the same background, the image is that
  // look, reused() is true and the painter draws nothing; otherwise the
  // background is captured and the finished image is kept for the next paint.
  SeeThroughImage(HWND control, const RECT& rect, Area area, const LookKey& look);
  SeeThroughImage(HWND control, Area area, const LookKey& look);
  SeeThroughImage(const SeeThroughImage&) = delete;
  SeeThroughImage& operator=(const SeeThroughImage&) = delete;

  explicit operator bool() const { return (image_ || kept_) && width_ > 0 && height_ > 0; }
  // The image is a kept look: complete, not to be drawn on.
  bool reused() const { return kept_ != nullptr; }
  // The number of the kept look this image is, or became when it was settled
  // (look_cache.h: equal numbers, equal pixels); 0 when it is not kept.
  std::uint64_t lookGeneration() const { return generation_; }
  int width() const { return width_; }
  int height() const { return height_; }
  HDC dc() const { return kept_ ? kept_->dc() : image_.dc(); }
  const RECT& rect() const { return rect_; }

  // Drawing surface over the image's pixels (made on first use).
  DibCanvas& canvas();
  // Ends drawing: the pixels are complete for GDI copies. The first copy,
  // show or take after drawing keeps the image, when it was made with a
  // look's inputs.
  void finish();

  // Copies the image into the back buffer: at the control's client area, or
  // at its window rectangle (`wholeWindow`); `keyed` leaves out the key colour.
  // `viaContainer`: the window is found through "Kj_FuID" (toolbars).
  void copyBack(bool wholeWindow = false, bool keyed = false, bool viaContainer = false);
  // Shows the image on `dc` at the rectangle's place, or on the control's own
  // client or window device context when `dc` is null. `keyed` leaves out the
  // key colour; `exclude` (in the same coordinates) is left untouched.
  void show(HDC dc = nullptr, bool keyed = false, const RECT* exclude = nullptr);
  // Shows the image on `dc` with its top left at (x, y).
  void showAt(HDC dc, int x, int y);

  // The finished image's bitmap (kept by the image or its kept look; valid
  // while the image lives), e.g. to make a pattern brush from.
  HBITMAP bitmap();

  // Gives the finished image up (a fade blends it in later).
  MemoryImage take();

 private:
  void settle();  // finish, and keep the image as the control's look

  HWND control_;
  RECT rect_;
  Area area_;
  int width_ = 0;
  int height_ = 0;
  MemoryImage image_;
  std::optional<DibCanvas> canvas_;
  const MemoryImage* kept_ = nullptr;  // the kept look in use
  std::uint64_t generation_ = 0;       // its number
  std::optional<LookKey> toKeep_;      // the inputs of the image being drawn
};

// The common case in one call: capture the area, draw(canvas, width, height)
// unless the look with these inputs is kept, copy back (for the area: client
// area or whole window), show.
template <class Draw>
void paintSeeThrough(HWND control, SeeThroughImage::Area area, const LookKey& look, Draw draw) {
  SeeThroughImage image(control, area, look);
  if (!image) return;
  if (!image.reused()) draw(image.canvas(), image.width(), image.height());
  image.finish();
  image.copyBack(area == SeeThroughImage::Area::Window);
  image.show();
}

// --- The table of control kinds.

// What a kind does with a message its parent receives from one of its
// controls (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*). Returns true
// when it answered (result), false to let the message go on.
using ParentRelay = bool (*)(UINT message, WPARAM wParam, LPARAM lParam, HWND sender, LRESULT& result);

struct ControlKind {
  const char* name;
  // Skins the kind's direct children of `parent` for skinned window `owner`.
  void (*apply)(int owner, HWND parent);
  // Skins one window, made or moved in after the skin, when it is of the
  // kind and not skinned yet; true when it did.
  bool (*skinOne)(int owner, HWND control);
  // Gives the kind's windows of `skin` the registry index `owner` (after a
  // window before it left the registry). May be null (another row does it).
  void (*renumber)(SkinRecord& skin, int owner);
  // Window classes whose messages to the parent go to `relay`; null: any class.
  const char* const* classes;
  ParentRelay relay;  // may be null
  // Releases what the engine handed to one control of the kind when its
  // window is destroyed; null: the colour brush and held handle are deleted.
  void (*release)(HWND control);
};

// The kinds in the order applySkin skins them.
const ControlKind* controlKinds();
int controlKindCount();

// Applies every kind to the direct children of `parent`.
void applyControlKinds(int owner, HWND parent);
// Hands one window to every kind in the table's order, as applying would;
// true when a kind took it.
bool skinControlOfKind(int owner, HWND control);
// Renumbers every kind's windows of the registry's records.
void renumberControlKinds();
// The messages a control sends its parent that the kinds may answer.
inline bool isParentRelayMessage(UINT message) {
  return message == WM_DRAWITEM || message == WM_NOTIFY || message == WM_COMMAND || message == WM_CTLCOLOREDIT ||
         message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC;
}

// The control a parent message (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
// WM_CTLCOLOR*) comes from; null for others.
HWND senderOf(UINT message, WPARAM wParam, LPARAM lParam);
// Hands a parent message to the kind whose classes include the sender's.
bool relayToControlKinds(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Releases what the engine handed to `control` (WM_DESTROY of its window).
void releaseControlOfKind(HWND control);

// Sets "Hw_FuID" on the windows of a record array (renumber helper).
template <class Record>
void renumberRecords(SkinRecord& skin, RecordsOf<Record> records, int owner) {
  for (Record& record : skin.*records) setPropInt(record.hwnd, prop::kOwnerIndex, owner);
}

}  // namespace skin
