// Pages and panels: registration, background and window procedure.
#include "skin/controls/page.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/controls/container.h"
#include "skin/core/control_kit.h"
#include "skin/core/engine_state.h"
#include "skin/core/later_windows.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/system_look.h"

namespace skin {

namespace {

ContainerRecord* pageRecordOf(HWND window) {
  ContainerRecord* record = recordOf(window, &SkinRecord::containerRecords);
  return record && record->kind == kPageContainer ? record : nullptr;
}

// The colour a plain background of the window would have: its class brush's,
// or for a dialog the dialog face colour.
bool plainBackgroundColour(HWND window, COLORREF& colour) {
  if (hasClass(window, "#32770")) {
    colour = GetSysColor(COLOR_3DFACE);
    return true;
  }
  const ULONG_PTR brush = GetClassLongPtrA(window, GCLP_HBRBACKGROUND);
  if (brush == 0) return false;
  if (brush <= COLOR_MENUBAR + 1) {  // a system colour index plus one
    colour = GetSysColor(static_cast<int>(brush - 1));
    return true;
  }
  LOGBRUSH logical = {};
  if (!GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof(logical), &logical) || logical.lbStyle != BS_SOLID)
    return false;
  colour = logical.lbColor;
  return true;
}

// Asks the page's own procedure to erase a memory image once: a page that
// leaves it alone, or draws anything but its plain background colour in one
// piece, draws a background of its own and keeps it.
bool drawsOwnBackground(HWND window) {
  COLORREF plain = 0;
  if (!plainBackgroundColour(window, plain)) return true;
  RECT client = {};
  GetClientRect(window, &client);
  const int w = std::min<int>(client.right, 256), h = std::min<int>(client.bottom, 256);
  if (w <= 0 || h <= 0) return false;
  MemoryImage probe = MemoryImage::create(w, h);
  if (!probe) return false;
  const COLORREF unpainted = plain == RGB(1, 2, 3) ? RGB(3, 2, 1) : RGB(1, 2, 3);
  {
    HBRUSH fill = CreateSolidBrush(unpainted);
    RECT all = {0, 0, w, h};
    FillRect(probe.dc(), &all, fill);
    DeleteObject(fill);
  }
  passOnToPrevious(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.dc()), 0);
  GdiFlush();
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 7)
      if (GetPixel(probe.dc(), x, y) != plain) return true;
  return false;
}

// The skinned window's background under the page's client area.
bool paintBackground(HWND window, HDC dc) {
  const SkinRecord* skin = ownerOf(window);
  if (!skin || !skin->frameCanvas || !dc) return false;
  RECT client = {}, top = {};
  GetClientRect(window, &client);
  GetWindowRect(skin->hwnd, &top);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  BitBlt(dc, 0, 0, client.right, client.bottom, skin->frameCanvas.dc(), origin.x - top.left, origin.y - top.top,
         SRCCOPY);
  return true;
}

LRESULT onEraseBackground(HWND window, ContainerRecord& record, WPARAM wParam, LPARAM lParam) {
  if (record.ownBackground < 0) record.ownBackground = drawsOwnBackground(window) ? 1 : 0;
  if (record.ownBackground == 0 && paintBackground(window, reinterpret_cast<HDC>(wParam))) return 1;
  return passOnToPrevious(window, WM_ERASEBKGND, wParam, lParam);
}

// A page that moved shows another part of the background: it and its
// controls are drawn again (the system copied the old pixels along).
void onMoved(HWND window, const WINDOWPOS* position) {
  if (!position || (position->flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE)) return;
  if (IsWindowVisible(window))
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace

bool isPageCandidate(HWND window) {
  if (!window || !(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) return false;
  // What sits on a toolbar is the toolbar's.
  if (hasClass(GetParent(window), TOOLBARCLASSNAMEA)) return false;
  char name[64] = {};
  if (GetClassNameA(window, name, sizeof(name)) <= 0) return false;
  if (lstrcmpiA(name, "#32770") == 0) return true;
  // The system's and the common controls' classes are found without the
  // program's instance; a class the program registered for itself is not.
  // Without a class brush such a window paints all of itself: not a page.
  WNDCLASSEXA info = {};
  info.cbSize = sizeof(info);
  COLORREF plain = 0;
  return !GetClassInfoExA(nullptr, name, &info) && plainBackgroundColour(window, plain);
}

bool RegisterPage(int owner, HWND window) {
  SkinRecord* skin = skinRegistry.at(owner);
  if (!skin || !skinChildControls || !isPageCandidate(window) || skin->containerRecords.find(window)) return false;
  if (readProp(window, prop::kPreviousProc)) return false;  // taken by another kind
  int index = skin->containerRecords.addRecord();
  ContainerRecord& record = skin->containerRecords[index];
  record.hwnd = window;
  record.kind = kPageContainer;
  RECT client = {};
  GetClientRect(window, &client);
  record.width = client.right;
  record.height = client.bottom;
  WNDPROC previous = procedureToReplace(window);
  record.previousProc = previous;
  writeProp(window, prop::kPreviousProc, reinterpret_cast<HANDLE>(previous));
  setPropInt(window, prop::kRecordIndex, index);
  setPropInt(window, prop::kOwnerIndex, owner);
  installProcedure(window, &PageWindowProc);
  // Its children, kind by kind, as the window's own.
  applyControlKinds(owner, window);
  return true;
}

void applyPages(int owner, HWND parent) {
  forEachChildOfClass(parent, nullptr, [owner](HWND child) {
    if (RegisterPage(owner, child)) return;
    if (hasClass(child, WC_TABCONTROLA))
      forEachChildOfClass(child, nullptr, [owner](HWND page) { RegisterPage(owner, page); });
  });
}

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  ContainerRecord* record = pageRecordOf(window);
  if (!record) return passOnToPrevious(window, message, wParam, lParam);
  if (isParentRelayMessage(message)) {
    // The controls' requests are answered as the skinned window answers its own.
    noticeSender(window, message, wParam, lParam);
    LRESULT result = 0;
    if (relayToControlKinds(message, wParam, lParam, result)) return result;
    return passOnToPrevious(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_ERASEBKGND:
      if (systemLook) break;  // the page's own background
      return onEraseBackground(window, *record, wParam, lParam);
    case WM_SIZE:
      record->width = LOWORD(lParam);
      record->height = HIWORD(lParam);
      break;
    case WM_WINDOWPOSCHANGED: {
      LRESULT result = passOnToPrevious(window, message, wParam, lParam);
      onMoved(window, reinterpret_cast<const WINDOWPOS*>(lParam));
      return result;
    }
    case WM_NCDESTROY:
      RemoveContainer(propInt(window, prop::kOwnerIndex), propInt(window, prop::kRecordIndex));
      return passOnToPrevious(window, message, wParam, lParam);
    default:
      if (handleNoticedSender(window, message, wParam, lParam)) return 0;
      break;
  }
  return passOnToPrevious(window, message, wParam, lParam);
}

}  // namespace skin
