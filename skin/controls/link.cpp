// Links: the SysLink controls given the window's background.
#include "skin/controls/link.h"

#include <commctrl.h>

#include "skin/controls/edit.h"
#include "skin/core/control_kit.h"
#include "skin/core/primitives.h"

namespace skin {

namespace {
constexpr char kLinkClass[] = "SysLink";
}  // namespace

bool skinLink(int owner, HWND control) {
  return control && className(control) == kLinkClass && skinClearChild(owner, control);
}

void applyLinks(int owner, HWND parent) {
  forEachChildOfClass(parent, kLinkClass, [owner](HWND control) { skinLink(owner, control); });
}

}  // namespace skin
