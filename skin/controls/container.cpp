// Toolbar containers: registration, window procedure and removal.
#include "skin/controls/container.h"

#include "skin/core/control_kit.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"
#include "skin/core/system_look.h"

namespace skin {

namespace {

// The nearest ancestor that is an outer frame with a canvas of its own.
HWND canvasAncestorOf(HWND window) {
  for (HWND ancestor = GetParent(window); ancestor; ancestor = GetParent(ancestor))
    if (propInt(ancestor, prop::kOwnCanvas) == 1) return ancestor;
  return nullptr;
}

ContainerRecord* containerRecordOf(HWND window) { return recordOf(window, &SkinRecord::containerRecords); }

// The previous procedure goes back and the record goes; the message then
// reaches the procedure below (the toolbar's).
LRESULT onNcDestroy(HWND window, WPARAM wParam, LPARAM lParam) {
  RemoveContainer(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex));
  return passOnToPrevious(window, WM_NCDESTROY, wParam, lParam);
}

}  // namespace

void RegisterContainer(HWND window) {
  int owner = skinnedAncestorIndex(window);
  SkinRecord* skin = skinRegistry.at(owner);
  if (!skin || !window || containerIndexOf(owner, window)) return;
  int index = skin->containerRecords.addRecord();
  ContainerRecord& record = skin->containerRecords[index];
  record.hwnd = window;
  RECT client = {};
  GetClientRect(window, &client);
  record.width = client.right - client.left;
  record.height = client.bottom - client.top;
  // The children are skinned as the skinned window's own are, kind by kind.
  applyControlKinds(owner, window);
  record.dirty = 1;
  WNDPROC previous = procedureToReplace(window);
  record.previousProc = previous;
  writeProp(window, prop::kPreviousProc, reinterpret_cast<HANDLE>(previous));
  setPropInt(window, prop::kRecordIndex, index);
  setPropInt(window, prop::kOwnerIndex, owner);
  SetPropA(window, prop::kCanvasAncestor, canvasAncestorOf(window));
  installProcedure(window, &ContainerWindowProc);
}

void RemoveContainer(int skinIndex, int containerIndex) {
  SkinRecord* skin = skinRegistry.at(skinIndex);
  ContainerRecord* record = skin ? skin->containerRecords.at(containerIndex) : nullptr;
  if (!record) return;
  restoreProcedure(record->hwnd, reinterpret_cast<WNDPROC>(readProp(record->hwnd, prop::kPreviousProc)));
  skin->containerRecords.removeAt(containerIndex);
  for (int i = 1; i <= skin->containerRecords.count(); ++i)
    setPropInt(skin->containerRecords[i].hwnd, prop::kRecordIndex, i);
}

LRESULT CALLBACK ContainerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  ContainerRecord* record = containerRecordOf(window);
  if (!record) return passOnToPrevious(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      // The children are clamped to this size when the toolbar renders.
      record->width = LOWORD(lParam);
      record->height = HIWORD(lParam);
      record->dirty = 1;
      break;
    case WM_ERASEBKGND:
      if (systemLook) break;
      // Not passed on: the toolbar below draws its whole area itself.
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return 1;
    case WM_SHOWWINDOW:
      if (wParam == 1) {
        passOnToPrevious(window, message, wParam, lParam);
        return defaultProcedure(window, message, wParam, lParam);
      }
      break;
    case WM_WINDOWPOSCHANGING:
      MarkParentForRelayout(window);
      break;
    case WM_NCDESTROY:
      return onNcDestroy(window, wParam, lParam);
    case WM_DRAWITEM:
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      // The children's requests are answered as the skinned window answers its own.
      LRESULT result = 0;
      if (relayToControlKinds(message, wParam, lParam, result)) return result;
      break;
    }
    default:
      break;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

}  // namespace skin
