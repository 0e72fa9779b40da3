// Toolbars.
#include "skin/controls/toolbar.h"

#include "skin/core/control_kit.h"

namespace skin {

void ApplyToolbarSkin(int, HWND) {}

void renumberToolbars(SkinRecord& skin, int owner) {
  for (ToolbarRecord& toolbar : skin.toolbarRecords) setPropInt(toolbar.hwnd, prop::kToolbarOwner, owner);
  renumberRecords(skin, &SkinRecord::containerRecords, owner);
}

void releaseToolbarHandles(HWND toolbar) {
  if (HANDLE brush = RemovePropA(toolbar, prop::kColourBrush)) DeleteObject(brush);
}

}  // namespace skin
