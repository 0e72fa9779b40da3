// The skinned gallery's look, pinned by reference pictures. For every state
// listed below, skingallery.exe is started on its page inside this test's Wine
// desktop, the state is brought about with real mouse input, and the screen
// area of the gallery's windows is compared pixel by pixel with
// pictures/page<N>-<state>.png.
//
// Environment: CW_REFERENCE_DIR (the pictures), CW_REFERENCE_OUTPUT (where a
// failing state leaves its actual and difference pictures) and
// CW_REFERENCE_UPDATE=1 (write the pictures instead of comparing; see
// tools/update-references.sh).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gallery_driver.h"
#include "picture.h"

using namespace reftest;

namespace {

// --- The states.

enum class Action {
  Rest,   // as started, the mouse parked
  Hover,  // the mouse on the control, its hover fade finished
  Focus,  // the control clicked, then the mouse parked
  Drop,   // the control clicked, its drop-down list open
};

struct State {
  Action action = Action::Rest;
  Target target;
  const char* name = "rest";
};

// Controls of the gallery window: direct children, picked by caption, or by
// class and place among the children of that class in creation order (the
// left column's edit is Edit 0 on every page, its list box ListBox 0).
Target control(const char* className, int index) { return Target{"SkinGalleryWindow", className, nullptr, index}; }
Target edit(int index) { return control("Edit", index); }
Target combo(int index) { return control("ComboBox", index); }
Target button(const char* text) { return Target{"SkinGalleryWindow", "Button", text, 0}; }
// Buttons of page 0's image-button window.
Target imageButton(const char* text) { return Target{"SkinGalleryImageButtons", "Button", text, 0}; }

State rest() { return State{}; }
State hot(Target target, const char* name = "hot") { return State{Action::Hover, target, name}; }
State focused(Target target, const char* name = "focus") { return State{Action::Focus, target, name}; }
State dropped(Target target, const char* name = "dropped") { return State{Action::Drop, target, name}; }

const char kPlain[] = "\xc6\xd5\xcd\xa8\xb0\xb4\xc5\xa5";  // "普通按钮"
const char kCancel[] = "\xc8\xa1\xcf\xfb";                  // "取消"
const char kSkin[] = "\xc6\xa4\xb7\xf4";                    // "皮肤"

struct PageStates {
  int page;
  std::vector<State> states;  // each one's picture: pictures/page<N>[-opaque|-dark]-<name>.png
  bool opaque = false;        // the gallery with opaque controls (--opaque)
  bool dark = false;          // the gallery with the dark skin (--dark)
};

// One line per gallery page. Page 0: edit 1 is "单行编辑框", combo 2 "下拉列表".
const PageStates kPageStates[] = {
    {0, {rest(), hot(button(kPlain)), hot(imageButton(kCancel), "image-hot"), focused(edit(1)), dropped(combo(2))}},
    {1, {rest()}},
    {2, {rest()}},
    {3, {rest()}},
    // Page 4: the everyday window, and the same with its skin switched off.
    {4, {rest(), focused(button(kSkin), "skin-off")}},
    {0, {rest()}, true},
    // The dark skin: every page's texts light on dark, disabled ones dimmer;
    // a hot button and a focused edit and a dropped combo box on page 0.
    {0, {rest(), hot(button(kPlain)), focused(edit(1)), dropped(combo(2))}, false, true},
    {1, {rest()}, false, true},
    {2, {rest()}, false, true},
    {3, {rest()}, false, true},
    {4, {rest()}, false, true},
};

struct Case {
  int page;
  State state;
  bool opaque;
  bool dark;
  std::string name() const {
    return "page" + std::to_string(page) + (opaque ? "-opaque-" : dark ? "-dark-" : "-") + state.name;
  }
};

void PrintTo(const Case& test, std::ostream* out) { *out << test.name(); }

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const PageStates& page : kPageStates)
    for (const State& state : page.states) cases.push_back(Case{page.page, state, page.opaque, page.dark});
  return cases;
}

// --- Where the look is not the same from run to run.

// The engine fades the right and bottom quarters of the gallery's background
// picture into an edge colour that it averages from pixels sampled at random
// (seeded with the tick count), so those bands of the gallery window come out
// a level or two lighter or darker from one start to the next. There, where no
// other window of the gallery covers them, a colour channel may differ from
// the reference by up to this many levels; everywhere else the match is exact.
const unsigned char kFadeBandTolerance = 5;

Tolerance fadeBandTolerance(const Gallery& gallery, const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  Tolerance tolerance(static_cast<size_t>(width) * height, 0);
  RECT window = {};
  GetWindowRect(gallery.window(), &window);
  OffsetRect(&window, -area.left, -area.top);
  // The bands start clear at three quarters; two pixels more for the
  // picture's smoothing.
  const int bandLeft = window.right - (window.right - window.left) / 4 - 2;
  const int bandTop = window.bottom - (window.bottom - window.top) / 4 - 2;
  for (int y = std::max<int>(0, window.top); y < std::min<int>(height, window.bottom); ++y)
    for (int x = std::max<int>(0, window.left); x < std::min<int>(width, window.right); ++x)
      if (x >= bandLeft || y >= bandTop) tolerance[static_cast<size_t>(y) * width + x] = kFadeBandTolerance;
  // Windows above the gallery window hide the bands where they cover them
  // (their window region: rounded corners let the bands show through).
  for (HWND other : gallery.windows()) {  // topmost first
    if (other == gallery.window()) break;
    RECT covered = {};
    GetWindowRect(other, &covered);
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    bool shaped = GetWindowRgn(other, shape) != ERROR;
    for (int y = std::max<int>(0, covered.top - area.top); y < std::min<int>(height, covered.bottom - area.top); ++y)
      for (int x = std::max<int>(0, covered.left - area.left); x < std::min<int>(width, covered.right - area.left); ++x)
        if (!shaped || PtInRegion(shape, x + area.left - covered.left, y + area.top - covered.top))
          tolerance[static_cast<size_t>(y) * width + x] = 0;
    DeleteObject(shape);
  }
  return tolerance;
}

// Wine's 32-bit GDI+ and GDI rasterise and measure text a little differently
// from its 64-bit ones: the captions of the skinned push buttons come out a
// few pixels different (so do toolbar captions and header items), and an
// edit's longest line a pixel wider or narrower,
// which moves its simulated scroll bar's thumb by a column; with the skin off,
// every control's text is the system's. In the 32-bit run those areas are
// left out of the comparison (everything else stays exact).
struct MaskContext {
  Tolerance* tolerance;
  RECT area;
  bool scaled = false;  // the display is not at 96 DPI
  bool plain = false;   // the window's skin is off: the system draws every control and its text
};

BOOL CALLBACK maskTextDependentControl(HWND control, LPARAM context) {
  auto* mask = reinterpret_cast<MaskContext*>(context);
  LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  bool pushButton = lstrcmpiA(name, "Button") == 0 && (style & BS_TYPEMASK) == BS_OWNERDRAW;
  bool scrollBar = GetPropA(control, "Mngd_zct") != nullptr;
  // Toolbar button captions, header items (text and gradient band), and the
  // IP-address field, whose dots sit where its fields end after their text.
  bool drawnText = lstrcmpiA(name, "ToolbarWindow32") == 0 || lstrcmpiA(name, "SysHeader32") == 0 ||
                   lstrcmpiA(name, "SysIPAddress32") == 0;
  // Above 96 DPI the outlines of progress bars and up-down controls are
  // 1.5-pixel anti-aliased pens, which the two builds of GDI+ rasterise a
  // level apart along their edges.
  bool scaledOutline = mask->scaled && (lstrcmpiA(name, "msctls_progress32") == 0 ||
                                        lstrcmpiA(name, "msctls_updown32") == 0);
  if (!IsWindowVisible(control) || (!pushButton && !scrollBar && !drawnText && !scaledOutline && !mask->plain))
    return TRUE;
  RECT r = {};
  GetWindowRect(control, &r);
  const int width = mask->area.right - mask->area.left, height = mask->area.bottom - mask->area.top;
  for (int y = std::max<int>(0, r.top - mask->area.top); y < std::min<int>(height, r.bottom - mask->area.top); ++y)
    for (int x = std::max<int>(0, r.left - mask->area.left); x < std::min<int>(width, r.right - mask->area.left); ++x)
      (*mask->tolerance)[static_cast<size_t>(y) * width + x] = 255;
  return TRUE;
}

void maskTextDependentAreas(const Gallery& gallery, const RECT& area, Tolerance& tolerance) {
  if (sizeof(void*) != 4) return;
  HDC screen = GetDC(nullptr);
  const bool scaled = GetDeviceCaps(screen, LOGPIXELSY) != 96;
  ReleaseDC(nullptr, screen);
  for (HWND window : gallery.windows()) {
    MaskContext context{&tolerance, area, scaled, GetPropA(window, "Hw_lbID") == nullptr};
    EnumChildWindows(window, maskTextDependentControl, reinterpret_cast<LPARAM>(&context));
  }
}

// Wine's IP-address control, under Wine's own light theme, draws its separator
// glyphs in a text colour it never sets (an unread theme colour): black or a
// stray colour, depending on what the call that paints it left behind. The
// gaps between its fields are left out of the comparison on every build.
BOOL CALLBACK maskAddressSeparators(HWND control, LPARAM context) {
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  if (lstrcmpiA(name, "SysIPAddress32") != 0 || !IsWindowVisible(control)) return TRUE;
  auto* mask = reinterpret_cast<MaskContext*>(context);
  RECT outer = {};
  GetWindowRect(control, &outer);
  const int width = mask->area.right - mask->area.left, height = mask->area.bottom - mask->area.top;
  HWND field = FindWindowExA(control, nullptr, "Edit", nullptr);
  for (HWND next = field ? FindWindowExA(control, field, "Edit", nullptr) : nullptr; next;
       field = next, next = FindWindowExA(control, next, "Edit", nullptr)) {
    RECT left = {}, right = {};
    GetWindowRect(field, &left);
    GetWindowRect(next, &right);
    for (int y = std::max<int>(0, outer.top - mask->area.top); y < std::min<int>(height, outer.bottom - mask->area.top); ++y)
      for (int x = std::max<int>(0, left.right - mask->area.left); x < std::min<int>(width, right.left - mask->area.left); ++x)
        (*mask->tolerance)[static_cast<size_t>(y) * width + x] = 255;
  }
  return TRUE;
}

Tolerance toleranceFor(const Gallery& gallery, const RECT& area) {
  Tolerance tolerance = fadeBandTolerance(gallery, area);
  maskTextDependentAreas(gallery, area, tolerance);
  MaskContext context{&tolerance, area};
  for (HWND window : gallery.windows()) EnumChildWindows(window, maskAddressSeparators, reinterpret_cast<LPARAM>(&context));
  return tolerance;
}

// --- Where the pictures live.

std::string fromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  std::string path = windowsPath(value && *value ? value : fallback);
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path;
}

std::string referenceDirectory() { return fromEnvironment("CW_REFERENCE_DIR", CW_REFERENCE_DEFAULT_DIR); }
std::string outputDirectory() { return fromEnvironment("CW_REFERENCE_OUTPUT", CW_REFERENCE_DEFAULT_OUTPUT); }

bool updating() {
  const char* value = std::getenv("CW_REFERENCE_UPDATE");
  return value && *value && std::string(value) != "0";
}

void makeDirectories(const std::string& path) {
  for (size_t at = path.find_first_of("\\/", 3); at != std::string::npos; at = path.find_first_of("\\/", at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  CreateDirectoryA(path.c_str(), nullptr);
}

std::string box(const RECT& r) {
  std::ostringstream text;
  text << "x " << r.left << ".." << r.right - 1 << ", y " << r.top << ".." << r.bottom - 1;
  return text.str();
}

// Leaves the actual picture (and the difference picture, when there is one)
// in the output folder; returns a line naming them.
std::string keepForInspection(const std::string& name, const Picture& actual, const Picture* difference) {
  std::string folder = outputDirectory(), error;
  makeDirectories(folder);
  std::string written;
  if (savePng(folder + name + ".actual.png", actual, error))
    written += folder + name + ".actual.png";
  else
    written += "(cannot write the actual picture: " + error + ")";
  if (difference) {
    if (savePng(folder + name + ".diff.png", *difference, error))
      written += ", " + folder + name + ".diff.png";
    else
      written += " (cannot write the difference picture: " + error + ")";
  }
  return written;
}

// Compares `actual` (the screen's `area`) with the state's reference picture,
// or writes it in update mode when it differs.
void checkReference(const std::string& name, const Picture& actual, const Gallery& gallery, const RECT& area) {
  const std::string path = referenceDirectory() + name + ".png";
  Picture expected;
  std::string error;
  bool have = loadPng(path, expected, error);
  const bool sameSize = have && expected.width == actual.width && expected.height == actual.height;
  Difference difference;
  const Tolerance tolerance = toleranceFor(gallery, area);
  if (sameSize) difference = compare(expected, actual, tolerance);
  if (updating()) {
    if (sameSize && difference.count == 0) return;  // unchanged: the file stays as it is
    const Picture written = sameSize ? takeChanges(expected, actual, tolerance) : actual;
    ASSERT_TRUE(savePng(path, written, error)) << path << ": " << error;
    std::printf("reference: wrote %s\n", path.c_str());
    return;
  }
  if (!have) {
    ADD_FAILURE() << name << ": no reference picture " << path << " (" << error
                  << "); run tools/update-references.sh. Actual picture: "
                  << keepForInspection(name, actual, nullptr);
    return;
  }
  if (!sameSize) {
    ADD_FAILURE() << name << ": the gallery's windows cover " << actual.width << " x " << actual.height
                  << " pixels, the reference " << expected.width << " x " << expected.height
                  << ". Actual picture: " << keepForInspection(name, actual, nullptr);
    return;
  }
  // Wine's 32-bit GDI+ also anti-aliases a few edge pixels of rounded shapes
  // differently (a handful per picture); the 32-bit run lets that many pass.
  const int kStrayEdgePixels32 = sizeof(void*) == 4 ? 16 : 0;
  if (difference.count <= kStrayEdgePixels32) {
    // Pictures of an earlier failure would only mislead.
    DeleteFileA((outputDirectory() + name + ".actual.png").c_str());
    DeleteFileA((outputDirectory() + name + ".diff.png").c_str());
    return;
  }
  POINT centre = {area.left + (difference.firstRegion.left + difference.firstRegion.right) / 2,
                  area.top + (difference.firstRegion.top + difference.firstRegion.bottom) / 2};
  ADD_FAILURE() << name << ": " << difference.count << " pixels differ from " << path << ", within "
                << box(difference.bounds) << ". First region: " << box(difference.firstRegion) << ", "
                << difference.firstRegionCount << " pixels, over " << gallery.describeWindowAt(centre)
                << ". Pictures: " << keepForInspection(name, actual, &difference.picture);
}

// --- The test.

class GalleryLook : public testing::TestWithParam<Case> {};

TEST_P(GalleryLook, MatchesReference) {
  const Case& test = GetParam();
  parkMouse();  // nothing hovered while the gallery starts
  Gallery gallery;
  std::string error;
  ASSERT_TRUE(gallery.start(test.page, test.opaque, test.dark, error)) << error;

  // Long enough a stillness to see the end of a hover fade (9 blends, 20 ms
  // apart) and any late repaint; the caret's blinking is masked.
  const DWORD kStill = 700;
  Picture picture = gallery.settledPicture(kStill);
  ASSERT_FALSE(picture.empty()) << "the gallery never held still";

  if (test.state.action != Action::Rest) {
    HWND target = gallery.find(test.state.target);
    ASSERT_TRUE(target) << test.name() << ": no " << test.state.target.className << " "
                        << (test.state.target.text ? utf8(test.state.target.text)
                                                   : std::to_string(test.state.target.index))
                        << " in " << test.state.target.window;
    moveMouse(centreOf(target));
    if (test.state.action == Action::Focus || test.state.action == Action::Drop) click();
    if (test.state.action == Action::Focus) parkMouse();
    ASSERT_TRUE(gallery.waitForChange(picture, 5000)) << test.name() << ": the input changed nothing on the screen";
    picture = gallery.settledPicture(kStill);
    ASSERT_FALSE(picture.empty()) << test.name() << ": the gallery never held still";
  }

  checkReference(test.name(), picture, gallery, gallery.area());
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryLook, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.name();
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Every picture in the folder belongs to a listed state; update mode deletes
// the pictures of states no longer listed.
TEST(ReferencePictures, BelongToListedStates) {
  std::set<std::string> listed;
  for (const Case& test : allCases()) {
    EXPECT_TRUE(listed.insert(test.name() + ".png").second) << "two states named " << test.name();
  }
  const std::string folder = referenceDirectory();
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA((folder + "*.png").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = found.cFileName;
    if (listed.count(name)) continue;
    if (updating()) {
      EXPECT_TRUE(DeleteFileA((folder + name).c_str())) << "cannot delete " << folder << name;
      std::printf("reference: deleted %s%s\n", folder.c_str(), name.c_str());
    } else {
      ADD_FAILURE() << folder << name << " belongs to no listed state; run tools/update-references.sh";
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace
