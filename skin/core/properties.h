// Window properties as the engine uses them: each name spelled once, with what
// it holds and who owns it; integers and handles stored with SetPropA (an
// absent property reads as 0); and passing a message on to the procedure a
// subclassed window had before the skin.
#pragma once

#include <windows.h>

#include "skin/core/subclass.h"

namespace skin {

namespace prop {
// Bookkeeping the engine sets on skinned windows and controls.
constexpr char kRecordIndex[] = "Hw_lbID";   // int: a top-level window's registry index; a control's
                                             // 1-based index in its kind's record array
constexpr char kOwnerIndex[] = "Hw_FuID";    // int: registry index of the control's skinned window
constexpr char kPreviousProc[] = "Hw_hProc"; // WNDPROC: the procedure before subclassing (not owned)
constexpr char kToolbarIndex[] = "Kj_lbID";  // int: a toolbar's index in toolbarRecords
constexpr char kToolbarOwner[] = "Kj_FuID";  // int: a toolbar's (or a control inside a container's) registry index
constexpr char kToolbarProc[] = "Kj_hProc";  // WNDPROC: a toolbar's previous procedure
constexpr char kBackBuffer[] = "CK_Ggcj";    // HDC: the window's back buffer (owned by its skin record)
constexpr char kScrolledControl[] = "Mngd_zct";  // HWND: the control a simulated scroll bar covers
constexpr char kAnimatedCheck[] = "Xzk_dhxg";    // int: 1 for a check box drawn from the picture set
constexpr char kCanvasAncestor[] = "Mb_zpf";     // HWND: a container's nearest ancestor with "Wxk_Zpf" = 1, else 0

// A control's colours and the handles handed out for it.
constexpr char kTextColour[] = "Kj_Ztys";          // COLORREF: text colour (absent: black)
constexpr char kDisabledTextColour[] = "Kj_Jzzts"; // COLORREF: text colour when disabled
constexpr char kColourBrush[] = "Kj_dxjb";  // HBRUSH the engine made for the last colour answer; the engine
                                            // deletes it once, when replaced or on teardown
constexpr char kHeldHandle[] = "Kj_wtjb";   // GDI handle held for the control, deleted like kColourBrush
                                            // (a toolbar's image list: owned by the toolbar)

// Set by a host to change a control's look; the engine only reads them.
constexpr char kBackColour[] = "Kj_bjys";        // COLORREF: the control's own background tint
constexpr char kBackAlpha[] = "Kj_bjystmd";      // int 0..255: its alpha
constexpr char kContainerTinted[] = "Zqk_Szqk";  // int: 1 when the container tint below applies
constexpr char kContainerColour[] = "Zqk_bjs";   // COLORREF: container tint colour
constexpr char kContainerAlpha[] = "Zqk_bjstmd"; // int 0..255: container tint alpha
constexpr char kContainerIndex[] = "Zqk_LbID";   // int: container record index
constexpr char kLinkedWindow[] = "Zqk_gljb";     // HWND: shown and hidden with a combo box's edit part
constexpr char kFrameIndex[] = "Wxk_LBID";       // int: outer frame with a canvas of its own
constexpr char kOwnCanvas[] = "Wxk_Zpf";         // int: 1 on an outer frame with a canvas of its own
}  // namespace prop

// The engine's bookkeeping properties ("Hw_lbID", "Hw_FuID", "Hw_hProc",
// "Kj_lbID", "Kj_FuID", "Kj_hProc") and the colour brush it hands out
// ("Kj_dxjb") are read on every message a skinned
// control receives, and each GetPropA is a round trip to the window server
// under Wine. The engine's own writes of them go through writeProp, which
// sets the property and keeps a process-local copy; a read of a window the
// engine wrote one for is answered from the copy. Windows the engine never
// wrote one for (a host's, or a test's own) are read with GetPropA.
HANDLE readProp(HWND window, const char* name);
void writeProp(HWND window, const char* name, HANDLE value);
// RemovePropA, with the copy kept in step (a property the copy knows to be
// absent is not asked for).
HANDLE takeProp(HWND window, const char* name);
// Drops the copies of windows that no longer exist (a skinned window's
// teardown, when its children are gone).
void forgetDeadWindowProps();
// Windows with a kept copy (for tests).
int keptPropWindowCount();

// While one is alive for a window, the host's look properties of that window
// ("Kj_Ztys", "Kj_Jzzts", "Kj_bjys", "Kj_bjystmd", "Zqk_Szqk", "Zqk_bjs",
// "Zqk_bjstmd") are read from the window once and answered from that reading:
// one paint (and the colour answers its parent gives during it) reads each
// once. The engine's own writes of them update the reading.
class HostLookScope {
 public:
  static constexpr int kSlots = 7;
  explicit HostLookScope(HWND window, bool active = true);
  ~HostLookScope();
  HostLookScope(const HostLookScope&) = delete;
  HostLookScope& operator=(const HostLookScope&) = delete;

 private:
  friend HANDLE readProp(HWND, const char*);
  friend void writeProp(HWND, const char*, HANDLE);
  HWND window_ = nullptr;
  HostLookScope* outer_ = nullptr;
  bool active_ = false;
  bool have_[kSlots] = {};
  HANDLE values_[kSlots] = {};
};

// The messages during which a control paints.
inline bool isPaintMessage(UINT message) {
  return message == WM_PAINT || message == WM_NCPAINT || message == WM_ERASEBKGND || message == WM_PRINTCLIENT ||
         message == WM_PRINT;
}

inline int propInt(HWND window, const char* name) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(readProp(window, name)));
}

inline void setPropInt(HWND window, const char* name, INT_PTR value) {
  if (window) writeProp(window, name, reinterpret_cast<HANDLE>(value));
}

inline COLORREF propColour(HWND window, const char* name) {
  return static_cast<COLORREF>(reinterpret_cast<UINT_PTR>(readProp(window, name)));
}

// Pass on: the previous procedure, or the default one when none is recorded
// (a message that outlives its record still gets an answer), in the character
// set the window was subclassed in. A toolbar keeps its previous procedure in
// prop::kToolbarProc.
inline LRESULT passOnToPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                const char* property = prop::kPreviousProc) {
  return callProcedure(reinterpret_cast<WNDPROC>(readProp(window, property)), window, message, wParam, lParam);
}

}  // namespace skin
