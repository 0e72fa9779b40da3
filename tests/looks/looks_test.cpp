// Kept control looks: on every page of the gallery, each skinned control is
// changed in each way its painter can notice, then repainted twice: once as
// it paints (kept looks in use), once with every look composed afresh. Both
// must leave the same pixels on the screen and in the window's back buffer.
// A repaint with nothing changed must compose nothing.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gallery.h"
#include "skin/core/engine_state.h"
#include "skin/core/look_cache.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/skin.h"
#include "test_windows.h"

using namespace skin;
using testsupport::pump;
using testsupport::moveCursorTo;
using testsupport::pumpFor;
using testsupport::waitFor;

namespace {

// Registered once as a global environment, so the common control classes are registered and the
// engine is started before the first test. The gallery's quit-on-close is switched off because
// TearDown destroys each gallery window.
class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // InitCommonControlsEx needs the struct's size in its first member. The flags cover, among
    // others, the trackbar, progress, up-down, list view, tree view, toolbar and header classes
    // that changeValue tells apart.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES |
                                                         ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&classes);
    startEngine();
    gallery::setQuitOnClose(false);
  }
};
// The pointer is kept only so that the registration runs during static initialisation. Google Test
// owns the environment from then on.
testing::Environment* const engineEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

// The pixels of a rectangle of a device context, colour only.
std::vector<DWORD> grab(HDC source, const RECT& r) {
  std::vector<DWORD> pixels = testsupport::grabPixels(source, r);
  // Clearing the top byte makes pixels of equal colour compare equal whatever alpha byte the
  // device context holds, e.g. 0xFF336699 and 0x00336699 both become 0x00336699.
  for (DWORD& v : pixels) v &= 0x00FFFFFF;
  return pixels;
}

// Linear search by handle. It returns null for a window the engine has no record of, and pictureOf
// then leaves the back buffer picture empty.
SkinRecord* recordOfWindow(HWND window) {
  for (SkinRecord& record : skinRegistry)
    if (record.hwnd == window) return &record;
  return nullptr;
}

// A control's window rectangle in the top-level window's coordinates.
RECT placeOf(HWND window, HWND control) {
  RECT outer = {}, r = {};
  GetWindowRect(window, &outer);
  GetWindowRect(control, &r);
  // Both rectangles are in screen coordinates. Taking off the window's corner gives the control's
  // place in the DC from GetWindowDC, which starts at the window's top-left frame corner: a window
  // at (100,50) and a control at (130,90) give (30,40).
  OffsetRect(&r, -outer.left, -outer.top);
  return r;
}

// What the control shows and what the back buffer holds at its place.
struct Picture {
  std::vector<DWORD> screen;
  std::vector<DWORD> backBuffer;
};

Picture pictureOf(HWND window, HWND control) {
  Picture picture;
  RECT place = placeOf(window, control);
  // The caret blinks on its own timer: out of the picture.
  HWND focus = GetFocus();
  // HideCaret fails when the focused window has no caret, and only a caret actually hidden is
  // shown again.
  bool caretHidden = focus && HideCaret(focus);
  HDC screen = GetWindowDC(window);
  picture.screen = grab(screen, place);
  ReleaseDC(window, screen);
  if (caretHidden) ShowCaret(focus);
  // Without a skin record the back buffer picture stays empty on both passes, and two empty
  // pictures compare equal.
  if (SkinRecord* record = recordOfWindow(window)) picture.backBuffer = grab(record->backBuffer.dc(), place);
  return picture;
}

// First differing pixel as "x,y a/b", or empty.
std::string firstDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int width) {
  // Pictures of different sizes fail outright. Two empty pictures fall through the loop and return
  // the empty string, so they count as equal.
  if (a.size() != b.size()) return "sizes differ";
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    char text[96];
    // Pixels are row-major, so index i lies at column i % width and row i / width: with width 50,
    // i = 123 is reported as 23,2.
    std::snprintf(text, sizeof(text), "%d,%d 0x%06lX kept / 0x%06lX fresh", static_cast<int>(i % width),
                  static_cast<int>(i / width), static_cast<unsigned long>(a[i]), static_cast<unsigned long>(b[i]));
    return text;
  }
  return std::string();
}

// The first pump delivers pending paints and state changes. waitFor then gives fadeList up to 1500
// to empty, and the last pump delivers anything posted while waiting.
void settle() {
  pump();
  waitFor([] { return fadeList.empty(); }, 1500);
  pump();
}

void repaint(HWND control) {
  // Invalidates the client area and the frame with erasing, paints at once instead of leaving
  // WM_PAINT in the queue, and takes in child windows, such as a combo box's parts.
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  settle();
}

std::string nameOf(HWND control) {
  char name[64] = {};
  GetClassNameA(control, name, sizeof(name));
  char text[96];
  // Class name and control ID, used only to label failures, e.g. "Button #12".
  std::snprintf(text, sizeof(text), "%s #%d", name, GetDlgCtrlID(control));
  return text;
}

// The gallery's page and mode switches re-create the window: left alone.
bool isSwitch(HWND control) {
  int id = GetDlgCtrlID(control);
  // Controls with an ID from 200 to 300 inclusive are left out by collect, so no change is ever
  // applied to them.
  return (id >= 200 && id < 300) || id == 300;
}

BOOL CALLBACK collect(HWND control, LPARAM into) {
  // EnumChildWindows visits every descendant, so children of controls are collected too; a window
  // counts when either skin property is set on it. Returning TRUE keeps the enumeration going.
  bool skinned = GetPropA(control, prop::kOwnerIndex) || GetPropA(control, prop::kToolbarOwner);
  if (skinned && IsWindowVisible(control) && !isSwitch(control))
    reinterpret_cast<std::vector<HWND>*>(into)->push_back(control);
  return TRUE;
}

bool isClass(HWND control, const char* name) {
  char actual[64] = {};
  GetClassNameA(control, actual, sizeof(actual));
  return lstrcmpiA(actual, name) == 0;
}

// A new value for whatever value the control shows.
void changeValue(HWND control) {
  if (isClass(control, "Button")) {
    LRESULT check = SendMessageA(control, BM_GETCHECK, 0, 0);
    // Toggles between checked and unchecked; an indeterminate box becomes checked.
    SendMessageA(control, BM_SETCHECK, check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (isClass(control, TRACKBAR_CLASSA)) {
    // Moves the thumb three steps; wParam TRUE asks the trackbar to redraw.
    SendMessageA(control, TBM_SETPOS, TRUE, SendMessageA(control, TBM_GETPOS, 0, 0) + 3);
  } else if (isClass(control, PROGRESS_CLASSA)) {
    // The modulo keeps the position within 0..99, e.g. 90 becomes 7.
    SendMessageA(control, PBM_SETPOS, (SendMessageA(control, PBM_GETPOS, 0, 0) + 17) % 100, 0);
  } else if (isClass(control, UPDOWN_CLASSA)) {
    SendMessageA(control, UDM_SETPOS32, 0, SendMessageA(control, UDM_GETPOS32, 0, 0) + 1);
  } else if (isClass(control, "ListBox") || isClass(control, "ComboLBox")) {
    // With no selection LB_GETCURSEL returns LB_ERR (-1), so the first item gets selected.
    SendMessageA(control, LB_SETCURSEL, SendMessageA(control, LB_GETCURSEL, 0, 0) + 1, 0);
  } else if (isClass(control, "ComboBox")) {
    // Likewise CB_ERR (-1) plus one selects the first item of a combo box with nothing selected.
    SendMessageA(control, CB_SETCURSEL, SendMessageA(control, CB_GETCURSEL, 0, 0) + 1, 0);
  } else if (isClass(control, WC_LISTVIEWA)) {
    // A Down key moves the selection to the next item, through the control's own keyboard
    // handling.
    SendMessageA(control, WM_KEYDOWN, VK_DOWN, 0);
  } else if (isClass(control, WC_TREEVIEWA)) {
    SendMessageA(control, WM_KEYDOWN, VK_DOWN, 0);
  } else if (isClass(control, TOOLBARCLASSNAMEA)) {
    TBBUTTON button = {};
    // Only the first button is toggled, and only when TB_GETBUTTON finds one.
    if (SendMessageA(control, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&button)))
      SendMessageA(control, TB_CHECKBUTTON, button.idCommand,
                   !SendMessageA(control, TB_ISBUTTONCHECKED, button.idCommand, 0));
  } else if (isClass(control, WC_HEADERA)) {
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    SendMessageA(control, HDM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // The mask makes HDM_GETITEMA fill in only the width, which is then widened by 6 and written
    // back to the first column.
    item.cxy += 6;
    SendMessageA(control, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
}

void moveBy(HWND control, int dx, int dy, int dw, int dh) {
  RECT r = {};
  GetWindowRect(control, &r);
  POINT at = {r.left, r.top};
  // SetWindowPos places a child in its parent's client coordinates, so the screen corner is
  // converted first. Deltas apply to the current place and size, so moveBy(3,2,5,1) followed by
  // moveBy(-3,-2,-5,-1) restores both.
  ScreenToClient(GetParent(control), &at);
  SetWindowPos(control, nullptr, at.x + dx, at.y + dy, r.right - r.left + dw, r.bottom - r.top + dh,
               SWP_NOZORDER | SWP_NOACTIVATE);
}


void moveCursorOver(HWND control) {
  RECT r = {};
  GetWindowRect(control, &r);
  moveCursorTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void parkCursor() { moveCursorTo(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2); }

// Moves the cursor onto a bare spot of the window itself: the control under
// it hears at once that the mouse left (leaving for the desktop is noticed
// only on Wine's tracking timer).
void leaveFor(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  // The scan runs from bottom to top in 7-pixel rows and 9-pixel columns, keeping 40 pixels from
  // the top and bottom edges and 8 from the sides. It stops at the first point that
  // WindowFromPoint gives as the window itself rather than a control.
  for (int y = r.bottom - 40; y > r.top + 40; y -= 7)
    for (int x = r.left + 8; x < r.right - 8; x += 9) {
      POINT at = {x, y};
      if (WindowFromPoint(at) == window) {
        moveCursorTo(x, y);
        pumpFor(150);
        return;
      }
    }
  // With no bare spot found, the cursor goes to the desktop, and the wait is four times longer to
  // let the tracking timer notice.
  parkCursor();
  pumpFor(600);
}

// The classes that the "text" change is tried on.
bool showsText(HWND control) {
  for (const char* name : {"Button", "Edit", "Static", "ComboBox"})
    if (isClass(control, name)) return true;
  return false;
}
// The filter for changes that every collected control takes.
bool any(HWND) { return true; }

// A named change. appliesTo picks the controls it is tried on, apply gets both the top-level
// window and the control, and name labels failures.
struct Change {
  const char* name;
  std::function<bool(HWND control)> appliesTo;
  std::function<void(HWND window, HWND control)> apply;
};

const std::vector<Change>& changes() {
  static const auto button = [](HWND control) { return isClass(control, "Button"); };
  // Changes run in this order on the same control, each on top of the state left by the ones
  // before. Pairs undo each other: press/release, disable/enable, move/move back and the two
  // alphas. "nothing" comes first to check a repaint of the untouched control, and "frame" grows
  // the window without being undone, so later controls see the larger window.
  static const std::vector<Change> all = {
      {"nothing", any, [](HWND, HWND) {}},
      {"hover", any, [](HWND, HWND control) { moveCursorOver(control); pumpFor(150); }},
      {"leave", any, [](HWND window, HWND) { leaveFor(window); }},
      {"focus", any, [](HWND, HWND control) { SetFocus(control); }},
      {"press", button, [](HWND, HWND control) { SendMessageA(control, BM_SETSTATE, TRUE, 0); }},
      {"release", button, [](HWND, HWND control) { SendMessageA(control, BM_SETSTATE, FALSE, 0); }},
      {"value", any, [](HWND, HWND control) { changeValue(control); }},
      {"text", showsText, [](HWND, HWND control) { SetWindowTextA(control, "Kept 看提示"); }},
      {"disable", any, [](HWND, HWND control) { EnableWindow(control, FALSE); }},
      {"enable", any, [](HWND, HWND control) { EnableWindow(control, TRUE); }},
      {"move and resize", any, [](HWND, HWND control) { moveBy(control, 3, 2, 5, 1); }},
      {"move back", any, [](HWND, HWND control) { moveBy(control, -3, -2, -5, -1); }},
      {"control alpha", any, [](HWND, HWND) { controlAlpha = 110; }},
      {"control alpha back", any, [](HWND, HWND) { controlAlpha = 160; }},
      {"frame", any, [](HWND window, HWND) {
         RECT r = {};
         GetWindowRect(window, &r);
         SetWindowPos(window, nullptr, 0, 0, r.right - r.left + 6, r.bottom - r.top + 4,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
       }},
  };
  return all;
}

struct Mode {
  int page;
  bool seeThrough;
};

std::string modeName(const testing::TestParamInfo<Mode>& info) {
  // For example, Mode{0, false} is named page0_opaque and Mode{2, true} page2.
  return "page" + std::to_string(info.param.page) + (info.param.seeThrough ? "" : "_opaque");
}

class KeptLooks : public testing::TestWithParam<Mode> {
 protected:
  // The cursor is parked first so that no control begins the test hovered. pumpFor and settle let
  // the new window finish its first paints and fades before controls_ is filled. An empty list
  // fails the test instead of passing it with nothing checked.
  void SetUp() override {
    parkCursor();
    gallery::Settings settings;
    settings.page = GetParam().page;
    settings.seeThrough = GetParam().seeThrough;
    settings.still = true;
    window_ = gallery::createGallery(settings, 0, 0);
    ASSERT_TRUE(window_);
    SetForegroundWindow(window_);
    pumpFor(300);
    settle();
    EnumChildWindows(window_, collect, reinterpret_cast<LPARAM>(&controls_));
    ASSERT_FALSE(controls_.empty());
  }
  void TearDown() override {
    // Restores the globals the tests change, so a test stopped partway leaves neither a lowered
    // alpha nor a disabled cache for the next one. IsWindow covers the test that has already
    // destroyed the window.
    controlAlpha = 160;
    detail::lookCacheEnabled = true;
    if (IsWindow(window_)) DestroyWindow(window_);
    pump();
  }

  HWND window_ = nullptr;
  std::vector<HWND> controls_;
};

TEST_P(KeptLooks, EveryChangeRepaintsAsAFreshComposition) {
  for (HWND control : controls_) {
    for (const Change& change : changes()) {
      // Once a control no longer exists, its remaining changes are skipped.
      if (!IsWindow(control)) break;
      if (!change.appliesTo(control)) continue;
      change.apply(window_, control);
      settle();
      // Twice each way: a control's first repaint after some changes still
      // moves its own state on (a hover that ends, a relayout).
      repaint(control);
      repaint(control);
      Picture kept = pictureOf(window_, control);
      // With the cache off, the next two repaints compose every look afresh. The cache is switched
      // back on before the comparisons and the next change.
      detail::lookCacheEnabled = false;
      repaint(control);
      repaint(control);
      Picture fresh = pictureOf(window_, control);
      detail::lookCacheEnabled = true;
      RECT place = placeOf(window_, control);
      // The row length of both pictures, which firstDifference and the masking below index by.
      int width = place.right - place.left;
      // Where another control overlaps this one, the two paint in no fixed order.
      for (HWND other : controls_) {
        RECT overlap = {}, otherPlace = placeOf(window_, other);
        if (other == control || IsChild(control, other) || IsChild(other, control) || !IsWindowVisible(other) ||
            !IntersectRect(&overlap, &place, &otherPlace))
          continue;
        OffsetRect(&overlap, -place.left, -place.top);
        for (Picture* picture : {&kept, &fresh})
          for (auto* pixels : {&picture->screen, &picture->backBuffer})
            for (int y = overlap.top; y < overlap.bottom; ++y)
              for (int x = overlap.left; x < overlap.right; ++x)
                if (static_cast<std::size_t>(y * width + x) < pixels->size()) (*pixels)[y * width + x] = 0;
      }
      EXPECT_EQ(firstDifference(kept.screen, fresh.screen, width), "")
          << nameOf(control) << " after " << change.name << ": screen";
      EXPECT_EQ(firstDifference(kept.backBuffer, fresh.backBuffer, width), "")
          << nameOf(control) << " after " << change.name << ": back buffer";
    }
  }
}

TEST_P(KeptLooks, RepaintWithNothingChangedComposesNothing) {
  for (HWND control : controls_) {
    // The first repaint fills any kept looks the control lacks. The second, with nothing changed
    // in between, must add no misses and no unkept images. It must also add hits whenever the
    // first repaint moved any of the three counters.
    const long before = detail::lookMisses + detail::unkeptImages + detail::lookHits;
    repaint(control);
    // In opaque mode the engine leaves some controls (labels) to themselves.
    const bool drawn = detail::lookMisses + detail::unkeptImages + detail::lookHits != before;
    const long misses = detail::lookMisses, unkept = detail::unkeptImages, hits = detail::lookHits;
    repaint(control);
    EXPECT_EQ(detail::lookMisses - misses, 0) << nameOf(control) << ": looks composed again";
    EXPECT_EQ(detail::unkeptImages - unkept, 0) << nameOf(control) << ": images composed without a kept look";
    if (drawn) {
      EXPECT_GT(detail::lookHits - hits, 0) << nameOf(control) << ": no kept look shown";
    }
  }
}

TEST_P(KeptLooks, DestroyingTheWindowDropsItsLooks) {
  // Every control is painted first so that there are kept looks to drop. The pump lets the
  // window's destruction messages run, and TearDown then skips DestroyWindow because IsWindow is
  // false.
  for (HWND control : controls_) repaint(control);
  EXPECT_GT(keptLookCount(), 0);
  DestroyWindow(window_);
  pump();
  EXPECT_EQ(keptLookCount(), 0);
  EXPECT_TRUE(memoryImageRegistry.empty());
}

TEST_P(KeptLooks, AControlResizedOverAndOverKeepsABoundedNumberOfLooks) {
  HWND control = controls_.front();
  // The baseline is taken after every control has been painted once, so only the resized control's
  // new looks count. Forty one-pixel widenings give forty new sizes, yet the count may grow by at
  // most 32.
  for (HWND other : controls_) repaint(other);
  const int before = keptLookCount();
  // Forty sizes, each a look of its own rectangle.
  for (int i = 0; i < 40; ++i) {
    moveBy(control, 0, 0, 1, 0);
    repaint(control);
  }
  EXPECT_LE(keptLookCount(), before + 32) << nameOf(control);
}

// Only page 0 runs in both modes. Test names come out as, e.g.,
// Gallery/KeptLooks.RepaintWithNothingChangedComposesNothing/page0_opaque.
INSTANTIATE_TEST_SUITE_P(Gallery, KeptLooks,
                         testing::Values(Mode{0, true}, Mode{0, false}, Mode{1, true}, Mode{2, true}, Mode{3, true}),
                         modeName);

}  // namespace
