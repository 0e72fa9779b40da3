// Public interface of the window skin engine.
//
// A host starts the engine once at process start-up (startEngine), then calls
// applySkin from a borderless top-level window's creation handler. The engine
// draws the caption bar, frame, background and bottom bar, moves and resizes
// the window itself, and subclasses the window's standard child controls.
// Texts the engine reads from windows are read in UTF-16, so a Unicode program's
// texts draw whole; texts given here are ANSI (code page 936 in this program),
// or UTF-16 where a wide form stands beside them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace skin {

// One item of the bottom bar. width -1 takes the rest of the bar; picture is
// encoded picture bytes (PNG, JPEG, BMP, GIF), drawn at the item's left,
// decoded scaled down to fit 1024 x 256 pixels; a picture that does not decode
// or declares more than 32767 pixels a side or 150 million in all is left out.
// The text is ANSI, in the program's code page.
struct BottomBarItem {
  int width = -1;
  std::string text;
  std::string picture;
  COLORREF textColour = 0;
};

// The same item with its text in UTF-16, for Unicode programs.
struct BottomBarItemW {
  int width = -1;
  std::wstring text;
  std::string picture;
  COLORREF textColour = 0;
};

// The image skin of push buttons: one picture per state (normal, hot, focus,
// disabled), each cut into nine parts that are drawn around the button.
//
// Cut rule. A picture is cut at every column whose pixel in row 0 is opaque
// magenta (ARGB 0xFFFF00FF) and at every row whose pixel in column 0 is opaque
// magenta; those key columns and rows belong to no part. A picture cuts when
// it has exactly two key columns and exactly two key rows, and every part
// between them is at least 1 x 1 pixel:
//
//     1 | 6 | 3      1 top left     5 left edge
//    ---+---+---     2 bottom left  6 top edge
//     5 | 9 | 7      3 top right    7 right edge
//    ---+---+---     4 bottom right 8 bottom edge
//     2 | 8 | 4                     9 centre
//
// Corners are drawn at their natural size in the corners of the button; the
// edges and the centre are tiled along the rest. A state whose picture is not
// given, cannot be decoded, is larger than kMaxSide a side or does not cut
// uses the normal parts; when the normal picture fails so, nothing is loaded.
// Loading decodes with the system's imaging codecs and GDI+, so it needs the
// engine started (startEngine).
class ButtonImage {
 public:
  enum State { Normal = 0, Hot = 1, Focus = 2, Disabled = 3 };

  // The largest button picture taken, in pixels a side: larger ones are
  // refused from their header, before any pixel is decoded.
  static constexpr int kMaxSide = 1024;

  // One part: straight-alpha ARGB pixels (0xAARRGGBB), rows top to bottom.
  struct Part {
    int width = 0;
    int height = 0;
    std::vector<unsigned int> pixels;
  };

  ButtonImage() = default;

  // Loads from encoded pictures (PNG, JPEG, BMP, GIF or any format the
  // system decodes). Replaces what was loaded before; returns loaded(). On
  // failure (no picture cuts, or memory runs out) nothing is loaded and false
  // is returned; nothing is thrown.
  bool load(const std::string& normal, const std::string& hot = std::string(),
            const std::string& focus = std::string(), const std::string& disabled = std::string(),
            std::optional<int> cornerSize = std::nullopt, std::optional<int> inset = std::nullopt);
  bool loaded() const { return loaded_; }

  // Corner size of the button's rounded shape (default 10) and the border
  // width inside which the painter draws its overlays (default 3).
  int cornerSize() const { return cornerSize_; }
  int inset() const { return inset_; }

  // Part k (1..9) of a state; an empty part for other numbers.
  const Part& part(State state, int k) const;

  // The rectangle the painter draws the parts into.
  void setTarget(int x, int y, int width, int height) { target_ = {x, y, x + width, y + height}; }
  const RECT& target() const { return target_; }

 private:
  bool loaded_ = false;
  int cornerSize_ = 10;
  int inset_ = 3;
  std::vector<Part> parts_;  // 4 states x 9 parts once loaded
  RECT target_ = {0, 0, 0, 0};
};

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
  std::optional<std::vector<BottomBarItemW>> bottomBarItemsW;  // given: used instead of bottomBarItems
  // Encoded picture bytes (PNG, JPEG, BMP, GIF or any format the system
  // decodes). Decoded once, at most the size the window can show: a picture
  // placed at its own size (pictureMode 0, 1, 2, 4) is cut to the part the
  // window's largest tracking size (at least its monitor) can show, a
  // stretched one (3) scaled down to fit that. A picture that does not decode,
  // is cut short, or declares more than 32767 pixels a side or 150 million in
  // all is refused from its header: the window is skinned with its colour.
  // A picture declaring more than 4 million pixels is decoded on a worker
  // thread: the window shows its colour at once and the picture as soon as
  // it is ready (its thread must be pumping messages). PNGs are decoded a row
  // at a time (an interlaced PNG of over 16 million pixels is refused).
  std::optional<std::string> backgroundPicture;
  std::optional<int> pictureMode;
  std::optional<COLORREF> backgroundColour;
  std::optional<int> backgroundAlpha;
  std::optional<bool> noCloseButton;
  std::optional<bool> hideIcon;
  const ButtonImage* buttonImage = nullptr;
  // The colour of the window's texts (0x00BBGGRR), for dark backgrounds: the
  // title, the bottom-bar items and the texts of every skinned control
  // (labels, edits, lists and views, combo boxes, buttons, check boxes and
  // radio buttons, headers, toolbars, tabs, status bars); and of the texts of
  // disabled controls. Not given: each keeps its own colour, as before. A
  // colour the host gave one thing itself wins over these: a bottom-bar item's
  // textColour (0 is "not given"), a control's "Kj_Ztys" / "Kj_Jzzts"
  // property (non-zero), a list item's custom-draw colour. Texts the system
  // draws on a background of its own keep their own colours: controls left
  // opaque by setControlOptions, a combo box's dropped-down list, a disabled
  // edit's or label's greyed text. List and tree views take the colour in
  // see-through mode, and removeSkin gives them back theirs. Under a light
  // text colour push buttons without an image skin get a dark face, so that
  // their captions read on it.
  std::optional<COLORREF> textColour;
  std::optional<COLORREF> disabledTextColour;
};

// Nothing in this interface throws: a call that fails (memory running out
// included) does what it can and returns, as each says below.

// Starts GDI+, loads the caption icon, sets the option defaults and builds the
// built-in picture set. Call once, before any window is skinned (on any
// thread). When memory runs out the built-in check-box pictures may be
// missing.
void startEngine();

// Skinned windows may live on several user-interface threads: each thread's
// windows have their records, kept looks, pictures, fades and creation hook
// on that thread, and a thread that ends (its windows destroyed with it)
// leaves the others' as they were. The options below are the process's: set
// them before windows on other threads are skinned.

// Skins a top-level window (normally from its WM_CREATE handler), from the
// thread that made it (a call from another thread does nothing). A window is
// skinned at most once; a second call does nothing. A borderless window gets
// the drawn caption and frame inside its client area (its controls are laid
// out below the caption). A window with the system's caption or frame
// (WS_CAPTION, WS_THICKFRAME, a dialog's modal frame) has them replaced: the
// drawn caption and frame become its non-client area (WS_CAPTION and
// WS_THICKFRAME come off its style), the window grows about its centre by what
// they need, and its client area keeps its size, coordinates and children; its
// caption buttons follow its styles (close with a window menu, minimise and
// maximise with their boxes, help with WS_EX_CONTEXTHELP), its icon is its own
// (none where it has none). Controls, child dialogs
// and the program's own panels made inside the window afterwards, at any
// depth, are skinned when they are made; a control moved in with SetParent
// when it first asks the window for colours or sends it a notification.
// Pictures that are refused are left out (see SkinOptions); when memory runs
// out the window may stay unskinned.
//
// While the system's high-contrast setting is on, skinned windows show the
// system's look: caption, title, caption buttons and bottom bar in the
// system's colours and fonts, the background in COLOR_BTNFACE, no pictures and
// nothing see-through; the controls are drawn by the system as if unskinned
// (push buttons, owner-drawn by the engine, as the system draws them). The
// caption buttons, moving and resizing keep working. The engine follows the
// setting live (WM_SETTINGCHANGE with SPI_SETHIGHCONTRAST); when it goes off,
// the skin shows again as before. When the system's colours, fonts, metrics,
// theme or display change (WM_SYSCOLORCHANGE, WM_SETTINGCHANGE,
// WM_THEMECHANGED, WM_DISPLAYCHANGE), the window and its controls are drawn
// anew from the new settings; WM_SYSCOLORCHANGE and WM_SETTINGCHANGE are also
// sent on to the skinned controls (common controls read the system's colours
// only when told). The host's procedure receives these messages unchanged.
void applySkin(HWND window, const SkinOptions& options = {});

// Takes the skin off a window that applySkin skinned, and off everything in it:
// the engine's procedures come out (where the host subclassed over one, the
// host's keeps working and the engine's only passes messages on), the
// engine's properties, records and region go, the style bits it changed
// (push buttons' BS_OWNERDRAW, the window's WS_SYSMENU and WS_CLIPCHILDREN,
// list borders) and list colours it set come back, and the window is drawn
// again plain. applySkin may then be called on it again, with other options.
// Returns false, and does nothing, for a window that is not skinned (or is
// another thread's).
bool removeSkin(HWND window);

// Skins every dialog box the calling thread makes from now on: dialog boxes
// (DialogBox*, CreateDialog*), message boxes, property sheets and the
// system's common dialogs, each with `options` as applySkin would, once its
// WM_INITDIALOG has returned. Their system caption and frame are replaced as
// applySkin replaces them (see there); results, notifications, keyboard and
// texts stay the dialog's own. A second call replaces the options for the
// dialogs to come. False when the engine is not started or the thread's hook
// cannot be set.
bool skinThreadWindows(const SkinOptions& options = {});

// Stops skinning the calling thread's dialogs; those skinned already stay so.
void stopSkinningThreadWindows();

// Engine-wide control options; they apply to controls skinned afterwards.
// onlyMarkedLabelsSeeThrough (default false): true keeps the earlier rule that
// only static controls with WS_EX_TRANSPARENT show the window's background.
void setControlOptions(bool skinChildControls, std::optional<int> controlAlpha = std::nullopt,
                       std::optional<bool> trackbarPanel = std::nullopt,
                       std::optional<bool> onlyMarkedLabelsSeeThrough = std::nullopt);

// Lets lists track hover with TrackMouseEvent.
void setHoverTracking(bool value);

}  // namespace skin
