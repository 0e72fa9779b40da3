// Edit boxes (and the apply routine that also records combo boxes) and the
// see-through children.
//
// A skinned edit keeps drawing its own text; the engine draws its frame (hover
// and focus looks), makes its background see-through and covers its scroll
// bars with simulated ones (scroll_bar.h).
#pragma once

#include <windows.h>

#include <optional>

#include "skin/controls/scroll_bar.h"

namespace skin {

// One skinned edit box; element of the skin record's `edits` array.
struct EditRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int focused = 0;
  int mouseDown = 0;
  HWND vScrollOverlay = nullptr;
  HWND hScrollOverlay = nullptr;
  ScrollBarParts vScrollParts;
  ScrollBarParts hScrollParts;
  // Part of a simulated bar last drawn hot (scroll_bar.h part codes), 0 none.
  int hotScrollPart = 0;
};

// Skins the "Edit" and "ComboBox" children of `parent` (combo boxes are painted
// by combo.h). Nothing happens when skinChildControls is 0.
void applyEdits(int windowIndex, HWND parent);
// Skins `control` when it is an edit or a combo box; true when it did.
bool skinEditOrCombo(int windowIndex, HWND control);

// Skins one edit of the window `windowIndex` (once; a second call returns the
// existing index): record, simulated scroll bars when `withScrollBars`,
// editProc and the window properties. Returns the edit's record index.
int skinEdit(int windowIndex, HWND edit, bool withScrollBars);

// The edit window procedure.
LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints the frame ring; `focused` defaults to the record's.
void paintEditFrame(HWND window, std::optional<bool> focused = std::nullopt, bool hot = false);

// Paints the see-through background of the client area into `dc` at (0, 0), or
// onto the window when `dc` is null. `alpha` replaces controlAlpha for a
// control without a colour of its own.
void paintEditBackground(HWND window, HDC dc = nullptr, std::optional<int> alpha = std::nullopt);

// Gives every WS_EX_TRANSPARENT child of `parent` (other than edits) the
// parent's background.
void applyTransparentChildren(int windowIndex, HWND parent);
// Makes `control` see-through when it is such a child; true when it did.
bool skinTransparentChild(int windowIndex, HWND control);
LRESULT CALLBACK transparentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Gives one child the parent's background that way (false when it is
// skinned already or child controls are not skinned).
bool skinSeeThroughChild(int windowIndex, HWND child);
// The same without the tint: the child's colour answers and its erase show
// the window's background as it is (labels, links).
bool skinClearChild(int windowIndex, HWND child);

// The edit's record, or null.
EditRecord* editRecordOf(HWND window);

struct SkinRecord;
// "Hw_FuID" = owner on the window's edits, their simulated scroll bars and its combo boxes.
void renumberEdits(SkinRecord& skin, int owner);
// The parent's colour answers to edits and the edit and combo notifications.
bool editParentRelay(UINT message, WPARAM wParam, LPARAM lParam, HWND sender, LRESULT& result);
// "Hw_FuID" = owner on the see-through children of the window.
void renumberTransparentChildren(SkinRecord& skin, int owner);
// The parent's colour answers to static controls and buttons (any sender).
bool seeThroughParentRelay(UINT message, WPARAM wParam, LPARAM lParam, HWND sender, LRESULT& result);


}  // namespace skin
