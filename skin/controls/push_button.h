// Push buttons: the button record (shared with check boxes and radio buttons)
// and the apply routine.
#pragma once

#include <windows.h>

#include <string>

namespace skin {

// One skinned button, check box or radio button; element of the skin record's
// `buttons` array (its 1-based index is the button's "Hw_lbID").
struct ButtonRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int kind = 0;  // 0 push button, 4 radio button, 5 check box
  std::string text;
  int focused = 0;
  std::string fontName;
  int fontSize = 0;
  int fontStyle = 0;  // bold 1, italic 2, underline 4, strikeout 8
  int mouseDown = 0;
};

// Skins the eligible push buttons among the direct children of `parent`.
void applyPushButtons(int windowIndex, HWND parent);

}  // namespace skin
