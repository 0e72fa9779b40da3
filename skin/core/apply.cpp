// Applying the skin to a top-level window: the skin record, the caption buttons
// and their tooltips, the bottom bar, the child controls and the subclassing.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "skin/core/background_picture.h"
#include "skin/core/bottom_bar.h"
#include "skin/core/control_kit.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/host_changes.h"
#include "skin/core/later_windows.h"
#include "skin/core/non_client.h"
#include "skin/core/pictures.h"
#include "skin/core/primitives.h"
#include "skin/core/system_look.h"
#include "skin/core/window_proc.h"
#include "skin/skin.h"

namespace skin {

namespace gdip = Gdiplus;

namespace {

// A caption glyph from the set drawn for the display: at 96 DPI, or drawn
// afresh 1.5 or 2 times larger for 144 and 192 DPI (other DPIs take the
// nearest set below, drawn scaled).
struct Glyph {
  const unsigned char* data;
  const std::size_t& size;
};
std::string glyphFor(int dpi, const Glyph& at96, const Glyph& at144, const Glyph& at192) {
  const Glyph& glyph = dpi >= 192 ? at192 : dpi >= 144 ? at144 : at96;
  return pictures::bytes(glyph.data, glyph.size);
}

void takeCaptionGlyphs(CaptionButton& button, int dpi) {
  using namespace pictures;
  button.secondPicture.clear();
  switch (button.kind) {
    case kHelp:
      button.picture = glyphFor(dpi, {caption_help_png, caption_help_png_size},
                                {caption_help_144_png, caption_help_144_png_size},
                                {caption_help_192_png, caption_help_192_png_size});
      break;
    case kMainMenu:
      button.picture = glyphFor(dpi, {caption_menu_png, caption_menu_png_size},
                                {caption_menu_144_png, caption_menu_144_png_size},
                                {caption_menu_192_png, caption_menu_192_png_size});
      break;
    case kMinimize:
      button.picture = glyphFor(dpi, {caption_minimise_png, caption_minimise_png_size},
                                {caption_minimise_144_png, caption_minimise_144_png_size},
                                {caption_minimise_192_png, caption_minimise_192_png_size});
      break;
    case kMaximize:
      button.picture = glyphFor(dpi, {caption_maximise_png, caption_maximise_png_size},
                                {caption_maximise_144_png, caption_maximise_144_png_size},
                                {caption_maximise_192_png, caption_maximise_192_png_size});
      button.secondPicture = glyphFor(dpi, {caption_restore_png, caption_restore_png_size},
                                      {caption_restore_144_png, caption_restore_144_png_size},
                                      {caption_restore_192_png, caption_restore_192_png_size});
      break;
    default:
      button.picture = glyphFor(dpi, {caption_close_png, caption_close_png_size},
                                {caption_close_144_png, caption_close_144_png_size},
                                {caption_close_192_png, caption_close_192_png_size});
      break;
  }
}

void appendCaptionButton(SkinRecord& record, int kind, const char* tooltip) {
  CaptionButton button;
  button.kind = kind;
  button.tooltipText = tooltip;
  record.captionButtons.append(std::move(button));
}

// Caption buttons left to right: help, main menu, minimise, maximise, close.
void appendCaptionButtons(SkinRecord& record) {
  using namespace pictures;
  if (record.hasHelpButton)
    appendCaptionButton(record, kHelp, "\xb0\xef\xd6\xfa");  // "帮助"
  if (record.hasMenuButton)
    appendCaptionButton(record, kMainMenu, "\xd6\xf7\xb2\xcb\xb5\xa5");  // "主菜单"
  if (record.hasMinimizeBox)
    appendCaptionButton(record, kMinimize, "\xd7\xee\xd0\xa1\xbb\xaf");  // "最小化"
  if (record.hasMaximizeBox)
    appendCaptionButton(record, kMaximize, "\xd7\xee\xb4\xf3\xbb\xaf");  // "最大化"
  if (record.hasCloseButton)
    appendCaptionButton(record, kClose, "\xb9\xd8\xb1\xd5");  // "关闭"
}

// A tooltip control without parent, one tool per caption button (id = index).
void createTooltips(SkinRecord& record) {
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&init);
  record.tooltips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  if (!record.tooltips) return;
  SendMessageA(record.tooltips, TTM_SETMAXTIPWIDTH, 0, 600);
  for (int i = 1; i <= record.captionButtons.count(); ++i) {
    CaptionButton& button = record.captionButtons[i];
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = record.hwnd;
    tool.uId = static_cast<UINT_PTR>(i);
    tool.rect = {static_cast<LONG>(button.rect.X), static_cast<LONG>(button.rect.Y),
                 static_cast<LONG>(button.rect.X + button.rect.Width),
                 static_cast<LONG>(button.rect.Y + button.rect.Height)};
    tool.lpszText = const_cast<char*>(button.tooltipText.c_str());
    SendMessageA(record.tooltips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// The bar and its items as given; layoutBottomBar then shares out the width.
void buildBottomBar(SkinRecord& record, const SkinOptions& options, int clientWidth, int clientHeight) {
  const Scale s = scaleOf(record);
  int inset = s.px(frameInset);
  record.givenBottomBarHeight = *options.bottomBarHeight;
  record.bottomBarHeight = s.px(record.givenBottomBarHeight);
  record.bottomBarRect = {inset, clientHeight - inset - record.bottomBarHeight - 1, clientWidth - 2 * inset,
                          record.bottomBarHeight};
  // Kept in UTF-16; ANSI texts are converted through the code page.
  std::vector<BottomBarItemW> items;
  if (options.bottomBarItemsW) {
    items = *options.bottomBarItemsW;
  } else if (options.bottomBarItems) {
    for (const BottomBarItem& item : *options.bottomBarItems)
      items.push_back(BottomBarItemW{item.width, widen(item.text), item.picture, item.textColour});
  } else {
    items.push_back(BottomBarItemW{});
  }
  int barRight = record.bottomBarRect.x + record.bottomBarRect.width;
  int x = inset;
  for (const BottomBarItemW& item : items) {
    int width = item.width == -1 ? barRight - x : s.px(item.width);
    record.bottomBarItems.append(item);
    record.bottomBarItemRects.append(BoxRect{x, record.bottomBarRect.y, width, record.bottomBarHeight});
    x += width;
  }
  record.barFont = kDefaultFontName;
  record.barFontSize = 12;
}

}  // namespace

void scaleWindowSizes(SkinRecord& record) {
  const Scale s = scaleOf(record);
  record.captionHeight = s.px(record.givenCaptionHeight);
  int widths = 0;
  for (CaptionButton& button : record.captionButtons) {
    button.width = s.px(button.kind == kClose ? 38 : 26);
    button.height = s.px(18);
    takeCaptionGlyphs(button, s.dpi);
    widths += button.width;
  }
  // The buttons a pixel apart, and three pixels of room, at 96 DPI.
  record.buttonStripWidth = widths + s.px(record.captionButtons.count() - 1 + 3);
  record.buttonStripHeight = s.px(22);
  record.buttonStripTop = 0;
  record.minTrackWidth = s.px(200);
  record.minTrackHeight = s.px(150);
  if (record.givenBottomBarHeight > 0) record.bottomBarHeight = s.px(record.givenBottomBarHeight);
}

// Whatever fails inside (memory running out) leaves through the catch below:
// nothing is thrown to the caller.
void applySkin(HWND window, const SkinOptions& options) try {
  if (!IsWindow(window)) return;
  // The window's messages arrive on the thread that made it, and its records
  // are that thread's: the skin goes on from there only.
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
  makeThreadRegistries();
  prepareThreadPictures();
  SkinRecord record;
  if (registryIndexOf(window) != 0) return;

  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  changeStyleBits(window, GWL_STYLE, WS_CLIPCHILDREN, 0);
  RECT client = {};
  GetClientRect(window, &client);

  if (!buttonActionRoutine) buttonActionRoutine = performButtonAction;
  frameInset = 3;

  record.hwnd = window;
  record.dpi = windowDpi(window);
  record.givenCaptionHeight = std::max(25, options.captionHeight.value_or(0));
  // A window with the system's caption keeps its caption buttons: close where
  // it has a window menu, help where it asks for context help.
  const bool systemFrame = hasSystemFrame(window);
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  record.hasHelpButton = options.helpButton.value_or(systemFrame && (exStyle & WS_EX_CONTEXTHELP)) ? 1 : 0;
  record.hasMenuButton = options.menuButton.value_or(false) ? 1 : 0;
  record.hasMinimizeBox = (style & WS_MINIMIZEBOX) ? 1 : 0;
  record.hasMaximizeBox = (style & WS_MAXIMIZEBOX) ? 1 : 0;
  record.drawsCaption = options.drawCaption.value_or(true) ? 1 : 0;
  record.hasCloseButton = options.noCloseButton.value_or(false) ? 0 : record.drawsCaption;
  if (systemFrame && !(style & WS_SYSMENU)) record.hasCloseButton = 0;
  record.resizable = options.resizable.value_or(true) ? 1 : 0;
  record.showTitle = options.showTitle.value_or(true) ? 1 : 0;
  record.hideIcon = options.hideIcon.value_or(false) ? 1 : 0;
  if (systemFrame) {
    // Its own icon, and none where it has none (a dialog box).
    record.captionIcon = captionIconOf(window);
    if (!record.captionIcon) record.hideIcon = 1;
  }
  record.fillBelowCaption = options.fillBelowCaption.value_or(false) ? 1 : 0;
  record.pictureMode = options.pictureMode.value_or(defaultPictureMode);
  record.backgroundColour = options.backgroundColour ? static_cast<int>(*options.backgroundColour) : -1;
  record.backgroundAlpha = options.backgroundAlpha.value_or(255);

  if (options.backgroundPicture && !options.backgroundPicture->empty())
    takeBackgroundPicture(record, *options.backgroundPicture);

  if (options.textColour) record.textColour = static_cast<int>(*options.textColour & 0x00FFFFFF);
  if (options.disabledTextColour) record.disabledTextColour = static_cast<int>(*options.disabledTextColour & 0x00FFFFFF);

  record.titleColour = record.textColour >= 0 ? static_cast<COLORREF>(record.textColour) : 0xFFFFFF;
  record.titleGlowColour = 0x808080;
  record.titleFont = kDefaultFontName;
  record.titleFontSize = 12;
  record.titleBold = 1;

  if (options.buttonImage && options.buttonImage->loaded()) {
    record.hasButtonImage = 1;
    record.buttonImage = std::make_shared<ButtonImage>(*options.buttonImage);
  }

  appendCaptionButtons(record);
  scaleWindowSizes(record);

  changeStyleBits(window, GWL_STYLE, 0, WS_SYSMENU);

  int index = skinRegistry.append(std::move(record));
  SkinRecord& skinned = skinRegistry[index];
  skinned.renderWidth = client.right - client.left;
  skinned.renderHeight = client.bottom - client.top;

  if (options.drawCaption.value_or(false)) createTooltips(skinned);
  layoutCaptionButtons(index);

  if (options.bottomBarHeight.value_or(0) > 0) {
    buildBottomBar(skinned, options, skinned.renderWidth, skinned.renderHeight);
    layoutBottomBar(index);
  }

  // The child controls, kind by kind, in the table's order.
  applyControlKinds(index, window);

  skinned.needsFullRepaint = 1;
  WNDPROC previous = procedureToReplace(window);
  skinned.previousProc = previous;
  writeProp(window, prop::kPreviousProc, reinterpret_cast<HANDLE>(previous));
  setPropInt(window, prop::kRecordIndex, index);
  installProcedure(window, &topLevelWindowProc);
  if (systemFrame) {
    takeOverFrame(index);
    SkinRecord& grown = skinRegistry[index];
    const SIZE size = surfaceSize(window);
    grown.renderWidth = size.cx;
    grown.renderHeight = size.cy;
    layoutCaptionButtons(index);
    if (grown.bottomBarHeight > 0) layoutBottomBar(index);
  }
  // Controls and pages made from now on are skinned as they are made.
  watchLaterWindows();
  // High contrast on: the window shows the system's look from the start.
  takeSystemLook(skinned);
  followHighContrast();
} catch (...) {
  dropLaterPicture(window);
}

}  // namespace skin
