// Check boxes and radio buttons (records: ButtonRecord, kinds 5 and 4). They
// keep their button style; buttonProc paints them itself.
#pragma once

#include <windows.h>

#include <vector>

namespace skin {

// Skins the eligible check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX, type 10) and
// radio buttons (BS_AUTORADIOBUTTON) among the direct children of `parent`.
void applyCheckButtons(int windowIndex, HWND parent);
// Skins `control` when it is a check box or radio button; true when it did.
bool skinCheckButton(int windowIndex, HWND control);

// Which kind of checkable button a style is: 4 radio button, 5 check box, 0
// neither (including owner-drawn buttons).
int checkButtonKind(LONG_PTR style);

// Paint the whole control into its own window. state: ODS_SELECTED,
// ODS_DISABLED, ODS_HOTLIGHT; a disabled window is always drawn disabled.
// frame: 0..4, the check-box animation frame drawn when `animate` is set.
void paintRadioButton(HWND window, UINT state);
void paintCheckBox(HWND window, UINT state, bool animate, int frame);

// The press feedback of a check box: four frames with short pauses of the
// calling thread (125 ms for a checked box, 135 ms for an unchecked one).
void playCheckAnimation(HWND window);

namespace detail {
// One painted animation frame: the frame and the scale its mark was drawn at.
struct CheckFrame {
  HWND window;
  int frame;
  float scale;
};
// When set, every animation frame painted is appended here (tests).
extern std::vector<CheckFrame>* checkFrameTrace;
// The pause between animation frames (Sleep; tests may replace it).
extern void(WINAPI* checkAnimationPause)(DWORD milliseconds);
}  // namespace detail

}  // namespace skin
