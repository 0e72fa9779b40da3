// Taking the skin off a window and everything in it: the window then behaves
// as one never skinned, and may be skinned again.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "skin/controls/container.h"
#include "skin/controls/page.h"
#include "skin/controls/push_button.h"
#include "skin/controls/toolbar.h"
#include "skin/core/control_kit.h"
#include "skin/core/engine_state.h"
#include "skin/core/host_changes.h"
#include "skin/core/later_windows.h"
#include "skin/core/look_cache.h"
#include "skin/core/non_client.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/window_proc.h"
#include "skin/skin.h"

namespace skin {

namespace {

// Every property the engine sets on windows it skins. The host's own look
// properties ("Kj_Ztys", "Kj_Jzzts", "Kj_bjys", "Zqk_*", ...) are the host's
// and stay; where the engine gave one itself, it was noted (host_changes).
const char* const kEngineProperties[] = {
    prop::kRecordIndex,     prop::kOwnerIndex,     prop::kPreviousProc,   prop::kToolbarIndex,
    prop::kToolbarOwner,    prop::kToolbarProc,    prop::kScrolledControl, prop::kAnimatedCheck,
    prop::kCanvasAncestor,  prop::kColourBrush,    prop::kHeldHandle,      prop::kBackBuffer,
};

// The engine's properties off a window. Some are set holding 0 (a present
// property the engine's copy counts as absent): each is removed for certain.
void takeEngineProperties(HWND window) {
  for (const char* name : kEngineProperties) {
    takeProp(window, name);
    RemovePropA(window, name);
  }
}

BOOL CALLBACK collectDescendant(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The windows the skin reached: every descendant, and the lists of combo
// boxes (a dropped list belongs to the desktop).
std::vector<HWND> reachedWindows(HWND window, const SkinRecord& record) {
  std::vector<HWND> windows;
  EnumChildWindows(window, collectDescendant, reinterpret_cast<LPARAM>(&windows));
  for (const ListRecord& list : record.listRecords)
    if (list.hwnd && !IsChild(window, list.hwnd)) windows.push_back(list.hwnd);
  return windows;
}

// One control: its engine procedure (two on a toolbar that is a container),
// what the engine handed it, the style bits and colours the engine changed,
// and the engine's properties.
void takeControlOff(HWND control, const SkinRecord& record) {
  stopFadesOf(control);
  releaseControlOfKind(control);  // colour brush and looks
  const int container = record.containerRecords.find(control);
  if (container) {
    const WNDPROC engine =
        record.containerRecords[container].kind == kPageContainer ? &PageWindowProc : &ContainerWindowProc;
    takeProcedureOff(control, engine, reinterpret_cast<WNDPROC>(readProp(control, prop::kPreviousProc)));
  }
  if (HANDLE toolbarPrevious = readProp(control, prop::kToolbarProc)) {
    takeProcedureOff(control, &ToolbarWindowProc, reinterpret_cast<WNDPROC>(toolbarPrevious));
  } else if (!container) {
    if (HANDLE previous = readProp(control, prop::kPreviousProc))
      takeProcedureOff(control, engineProcedureOf(control), reinterpret_cast<WNDPROC>(previous));
  }
  giveBackHostChanges(control);
  // A toolbar's held handle is its own image list: only the property goes.
  takeEngineProperties(control);
}

// The windows the engine made itself for the controls (simulated scroll bars).
void destroyOwnWindows(const std::vector<HWND>& windows) {
  std::vector<HWND> own;
  for (HWND window : windows)
    if (IsWindow(window) && GetPropA(window, prop::kScrolledControl)) own.push_back(window);
  for (HWND window : own) DestroyWindow(window);
}

// The record of `control` in whichever array of `record` holds it is left
// without its window; the simulated scroll bars made for it go.
void forgetControlRecord(SkinRecord& record, HWND control) {
  auto forget = [control](auto& records) {
    for (auto& one : records)
      if (one.hwnd == control) one.hwnd = nullptr;
  };
  for (EditRecord& edit : record.edits) {
    if (edit.hwnd != control) continue;
    for (HWND bar : {edit.vScrollOverlay, edit.hScrollOverlay})
      if (bar) DestroyWindow(bar);
    edit.vScrollOverlay = edit.hScrollOverlay = nullptr;
  }
  for (ListRecord& list : record.listRecords) {
    if (list.hwnd != control) continue;
    for (HWND bar : {list.vScrollOverlay, list.hScrollOverlay})
      if (bar) DestroyWindow(bar);
    list.vScrollOverlay = list.hScrollOverlay = nullptr;
  }
  forget(record.buttons);
  forget(record.edits);
  forget(record.listRecords);
  forget(record.trackbarRecords);
  forget(record.progressRecords);
  forget(record.combos);
  forget(record.upDownRecords);
  forget(record.headerRecords);
  forget(record.toolbarRecords);
  forget(record.containerRecords);
  forget(record.groupBoxRecords);
  forget(record.statusBarRecords);
  forget(record.tabRecords);
}

// A skinned control (with whatever it holds) that was moved out of its
// skinned window is given back as never skinned.
WNDPROC releaseIfMovedOut(HWND control) {
  const int owner = std::max(propInt(control, prop::kOwnerIndex), propInt(control, prop::kToolbarOwner));
  SkinRecord* record = skinRegistry.at(owner);
  if (!record || record->hwnd == control || IsChild(record->hwnd, control)) return nullptr;
  // A dropped combo list belongs to the desktop while it shows.
  if (hasClass(control, "ComboLBox")) return nullptr;
  HANDLE below = readProp(control, prop::kToolbarProc);
  if (!below) below = readProp(control, prop::kPreviousProc);
  if (!below) return nullptr;
  std::vector<HWND> windows{control};
  EnumChildWindows(control, collectDescendant, reinterpret_cast<LPARAM>(&windows));
  for (HWND window : windows) {
    if (!readProp(window, prop::kPreviousProc) && !readProp(window, prop::kToolbarProc)) continue;
    takeControlOff(window, *record);
    forgetControlRecord(*record, window);
  }
  InvalidateRect(control, nullptr, TRUE);
  return reinterpret_cast<WNDPROC>(below);
}

}  // namespace

void watchMovedOutControls() { setMovedOutCheck(&releaseIfMovedOut); }

// Whatever fails inside (memory running out) leaves through the catch below:
// the window then keeps what was not taken off yet.
bool removeSkin(HWND window) try {
  const int index = registryIndexOf(window);
  if (!index || !IsWindow(window)) return false;
  SkinRecord& record = skinRegistry[index];
  KillTimer(window, reinterpret_cast<UINT_PTR>(window));  // the caption fade

  std::vector<HWND> windows = reachedWindows(window, record);
  destroyOwnWindows(windows);
  for (HWND control : windows)
    if (IsWindow(control)) takeControlOff(control, record);

  takeProcedureOff(window, &topLevelWindowProc, reinterpret_cast<WNDPROC>(readProp(window, prop::kPreviousProc)));
  const bool ownFrame = record.drawsNonClient != 0;
  const SIZE hostFrameSize = record.hostFrameSize;
  releaseSkinnedWindow(window, index);  // tooltips, looks, the record; the registry renumbered
  giveBackHostChanges(window);
  if (ownFrame) giveBackFrame(window, hostFrameSize);
  takeEngineProperties(window);
  SetWindowRgn(window, nullptr, FALSE);
  forgetDeadWindowProps();
  forgetDeadHostChanges();
  stopWatchingWhenUnused();

  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return true;
} catch (...) {
  return false;
}

}  // namespace skin
