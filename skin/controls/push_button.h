// Push buttons, and what all skinned buttons share: the button record, the
// window procedure of push buttons, check boxes and radio buttons, the
// immediate repaint and the push-button hover fade.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace skin {

class MemoryImage;

// One skinned button, check box or radio button; element of the skin record's
// `buttons` array (its 1-based index is the button's "Hw_lbID").
struct ButtonRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int kind = 0;  // 0 push button, 4 radio button, 5 check box
  std::wstring text;  // the caption, read wide (a Unicode program's texts stay whole)
  int focused = 0;
  std::string fontName;
  int fontSize = 0;
  int fontStyle = 0;  // bold 1, italic 2, underline 4, strikeout 8
  int mouseDown = 0;
  int isDefault = 0;  // a push button the dialog manager has as its default (BS_DEFPUSHBUTTON)
};

// Button kinds.
constexpr int kPushButton = 0;
constexpr int kRadioButton = 4;
constexpr int kCheckBox = 5;

// Disabled caption colour of every skinned button ("Kj_Jzzts").
constexpr COLORREF kDisabledTextColour = 0x606060;

// Skins the eligible push buttons among the direct children of `parent`:
// BS_PUSHBUTTON, BS_DEFPUSHBUTTON and BS_USERBUTTON become BS_OWNERDRAW.
void applyPushButtons(int windowIndex, HWND parent);
// Skins `control` when it is such a push button; true when it did.
bool skinPushButton(int windowIndex, HWND control);

// Whether a button of this style is a push button that applyPushButtons skins.
bool isSkinnablePushButton(LONG_PTR style);

// The window procedure of every skinned button.
LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The parent's owner-draw requests (WM_DRAWITEM): a skinned push button is
// painted and answered 1; every other item goes on to the program.
bool buttonParentRelay(UINT message, WPARAM wParam, LPARAM lParam, HWND sender, LRESULT& result);

// The record of a skinned button ("Hw_FuID", "Hw_lbID"), or null.
ButtonRecord* buttonRecordOf(HWND window);

// Fills a new button record for `window` (hwnd, kind, text, font), sets the
// engine's properties and installs buttonProc. Shared by both apply routines.
void recordButton(int windowIndex, HWND window, int kind);

// Paints a skinned button at once (outside WM_PAINT), with ODS_HOTLIGHT added
// when `hot` is set.
void repaintButton(HWND window, UINT state, bool hot);

// Paints a push button into `dc`; `rect` is its area in its own client
// coordinates. state: ODS_SELECTED, ODS_DISABLED, ODS_FOCUS, ODS_HOTLIGHT. The
// hot look is faded in; every other look is drawn at once.
void paintPushButton(HWND window, HDC dc, UINT state, const RECT& rect);

// The hover fade: the finished image is blended onto the button nine times,
// 20 ms apart, with constant alphas 50, 75, ... 250. Thread timers drive it.
void startFade(HWND window, int width, int height, MemoryImage image);
void fadeTick(UINT_PTR timerId);
// Ends every running fade (timer, device context and image go).
void stopAllFades();
// Ends the fades of one window (its WM_DESTROY).
void stopFadesOf(HWND window);

namespace detail {
// One blend of a fade onto its button.
struct FadeBlend {
  HWND window;
  int alpha;
};
// When set, every fade blend is appended here (tests).
extern std::vector<FadeBlend>* fadeBlendTrace;
}  // namespace detail

}  // namespace skin
