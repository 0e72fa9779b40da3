// Up-down controls: a translucent rounded panel split into two rounded halves,
// each with a gradient into the accent colour and a chevron; the half under
// the mouse is outlined in the accent colour and a pressed half shows its
// gradient reversed. The control keeps its own behaviour; only painting is
// taken over.
#pragma once

#include <windows.h>

#include <optional>

namespace skin {

// One skinned up-down control; element of the skin record's `upDownRecords` array.
struct UpDownRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int hot = 0;
  int hotHalf = 0;  // 0 first (top or left), 1 second
  int pressed = 0;
  int horizontal = 0;
  LPARAM pressPoint = 0;  // lParam of the last button down or up
};

// Skins every up-down control that is a direct child of `parent`.
void ApplyUpDownSkin(int skinIndex, HWND parent);
// Skins `control` when it is of the kind; true when it did.
bool SkinUpDown(int skinIndex, HWND control);

LRESULT CALLBACK UpDownWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the control. A missing hot or pressed flag is the record's own; a
// missing point (client coordinates, packed as lParam) means the half of the
// stored states: the hovered half while no button is held, else the half of
// the last press.
void PaintUpDown(int skinIndex, int upDownIndex, std::optional<bool> hot = std::nullopt,
                 std::optional<bool> pressed = std::nullopt, std::optional<LPARAM> point = std::nullopt);

// 1 when the point (client coordinates, packed as lParam) lies in the second
// half (bottom or right), else 0.
int UpDownHalfAt(int skinIndex, int upDownIndex, LPARAM point);

}  // namespace skin
