// The system's own look, and changes of the system's settings.
//
// While the system's high-contrast setting is on, the engine steps aside:
// skinned windows are drawn in the system's colours (caption, title, caption
// buttons, background, bottom bar) without pictures, and their controls are
// handed back to the system's own painting (the engine's procedures pass
// their messages straight on; a skinned push button, owner-drawn, is drawn as
// the system draws one). The caption buttons keep working, so the window can
// still be moved, resized and closed. When the setting goes off, the skin
// comes back as it was.
//
// A change of the system's colours, fonts, metrics, theme or display drops
// every look the engine kept for the window and its controls and reads the
// sizes again, so that nothing shows a look made from settings that are gone.
#pragma once

#include <windows.h>

#include "skin/core/properties.h"

namespace skin {

struct SkinRecord;

// 1 while skinned windows show the system's look.
extern int systemLook;

// Reads the high-contrast setting; when the look it asks for is not the one
// shown, every skinned window takes the other look and is drawn again.
void followHighContrast();
// A window just skinned while the system's look shows takes it too.
void takeSystemLook(SkinRecord& record);

// A tree view skinned while the system's look shows: its background is the
// system's until the skin comes back.
void takeSystemTreeColour(HWND treeView);

// Called by a control kind's procedure right after passedOnWhenRetired: while
// the system's look shows, true with the answer of the procedure below (kept
// in `previousProperty`). The window's destruction still reaches the engine.
bool passedOnInSystemLook(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                          const char* previousProperty = prop::kPreviousProc);

// The frame in the system's colours, drawn into the record's frame canvas
// (w x h); renderFrame calls it instead of the skin's layers.
void renderSystemFrame(int registryIndex, int w, int h);
// Caption button `button` in the system's look, pressed or not, into the
// frame canvas; the rectangle it drew.
RECT paintSystemCaptionButton(SkinRecord& record, int button, bool pressed);

// WM_SYSCOLORCHANGE, WM_SETTINGCHANGE, WM_THEMECHANGED or WM_DISPLAYCHANGE
// reached skinned window `window`: the colour and setting changes go on to
// its skinned controls (common controls read the system's colours only when
// told), the kept looks are dropped, the sizes read again and everything is
// drawn anew. The message itself still goes on to the host afterwards.
void onSystemChange(HWND window, int registryIndex, UINT message, WPARAM wParam, LPARAM lParam);

namespace detail {
// Whether the system's high-contrast setting is on (SPI_GETHIGHCONTRAST), or
// what a test answered for it.
bool highContrastOn();
// Tests answer for the setting: 1 on, 0 off, -1 the system's own answer.
void answerHighContrast(int answer);
}  // namespace detail

}  // namespace skin
