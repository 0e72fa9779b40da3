// skin.dll: the engine's C interface (skin/skin_c.h) over the static library.
// Every export catches whatever the engine throws: nothing C++ leaves the DLL.
#include "skin/skin_c.h"

#include <atomic>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "skin/core/engine_state.h"
#include "skin/core/per_thread.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"

namespace {

// Set once SkinStart has started the engine; a second start does nothing.
std::atomic<bool> started{false};

// The bits of a version-1 block (ending at buttonInset).
const DWORD kVersion1Fields = SKIN_OPT_CAPTIONHEIGHT | SKIN_OPT_DRAWCAPTION | SKIN_OPT_RESIZABLE |
                              SKIN_OPT_HELPBUTTON | SKIN_OPT_MENUBUTTON | SKIN_OPT_SHOWTITLE |
                              SKIN_OPT_FILLBELOWCAPTION | SKIN_OPT_BOTTOMBARHEIGHT | SKIN_OPT_BOTTOMBARITEMS |
                              SKIN_OPT_BACKGROUNDPICTURE | SKIN_OPT_PICTUREMODE | SKIN_OPT_BACKGROUNDCOLOUR |
                              SKIN_OPT_BACKGROUNDALPHA | SKIN_OPT_NOCLOSEBUTTON | SKIN_OPT_HIDEICON |
                              SKIN_OPT_BUTTONIMAGE | SKIN_OPT_BUTTONCORNERSIZE | SKIN_OPT_BUTTONINSET;
// And of the whole block.
const DWORD kAllFields = kVersion1Fields | SKIN_OPT_TEXTCOLOUR | SKIN_OPT_DISABLEDTEXTCOLOUR;

constexpr DWORD version1Size(const SKIN_OPTIONSW*) { return SKIN_OPTIONSW_V1_SIZE; }
constexpr DWORD version1Size(const SKIN_OPTIONSA*) { return SKIN_OPTIONSA_V1_SIZE; }

// Whether the caller's block is one this version reads: the whole block, or
// a version-1 block with only the bits it has.
template <class Given>
bool knownBlock(const Given& given) {
  if (given.cbSize == sizeof(Given)) return (given.fields & ~kAllFields) == 0;
  return given.cbSize == version1Size(&given) && (given.fields & ~kVersion1Fields) == 0;
}

// Bytes handed over as pointer and size; false for a null pointer with a size.
bool takeBytes(const BYTE* data, DWORD size, std::string& bytes) {
  if (!data) {
    bytes.clear();
    return size == 0;
  }
  bytes.assign(reinterpret_cast<const char*>(data), size);
  return true;
}

void takeText(const char* text, std::string& out) { out = text ? text : ""; }
void takeText(const WCHAR* text, std::wstring& out) { out = text ? text : L""; }

template <class Item, class Out>
bool takeItems(const Item* items, DWORD count, std::optional<std::vector<Out>>& out) {
  if (!items && count != 0) return false;
  std::vector<Out> taken(count);
  for (DWORD i = 0; i < count; ++i) {
    taken[i].width = items[i].width;
    takeText(items[i].text, taken[i].text);
    if (!takeBytes(items[i].picture, items[i].pictureSize, taken[i].picture)) return false;
    taken[i].textColour = items[i].textColour;
  }
  out = std::move(taken);
  return true;
}

void takeBottomBar(const SKIN_OPTIONSA& given, skin::SkinOptions& options, bool& ok) {
  ok = takeItems(given.bottomBarItems, given.bottomBarItemCount, options.bottomBarItems);
}
void takeBottomBar(const SKIN_OPTIONSW& given, skin::SkinOptions& options, bool& ok) {
  ok = takeItems(given.bottomBarItems, given.bottomBarItemCount, options.bottomBarItemsW);
}

// The engine's options from a caller's block; false when the block is not
// one this version reads. `image` receives the loaded button pictures.
template <class Given>
bool takeOptions(const Given& given, skin::SkinOptions& options, skin::ButtonImage& image) {
  if (!knownBlock(given)) return false;
  const DWORD f = given.fields;
  if (f & SKIN_OPT_CAPTIONHEIGHT) options.captionHeight = given.captionHeight;
  if (f & SKIN_OPT_DRAWCAPTION) options.drawCaption = given.drawCaption != FALSE;
  if (f & SKIN_OPT_RESIZABLE) options.resizable = given.resizable != FALSE;
  if (f & SKIN_OPT_HELPBUTTON) options.helpButton = given.helpButton != FALSE;
  if (f & SKIN_OPT_MENUBUTTON) options.menuButton = given.menuButton != FALSE;
  if (f & SKIN_OPT_SHOWTITLE) options.showTitle = given.showTitle != FALSE;
  if (f & SKIN_OPT_FILLBELOWCAPTION) options.fillBelowCaption = given.fillBelowCaption != FALSE;
  if (f & SKIN_OPT_BOTTOMBARHEIGHT) options.bottomBarHeight = given.bottomBarHeight;
  if (f & SKIN_OPT_BOTTOMBARITEMS) {
    bool ok = false;
    takeBottomBar(given, options, ok);
    if (!ok) return false;
  }
  if (f & SKIN_OPT_BACKGROUNDPICTURE) {
    std::string bytes;
    if (!takeBytes(given.backgroundPicture, given.backgroundPictureSize, bytes)) return false;
    options.backgroundPicture = std::move(bytes);
  }
  if (f & SKIN_OPT_PICTUREMODE) options.pictureMode = given.pictureMode;
  if (f & SKIN_OPT_BACKGROUNDCOLOUR) options.backgroundColour = given.backgroundColour;
  if (f & SKIN_OPT_BACKGROUNDALPHA) options.backgroundAlpha = given.backgroundAlpha;
  if (f & SKIN_OPT_NOCLOSEBUTTON) options.noCloseButton = given.noCloseButton != FALSE;
  if (f & SKIN_OPT_HIDEICON) options.hideIcon = given.hideIcon != FALSE;
  if (f & SKIN_OPT_BUTTONIMAGE) {
    std::string normal, hot, focus, disabled;
    if (!takeBytes(given.buttonImageNormal, given.buttonImageNormalSize, normal) ||
        !takeBytes(given.buttonImageHot, given.buttonImageHotSize, hot) ||
        !takeBytes(given.buttonImageFocus, given.buttonImageFocusSize, focus) ||
        !takeBytes(given.buttonImageDisabled, given.buttonImageDisabledSize, disabled))
      return false;
    std::optional<int> corner, inset;
    if (f & SKIN_OPT_BUTTONCORNERSIZE) corner = given.buttonCornerSize;
    if (f & SKIN_OPT_BUTTONINSET) inset = given.buttonInset;
    if (image.load(normal, hot, focus, disabled, corner, inset)) options.buttonImage = &image;
  }
  // Read only from a block that has them (a version-1 block cannot set the bits).
  if (f & SKIN_OPT_TEXTCOLOUR) options.textColour = given.textColour;
  if (f & SKIN_OPT_DISABLEDTEXTCOLOUR) options.disabledTextColour = given.disabledTextColour;
  return true;
}

template <class Given>
BOOL applyWith(HWND window, const Given* given) {
  if (!started || !IsWindow(window) || skin::registryIndexOf(window) != 0) return FALSE;
  skin::SkinOptions options;
  skin::ButtonImage image;
  if (given && !takeOptions(*given, options, image)) return FALSE;
  skin::applySkin(window, options);
  return skin::registryIndexOf(window) != 0 ? TRUE : FALSE;
}

template <class Given>
BOOL skinThreadWith(const Given* given) {
  if (!started) return FALSE;
  skin::SkinOptions options;
  skin::ButtonImage image;  // copied by the engine for the dialogs to come
  if (given && !takeOptions(*given, options, image)) return FALSE;
  return skin::skinThreadWindows(options) ? TRUE : FALSE;
}

}  // namespace

extern "C" {

// When the library is unloaded while the process goes on, the callback that
// releases each thread's engine objects at its end must not outlive it.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID processEnding) {
  if (reason == DLL_PROCESS_DETACH && !processEnding) skin::detail::stopReleasingAtThreadEnd();
  return TRUE;
}

BOOL WINAPI SkinStart(void) {
  try {
    if (started) return TRUE;
    skin::startEngine();
    started = skin::gdiplusToken != 0;
    return started ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}

BOOL WINAPI SkinApplyW(HWND window, const SKIN_OPTIONSW* options) {
  try {
    return applyWith(window, options);
  } catch (...) {
    return FALSE;
  }
}

BOOL WINAPI SkinApplyA(HWND window, const SKIN_OPTIONSA* options) {
  try {
    return applyWith(window, options);
  } catch (...) {
    return FALSE;
  }
}

void WINAPI SkinSetControlOptions(BOOL skinChildControls, int controlAlpha, int trackbarPanel) {
  try {
    // -1 keeps the engine's current value.
    bool children = skinChildControls == -1 ? skin::skinChildControls != 0 : skinChildControls != FALSE;
    std::optional<int> alpha;
    if (controlAlpha == -1) {
      if (skin::transparentControls) alpha = skin::controlAlpha;
    } else {
      alpha = controlAlpha < 0 ? 0 : (controlAlpha > 255 ? 255 : controlAlpha);
    }
    bool panel = trackbarPanel == -1 ? skin::trackbarBackground != 0 : trackbarPanel != 0;
    skin::setControlOptions(children, alpha, panel, skin::onlyMarkedLabelsSeeThrough != 0);
  } catch (...) {
  }
}

void WINAPI SkinSetHoverTracking(BOOL value) {
  try {
    skin::setHoverTracking(value != FALSE);
  } catch (...) {
  }
}

BOOL WINAPI SkinRemove(HWND window) {
  try {
    return started && skin::removeSkin(window) ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}

void WINAPI SkinSetLabelRule(BOOL onlyMarkedLabelsSeeThrough) {
  skin::onlyMarkedLabelsSeeThrough = onlyMarkedLabelsSeeThrough ? 1 : 0;
}

BOOL WINAPI SkinThreadWindowsW(const SKIN_OPTIONSW* options) {
  try {
    return skinThreadWith(options);
  } catch (...) {
    return FALSE;
  }
}

BOOL WINAPI SkinThreadWindowsA(const SKIN_OPTIONSA* options) {
  try {
    return skinThreadWith(options);
  } catch (...) {
    return FALSE;
  }
}

void WINAPI SkinStopThreadWindows(void) {
  try {
    skin::stopSkinningThreadWindows();
  } catch (...) {
  }
}

}  // extern "C"
