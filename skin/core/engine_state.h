// The engine's state: options, the skin registry and its records, the
// memory-image registry, the fade list and the built-in picture set.
//
// A program may show skinned windows on more than one thread. Everything that
// belongs to windows is kept per thread (per_thread.h): the registry and its
// records, the memory images, the fades, the kept looks, the subclass and
// creation-hook bookkeeping. A window's messages arrive on the thread that made
// it, so its records are only ever touched there, with no lock, and a thread's
// GDI+ objects are never drawn by another. The options and the GDI+ session
// are process-wide: startEngine and the option setters set them (best before
// windows on other threads exist) and the engine only reads them afterwards.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skin/controls/edit.h"
#include "skin/controls/combo.h"
#include "skin/controls/group_box.h"
#include "skin/controls/header.h"
#include "skin/controls/list.h"
#include "skin/controls/progress.h"
#include "skin/controls/push_button.h"
#include "skin/controls/status_bar.h"
#include "skin/controls/tab.h"
#include "skin/controls/toolbar.h"
#include "skin/controls/trackbar.h"
#include "skin/controls/up_down.h"
#include "skin/core/gdi_handles.h"
#include "skin/core/picture_set.h"
#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/skin.h"

namespace skin {

// An array indexed from 1 (index i is the i-th element). Elements are held by
// pointer, so a reference to one stays valid while others are added or removed.
template <class T>
class OneBased {
 public:
  int count() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  bool valid(int index) const { return index >= 1 && index <= count(); }
  T& operator[](int index) { return *items_[static_cast<std::size_t>(index - 1)]; }
  const T& operator[](int index) const { return *items_[static_cast<std::size_t>(index - 1)]; }
  // The element, or null for an index outside 1..count (e.g. an absent property).
  T* at(int index) { return valid(index) ? items_[static_cast<std::size_t>(index - 1)].get() : nullptr; }
  const T* at(int index) const {
    return valid(index) ? items_[static_cast<std::size_t>(index - 1)].get() : nullptr;
  }
  // Appends an element; its 1-based index.
  int append(T value = T()) {
    items_.push_back(std::make_unique<T>(std::move(value)));
    return count();
  }
  // Removes element i; those behind it move down by one.
  void removeAt(int index) {
    if (valid(index)) items_.erase(items_.begin() + (index - 1));
  }
  void clear() { items_.clear(); }
  // 1-based position of the first element whose `hwnd` is `window`, 0 if none.
  int find(HWND window) const {
    if (!window) return 0;
    for (int i = 1; i <= count(); ++i)
      if ((*this)[i].hwnd == window) return i;
    return 0;
  }

  class Iterator {
   public:
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
    explicit Iterator(Base it) : it_(it) {}
    T& operator*() const { return **it_; }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return it_ != other.it_; }

   private:
    Base it_;
  };
  Iterator begin() const { return Iterator(items_.begin()); }
  Iterator end() const { return Iterator(items_.end()); }

 protected:
  std::vector<std::unique_ptr<T>> items_;
};

// A per-control record array: starts with one blank element (window 0); the
// first control fills it, each further control appends one (reuse-or-grow).
template <class T>
class RecordArray : public OneBased<T> {
 public:
  RecordArray() { this->append(); }
  // Index of the element that a new control takes: the blank first element
  // when it is the only one and still unused, else a new zero-filled one.
  int addRecord() {
    if (this->count() == 1 && (*this)[1].hwnd == nullptr) {
      (*this)[1] = T();
      return 1;
    }
    return this->append();
  }
};

// A caption button (kind 0 close, 1 maximise/restore, 2 minimise, 3 main menu, 4 help).
struct CaptionButton {
  int width = 0;
  int height = 0;
  std::string picture;        // encoded picture bytes
  std::string secondPicture;  // the restore picture of the maximise button
  int kind = 0;
  std::string tooltipText;
  Gdiplus::RectF rect;  // drawing rectangle (x, y, width, height)
};

// A rectangle given as x, y, width, height.
struct BoxRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A caption-button fade: which button and how far.
struct CaptionFade {
  int button = 0;
  int step = 0;
};

// A child window whose own children are skinned like a top-level window's.
struct ContainerRecord {
  HWND hwnd = nullptr;
  COLORREF tintColour = 0;
  int tintAlpha = 0;
  WNDPROC previousProc = nullptr;
  int dirty = 0;
  int relayout = 0;
  int width = 0;
  int height = 0;
  int kind = 0;               // kToolbarContainer or kPageContainer
  int ownBackground = -1;     // a page: 1 when it draws its own background, 0 not, -1 not known yet
};

// Container kinds.
constexpr int kToolbarContainer = 0;
constexpr int kPageContainer = 1;

// One skinned top-level window. Flags are 0 or 1; a fresh record is all zero.
// The record owns its arrays, the objects named in it and its memory images;
// it does not own the windows it names.
struct SkinRecord {
  HWND hwnd = nullptr;
  int showPainted = 0;
  int wasHidden = 0;
  int moving = 0;
  int sizing = 0;
  int restoring = 0;
  int backgroundErased = 0;
  int active = 0;
  int captionHeight = 0;
  int hasHelpButton = 0;
  int hasMenuButton = 0;
  int hasMinimizeBox = 0;
  int hasMaximizeBox = 0;
  int hasCloseButton = 0;
  int showTitle = 0;
  int fillBelowCaption = 0;
  WNDPROC previousProc = nullptr;
  std::string backgroundPicture;  // encoded, prepared for its placement
  int pictureMode = 0;
  COLORREF pictureEdgeColour = 0;
  int backgroundColour = 0;  // 0x00BBGGRR, -1 for none
  int backgroundAlpha = 0;
  OneBased<CaptionButton> captionButtons;
  int buttonStripLeft = 0;
  int buttonStripTop = 0;
  int buttonStripWidth = 0;
  int buttonStripHeight = 0;
  int maximized = 0;
  int minimized = 0;
  int minTrackWidth = 0;
  int minTrackHeight = 0;
  int resizable = 0;
  int drawsCaption = 0;
  COLORREF titleColour = 0;
  int titleGlowColour = 0;  // -1 for none
  int textColour = -1;          // the texts' colour option (0x00BBGGRR), -1 for none: each kind's own
  int disabledTextColour = -1;  // the same for disabled controls' texts
  std::string titleFont;
  int titleFontSize = 0;
  int titleBold = 0;
  int hotButton = 0;
  int hoverKind = 0;  // 0 push button, 1 edit, 2 trackbar, 3 combo, 4 list, 8 up-down, 9 header, 10 tab
  HWND hoverParent = nullptr;
  HWND tooltips = nullptr;  // the tooltip control (destroyed by the window's teardown)
  int bottomBarHeight = 0;
  BoxRect bottomBarRect;
  OneBased<BottomBarItemW> bottomBarItems;
  OneBased<BoxRect> bottomBarItemRects;
  std::string barFont;
  int barFontSize = 0;
  RecordArray<ButtonRecord> buttons;
  RecordArray<EditRecord> edits;
  RecordArray<ListRecord> listRecords;
  RecordArray<TrackbarRecord> trackbarRecords;
  RecordArray<ProgressRecord> progressRecords;
  RecordArray<ComboRecord> combos;
  RecordArray<UpDownRecord> upDownRecords;
  RecordArray<HeaderRecord> headerRecords;
  RecordArray<ToolbarRecord> toolbarRecords;
  RecordArray<GroupBoxRecord> groupBoxRecords;
  RecordArray<StatusBarRecord> statusBarRecords;
  RecordArray<TabRecord> tabRecords;
  int needsFullRepaint = 0;
  MemoryImage frameCanvas;
  unsigned frameGeneration = 0;  // counts the changes to frameCanvas; a control's cached look depends on it
  MemoryImage captionCopy;
  MemoryImage backBuffer;
  int lastHoverIndex = 0;
  int hoverIndex = 0;
  RecordArray<ContainerRecord> containerRecords;
  int mouseTracked = 0;
  CaptionFade fadeIn;
  CaptionFade fadeOut;
  int animationTimerOn = 0;
  int renderWidth = 0;
  int renderHeight = 0;
  int hideIcon = 0;
  int dpi = 0;  // the DPI the window is drawn at (96 = the sizes as given)
  int givenCaptionHeight = 0;    // the caption and bottom-bar heights at 96 DPI;
  int givenBottomBarHeight = 0;  // the fields above are these at `dpi`
  int shapeWidth = 0;   // the client size and DPI the window region was made for
  int shapeHeight = 0;
  int shapeDpi = 0;
  int hasButtonImage = 0;
  std::shared_ptr<ButtonImage> buttonImage;  // the window's copy of the image skin
  std::shared_ptr<struct FramePictures> framePictures;  // the frame's pictures, decoded once (frame.cpp)
  std::vector<std::shared_ptr<struct KeptLayers>> keptLayers;  // its controls' layers, most recent last (layers.cpp)
  // A window that came with the system's caption or frame: the engine's
  // caption and frame take their place as the window's non-client area, so the
  // host's client area keeps its size and coordinates. The engine then draws
  // in window coordinates; the client area lies at (clientLeft, clientTop).
  int drawsNonClient = 0;
  int clientLeft = 0;
  int clientTop = 0;
  int clientRight = 0;   // the widths of the drawn frame right of and below the client area
  int clientBottom = 0;
  SIZE hostFrameSize = {};  // how much larger than its client area the window was with the system's frame
  HICON captionIcon = nullptr;  // the window's own icon (not owned); null: the engine's
};

// A running push-button fade.
struct FadeRecord {
  int step = 0;
  UINT_PTR timerId = 0;
  HWND window = nullptr;
  WindowDc windowDc;  // GetDC of the window
  int width = 0;
  int height = 0;
  MemoryImage image;  // what is being faded in
};

// An entry of the memory-image registry.
struct MemoryImageEntry {
  HDC dc = nullptr;
  HBITMAP dib = nullptr;
  HGDIOBJ previous = nullptr;
};

// The routine that performs a caption button's action (registry index, button index).
using ButtonActionRoutine = void (*)(int registryIndex, int button);

// Engine-wide values (defaults as set by startEngine).
extern ULONG_PTR gdiplusToken;
extern HICON skinIcon;
// The first WM_SIZE after startEngine, on whichever thread, skips its repaint.
extern std::atomic<int> firstSizePending;
extern int skinChildControls;
extern int controlAlpha;
extern int transparentControls;
extern COLORREF accentColour;
extern int trackbarBackground;
extern int hoverTracking;
// 1: only statics with WS_EX_TRANSPARENT are see-through (label.h).
extern int onlyMarkedLabelsSeeThrough;
extern ButtonActionRoutine buttonActionRoutine;
extern int frameInset;
extern int defaultPictureMode;
// The calling thread's: the caption button under the last press, the
// registries and the built-in pictures (decoded per thread, since a GDI+
// picture must not be drawn by two threads at once).
extern thread_local int lastButtonHit;
// Emptied when the thread ends (per_thread.h).
extern thread_local std::vector<MemoryImageEntry>& memoryImageRegistry;
extern thread_local OneBased<SkinRecord>& skinRegistry;
extern thread_local std::vector<std::unique_ptr<FadeRecord>>& fadeList;
extern thread_local PictureSet& pictureSet;

// Makes the calling thread's registries now. Per-thread state elsewhere that
// holds memory images calls this before it is made itself, so that the
// memory-image registry outlives it when the thread ends (per-thread objects
// are released in the reverse order of their making).
void makeThreadRegistries();
// Builds the calling thread's built-in pictures when it has none yet.
void prepareThreadPictures();

// Shuts GDI+ down when the engine still holds it and forgets the token.
void shutdownGdiplus();

namespace detail {
// Registers the exit routine with the run time (once; startEngine calls it).
void registerExitRoutine();
// The exit routine: frees the calling thread's records and the engine's lists.
void freeEngineState();
}  // namespace detail

}  // namespace skin
