// The control kit: hover bookkeeping, the see-through paint pipeline and the
// table of control kinds.
#include "skin/core/control_kit.h"

#include <commctrl.h>

#include <string>

#include "skin/controls/check_box.h"
#include "skin/controls/edit.h"
#include "skin/controls/group_box.h"
#include "skin/controls/header.h"
#include "skin/controls/label.h"
#include "skin/controls/link.h"
#include "skin/controls/list.h"
#include "skin/controls/page.h"
#include "skin/controls/progress.h"
#include "skin/controls/push_button.h"
#include "skin/controls/status_bar.h"
#include "skin/controls/tab.h"
#include "skin/controls/toolbar.h"
#include "skin/controls/trackbar.h"
#include "skin/controls/up_down.h"
#include "skin/core/dpi.h"
#include "skin/core/primitives.h"
#include "skin/core/shared_ops.h"
#include "skin/core/system_look.h"

namespace skin {

// Sets the current hover every call, but returns true only when the index or kind differs from the
// previous call, so moving within one part reports entry once.
bool enterHover(SkinRecord& skin, int index, int kind) {
  skin.hoverIndex = index;
  bool entered = !(skin.lastHoverIndex == index && skin.hoverKind == kind);
  skin.lastHoverIndex = index;
  skin.hoverKind = kind;
  return entered;
}

// --- SeeThroughImage.

namespace {

// Both areas come back in the control's own coordinates. The window area is the whole window,
// non-client part included, moved to the origin.
RECT areaOf(HWND control, SeeThroughImage::Area area) {
  RECT r = {};
  if (area == SeeThroughImage::Area::Client) {
    GetClientRect(control, &r);
  } else {
    GetWindowRect(control, &r);
    OffsetRect(&r, -r.left, -r.top);
  }
  return r;
}

}  // namespace

// Captures the background fresh on every construction and keeps nothing. An empty rect leaves the
// image empty and is not counted.
SeeThroughImage::SeeThroughImage(HWND control, const RECT& rect, Area area)
    : control_(control), rect_(rect), area_(area), width_(rect.right - rect.left), height_(rect.bottom - rect.top) {
  if (width_ <= 0 || height_ <= 0) return;
  image_ = captureBackground(control, rect);
  ++detail::unkeptImages;
}

SeeThroughImage::SeeThroughImage(HWND control, Area area) : SeeThroughImage(control, areaOf(control, area), area) {}

// A look is reused only when all of these match: the caller's key, the owner, its window, its
// frame generation, the DPI, the control's place in its owner or top-level window, and the
// engine-wide options. On a hit nothing is captured. On a miss the capture is made and the key is
// held in toKeep_ until settle stores it.
SeeThroughImage::SeeThroughImage(HWND control, const RECT& rect, Area area, const LookKey& look)
    : control_(control), rect_(rect), area_(area), width_(rect.right - rect.left), height_(rect.bottom - rect.top) {
  if (width_ <= 0 || height_ <= 0) return;
  // What lies behind the control: the window's rendered frame at the place
  // the capture reads, and the engine-wide options every painter reads.
  LookKey key = look;
  Owner owner = findOwner(control);
  const SkinRecord* skin = skinRegistry.at(owner.registryIndex);
  // The scale too: a look drawn at one DPI is never shown at another.
  key << owner.registryIndex << (skin ? skin->hwnd : nullptr) << (skin ? skin->frameGeneration : 0u)
      << (skin ? scaleOf(*skin).dpi : windowDpi(control))
      << (owner.direct ? rectInOwner(control) : rectInTopLevel(control)) << controlAlpha << transparentControls
      << trackbarBackground << hoverTracking << accentColour;
  kept_ = findLook(control, static_cast<int>(area), rect, key, &generation_);
  if (kept_) {
    ++detail::lookHits;
    return;
  }
  ++detail::lookMisses;
  image_ = captureBackground(control, rect);
  toKeep_.emplace(std::move(key));
}

SeeThroughImage::SeeThroughImage(HWND control, Area area, const LookKey& look)
    : SeeThroughImage(control, areaOf(control, area), area, look) {}

// The canvas is made lazily over the image's DC. finish destroys it, and every use of the pixels
// below goes through settle, which calls finish first.
DibCanvas& SeeThroughImage::canvas() {
  if (!canvas_) canvas_.emplace(image_.dc());
  return *canvas_;
}

void SeeThroughImage::finish() { canvas_.reset(); }

// A fresh capture is stored under its key at most once, because toKeep_ is cleared. Later calls
// only finish the canvas.
void SeeThroughImage::settle() {
  finish();
  if (toKeep_ && image_) generation_ = keepLook(control_, static_cast<int>(area_), rect_, *toKeep_, image_.dc(), width_, height_);
  toKeep_.reset();
}

// With keyed set, pixels of kKeyColour are left out of the copy. An empty image copies nothing.
void SeeThroughImage::copyBack(bool wholeWindow, bool keyed, bool viaContainer) {
  settle();
  if (!*this) return;
  if (keyed)
    copyToBackBufferKeyed(control_, dc(), kKeyColour, viaContainer);
  else
    copyToBackBuffer(control_, dc(), viaContainer, wholeWindow);
}

// With no DC given, the control's client or window DC is taken to match the area. The exclusion is
// clipped between SaveDC and RestoreDC, so the caller's DC keeps its clip.
void SeeThroughImage::show(HDC dc, bool keyed, const RECT* exclude) {
  settle();
  if (!*this) return;
  WindowDc own;
  if (!dc) {
    own = WindowDc(control_, area_ == Area::Client ? GetDC(control_) : GetWindowDC(control_));
    dc = own.get();
  }
  if (!dc) return;
  int saved = exclude ? SaveDC(dc) : 0;
  if (exclude) ExcludeClipRect(dc, exclude->left, exclude->top, exclude->right, exclude->bottom);
  if (keyed)
    TransparentBlt(dc, rect_.left, rect_.top, width_, height_, this->dc(), 0, 0, width_, height_, kKeyColour);
  else
    BitBlt(dc, rect_.left, rect_.top, width_, height_, this->dc(), 0, 0, SRCCOPY);
  if (saved) RestoreDC(dc, saved);
}

// Copies the whole image unkeyed to any point, ignoring the rect it was captured from.
void SeeThroughImage::showAt(HDC dc, int x, int y) {
  settle();
  if (*this && dc) BitBlt(dc, x, y, width_, height_, this->dc(), 0, 0, SRCCOPY);
}

HBITMAP SeeThroughImage::bitmap() {
  settle();
  return *this ? static_cast<HBITMAP>(GetCurrentObject(dc(), OBJ_BITMAP)) : nullptr;
}

// An uncached image is moved out, leaving this object empty. A cached look is copied instead, so
// the kept copy stays intact for later hits.
MemoryImage SeeThroughImage::take() {
  settle();
  if (!kept_) return std::move(image_);
  MemoryImage copy = MemoryImage::create(width_, height_);
  if (copy) BitBlt(copy.dc(), 0, 0, width_, height_, kept_->dc(), 0, 0, SRCCOPY);
  return copy;
}

// --- The table.

namespace {

// Lists end with nullptr. A kind with no list matches every class in classIn.
const char* const kEditClasses[] = {"Edit", "RichEdit20A", "ComboBox", nullptr};
const char* const kListClasses[] = {"ListBox", "ComboLBox", "SysListView32", "SysTreeView32",
                                    "SysIPAddress32", "SysDateTimePick32", nullptr};
const char* const kToolbarClasses[] = {"ToolbarWindow32", nullptr};

// Adapts RegisterPage to the table's skinOne signature.
bool registerPageOf(int owner, HWND window) { return RegisterPage(owner, window); }

void renumberButtons(SkinRecord& skin, int owner) { renumberRecords(skin, &SkinRecord::buttons, owner); }
void renumberTrackbars(SkinRecord& skin, int owner) { renumberRecords(skin, &SkinRecord::trackbarRecords, owner); }
void renumberProgressBars(SkinRecord& skin, int owner) { renumberRecords(skin, &SkinRecord::progressRecords, owner); }
void renumberUpDowns(SkinRecord& skin, int owner) { renumberRecords(skin, &SkinRecord::upDownRecords, owner); }
void renumberHeaders(SkinRecord& skin, int owner) { renumberRecords(skin, &SkinRecord::headerRecords, owner); }

// The fields are: name, apply, skinOne, renumber, classes, relay and release. The order matters:
// apply runs kinds in this order, the first matching relay that handles a message wins, and the
// first matching release is the only one run.
const ControlKind kKinds[] = {
    // Owner-draw requests of skinned push buttons are answered with their painting.
    {"push buttons", applyPushButtons, skinPushButton, renumberButtons, nullptr, buttonParentRelay, nullptr},
    {"check boxes and radio buttons", applyCheckButtons, skinCheckButton, nullptr, nullptr, nullptr, nullptr},
    {"edit boxes and combo boxes", applyEdits, skinEditOrCombo, renumberEdits, kEditClasses, editParentRelay,
     nullptr},
    {"trackbars", ApplyTrackbarSkin, SkinTrackbar, renumberTrackbars, nullptr, nullptr, nullptr},
    {"progress bars", ApplyProgressSkin, SkinProgressBar, renumberProgressBars, nullptr, nullptr, nullptr},
    {"lists and views", ApplyListSkin, SkinListControl, renumberLists, kListClasses, listParentRelay, nullptr},
    {"up-down controls", ApplyUpDownSkin, SkinUpDown, renumberUpDowns, nullptr, nullptr, nullptr},
    {"headers", ApplyHeaderSkin, SkinHeaderOf, renumberHeaders, nullptr, nullptr, nullptr},
    {"toolbars", ApplyToolbarSkin, SkinToolbar, renumberToolbars, kToolbarClasses, nullptr, releaseToolbarHandles},
    {"group boxes", applyGroupBoxes, skinGroupBox, renumberGroupBoxes, nullptr, nullptr, nullptr},
    {"tab controls", applyTabs, skinTab, renumberTabs, nullptr, nullptr, nullptr},
    {"status bars", applyStatusBars, skinStatusBar, renumberStatusBars, nullptr, nullptr, nullptr},
    {"labels", applyLabels, skinLabel, nullptr, nullptr, nullptr, nullptr},
    {"links", applyLinks, skinLink, nullptr, nullptr, nullptr, nullptr},
    {"see-through children", applyTransparentChildren, skinTransparentChild, renumberTransparentChildren, nullptr,
     seeThroughParentRelay, nullptr},
    // Child dialogs and the program's own panels: their controls are skinned in turn.
    {"pages and panels", applyPages, registerPageOf, nullptr, nullptr, nullptr, nullptr},
};

bool classIn(const char* const* classes, const std::string& name) {
  if (!classes) return true;
  for (; *classes; ++classes)
    if (name == *classes) return true;
  return false;
}

}  // namespace

// Only messages that name their control give a sender. A WM_COMMAND from a menu carries lParam 0
// and so gives none, and a null sender leaves the message unrelayed.
HWND senderOf(UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
      return lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM:
      return lParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    default:
      return nullptr;
  }
}

const ControlKind* controlKinds() { return kKinds; }
// Counted from the array, so entries added to the table are included without edits here.
int controlKindCount() { return static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0])); }

void applyControlKinds(int owner, HWND parent) {
  for (const ControlKind& kind : kKinds) kind.apply(owner, parent);
}

// skinOne is called before the || on purpose, so every kind is offered the control even after one
// has taken it.
bool skinControlOfKind(int owner, HWND control) {
  bool taken = false;
  for (const ControlKind& kind : kKinds) taken = kind.skinOne(owner, control) || taken;
  return taken;
}

// Registry indices are 1-based; each record's control lists are renumbered to its current index.
void renumberControlKinds() {
  for (int owner = 1; owner <= skinRegistry.count(); ++owner)
    for (const ControlKind& kind : kKinds)
      if (kind.renumber) kind.renumber(skinRegistry[owner], owner);
}

bool relayToControlKinds(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND sender = senderOf(message, wParam, lParam);
  if (!sender) return false;
  // The system's look: the system and the host answer, except for the
  // owner-draw requests of the push buttons the engine made owner-drawn.
  if (systemLook) return message == WM_DRAWITEM && buttonParentRelay(message, wParam, lParam, sender, result);
  // The host-look scope covers the class lookup and every relay attempt for this sender.
  HostLookScope looks(sender);
  std::string name = className(sender);
  for (const ControlKind& kind : kKinds)
    if (kind.relay && classIn(kind.classes, name) && kind.relay(message, wParam, lParam, sender, result)) return true;
  return false;
}

// Cached looks are forgotten first. Only kinds with both a release routine and an explicit class
// list qualify; in this table that is only toolbars. Any other control falls to
// releaseControlHandles.
void releaseControlOfKind(HWND control) {
  forgetLooks(control);
  std::string name = className(control);
  for (const ControlKind& kind : kKinds) {
    if (kind.release && kind.classes && classIn(kind.classes, name)) {
      kind.release(control);
      return;
    }
  }
  releaseControlHandles(control);
}

}  // namespace skin
