// Toolbars: every button drawn by the skin over the parent's background
// (rounded shapes for hot, pressed and checked buttons, icons from the
// toolbar's image list, greyed icons, drop-down arrows, engraved separators,
// centred text). A toolbar that holds child windows is also a container
// (container.h).
//
// A toolbar keeps its bookkeeping in "Kj_lbID", "Kj_FuID" and "Kj_hProc", so
// that "Hw_*" stay free for its container procedure.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace skin {

// One skinned toolbar; element of the skin record's `toolbarRecords` array.
struct ToolbarRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  std::string fontName;
  int fontSize = 0;
  int fontStyle = 0;
  int engineFontSize = 0;  // 1: fontSize is the engine's own, a size at 96 DPI
  int dirty = 0;         // render the buttons again at the next paint
  int leaveTracked = 0;  // a mouse-leave notice is requested and still to come
};

// Skins every toolbar that is a direct child of `parent`: keeps its image list
// in "Kj_wtjb" and registers it. The index is not used (RegisterToolbar finds
// the skinned window itself).
void ApplyToolbarSkin(int skinIndex, HWND parent);
// Skins `control` when it is of the kind; true when it did.
bool SkinToolbar(int skinIndex, HWND control);

// Records and subclasses one toolbar (once); a toolbar with child windows is
// registered as a container too.
void RegisterToolbar(HWND toolbar);

LRESULT CALLBACK ToolbarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws every button over the captured background and puts the result on the
// toolbar and into the window's back buffer.
void RenderToolbar(HWND toolbar);

// Draws button `index` (0-based) into `dc` (the toolbar's client image).
void DrawToolbarButton(HWND toolbar, int index, HDC dc, bool hot);

// Draws image `image` of the image list greyed at (x, y): white, grey and
// black pixels drop out, the others become grey (reddish for an indeterminate
// button).
void DrawDisabledIcon(HDC dc, int x, int y, HIMAGELIST images, int image, int buttonState);

// Whether an erase asks for a new render: while the window is dragged, only
// when it is also resized; otherwise when it is active.
bool ToolbarNeedsRender(HWND toolbar);

// The toolbar's record ("Kj_FuID", "Kj_lbID"), or null.
ToolbarRecord* toolbarRecordOf(HWND toolbar);

struct SkinRecord;
// "Kj_FuID" = owner on the window's toolbars, "Hw_FuID" on its containers.
void renumberToolbars(SkinRecord& skin, int owner);
// A toolbar's "Kj_wtjb" is its image list, which the toolbar owns: only the
// colour brush goes.
void releaseToolbarHandles(HWND toolbar);

}  // namespace skin
