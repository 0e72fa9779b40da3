/* The skin engine's C interface, exported by skin.dll.
 *
 * Plain C (C99) and C++; WINAPI functions with undecorated names on both
 * architectures, so any language that can call a Win32 DLL can call these:
 * GetProcAddress(dll, "SkinApplyW") finds them. No C++ exception leaves them.
 *
 * A host starts the engine once (SkinStart), then skins each borderless
 * top-level window from its WM_CREATE handler, after creating its child
 * controls (SkinApplyW or SkinApplyA). Windows may live on several threads:
 * each is skinned (and SkinRemove'd) from the thread that made it, and each
 * thread's windows keep their records on that thread. Options are the
 * process's: set them before windows on other threads are skinned.
 */
#ifndef SKIN_SKIN_C_H
#define SKIN_SKIN_C_H

#include <stddef.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of SKIN_OPTIONS.fields: which members the caller gives. A member whose
 * bit is clear keeps the engine's default, whatever it holds. */
#define SKIN_OPT_CAPTIONHEIGHT     0x00000001u /* captionHeight (at least 25) */
#define SKIN_OPT_DRAWCAPTION       0x00000002u /* drawCaption (default TRUE) */
#define SKIN_OPT_RESIZABLE         0x00000004u /* resizable (default TRUE) */
#define SKIN_OPT_HELPBUTTON        0x00000008u /* helpButton (default FALSE) */
#define SKIN_OPT_MENUBUTTON        0x00000010u /* menuButton (default FALSE) */
#define SKIN_OPT_SHOWTITLE         0x00000020u /* showTitle (default TRUE) */
#define SKIN_OPT_FILLBELOWCAPTION  0x00000040u /* fillBelowCaption (default FALSE) */
#define SKIN_OPT_BOTTOMBARHEIGHT   0x00000080u /* bottomBarHeight (default 0: no bottom bar) */
#define SKIN_OPT_BOTTOMBARITEMS    0x00000100u /* bottomBarItems and bottomBarItemCount */
#define SKIN_OPT_BACKGROUNDPICTURE 0x00000200u /* backgroundPicture and backgroundPictureSize */
#define SKIN_OPT_PICTUREMODE       0x00000400u /* pictureMode */
#define SKIN_OPT_BACKGROUNDCOLOUR  0x00000800u /* backgroundColour */
#define SKIN_OPT_BACKGROUNDALPHA   0x00001000u /* backgroundAlpha (default 255) */
#define SKIN_OPT_NOCLOSEBUTTON     0x00002000u /* noCloseButton (default FALSE) */
#define SKIN_OPT_HIDEICON          0x00004000u /* hideIcon (default FALSE) */
#define SKIN_OPT_BUTTONIMAGE       0x00008000u /* the buttonImage* pictures */
#define SKIN_OPT_BUTTONCORNERSIZE  0x00010000u /* buttonCornerSize (default 10) */
#define SKIN_OPT_BUTTONINSET       0x00020000u /* buttonInset (default 3) */
#define SKIN_OPT_TEXTCOLOUR        0x00040000u /* textColour (default: each text its own colour) */
#define SKIN_OPT_DISABLEDTEXTCOLOUR 0x00080000u /* disabledTextColour (the same, for disabled controls) */

/* Background picture modes (pictureMode). */
#define SKIN_PICTURE_TOPLEFT  0
#define SKIN_PICTURE_TOPRIGHT 1
#define SKIN_PICTURE_CENTRED  2
#define SKIN_PICTURE_STRETCH  3
#define SKIN_PICTURE_MIRRORED 4 /* repeated along the top, every second copy mirrored */

/* One item of the bottom bar. width -1 takes the rest of the bar; picture is
 * encoded picture bytes (PNG, JPEG, BMP, GIF), drawn at the item's left and
 * decoded scaled down to fit 1024 x 256; NULL text or picture: none. A picture
 * that does not decode is left out. */
typedef struct SKIN_BOTTOM_ITEMW {
  int width;
  const WCHAR* text; /* UTF-16 */
  const BYTE* picture;
  DWORD pictureSize;
  COLORREF textColour;
} SKIN_BOTTOM_ITEMW;

typedef struct SKIN_BOTTOM_ITEMA {
  int width;
  const char* text; /* ANSI, in the program's code page */
  const BYTE* picture;
  DWORD pictureSize;
  COLORREF textColour;
} SKIN_BOTTOM_ITEMA;

/* The options of SkinApplyW. Set cbSize to sizeof(SKIN_OPTIONSW) and fields
 * to the SKIN_OPT_* bits of the members given. Later versions add members at
 * the end only; a block made for an older version stays valid (its cbSize
 * says which: SKIN_OPTIONSW_V1_SIZE or SKIN_OPTIONSA_V1_SIZE for one ending
 * at buttonInset). The engine
 * copies everything it is given: the caller's memory may go once the call
 * returns. */
typedef struct SKIN_OPTIONSW {
  DWORD cbSize;
  DWORD fields;
  int captionHeight;
  BOOL drawCaption;
  BOOL resizable;
  BOOL helpButton;
  BOOL menuButton;
  BOOL showTitle;
  BOOL fillBelowCaption;
  int bottomBarHeight;
  const SKIN_BOTTOM_ITEMW* bottomBarItems;
  DWORD bottomBarItemCount;
  /* Encoded picture bytes (PNG, JPEG, BMP, GIF), decoded at most the size the
   * window can show (see SkinOptions::backgroundPicture in skin.h). A picture
   * that does not decode, is cut short, or declares more than 32767 pixels a
   * side or 150 million in all is refused: the window is skinned with its
   * colour and the call still succeeds. The bytes are copied: the caller may
   * free them when the call returns. A picture declaring more than 4 million
   * pixels is decoded on a worker thread: the window shows its colour at once
   * and the picture when it is ready (its thread must be pumping messages). */
  const BYTE* backgroundPicture;
  DWORD backgroundPictureSize;
  int pictureMode; /* SKIN_PICTURE_* */
  COLORREF backgroundColour;
  int backgroundAlpha; /* 0..255 */
  BOOL noCloseButton;
  BOOL hideIcon;
  /* Push buttons drawn from nine-part pictures, one per state (see
   * skin::ButtonImage in skin.h for the cut rule); a state without a picture
   * uses the normal one. Pictures that do not decode or cut, or are larger
   * than 1024 pixels a side, are ignored (without a normal picture that cuts,
   * the buttons keep the engine's own look). */
  const BYTE* buttonImageNormal;
  DWORD buttonImageNormalSize;
  const BYTE* buttonImageHot;
  DWORD buttonImageHotSize;
  const BYTE* buttonImageFocus;
  DWORD buttonImageFocusSize;
  const BYTE* buttonImageDisabled;
  DWORD buttonImageDisabledSize;
  int buttonCornerSize;
  int buttonInset;
  /* Added in version 2 (a version-1 block, without them, stays valid): the
   * colour of the window's texts, for dark backgrounds (title, bottom-bar
   * items, the texts of every skinned control), and of disabled controls'
   * texts. A colour given to one thing itself wins: a bottom-bar item's
   * non-zero textColour, a control's non-zero "Kj_Ztys" / "Kj_Jzzts"
   * property, a list item's custom-draw colour. See SkinOptions in skin.h. */
  COLORREF textColour;
  COLORREF disabledTextColour;
} SKIN_OPTIONSW;

/* The same with ANSI bottom-bar texts. */
typedef struct SKIN_OPTIONSA {
  DWORD cbSize;
  DWORD fields;
  int captionHeight;
  BOOL drawCaption;
  BOOL resizable;
  BOOL helpButton;
  BOOL menuButton;
  BOOL showTitle;
  BOOL fillBelowCaption;
  int bottomBarHeight;
  const SKIN_BOTTOM_ITEMA* bottomBarItems;
  DWORD bottomBarItemCount;
  const BYTE* backgroundPicture;
  DWORD backgroundPictureSize;
  int pictureMode;
  COLORREF backgroundColour;
  int backgroundAlpha;
  BOOL noCloseButton;
  BOOL hideIcon;
  const BYTE* buttonImageNormal;
  DWORD buttonImageNormalSize;
  const BYTE* buttonImageHot;
  DWORD buttonImageHotSize;
  const BYTE* buttonImageFocus;
  DWORD buttonImageFocusSize;
  const BYTE* buttonImageDisabled;
  DWORD buttonImageDisabledSize;
  int buttonCornerSize;
  int buttonInset;
  COLORREF textColour;
  COLORREF disabledTextColour;
} SKIN_OPTIONSA;

/* The cbSize of a version-1 block (members up to buttonInset), for callers
 * built against that version; such a block cannot give the SKIN_OPT bits
 * added later. */
#define SKIN_OPTIONSW_V1_SIZE \
  ((offsetof(SKIN_OPTIONSW, textColour) + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*))
#define SKIN_OPTIONSA_V1_SIZE \
  ((offsetof(SKIN_OPTIONSA, textColour) + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*))

/* Starts GDI+, loads the caption icon (the program's icon resource 0x81, else
 * "DEFAULT_ICON"), sets the option defaults and builds the built-in pictures.
 * A second call does nothing and returns TRUE. FALSE if GDI+ did not start. */
BOOL WINAPI SkinStart(void);

/* Skins a top-level window and the child controls it has now. options may be
 * NULL (every default). FALSE, and nothing changes, when the engine is not
 * started, window is no window, the window is skinned already, or options has
 * a cbSize this version does not know, a fields bit it does not know, or a
 * NULL pointer with a non-zero count or size. The window's own texts may be
 * Unicode or ANSI in either form; the A and W forms differ only in the
 * bottom-bar texts. */
BOOL WINAPI SkinApplyW(HWND window, const SKIN_OPTIONSW* options);
BOOL WINAPI SkinApplyA(HWND window, const SKIN_OPTIONSA* options);

/* Engine-wide control options for controls skinned afterwards: whether child
 * controls are skinned; controlAlpha 0..255 makes the controls see-through at
 * that alpha; trackbarPanel whether trackbars get their rounded panel. -1
 * leaves an option as it is. Call after SkinStart, which sets the defaults
 * (skinned, opaque, with the panel). */
void WINAPI SkinSetControlOptions(BOOL skinChildControls, int controlAlpha, int trackbarPanel);

/* Lets lists track hover with TrackMouseEvent (a 2-pixel hover frame). */
void WINAPI SkinSetHoverTracking(BOOL value);

/* Takes the skin off a window that SkinApply skinned and off everything in it;
 * the window is then as if never skinned, and SkinApply may skin it again
 * with other options. FALSE, and nothing changes, for a window that is not
 * skinned. */
BOOL WINAPI SkinRemove(HWND window);

/* Skins every dialog box the calling thread makes from now on (dialog boxes,
 * message boxes, property sheets, the system's common dialogs) with these
 * options, as SkinApply would, once its WM_INITDIALOG has returned; their
 * results, notifications, keyboard and texts stay their own. options may be
 * NULL. A second call replaces the options for the dialogs to come. FALSE
 * when the engine is not started, options is not valid (as for SkinApply) or
 * the thread's hook cannot be set. */
BOOL WINAPI SkinThreadWindowsW(const SKIN_OPTIONSW* options);
BOOL WINAPI SkinThreadWindowsA(const SKIN_OPTIONSA* options);

/* Stops skinning the calling thread's dialogs; those skinned stay so. */
void WINAPI SkinStopThreadWindows(void);

/* Which static controls skinned afterwards show the window's background:
 * FALSE (the default) every label, picture and frame that is not owner-drawn;
 * TRUE only those with WS_EX_TRANSPARENT, as in earlier versions. */
void WINAPI SkinSetLabelRule(BOOL onlyMarkedLabelsSeeThrough);

#ifdef UNICODE
#define SkinApply SkinApplyW
#define SkinThreadWindows SkinThreadWindowsW
typedef SKIN_OPTIONSW SKIN_OPTIONS;
typedef SKIN_BOTTOM_ITEMW SKIN_BOTTOM_ITEM;
#else
#define SkinApply SkinApplyA
#define SkinThreadWindows SkinThreadWindowsA
typedef SKIN_OPTIONSA SKIN_OPTIONS;
typedef SKIN_BOTTOM_ITEMA SKIN_BOTTOM_ITEM;
#endif

#ifdef __cplusplus
}
#endif

#endif /* SKIN_SKIN_C_H */
