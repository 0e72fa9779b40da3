// The gallery's pages of controls. Each function creates its controls as
// direct children of the gallery window, inside `area` (client coordinates),
// before the window is skinned, so applySkin finds and skins them. The
// gallery shows one page at a time: switching pages re-creates the window.
#pragma once

#include <windows.h>

namespace gallery {

// Push buttons (default, disabled, image-skinned), check boxes, radio buttons.
void createButtonPage(HWND parent, const RECT& area);

// Single- and multi-line edits, combo boxes of the three styles.
void createEditPage(HWND parent, const RECT& area);

// Buttons and edits together: the first page.
void createButtonsAndEditsPage(HWND parent, const RECT& area);

// List box, report list view, tree view, IP-address field, date-time picker.
void createListPage(HWND parent, const RECT& area);

// Trackbars, progress bars, an up-down control with its edit, a header:
// the two groups below, one above the other.
void createBarPage(HWND parent, const RECT& area);
// Horizontal and vertical trackbars (one with a selection range) and
// progress bars that advance on a timer (still in stillMode()).
void createTrackbarGroup(HWND parent, const RECT& area);
// An up-down control attached to an edit, and a stand-alone header with
// button style.
void createUpDownGroup(HWND parent, const RECT& area);

// A toolbar with icons, separators, check and drop-down buttons and a combo
// box and an edit on it; a second toolbar in list layout.
void createToolbarPage(HWND parent, const RECT& area);

// What ordinary programs are made of: a group box, a label, a link, a tab
// control with child-dialog pages (the second built when first chosen), a
// status bar, the switch that takes the skin off and puts it on again and the
// one that puts the dark skin on.
void createEverydayPage(HWND parent, const RECT& area);
// The tab control's page change; true when it was that.
bool onEverydayNotify(HWND window, const NMHDR& header);
// Whether `id` is the skin switch of that page; its dark-skin switch.
bool everydaySkinSwitch(int id);
bool everydayDarkSwitch(int id);

struct Page {
  const char* title;  // the page button's caption
  void (*create)(HWND parent, const RECT& area);
};
extern const Page kPages[];
extern const int kPageCount;

// The gallery lays itself out at the display's DPI: a size given at 96 DPI,
// in the display's pixels.
int dp(int size);

// Whether the gallery runs still: no timers move anything (pictures for tests).
bool stillMode();
// Whether the gallery shows the dark skin.
bool darkSkin();

}  // namespace gallery
