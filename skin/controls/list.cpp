// Lists and views.
#include "skin/controls/list.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "skin/core/control_kit.h"
#include "skin/core/layered.h"
#include "skin/core/primitives.h"
#include "skin/core/shared_ops.h"

namespace skin {

void ApplyListSkin(int, HWND) {}

void renumberLists(SkinRecord& skin, int owner) {
  for (ListRecord& list : skin.listRecords)
    for (HWND window : {list.hwnd, list.vScrollOverlay, list.hScrollOverlay}) setPropInt(window, prop::kOwnerIndex, owner);
}

bool listParentRelay(UINT message, WPARAM wParam, LPARAM lParam, HWND sender, LRESULT& result) {
  std::string kind = className(sender);
  switch (message) {
    case WM_CTLCOLORLISTBOX: {
      bool list = kind == "ListBox" && skinChildControls;
      bool comboList = kind == "ComboLBox" && transparentControls;
      if (!list && !comboList) return false;
      // A dropped-down combo list belongs to the desktop: it is made translucent.
      if (comboList && GetParent(sender) == GetDesktopWindow()) applyLayeredAlpha(sender, 220);
      result = seeThroughColourAnswer(sender, reinterpret_cast<HDC>(wParam), propColour(sender, prop::kTextColour));
      return true;
    }
    case WM_COMMAND: {
      int code = HIWORD(wParam);
      if (controlsSeeThrough() && (kind == "ListBox" || kind == "ComboLBox") &&
          (code == LBN_SELCHANGE || code == LBN_SELCANCEL))
        InvalidateRect(sender, nullptr, TRUE);
      return false;
    }
    case WM_NOTIFY: {
      // An expanding or collapsing tree view is redrawn over its see-through
      // background. On a toolbar it notifies in Unicode (the toolbar asks for it).
      NMHDR header;
      std::memcpy(&header, reinterpret_cast<const void*>(lParam), sizeof(header));
      if (header.code == TVN_ITEMEXPANDEDA || header.code == TVN_ITEMEXPANDINGA || header.code == TVN_ITEMEXPANDEDW ||
          header.code == TVN_ITEMEXPANDINGW)
        InvalidateRect(header.hwndFrom, nullptr, TRUE);
      return false;
    }
    default:
      return false;
  }
}

}  // namespace skin
