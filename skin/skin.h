// Public interface of the window skin engine.
//
// A host starts the engine once at process start-up (startEngine), then calls
// applySkin from a borderless top-level window's creation handler. The engine
// draws the caption bar, frame, background and bottom bar, moves and resizes
// the window itself, and subclasses the window's standard child controls.
// All texts are ANSI (code page 936 in this program).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace skin {

// One item of the bottom bar. width -1 takes the rest of the bar; picture is
// encoded picture bytes (PNG), drawn at the item's left.
struct BottomBarItem {
  int width = -1;
  std::string text;
  std::string picture;
  COLORREF textColour = 0;
};

// The image skin of push buttons.
class ButtonImage;

// Options of applySkin; an empty optional means the option is not given.
struct SkinOptions {
  std::optional<int> captionHeight;
  std::optional<bool> drawCaption;
  std::optional<bool> resizable;
  std::optional<bool> helpButton;
  std::optional<bool> menuButton;
  std::optional<bool> showTitle;
  std::optional<bool> fillBelowCaption;
  std::optional<int> bottomBarHeight;
  std::optional<std::vector<BottomBarItem>> bottomBarItems;
  std::optional<std::string> backgroundPicture;  // encoded picture bytes
  std::optional<int> pictureMode;
  std::optional<COLORREF> backgroundColour;
  std::optional<int> backgroundAlpha;
  std::optional<bool> noCloseButton;
  std::optional<bool> hideIcon;
  const ButtonImage* buttonImage = nullptr;
};

// Starts GDI+, loads the caption icon, sets the option defaults and builds the
// built-in picture set. Call once, on the user-interface thread.
void startEngine();

// Skins a top-level window (normally from its WM_CREATE handler). A window is
// skinned at most once; a second call does nothing.
void applySkin(HWND window, const SkinOptions& options = {});

// Engine-wide control options; they apply to controls skinned afterwards.
void setControlOptions(bool skinChildControls, std::optional<int> controlAlpha = std::nullopt,
                       std::optional<bool> trackbarPanel = std::nullopt);

// Lets lists track hover with TrackMouseEvent.
void setHoverTracking(bool value);

}  // namespace skin
