// The skinned window's frame: full render into the frame canvas, the caption
// bar (icon, title, caption buttons with their hover, pressed looks and
// tooltips) and what the caption buttons do.
#pragma once

#include <windows.h>

#include <string>

#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/gdiplus/picture_decoder.h"

namespace skin {

struct SkinRecord;

// Renders the whole frame into frameCanvas, captionCopy and backBuffer. With
// ontoWindow the window is shaped, the frame is shown (through `dc` when given,
// else GetDC) and the child controls are refreshed.
void renderFrame(int registryIndex, HDC dc, bool ontoWindow);
// Draws the frame's rounded outlines (dark outside, light inside) over a w x h
// frame canvas (a memory image with a 32-bit DIB section).
void paintFrameBorder(HDC canvas, int w, int h, int dpi = 96);
// Copies the kept frame canvas onto the window, children excluded.
void showFromBackBuffer(int registryIndex);

// The parts of a full render, in the order renderFrame does them (kShape and
// kShow only onto the window); kBegin marks the start.
enum class FramePart {
  kBegin,
  kShape,               // window region
  kCanvas,              // frame canvas and its drawing surface
  kBackgroundFill,      // the fill under the picture
  kBackgroundPicture,   // the background picture
  kBackgroundColour,    // background colour and the band below the caption
  kBorder,              // the two rounded outlines
  kCaptionBand,         // the clean caption band kept in captionCopy
  kTitle,               // icon and title
  kCaptionButtons,      // the caption buttons
  kBottomBar,           // the bottom bar items
  kBackBuffer,          // the back-buffer copy
  kShow,                // the copy onto the window and the child refresh
  kCount
};
// Called as each part of a full render ends (for measuring); null for none.
using FramePartHook = void (*)(FramePart part);
void setFramePartHook(FramePartHook hook);

// Sets the record's sizes (caption, caption buttons, button strip, bottom-bar
// height, tracking limits) for its DPI from the sizes given at 96 DPI.
void scaleWindowSizes(SkinRecord& record);

// Places the button strip and the buttons for the current client width and
// hands the rectangles and texts to the tooltip tools.
void layoutCaptionButtons(int registryIndex);

// Draws icon and title. Inside a render `graphics` is the render's; outside,
// the old title is wiped from captionCopy and the area goes to the back buffer
// and the window. `text` null: the window's own text.
void paintTitle(int registryIndex, GraphicsObj* graphics, bool insideRender, const std::wstring* text);

// Draws caption button `button` in its normal/hover look at `alpha` (0-255),
// or pressed. Outside a render the button rectangle goes onto the window.
void paintCaptionButton(int registryIndex, int button, GraphicsObj* graphics, bool insideRender,
                        bool pressed, int alpha);

// Packed client mouse position on the button strip.
bool pointInButtonStrip(int registryIndex, LPARAM point);
// Index of the caption button strictly containing (x, y), 0 for none.
int hitTestCaptionButton(int registryIndex, int x, int y);
// Index of the first maximise/restore button, 0 for none.
int findMaximizeButton(int registryIndex);
// Carries out the action of caption button `button` (1-based).
void performButtonAction(int registryIndex, int button);

// Caption-button kinds.
enum CaptionKind { kClose = 0, kMaximize = 1, kMinimize = 2, kMainMenu = 3, kHelp = 4 };

}  // namespace skin

namespace skin {


// The decoded picture of bottom-bar item `item` (1-based), null for none. The
// record's pictures are decoded once, at their first use, scaled down to fit
// kBarPictureWidth x kBarPictureHeight (the bar draws them no larger).
constexpr int kBarPictureWidth = 1024;
constexpr int kBarPictureHeight = 256;
const ImageObj* bottomBarPicture(SkinRecord& record, int item);

// Decodes the window's background picture (`bytes`) at most the size it can
// show at: pictures placed at their own size are cut to the part the window's
// largest tracking size (at least its monitor) can show, a stretched one is
// scaled down to fit that. `source`, if given, receives the picture's own
// size. False for a picture refused (see decodePicture).
bool decodeBackgroundPicture(const SkinRecord& record, const std::string& bytes, BitmapObj& out,
                             SIZE* source = nullptr);
// The bound (and fit) that decode uses.
PictureBound backgroundPictureBound(const SkinRecord& record);

// Background pictures are decoded once per thread and the last few kept
// after their windows are gone. A picture the caller holds decoded already
// (`bytes` decoded, at 96 DPI) is kept so; forgetBackgroundPictures lets them
// all go (the process is ending).
void keepDecodedBackground(const std::string& bytes, BitmapObj picture);
void forgetBackgroundPictures();

}  // namespace skin
