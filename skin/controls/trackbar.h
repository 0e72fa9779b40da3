// Trackbars: the control keeps its behaviour; the skin draws its whole window
// area: an optional rounded panel, a thin channel, the selection range, an
// accent bar from the channel start to the thumb, and a round thumb that grows
// while the mouse is over the control. Tick marks are not drawn.
#pragma once

#include <windows.h>

#include <optional>

#include "skin/core/dpi.h"

namespace skin {

class GraphicsObj;

// One skinned trackbar; element of the skin record's `trackbarRecords` array.
struct TrackbarRecord {
  HWND hwnd = nullptr;
  WNDPROC previousProc = nullptr;
  int vertical = 0;
  int tickStyle = 0;  // 0 top/left, 1 bottom/right, 2 both, 3 none
  int hot = 0;
  int selectionRange = 0;
};

// Skins every trackbar that is a direct child of `parent` (nothing when
// skinChildControls is 0).
void ApplyTrackbarSkin(int skinIndex, HWND parent);
// Skins `control` when it is of the kind; true when it did.
bool SkinTrackbar(int skinIndex, HWND control);

// The subclass procedure.
LRESULT CALLBACK TrackbarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Renders trackbar `trackbarIndex` of skinned window `skinIndex` over what lies
// behind it, puts it on screen and into the window's back buffer.
void PaintTrackbar(int skinIndex, int trackbarIndex);

// What DrawTrackbar draws, as the control reports it.
struct TrackbarDrawing {
  float originX = 0;
  float originY = 0;
  int width = 0;
  int height = 0;
  // TBM_GETCHANNELRECT. For a vertical trackbar either form is taken: read as
  // if the control were horizontal (left and right along the long axis, as
  // Windows reports it) or in its real orientation (as Wine reports it).
  RECT channel = {};
  RECT thumb = {};  // TBM_GETTHUMBRECT, in the control's real orientation
  int position = 0;
  int maximum = 0;
  bool panel = true;
  bool vertical = false;
  bool selectionRange = false;
  int selectionStart = 0;
  int selectionEnd = 0;
  int tickStyle = 1;
  bool hot = false;
  std::optional<COLORREF> channelColour;    // default black
  std::optional<COLORREF> thumbEdgeColour;  // default grey 0x808080
  std::optional<COLORREF> fillColour;       // default accentColour
  // The skin's own sizes (channel, thumb, bars, panel) are drawn at this
  // scale; the rectangles above are the control's and taken as they are.
  Scale scale;
};

// Draws the trackbar's shapes onto `graphics`.
void DrawTrackbar(GraphicsObj& graphics, const TrackbarDrawing& drawing);

// The trackbar's record, or null.
TrackbarRecord* trackbarRecordOf(HWND window);

}  // namespace skin
