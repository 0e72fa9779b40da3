// Labels: the static controls given the window's background.
#include "skin/controls/label.h"

#include "skin/controls/edit.h"
#include "skin/core/control_kit.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"

namespace skin {

namespace {

bool isLabel(HWND control) {
  if (className(control) != "Static") return false;
  if ((GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) == SS_OWNERDRAW) return false;  // the host's to draw
  // The old rule: a static that does not ask for it is left to the
  // see-through children (which take only WS_EX_TRANSPARENT ones).
  return !onlyMarkedLabelsSeeThrough;
}

}  // namespace

bool skinLabel(int owner, HWND control) {
  return control && isLabel(control) && skinClearChild(owner, control);
}

void applyLabels(int owner, HWND parent) {
  forEachChildOfClass(parent, "Static", [owner](HWND control) { skinLabel(owner, control); });
}

}  // namespace skin
