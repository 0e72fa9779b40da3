// Skinned lists and views: real list boxes, simple combo lists, list views,
// tree views, IP-address and date-time fields of a skinned window, driven with
// real messages and input, pixels read back.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "skin/controls/edit.h"
#include "skin/controls/list.h"
#include "skin/controls/scroll_bar.h"
#include "skin/core/engine_state.h"
#include "skin/core/look_cache.h"
#include "skin/core/primitives.h"
#include "skin/skin.h"
#include "engine_counts.h"
#include "test_colours.h"
#include "test_windows.h"

using namespace skin;

namespace {

class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    startEngine();
    // The flags register every common-control class the tests create: list views, tree views,
    // IP-address fields (internet classes), date-time pickers, and the toolbar class (bar classes)
    // used by the owner-draw host. Without this registration, CreateWindowExA for those class
    // names would return null.
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_INTERNET_CLASSES |
                                                   ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
  }
};
// Because the environment is registered in a namespace-scope initializer, it exists before gtest
// runs any test. gtest owns the pointer from here on, so it is never deleted in this file.
testing::Environment* const engineEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

// Colour the host window is skinned with. Expected tints are not computed from this constant
// directly. They are blended from the pixel actually seen beside a control (backgroundBeside).
constexpr COLORREF kBackground = RGB(40, 90, 150);
// Accent colour that the expected hot and focused frame lines are blended from.
constexpr COLORREF kAccent = 0x00DDCA22;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Key colour. In transparent mode it is expected as a tree view's background colour, and it must
// never reach the screen inside any control's client area.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

using testsupport::hostClass;
using testsupport::moveCursorTo;
using testsupport::pump;
using testsupport::waitFor;
using testsupport::settle;
using testsupport::moveAndSettle;

// --- Colours.
using testsupport::channel;
using testsupport::blend;
using testsupport::closeTo;
using testsupport::brightness;
using testsupport::hex;
// Screen coordinates of the whole window, frame included. If GetWindowRect fails, the zeroed
// rectangle comes back unchanged.
RECT windowRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

using testsupport::Snapshot;

// --- Input.
void parkCursor() { moveAndSettle(1000, 740); }

// A skinned window with a plain background colour; its controls are added
// before skin() and it is destroyed at the end of the test.
class Host {
 public:
  // controlAlpha given: transparent-controls mode; none: opaque controls.
  explicit Host(std::optional<int> controlAlpha = 160, bool hoverTracking = false) {
    // The control options are process-wide, so each Host sets them before any of its controls
    // exists. The destructor puts back the defaults (alpha 160, no hover tracking) so that the
    // next test starts from the same state.
    setControlOptions(true, controlAlpha);
    setHoverTracking(hoverTracking);
    // A 760 x 560 popup that stays hidden until skin(), so every control added before skinning is
    // created inside a hidden parent.
    window_ = CreateWindowExA(0, hostClass(), "lists", WS_POPUP, 0, 0, 760, 560, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  }
  ~Host() {
    // IsWindow covers tests that destroyed the window themselves. pump() then lets the messages
    // caused by destruction be handled before the options are reset.
    if (IsWindow(window_)) DestroyWindow(window_);
    pump();
    setControlOptions(true, 160);
    setHoverTracking(false);
  }
  HWND window() const { return window_; }

  // Every child gets WS_CHILD | WS_VISIBLE and a null menu handle, so all control ids are zero.
  // Tests therefore find controls by handle, never by id.
  HWND add(const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
    return CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window_, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  HWND addListBox(DWORD style, DWORD exStyle, int x, int y, int w, int h, int items = 30) {
    HWND list = add("ListBox", "", LBS_NOTIFY | style, exStyle, x, y, w, h);
    // Items are named "item 1" to "item n". The temporary std::string lives until the end of the
    // SendMessageA statement, which covers the whole call.
    for (int i = 1; i <= items; ++i)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
    return list;
  }
  HWND addSimpleCombo(DWORD style, int x, int y, int w, int h) {
    // CBS_SIMPLE keeps the list shown permanently below the edit. The list always holds the same
    // five items.
    HWND combo = add("ComboBox", "", CBS_SIMPLE | WS_VSCROLL | style, 0, x, y, w, h);
    for (const char* item : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"})
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return combo;
  }
  HWND addListView(DWORD style, int x, int y, int w, int h, int rows = 20) {
    // The column is 30 pixels narrower than the control, which leaves room for the vertical scroll
    // bar and the client edge. LVM_SETITEMCOUNT sizes the view for all rows up front, and
    // WM_SETREDRAW FALSE keeps the individual inserts from repainting it.
    HWND view = add(WC_LISTVIEWA, "", LVS_REPORT | style, WS_EX_CLIENTEDGE, x, y, w, h);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = w - 30;
    column.pszText = const_cast<char*>("Name");
    SendMessageA(view, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    SendMessageA(view, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
    SendMessageA(view, WM_SETREDRAW, FALSE, 0);
    // Row labels count from 1 while iItem counts from 0, so "row i+1" lands at index i.
    for (int i = 0; i < rows; ++i) {
      std::string text = "row " + std::to_string(i + 1);
      LVITEMA item = {};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = const_cast<char*>(text.c_str());
      SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(view, WM_SETREDRAW, TRUE, 0);
    return view;
  }
  HWND addTreeView(int x, int y, int w, int h) {
    // Builds one root with three children. Expanding the root makes all four items visible with
    // lines and a button drawn.
    HWND tree = add(WC_TREEVIEWA, "", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, WS_EX_CLIENTEDGE, x, y, w, h);
    TVINSERTSTRUCTA insert = {};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>("Root");
    // The returned root handle becomes the parent of the next three inserts. The same
    // TVINSERTSTRUCTA is reused, with only hParent and pszText changed.
    auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    for (const char* name : {"First", "Second", "Third"}) {
      insert.hParent = root;
      insert.item.pszText = const_cast<char*>(name);
      SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
    }
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    return tree;
  }
  HWND addAddress(int x, int y, DWORD exStyle = WS_EX_CLIENTEDGE) {
    HWND address = add(WC_IPADDRESSA, "", 0, exStyle, x, y, 200, 26);
    // All four octets are filled, so each of the four field edits has text to draw.
    SendMessageA(address, IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 20, 30, 40));
    return address;
  }
  // Unlike the other add helpers, this one gives the picker no client edge.
  HWND addDatePicker(int x, int y) { return add(DATETIMEPICK_CLASSA, "", DTS_SHORTDATEFORMAT, 0, x, y, 200, 26); }

  // With backgroundAlpha 255 the skinned background is fully opaque. The window is shown only
  // after applySkin. skin() then waits until the window is in the foreground and settled, because
  // the hover and focus tests depend on the window receiving real input.
  void skin() {
    SkinOptions options;
    options.backgroundColour = kBackground;
    options.backgroundAlpha = 255;
    applySkin(window_, options);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    // SetForegroundWindow can be refused or take effect late, so the code polls the result instead
    // of reading the call's return value.
    waitFor([&] { return GetForegroundWindow() == window_; });
    settle();
  }

  SkinRecord& record() { return skinRegistry[registryIndexOf()]; }
  // Registry slots are numbered from 1 to count(). A linear search on the window handle finds this
  // host's slot. 0 comes back when no slot holds the handle.
  int registryIndexOf() const {
    for (int i = 1; i <= skinRegistry.count(); ++i)
      if (skinRegistry[i].hwnd == window_) return i;
    return 0;
  }
  // The window's background as shown just left of a control.
  COLORREF backgroundBeside(HWND control) const {
    // The sample point is 4 pixels left of the control's outer edge and 3 pixels down from its
    // top, which is the host's own background next to the control.
    RECT r = windowRect(control);
    return Snapshot(window_).atScreen(r.left - 4, r.top + 3);
  }

 private:
  HWND window_ = nullptr;
};

// For a CBS_SIMPLE combo, hwndList is the child list that is always shown. That child, not the
// combo, is the window that gets the list record.
HWND comboList(HWND combo) {
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info.hwndList;
}

// Moves the real cursor over a control and waits until it took the list hover
// (moveUntil) and all the move caused has happened.
bool hover(HWND control, int dx = 6) {
  // The cursor goes dx pixels in from the left edge, at the vertical middle. The predicate checks
  // for a null record before reading hot, so for a control without a list record hover() returns
  // false.
  RECT r = windowRect(control);
  bool hot = testsupport::moveUntil(r.left + dx, (r.top + r.bottom) / 2,
                                    [&] { return listRecordOf(control) && listRecordOf(control)->hot; });
  // Settling after the hover is seen lets the repaint that the hover started finish before callers
  // read pixels.
  settle();
  return hot;
}

// The list kinds, each made in a host window.
struct KindCase {
  const char* name;
  std::function<HWND(Host&)> make;  // returns the control that gets the list record
};

// gtest finds PrintTo by argument-dependent lookup and uses it to print a parameter in failure
// output instead of dumping its bytes. The same holds for the other PrintTo overloads below.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// A list box of 30 items, the first selected.
HWND makeListBox(Host& h) {
  // Thirty items cannot fit in 160 pixels, so WS_VSCROLL gives a shown bar, which the scroll tests
  // move. The first item is selected so the list has a selected row.
  HWND list = h.addListBox(WS_VSCROLL, WS_EX_CLIENTEDGE, 40, 40, 200, 160);
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  return list;
}
// The combo itself is created, but the function returns its list child.
HWND makeComboList(Host& h) { return comboList(h.addSimpleCombo(0, 40, 40, 200, 160)); }
// Forty rows overflow the 200-pixel-high view, so the view has a vertical bar to follow.
HWND makeListView(Host& h) { return h.addListView(0, 40, 40, 300, 200, 40); }
HWND makeTreeView(Host& h) { return h.addTreeView(40, 40, 200, 160); }
HWND makeAddress(Host& h) { return h.addAddress(40, 40); }
HWND makeDatePicker(Host& h) { return h.addDatePicker(40, 40); }

// Used by RandomMessages. The instantiation names the tests by index, and the name field is
// printed only as the parameter.
const KindCase kKinds[] = {
    {"list box", makeListBox},       {"simple combo list", makeComboList}, {"list view", makeListView},
    {"tree view", makeTreeView},     {"IP-address field", makeAddress},    {"date-time picker", makeDatePicker},
};

// ============================================================================
// Which controls are skinned.

struct SkinnedCase {
  const char* name;
  std::function<HWND(Host&)> make;
  // Whether skinning is expected to give the control a list record and ListWindowProc.
  bool skinned;
  bool overlays;  // simulated bars made for it
};

void PrintTo(const SkinnedCase& c, std::ostream* os) { *os << c.name; }

// For each class and style, checks four things. The control gets a list record exactly when
// expected. Its procedure is ListWindowProc exactly then. It carries its host's registry index.
// Simulated bars exist exactly where expected.
class Skinning : public testing::TestWithParam<SkinnedCase> {};

TEST_P(Skinning, RecordProcedureAndBarsFollowClassAndStyle) {
  const SkinnedCase& c = GetParam();
  Host host;
  HWND control = c.make(host);
  ASSERT_NE(control, nullptr);
  host.skin();
  ListRecord* record = listRecordOf(control);
  auto proc = testsupport::procedureOf(control);
  EXPECT_EQ(record != nullptr, c.skinned) << c.name;
  EXPECT_EQ(proc == ListWindowProc, c.skinned) << c.name;
  if (!record) return;
  // The Hw_FuID property holds the host's registry index as a handle-sized integer, so the
  // expected value goes through the same int-to-handle cast.
  EXPECT_EQ(GetPropA(control, "Hw_FuID"), reinterpret_cast<HANDLE>(static_cast<INT_PTR>(host.registryIndexOf())));
  EXPECT_EQ(record->vScrollOverlay != nullptr, c.overlays) << c.name;
  EXPECT_EQ(record->hScrollOverlay != nullptr, c.overlays) << c.name;
  if (c.overlays) {
    // Over the real vertical bar when the control shows one, else a hidden placeholder.
    bool hasBar = (GetWindowLongPtrA(control, GWL_STYLE) & WS_VSCROLL) != 0;
    // The vertical overlay is visible exactly when the control itself has WS_VSCROLL.
    EXPECT_EQ(IsWindowVisible(record->vScrollOverlay) != FALSE, hasBar) << c.name;
    // The overlay's Mngd_zct property points back at the list it belongs to.
    EXPECT_EQ(GetPropA(record->vScrollOverlay, "Mngd_zct"), control);
  }
}

// The cases are named by index because their names contain spaces, commas and hyphens, which gtest
// does not allow in test names. The owner-drawn combo list, the list view with LVS_SORTASCENDING
// (style bit 0x10) and the static are expected to stay unskinned.
INSTANTIATE_TEST_SUITE_P(
    Classes, Skinning,
    testing::Values(
        SkinnedCase{"list box", makeListBox, true, true},
        SkinnedCase{"simple combo list", makeComboList, true, false},
        SkinnedCase{"owner-drawn fixed combo list",
                    [](Host& h) { return comboList(h.addSimpleCombo(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 40, 40, 200, 160)); },
                    false, false},
        SkinnedCase{"list view", makeListView, true, true},
        SkinnedCase{"list view with style bit 0x10",
                    [](Host& h) { return h.addListView(LVS_SORTASCENDING, 40, 40, 300, 200, 5); }, false, false},
        SkinnedCase{"tree view", makeTreeView, true, true},
        SkinnedCase{"IP-address field", makeAddress, true, false},
        SkinnedCase{"date-time picker", makeDatePicker, true, false},
        SkinnedCase{"static", [](Host& h) { return h.add("Static", "x", 0, 0, 40, 40, 100, 20); }, false, false}),
    [](const testing::TestParamInfo<SkinnedCase>& info) { return std::to_string(info.index); });

// Runs both modes with a fresh Host each time. In transparent mode only, the list view's text
// background becomes CLR_NONE and the tree view's background becomes the magenta key colour.
TEST(SkinningModes, TransparentModePreparesViewsAndAddressFields) {
  for (bool transparent : {true, false}) {
    // Following Host's contract, nullopt selects opaque controls.
    Host host(transparent ? std::optional<int>(160) : std::nullopt);
    HWND view = makeListView(host);
    HWND tree = host.addTreeView(400, 40, 200, 160);
    HWND address = host.addAddress(40, 300);
    HWND combo = host.addSimpleCombo(0, 400, 300, 200, 160);
    host.skin();
    SCOPED_TRACE(transparent ? "transparent controls" : "opaque controls");
    EXPECT_EQ(SendMessageA(view, LVM_GETTEXTBKCOLOR, 0, 0) == static_cast<LRESULT>(CLR_NONE), transparent);
    EXPECT_EQ(SendMessageA(tree, TVM_GETBKCOLOR, 0, 0) == static_cast<LRESULT>(kMagenta), transparent);
    int fields = 0;
    // The comma expression advances to the next Edit child and counts the one just checked. In
    // transparent mode every field must have an edit record and a Kj_Jzzts property of 0x606060;
    // in opaque mode a field must have no edit record.
    for (HWND field = FindWindowExA(address, nullptr, "Edit", nullptr); field;
         field = FindWindowExA(address, field, "Edit", nullptr), ++fields) {
      EXPECT_EQ(editRecordOf(field) != nullptr, transparent);
      if (transparent) {
        EXPECT_EQ(GetPropA(field, "Kj_Jzzts"), reinterpret_cast<HANDLE>(0x606060));
      }
    }
    // Exactly four Edit children are expected, one per octet.
    EXPECT_EQ(fields, 4);
    // The combo list loses its border styles either way.
    HWND list = comboList(combo);
    EXPECT_EQ(GetWindowLongPtrA(list, GWL_STYLE) & WS_BORDER, 0);
    // The combo list must have none of the three edge extended styles left.
    EXPECT_EQ(GetWindowLongPtrA(list, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME), 0);
  }
}

// Child-control skinning is switched off between building the Host and skinning it, so none of the
// three controls may get a list record.
TEST(SkinningModes, NothingWhenChildControlsAreNotSkinned) {
  Host host;
  // This call replaces the options the Host constructor set, before skin() runs for this window.
  setControlOptions(false, 160);
  std::vector<HWND> controls;
  controls.push_back(makeListBox(host));
  controls.push_back(host.addTreeView(300, 40, 200, 160));
  controls.push_back(host.addAddress(40, 300));
  host.skin();
  for (HWND control : controls) EXPECT_EQ(listRecordOf(control), nullptr);
  // Even with nothing skinned, the window record holds one list slot, and that slot's handle stays
  // null.
  EXPECT_EQ(host.record().listRecords.count(), 1);
  EXPECT_EQ(host.record().listRecords[1].hwnd, nullptr);
}

// ============================================================================
// The frame.

struct FrameCase {
  const char* name;
  std::optional<int> controlAlpha;
  bool hoverTracking;
  // kNormal means the focus is on the other list and the cursor is parked away. kHot means the
  // cursor rests over the list. kFocused means the list has the keyboard focus.
  enum { kNormal, kHot, kFocused } state;
  // Expected colours of the three ring pixels from the outside in, from the
  // ring fill F.
  std::function<COLORREF(COLORREF)> ring[3];
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class Frame : public testing::TestWithParam<FrameCase> {};

// The helpers for expected ring pixels: the fill itself, or a line blended over the fill with the
// accent at weight 200 or with black at weight 90.
COLORREF fillOnly(COLORREF f) { return f; }
COLORREF accentLine(COLORREF f) { return blend(f, kAccent, 200); }
COLORREF blackLine(COLORREF f) { return blend(f, kBlack, 90); }

// A list box with a plain border and a sunken edge has a 3-pixel ring, wide
// enough to tell a 1-pixel from a 2-pixel line.
TEST_P(Frame, RingShowsStateAndWidth) {
  // The test checks that the ring's three pixels show the frame line (accent when hot or focused,
  // black otherwise) and its width for the given mode and state.
  const FrameCase& c = GetParam();
  parkCursor();
  Host host(c.controlAlpha, c.hoverTracking);
  // Each three-item list has WS_BORDER (1 pixel) plus WS_EX_CLIENTEDGE (2 pixels), which gives the
  // 3-pixel ring asserted below. The second list takes the focus, so the first starts neither
  // focused nor hot.
  HWND list = host.addListBox(WS_BORDER, WS_EX_CLIENTEDGE, 60, 60, 200, 150, 3);
  HWND other = host.addListBox(WS_BORDER, WS_EX_CLIENTEDGE, 300, 60, 200, 150, 3);
  host.skin();
  SetFocus(other);
  settle();
  RECT r = windowRect(list);
  POINT origin = {0, 0};
  ClientToScreen(list, &origin);
  // The client origin minus the window's left edge is the left frame width. A value of 3 confirms
  // the layout that the ring[] expectations assume.
  ASSERT_EQ(origin.x - r.left, 3) << "ring width";
  // In transparent mode, the fill is white blended at controlAlpha over the background seen beside
  // the list. For example, with alpha 160 the fill is blend(seen background, white, 160). In
  // opaque mode the fill is plain white.
  COLORREF fill = c.controlAlpha ? blend(host.backgroundBeside(list), kWhite, *c.controlAlpha) : kWhite;
  if (c.state == FrameCase::kHot) {
    // dx 40 puts the cursor well inside the list, away from the ring pixels being sampled.
    ASSERT_TRUE(hover(list, 40));
  }
  if (c.state == FrameCase::kFocused) SetFocus(list);
  int w = r.right - r.left, h = r.bottom - r.top;
  // For ring index i, samples pixel i inward from the left, right and top edges at their
  // midpoints. For a 200-pixel-wide list and i = 1, that means x 1, x 198 and y 1. Any mismatch
  // fails, and when why is given it receives the first mismatch.
  auto matches = [&](const Snapshot& shot, std::string* why) {
    for (int i = 0; i < 3; ++i) {
      COLORREF expected = c.ring[i](fill);
      // Left, right and top edges, away from the corners.
      COLORREF seen[] = {shot.in(list, i, h / 2), shot.in(list, w - 1 - i, h / 2), shot.in(list, w / 2, i)};
      for (COLORREF pixel : seen)
        if (!closeTo(pixel, expected)) {
          if (why) *why = "ring pixel " + std::to_string(i) + " shows " + hex(pixel) + ", expected " + hex(expected);
          return false;
        }
    }
    return true;
  };
  std::string why;
  // Polls until every pixel matches, then evaluates once more with why filled in, so a timeout
  // reports the pixel that was wrong. An empty why means the last snapshot matched.
  EXPECT_TRUE(waitFor([&] { return matches(Snapshot(host.window()), nullptr); }));
  matches(Snapshot(host.window()), &why);
  EXPECT_EQ(why, "") << c.name;
  // The cursor is moved away so the next test does not start with it over a control.
  parkCursor();
}

// Only the hot state with hover tracking expects a 2-pixel accent line. Every other case expects a
// 1-pixel line with plain fill for the two inner pixels.
INSTANTIATE_TEST_SUITE_P(
    Looks, Frame,
    testing::Values(
        FrameCase{"normal", 160, false, FrameCase::kNormal, {blackLine, fillOnly, fillOnly}},
        FrameCase{"normal, opaque controls", std::nullopt, false, FrameCase::kNormal, {blackLine, fillOnly, fillOnly}},
        FrameCase{"focused", 160, false, FrameCase::kFocused, {accentLine, fillOnly, fillOnly}},
        FrameCase{"focused, hover tracking", 160, true, FrameCase::kFocused, {accentLine, fillOnly, fillOnly}},
        FrameCase{"hot, no hover tracking: 1 pixel", 160, false, FrameCase::kHot, {accentLine, fillOnly, fillOnly}},
        // A 2-pixel pen along the rectangle inset by one covers the two outer pixels.
        FrameCase{"hot, hover tracking: 2 pixels", 160, true, FrameCase::kHot, {accentLine, accentLine, fillOnly}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::to_string(info.index); });

// Marks the frame's top-left pixel of a control's window green; a repaint of
// the frame paints it over.
void markFrame(HWND control) {
  // GetWindowDC uses window coordinates, so (0, 0) is the outer corner of the frame, not a client
  // pixel.
  HDC dc = GetWindowDC(control);
  SetPixel(dc, 0, 0, RGB(0, 255, 0));
  ReleaseDC(control, dc);
}

// Pure green is compared exactly, so any repaint of the frame corner removes the match.
bool markShows(HWND host, HWND control) { return Snapshot(host).in(control, 0, 0) == RGB(0, 255, 0); }

// Checks that the hot frame is painted once when the cursor enters a list, and not again for moves
// inside it.
TEST(HoverFrame, PaintedOncePerEntry) {
  parkCursor();
  Host host;
  HWND list = host.addListBox(0, WS_EX_CLIENTEDGE, 60, 60, 200, 150, 3);
  HWND other = host.addListBox(0, WS_EX_CLIENTEDGE, 300, 60, 200, 150, 3);
  host.skin();
  RECT r = windowRect(list);
  // With the list hovered and every paint done, marks its frame and moves
  // about inside it: whether the mark is still there once the moves were
  // handled. A round that a late pointer event of earlier input reached is
  // made again.
  auto markSurvivesMovesInside = [&] {
    // Up to three rounds are tried. A round is dropped when the first move fails, when pointer
    // input is seen outside r, or when the list is not hot.
    for (int round = 0; round < 3; ++round) {
      if (!moveAndSettle(r.left + 20, r.top + 40) || !testsupport::movesOnlyWithin(r) || !listRecordOf(list)->hot)
        continue;
      markFrame(list);
      bool clean = true;
      for (int i = 0; i < 6; ++i)
        clean = moveAndSettle(r.left + 30 + 7 * i, r.top + 40 + 5 * i) && testsupport::movesOnlyWithin(r) && clean;
      if (!clean) continue;
      return markShows(host.window(), list);
    }
    // Reached only after all three rounds were dropped.
    ADD_FAILURE() << "every round met a late pointer event";
    return false;
  };
  ASSERT_TRUE(hover(list, 20));
  EXPECT_TRUE(markSurvivesMovesInside()) << "a move inside the same list repainted its frame";
  // After the mouse was over another list, entering paints the hot frame again.
  ASSERT_TRUE(hover(other, 20));
  moveCursorTo(r.left + 20, r.top + 40);
  EXPECT_TRUE(waitFor([&] { return !markShows(host.window(), list); })) << "re-entry did not repaint";
  parkCursor();
}

// With hover tracking, pixel (0, 40) shows the accent line while the list is hot. After the cursor
// leaves, it must go back to the black line, and both hot and hoverTracked must drop to 0.
TEST(HoverFrame, LeavingRepaintsNormalFrameWithHoverTracking) {
  parkCursor();
  Host host(160, true);
  HWND list = host.addListBox(0, WS_EX_CLIENTEDGE, 60, 60, 200, 150, 3);
  host.skin();
  COLORREF fill = blend(host.backgroundBeside(list), kWhite, 160);
  ASSERT_TRUE(hover(list, 20));
  EXPECT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).in(list, 0, 40), blend(fill, kAccent, 200)); }));
  // The hover notice is awaited before the cursor leaves, so the leave is tested from the fully
  // hover-tracked state.
  EXPECT_TRUE(waitFor([&] { return listRecordOf(list)->hoverTracked == 1; })) << "no hover notice";
  parkCursor();
  EXPECT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).in(list, 0, 40), blend(fill, kBlack, 90)); }))
      << hex(Snapshot(host.window()).in(list, 0, 40));
  EXPECT_EQ(listRecordOf(list)->hot, 0);
  EXPECT_EQ(listRecordOf(list)->hoverTracked, 0);
}

// A list box without border styles, and a combo's list, get no hot frame. The pixels at x 0 and 1,
// 4 rows above the bottom, must not change on hover.
TEST(HoverFrame, NoneForBorderlessListBoxOrComboList) {
  parkCursor();
  Host host(160, true);
  HWND borderless = host.addListBox(0, 0, 60, 60, 200, 150, 3);
  HWND list = comboList(host.addSimpleCombo(0, 300, 60, 200, 160));
  host.skin();
  for (HWND control : {borderless, list}) {
    RECT r = windowRect(control);
    int h = r.bottom - r.top;
    Snapshot before(host.window());
    ASSERT_TRUE(hover(control, 30));
    settle();
    Snapshot after(host.window());
    for (int x : {0, 1})
      EXPECT_EQ(after.in(control, x, h - 4), before.in(control, x, h - 4)) << "frame drawn at x " << x;
    // The left pixel is also compared, with tolerance 20, against what an accent line over the
    // earlier pixel would look like.
    EXPECT_FALSE(closeTo(after.in(control, 0, h - 4), blend(before.in(control, 0, h - 4), kAccent, 200), 20));
  }
  parkCursor();
}

// The frame leaves the simulated scroll bars alone.
TEST(HoverFrame, KeepsSimulatedScrollBar) {
  // Records the overlay's pixels, then hovers and focuses the list. The bar's pixels must not
  // change.
  parkCursor();
  Host host;
  HWND list = makeListBox(host);
  host.skin();
  HWND bar = listRecordOf(list)->vScrollOverlay;
  ASSERT_TRUE(IsWindowVisible(bar));
  RECT b = windowRect(bar);
  // Samples every third row of the bar's middle column, from top to bottom of the overlay.
  auto column = [&](const Snapshot& shot) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < b.bottom - b.top; y += 3) pixels.push_back(shot.in(bar, (b.right - b.left) / 2, y));
    return pixels;
  };
  std::vector<COLORREF> before = column(Snapshot(host.window()));
  ASSERT_TRUE(hover(list, 30));
  // Hover and focus together put the list's frame in both hot and focused states before the bar is
  // compared.
  SetFocus(list);
  settle();
  EXPECT_EQ(column(Snapshot(host.window())), before);
  parkCursor();
}

// ============================================================================
// Client areas: painted by the controls themselves, or rendered over the tint.

// A point of the client area where the control draws no content of its own.
POINT emptyPointOf(HWND control) {
  // For an IP-address field, returns the point halfway across the gap between the first two field
  // edits, 5 pixels below the top of the client area. For a date picker, returns a point 30 pixels
  // from the right at mid-height. For every other kind, returns a point 6 pixels in and 4 pixels
  // above the client bottom.
  RECT c = {};
  GetClientRect(control, &c);
  std::string kind = className(control);
  if (kind == "SysIPAddress32") {
    HWND first = FindWindowExA(control, nullptr, "Edit", nullptr);
    HWND second = FindWindowExA(control, first, "Edit", nullptr);
    RECT a = windowRect(first), b = windowRect(second);
    // The gap's x is computed in screen coordinates and converted by ScreenToClient. Only the
    // converted x is kept, and y is fixed at 5.
    POINT p = {(a.right + b.left) / 2, 0};
    ScreenToClient(control, &p);
    return {p.x, 5};
  }
  if (kind == "SysDateTimePick32") return {c.right - 30, c.bottom / 2};
  // With the short kinds (three rows, or a four-item tree), nothing is drawn in this bottom strip.
  return {6, c.bottom - 4};
}

// Only three items, so the lower part of the client area stays empty for emptyPointOf.
HWND makeShortListBox(Host& h) { return h.addListBox(0, WS_EX_CLIENTEDGE, 40, 40, 200, 160, 3); }
HWND makeShortListView(Host& h) { return h.addListView(0, 40, 40, 300, 200, 3); }

// Matches kKinds except that the list box and list view are the short variants, so every kind has
// an empty point.
const KindCase kEmptyKinds[] = {
    {"list box", makeShortListBox},   {"simple combo list", makeComboList}, {"list view", makeShortListView},
    {"tree view", makeTreeView},      {"IP-address field", makeAddress},    {"date-time picker", makeDatePicker},
};

class ClientArea : public testing::TestWithParam<KindCase> {};

// In opaque mode, the empty point must show the system window colour that the control paints
// itself. In transparent mode it must show white blended at 160 over the background seen beside
// the outermost control.
TEST_P(ClientArea, OwnPaintWithoutTransparentModeTintedWithIt) {
  const KindCase& c = GetParam();
  parkCursor();
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent controls" : "opaque controls");
    Host host(transparent ? std::optional<int>(160) : std::nullopt);
    HWND control = c.make(host);
    host.skin();
    POINT p = emptyPointOf(control);
    // A combo list's parent is the combo, so the background is sampled beside the combo. Every
    // other kind is a direct child of the host.
    HWND outermost = GetParent(control) == host.window() ? control : GetParent(control);
    COLORREF expected =
        transparent ? blend(host.backgroundBeside(outermost), kWhite, 160) : GetSysColor(COLOR_WINDOW);
    EXPECT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).client(control, p.x, p.y), expected); }))
        << c.name << " at " << p.x << "," << p.y << " shows " << hex(Snapshot(host.window()).client(control, p.x, p.y))
        << ", expected " << hex(expected);
    Snapshot shot(host.window());
    // The content shows (dark text), and the key colour never does.
    EXPECT_TRUE(shot.anyInClient(control, [](COLORREF pixel) { return brightness(pixel) < 150; })) << "no content";
    EXPECT_FALSE(shot.anyInClient(control, [](COLORREF pixel) { return pixel == kMagenta; })) << "key colour shows";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClientArea, testing::ValuesIn(kEmptyKinds),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::to_string(info.index); });

// The dots between the fields; the last field ends at the client area's edge.
TEST(AddressSeparators, DotRightOfEachFieldAtHalfHeight) {
  // The dots are drawn only in transparent mode, and only to the right of the first three fields.
  parkCursor();
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "transparent controls" : "opaque controls");
    Host host(transparent ? std::optional<int>(160) : std::nullopt);
    HWND address = host.addAddress(60, 60);
    host.skin();
    RECT client = {};
    GetClientRect(address, &client);
    int fields = 0;
    // fields < 3 stops after the third field, which has the last dot. The fourth field ends at the
    // edge of the client area.
    for (HWND field = FindWindowExA(address, nullptr, "Edit", nullptr); field && fields < 3;
         field = FindWindowExA(address, field, "Edit", nullptr), ++fields) {
      // A 1 x 1 ellipse one pixel right of the field at half the client height.
      RECT r = windowRect(field);
      // A null source maps from screen coordinates into the address control's client coordinates.
      // The RECT is passed as two POINTs.
      MapWindowPoints(nullptr, address, reinterpret_cast<POINT*>(&r), 2);
      int x = r.right + 1;
      int y = client.bottom / 2;
      // A 2 x 2 block at the dot position is checked, and any pixel darker than brightness 60
      // counts as the dot. This allows the 1 x 1 ellipse to land one pixel off.
      auto dotShows = [&] {
        Snapshot shot(host.window());
        for (int dy : {0, 1})
          for (int dx : {0, 1})
            if (brightness(shot.client(address, x + dx, y + dy)) < 60) return true;
        return false;
      };
      // Transparent mode waits for the dot to appear. Opaque mode settles first, then requires the
      // spot to have no dark pixel.
      if (transparent) {
        EXPECT_TRUE(waitFor(dotShows)) << "field " << fields;
      } else {
        settle();
        EXPECT_FALSE(dotShows()) << "field " << fields;
      }
    }
    EXPECT_EQ(fields, 3);
  }
}

// ============================================================================
// Background tint.

struct TintCase {
  const char* name;
  int controlAlpha;
  // Window properties, as name and integer value, that are set on each control before skinning.
  std::vector<std::pair<const char*, INT_PTR>> props;
  std::function<COLORREF(COLORREF)> expected;
};

void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

class Tint : public testing::TestWithParam<TintCase> {};

// Every control must show the same expected colour at its empty point. That colour is computed
// once, from the background seen beside the first list box.
TEST_P(Tint, ColourRuleAppliesToEveryRendering) {
  const TintCase& c = GetParam();
  parkCursor();
  Host host(c.controlAlpha);
  HWND controls[] = {makeShortListBox(host), host.addListView(0, 300, 40, 300, 200, 3),
                     host.addTreeView(40, 300, 200, 160), host.addDatePicker(300, 300)};
  // The properties are set before skin(), so they are already present when skinning runs.
  for (HWND control : controls)
    for (const auto& prop : c.props) SetPropA(control, prop.first, reinterpret_cast<HANDLE>(prop.second));
  host.skin();
  COLORREF expected = c.expected(host.backgroundBeside(controls[0]));
  for (HWND control : controls) {
    POINT p = emptyPointOf(control);
    EXPECT_TRUE(waitFor([&] { return closeTo(Snapshot(host.window()).client(control, p.x, p.y), expected); }))
        << className(control) << " shows " << hex(Snapshot(host.window()).client(control, p.x, p.y))
        << ", expected " << hex(expected);
  }
}

// Case by case: the default is white at controlAlpha 160. controlAlpha 0 leaves the background as
// seen. Kj_bjys with Kj_bjystmd blends that colour at that alpha. Kj_bjystmd alone blends black.
// With Zqk_Szqk set to 1, the Zqk_ colour and alpha pair is expected instead of the Kj_ pair. As
// COLORREF values, 0x0000FF is red and 0x00FF00 is green.
INSTANTIATE_TEST_SUITE_P(
    Rules, Tint,
    testing::Values(
        TintCase{"white at controlAlpha", 160, {}, [](COLORREF bg) { return blend(bg, kWhite, 160); }},
        TintCase{"controlAlpha 0", 0, {}, [](COLORREF bg) { return bg; }},
        TintCase{"own colour", 160, {{"Kj_bjys", 0x0000FF}, {"Kj_bjystmd", 128}},
                 [](COLORREF bg) { return blend(bg, RGB(255, 0, 0), 128); }},
        TintCase{"own alpha over black", 160, {{"Kj_bjystmd", 200}}, [](COLORREF bg) { return blend(bg, kBlack, 200); }},
        TintCase{"container tint wins", 160,
                 {{"Kj_bjys", 0x0000FF}, {"Kj_bjystmd", 128}, {"Zqk_Szqk", 1}, {"Zqk_bjs", 0x00FF00}, {"Zqk_bjstmd", 100}},
                 [](COLORREF bg) { return blend(bg, RGB(0, 255, 0), 100); }}),
    [](const testing::TestParamInfo<TintCase>& info) { return std::to_string(info.index); });

// ============================================================================
// While the window is dragged.

std::vector<COLORREF> clientPixels(HWND host, HWND control) {
  // Takes one snapshot and reads every second pixel in both directions, row by row, so that whole
  // renderings can be compared as vectors.
  Snapshot shot(host);
  RECT c = {};
  GetClientRect(control, &c);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < c.bottom; y += 2)
    for (int x = 0; x < c.right; x += 2) pixels.push_back(shot.client(control, x, y));
  return pixels;
}

// Once WM_MOVING has set the record's moving flag, a list that is not hover-tracked must keep
// showing its old picture even after its first row is deleted, while a hover-tracked list is
// rendered anew. After WM_EXITSIZEMOVE the new content must show.
TEST(Moving, PaintServedFromBackBufferUnlessHovered) {
  parkCursor();
  for (bool hovered : {false, true}) {
    SCOPED_TRACE(hovered ? "hover-tracked list" : "list not hovered");
    Host host;
    HWND list = host.addListBox(0, WS_EX_CLIENTEDGE, 60, 60, 200, 150, 5);
    host.skin();
    // Sending WM_MOUSEHOVER directly makes this case's list hover-tracked without moving the real
    // cursor.
    if (hovered) SendMessageA(list, WM_MOUSEHOVER, 0, 0);
    std::vector<COLORREF> before = clientPixels(host.window(), list);
    RECT place = windowRect(host.window());
    // Only the message is sent, so the window stays where it is. The moving flag asserted next
    // shows that the host registered the drag.
    SendMessageA(host.window(), WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&place));
    ASSERT_EQ(host.record().moving, 1);
    // New content while dragged: the first row goes.
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    UpdateWindow(list);
    pump();
    std::vector<COLORREF> during = clientPixels(host.window(), list);
    if (hovered)
      EXPECT_NE(during, before) << "a hover-tracked list is rendered while the window is dragged";
    else
      EXPECT_EQ(during, before) << "the list was rendered again while the window was dragged";
    SendMessageA(host.window(), WM_EXITSIZEMOVE, 0, 0);
    // Invalidating after the drag forces a repaint, which must now show the shifted rows.
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    pump();
    EXPECT_NE(clientPixels(host.window(), list), before) << "the new content did not show after the drag";
  }
}

// ============================================================================
// Simulated scroll bars follow the lists.

struct ScrollCase {
  const char* name;
  std::function<HWND(Host&)> make;
  std::function<void(HWND)> scroll;
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollBars : public testing::TestWithParam<ScrollCase> {};

// Reads the system's geometry for the vertical scroll bar. rcScrollBar is in screen coordinates,
// while xyThumbTop and xyThumbBottom are offsets within the bar.
SCROLLBARINFO realBar(HWND control) {
  SCROLLBARINFO info = {};
  info.cbSize = sizeof(info);
  GetScrollBarInfo(control, OBJID_VSCROLL, &info);
  return info;
}

// The overlay must cover the real bar exactly. After scrolling, the real thumb must have moved
// down, and vScrollParts[3] must span the same offsets as the real thumb.
TEST_P(ScrollBars, ThumbFollowsTheRealBar) {
  const ScrollCase& c = GetParam();
  parkCursor();
  Host host;
  HWND control = c.make(host);
  host.skin();
  ListRecord* record = listRecordOf(control);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(IsWindowVisible(record->vScrollOverlay));
  RECT bar = windowRect(record->vScrollOverlay);
  SCROLLBARINFO info = realBar(control);
  EXPECT_TRUE(EqualRect(&bar, &info.rcScrollBar)) << "overlay not over the real bar";
  int before = info.xyThumbTop;
  SetFocus(control);  // a list box moves its caret by keys only with the focus
  c.scroll(control);
  pump();
  info = realBar(control);
  EXPECT_GT(info.xyThumbTop, before) << "did not scroll";
  // Entry 3 of vScrollParts is compared with the real thumb's bar-relative top and bottom.
  EXPECT_EQ(record->vScrollParts[3].top, info.xyThumbTop);
  EXPECT_EQ(record->vScrollParts[3].bottom, info.xyThumbBottom);
}

void keyEnd(HWND control) {
  SendMessageA(control, WM_KEYDOWN, VK_END, 0);
  SendMessageA(control, WM_KEYUP, VK_END, 0);
}
// The first Page Down may only move the caret to the bottom of the page.
void keyPageDown(HWND control) {
  // Both messages are WM_KEYDOWN, so the Page Down action happens twice.
  SendMessageA(control, WM_KEYDOWN, VK_NEXT, 0);
  SendMessageA(control, WM_KEYDOWN, VK_NEXT, 0);
}
void wheelDown(HWND control) {
  RECT r = windowRect(control);
  // Two notches down, since the high word holds -2 x WHEEL_DELTA. The point in lParam is in screen
  // coordinates, 20 pixels into the control.
  SendMessageA(control, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), MAKELPARAM(r.left + 20, r.top + 20));
}
// Scrolls by one page through the scroll message itself, without any key or caret movement.
void pageDown(HWND control) { SendMessageA(control, WM_VSCROLL, SB_PAGEDOWN, 0); }

// The list box is driven four ways. The list view is driven three ways, without the Page Down key
// case.
INSTANTIATE_TEST_SUITE_P(
    Ways, ScrollBars,
    testing::Values(ScrollCase{"list box, End key", makeListBox, keyEnd},
                    ScrollCase{"list box, Page Down key", makeListBox, keyPageDown},
                    ScrollCase{"list box, wheel", makeListBox, wheelDown},
                    ScrollCase{"list box, scroll message", makeListBox, pageDown},
                    ScrollCase{"list view, End key", makeListView, keyEnd},
                    ScrollCase{"list view, wheel", makeListView, wheelDown},
                    ScrollCase{"list view, scroll message", makeListView, pageDown}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return std::to_string(info.index); });

// ============================================================================
// Registries.

TEST(Registries, ListViewOf10000RowsScrolledThroughKeepsThemTheSame) {
  // Scrolls a 10,000-row view a hundred pages and then to its end. The working image count and the
  // list, edit and window registries must keep their sizes throughout.
  parkCursor();
  Host host;
  HWND view = host.addListView(0, 40, 40, 400, 400, 10000);
  host.skin();
  size_t images = testsupport::workingImageCount();
  int lists = host.record().listRecords.count();
  int edits = host.record().edits.count();
  int windows = skinRegistry.count();
  for (int page = 1; page <= 100; ++page) {
    SendMessageA(view, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(view);
    // Every tenth page, queued work is pumped before the image count is compared.
    if (page % 10 == 0) {
      pump();
      ASSERT_EQ(testsupport::workingImageCount(), images) << "after page " << page;
    }
  }
  // On to the end.
  SendMessageA(view, LVM_ENSUREVISIBLE, 9999, FALSE);
  UpdateWindow(view);
  SendMessageA(view, WM_VSCROLL, SB_PAGEDOWN, 0);
  UpdateWindow(view);
  pump();
  EXPECT_EQ(SendMessageA(view, LVM_GETTOPINDEX, 0, 0) + SendMessageA(view, LVM_GETCOUNTPERPAGE, 0, 0), 10000);
  EXPECT_EQ(testsupport::workingImageCount(), images);
  EXPECT_EQ(host.record().listRecords.count(), lists);
  EXPECT_EQ(host.record().edits.count(), edits);
  EXPECT_EQ(skinRegistry.count(), windows);
  // The last rows are what the list view shows.
  EXPECT_TRUE(Snapshot(host.window()).anyInClient(view, [](COLORREF p) { return brightness(p) < 150; }));
}

// All six kinds live in one window. While it exists, the registry holds one more window and six
// list records. After the Host's scope ends, the window count and the working images must return
// to their earlier values.
TEST(Registries, EmptyAfterWindowWithEveryKindIsDestroyed) {
  size_t images = testsupport::workingImageCount();
  int windows = skinRegistry.count();
  {
    Host host;
    HWND controls[] = {makeListBox(host), comboList(host.addSimpleCombo(0, 260, 40, 200, 160)),
                       host.addListView(0, 480, 40, 260, 200, 40), host.addTreeView(40, 260, 200, 160),
                       host.addAddress(260, 260), host.addDatePicker(260, 320)};
    host.skin();
    EXPECT_EQ(skinRegistry.count(), windows + 1);
    for (HWND control : controls) {
      ASSERT_NE(listRecordOf(control), nullptr);
      // Each control is forced through a full repaint, so every kind has rendered at least once
      // before teardown is checked.
      InvalidateRect(control, nullptr, TRUE);
      UpdateWindow(control);
    }
    EXPECT_EQ(host.record().listRecords.count(), 6);
  }
  EXPECT_EQ(skinRegistry.count(), windows);
  EXPECT_EQ(testsupport::workingImageCount(), images);
}

TEST(Registries, DestroyedListTakesItsScrollBarsAlong) {
  Host host;
  HWND list = makeListBox(host);
  host.skin();
  // The record is copied rather than referenced, because its handles are read after the list has
  // been destroyed.
  ListRecord record = *listRecordOf(list);
  ASSERT_TRUE(IsWindow(record.vScrollOverlay));
  DestroyWindow(list);
  pump();
  EXPECT_FALSE(IsWindow(record.vScrollOverlay));
  EXPECT_FALSE(IsWindow(record.hScrollOverlay));
}

// ============================================================================
// A list box's rows laid on the tint.

// Paints that reach the list's own procedure with a device context to draw
// into: a host subclass under the engine's counts them.
int contentPaints = 0;
// Name of the property that stores the replaced procedure, so countingProc can chain to it.
constexpr char kCountedProcedure[] = "test_counted_procedure";

// Counts only WM_PAINT messages whose wParam carries a device context. Every message, counted or
// not, is passed on to the stored previous procedure.
LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && wParam) ++contentPaints;
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kCountedProcedure));
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

// The previous procedure is stored before the swap, so countingProc can find it from its very
// first message. This must run before skin().
void countContentPaints(HWND list) {
  SetPropA(list, kCountedProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrA(list, GWLP_WNDPROC)));
  SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingProc));
}

// Reads pixels through the control's own DC. The top byte is masked so that values compare as
// plain RGB.
std::vector<DWORD> clientShown(HWND control) {
  RECT c = {};
  GetClientRect(control, &c);
  HDC dc = GetDC(control);
  std::vector<DWORD> pixels = testsupport::grabPixels(dc, c);
  ReleaseDC(control, dc);
  // Only the low 24 bits are kept, so bytes outside RGB cannot make equal colours differ.
  for (DWORD& v : pixels) v &= 0x00FFFFFF;
  return pixels;
}

struct RowsCase {
  const char* name;
  std::function<HWND(Host&)> make;          // made before skinning
  std::function<void(HWND list)> prepare;   // after skinning
  int paints;                               // per repaint, looks kept
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class Rows : public testing::TestWithParam<RowsCase> {};

// One paint of the list over white is enough where it draws only black text
// outside its selected rows; otherwise it is painted twice. Either way the
// rows show exactly as composing afresh (always two paints) shows them.
TEST_P(Rows, OnePaintWhereItTellsAllAndTheSamePixelsAsTwo) {
  // Repaints the list once with the look cache on and once with it off. The paint counts must
  // match the case, and the two pictures must match pixel for pixel.
  const RowsCase& c = GetParam();
  parkCursor();
  Host host;
  HWND list = c.make(host);
  countContentPaints(list);
  host.skin();
  c.prepare(list);
  settle();
  // Resets the counter, then invalidates, erases and synchronously repaints the whole list. It
  // pumps posted work and reads the client pixels.
  auto repaint = [&] {
    contentPaints = 0;
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    pump();
    return clientShown(list);
  };
  std::vector<DWORD> kept = repaint();
  EXPECT_EQ(contentPaints, c.paints);
  // With the look cache off, each rendering is composed afresh, which takes exactly two content
  // paints. The flag is turned back on right afterwards, so later tests use the cache.
  detail::lookCacheEnabled = false;
  std::vector<DWORD> fresh = repaint();
  detail::lookCacheEnabled = true;
  EXPECT_EQ(contentPaints, 2);
  ASSERT_EQ(kept.size(), fresh.size());
  RECT client = {};
  GetClientRect(list, &client);
  // Reports only the first differing pixel, as x,y derived from the flat index and the client
  // width. The set check below it requires at least three distinct colours: tint, text and
  // selection.
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i] != fresh[i]) {
      ADD_FAILURE() << "first difference at " << i % client.right << "," << i / client.right << ": " << hex(kept[i])
                    << " one way, " << hex(fresh[i]) << " composed afresh";
      break;
    }
  // Not all tint: the rows' text and the selection are there.
  EXPECT_GE(std::set<DWORD>(kept.begin(), kept.end()).size(), 3u);
}

// Four rows each containing a tab, so LBS_USETABSTOPS lays the second part at the default tab
// stops.
HWND makeTabbedList(Host& h) {
  HWND list = h.add("ListBox", "", LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL, WS_EX_CLIENTEDGE, 40, 40, 220, 160);
  for (const char* item : {"one\t1", "two\t22", "three\t333", "four\t4444"})
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  return list;
}
// Thirty items in a 120-pixel-high multicolumn box spread over several columns, which scroll
// sideways.
HWND makeColumns(Host& h) { return h.addListBox(LBS_MULTICOLUMN | WS_HSCROLL, WS_EX_CLIENTEDGE, 40, 40, 300, 120); }
HWND makeExtended(Host& h) { return h.addListBox(LBS_EXTENDEDSEL | WS_VSCROLL, WS_EX_CLIENTEDGE, 40, 40, 200, 160); }
// Selects a single row with LB_SETCURSEL, passing the index in wParam.
void select(HWND list, int item) { SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0); }
// LB_SETSEL takes TRUE in wParam and the item index in lParam, here for items 1, 2 and 6.
void selectSome(HWND list) {
  for (int item : {1, 2, 6}) SendMessageA(list, LB_SETSEL, TRUE, item);
}

// One paint is expected where the list draws only black text outside its selected rows. Two paints
// are expected when the list is disabled, has its own Kj_Ztys text colour, or has its caret on a
// different row from the selected ones.
INSTANTIATE_TEST_SUITE_P(
    States, Rows,
    testing::Values(
        RowsCase{"a row selected", makeListBox, [](HWND list) { select(list, 2); }, 1},
        RowsCase{"scrolled, a row half shown", makeListBox,
                 [](HWND list) {
                   SendMessageA(list, LB_SETTOPINDEX, 10, 0);
                   select(list, 17);
                 },
                 1},
        RowsCase{"focused on its selected row", makeListBox,
                 [](HWND list) {
                   select(list, 3);
                   SetFocus(list);
                 },
                 1},
        RowsCase{"simple combo's list", makeComboList,
                 [](HWND list) { SendMessageA(GetParent(list), CB_SETCURSEL, 1, 0); }, 1},
        RowsCase{"tab stops", makeTabbedList, [](HWND list) { select(list, 1); }, 1},
        RowsCase{"columns", makeColumns, selectSome, 1},
        RowsCase{"several selected, focus on another", makeExtended,
                 [](HWND list) {
                   selectSome(list);
                   SetFocus(list);
                   SendMessageA(list, LB_SETCARETINDEX, 4, 0);
                 },
                 2},
        RowsCase{"disabled", makeListBox, [](HWND list) { EnableWindow(list, FALSE); }, 2},
        RowsCase{"own text colour", makeListBox,
                 [](HWND list) {
                   SetPropA(list, "Kj_Ztys", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(RGB(200, 0, 0))));
                   select(list, 0);
                 },
                 2}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::to_string(info.index); });

// ============================================================================
// Lists and statics the host draws itself.

constexpr COLORREF kRowColour = RGB(30, 200, 60);
constexpr COLORREF kStaticColour = RGB(220, 40, 40);
// Every measured row is given this height. The pixel checks sample each row's middle, at row * 20
// + 10.
constexpr int kRowHeight = 20;

// The ids are passed as each child's HMENU and come back as CtlID in the measure and draw
// messages.
enum OwnerDrawnId { kFixedList = 1, kVariableList = 2, kOwnerStatic = 3, kToolbarList = 4, kPushButton = 5 };

// What the host heard of its owner-drawn controls, by control id.
struct OwnerDrawLog {
  // The item indices drawn, per list id. The set ignores repeated draws of the same item.
  std::map<UINT, std::set<UINT>> drawnItems;
  // Every WM_DRAWITEM per control id, including list-box draws for item -1.
  std::map<UINT, int> draws;
  // WM_MEASUREITEM calls per control id.
  std::map<UINT, int> measures;
  // Draw requests for buttons. None are expected, because the only button is not owner-drawn.
  int buttonDraws = 0;
};
// The host procedure writes here. runOwnerDrawHost resets it at the start of each run.
OwnerDrawLog ownerDrawLog;

// A host that draws its owner-drawn rows in one colour and its static in another.
LRESULT CALLBACK ownerDrawHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every measured item gets kRowHeight, and TRUE reports the message as handled.
  if (message == WM_MEASUREITEM) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    ++ownerDrawLog.measures[item->CtlID];
    item->itemHeight = kRowHeight;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType == ODT_BUTTON) ++ownerDrawLog.buttonDraws;
    ++ownerDrawLog.draws[item->CtlID];
    // itemID -1 is a list-box draw with no item. It is counted in draws, but nothing is filled and
    // no item is logged.
    if (item->CtlType == ODT_LISTBOX && item->itemID == static_cast<UINT>(-1)) return TRUE;
    if (item->CtlType == ODT_LISTBOX) ownerDrawLog.drawnItems[item->CtlID].insert(item->itemID);
    // Statics are filled with kStaticColour and list rows with kRowColour, across the whole item
    // rectangle.
    HBRUSH brush = CreateSolidBrush(item->CtlType == ODT_STATIC ? kStaticColour : kRowColour);
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* ownerDrawHostClass() {
  // The static is initialized by the lambda on the first call only, so the class is registered
  // once. Later calls return the same name.
  static const char* const name = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ownerDrawHostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CwOwnerDrawHost";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    return "CwOwnerDrawHost";
  }();
  return name;
}

// One run of the owner-drawing host, plain or skinned; `check` looks at it
// while it is shown.
void runOwnerDrawHost(bool skinned, std::optional<int> controlAlpha,
                      const std::function<void(HWND, HWND, HWND)>& check) {
  // The log is reset first so that check sees only this run.
  ownerDrawLog = OwnerDrawLog();
  setControlOptions(true, controlAlpha);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND window = CreateWindowExA(0, ownerDrawHostClass(), "owner draw", WS_POPUP, 0, 0, 760, 560, nullptr, nullptr,
                                instance, nullptr);
  // Unlike Host::add, this helper passes the control id as the HMENU, so owner-draw messages name
  // the control.
  auto add = [&](HWND parent, const char* cls, DWORD style, DWORD exStyle, int id, int x, int y, int w, int h) {
    return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  };
  auto fill = [](HWND list, int rows) {
    for (int i = 1; i <= rows; ++i)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("row " + std::to_string(i)).c_str()));
  };
  // The fixed-height owner-drawn list gets its three rows before any skinning.
  HWND fixed =
      add(window, "ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, WS_EX_CLIENTEDGE, kFixedList, 40, 40, 200, 120);
  fill(fixed, 3);
  // The variable-height list is created empty and filled only once the window is shown.
  HWND variable = add(window, "ListBox", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, WS_EX_CLIENTEDGE, kVariableList, 280,
                      40, 200, 120);
  // An owner-drawn static with a transparent extended style. The host fills it with kStaticColour.
  HWND picture = add(window, "Static", SS_OWNERDRAW, WS_EX_TRANSPARENT, kOwnerStatic, 520, 40, 120, 60);
  // The push button is not owner-drawn, so any ODT_BUTTON draw that reaches the host counts
  // against the engine.
  add(window, "Button", BS_PUSHBUTTON, 0, kPushButton, 520, 120, 100, 28);
  // These styles keep the toolbar at the position and size given, without a divider and without
  // aligning to the parent.
  const DWORD toolbarStyle = CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN | TBSTYLE_FLAT;
  HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | toolbarStyle, 40, 220, 600, 140,
                                 window, nullptr, instance, nullptr);
  // TB_BUTTONSTRUCTSIZE is sent before any other toolbar use.
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // A third owner-drawn list, parented by the toolbar. Its rows are expected in the log under
  // kToolbarList.
  HWND onToolbar =
      add(toolbar, "ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, WS_EX_CLIENTEDGE, kToolbarList, 200, 10, 200, 100);
  fill(onToolbar, 2);
  // Only the skinned run applies the skin. It does so before the window is shown, with the same
  // options Host uses.
  if (skinned) {
    SkinOptions options;
    options.backgroundColour = kBackground;
    options.backgroundAlpha = 255;
    applySkin(window, options);
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetForegroundWindow(window);
  settle();
  // Rows added now are measured one by one, through whatever procedure the window has.
  fill(variable, 3);
  InvalidateRect(variable, nullptr, TRUE);
  UpdateWindow(variable);
  pump();
  // check runs while the window is shown. Afterwards the window is destroyed, pumped away, and the
  // control options reset to the defaults.
  check(window, fixed, picture);
  DestroyWindow(window);
  pump();
  setControlOptions(true, 160);
}

class OwnerDrawn : public testing::TestWithParam<std::optional<int>> {};

// The host draws its owner-drawn list boxes (on the window and on a toolbar)
// and its owner-drawn static as it does without the skin, and what it draws
// shows; the engine's own push button stays the engine's to draw.
TEST_P(OwnerDrawn, HostDrawsItsRowsAndStaticAsWithoutTheSkin) {
  // First a plain run records which items the host drew and how often it measured them. Then a
  // skinned run must draw and measure the same items, and its colours must show on screen.
  parkCursor();
  OwnerDrawLog plain;
  // The log is copied inside check, while the window still exists.
  runOwnerDrawHost(false, GetParam(), [&](HWND, HWND, HWND) { plain = ownerDrawLog; });
  ASSERT_EQ(plain.drawnItems[kFixedList], (std::set<UINT>{0, 1, 2}));
  ASSERT_EQ(plain.drawnItems[kVariableList], (std::set<UINT>{0, 1, 2}));
  ASSERT_EQ(plain.drawnItems[kToolbarList], (std::set<UINT>{0, 1}));
  ASSERT_GE(plain.draws[kOwnerStatic], 1);

  runOwnerDrawHost(true, GetParam(), [&](HWND window, HWND fixed, HWND picture) {
    EXPECT_TRUE(waitFor([&] {
      Snapshot shot(window);
      for (int row = 0; row < 3; ++row)
        if (!closeTo(shot.client(fixed, 100, row * kRowHeight + kRowHeight / 2), kRowColour, 4)) return false;
      return closeTo(shot.client(picture, 60, 30), kStaticColour, 4);
    })) << "row " << hex(Snapshot(window).client(fixed, 100, kRowHeight / 2)) << ", static "
        << hex(Snapshot(window).client(picture, 60, 30));
  });
  // This refers to the global log, which still holds the skinned run's counts after its window was
  // destroyed.
  const OwnerDrawLog& skinned = ownerDrawLog;
  // count() is checked before at() because a list never drawn in the skinned run has no entry.
  // plain is a mutable copy, so its operator[] may add empty entries.
  for (int id : {kFixedList, kVariableList, kToolbarList})
    EXPECT_EQ(skinned.drawnItems.count(id) ? skinned.drawnItems.at(id) : std::set<UINT>(), plain.drawnItems[id])
        << "list " << id;
  EXPECT_GE(skinned.draws.count(kOwnerStatic) ? skinned.draws.at(kOwnerStatic) : 0, 1) << "the static";
  for (int id : {kFixedList, kVariableList, kToolbarList})
    EXPECT_EQ(skinned.measures.count(id) ? skinned.measures.at(id) : 0, plain.measures[id]) << "measured, list " << id;
  EXPECT_EQ(plain.buttonDraws, 0);
  EXPECT_EQ(skinned.buttonDraws, 0) << "the skinned push button was handed to the host";
}

// The runs are named by mode, with names that are valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Modes, OwnerDrawn, testing::Values(std::optional<int>(160), std::optional<int>()),
                         [](const testing::TestParamInfo<std::optional<int>>& info) {
                           return info.param ? "seeThrough" : "opaque";
                         });

// ============================================================================
// Robustness: random messages to each kind.

class RandomMessages : public testing::TestWithParam<KindCase> {};

// A press of the left button. The release is queued first: a combo list
// waits for it in a loop of its own, and so does a scroll bar, since no real
// button is down.
void pressButton(HWND control, UINT message, WPARAM hitCode, LPARAM point) {
  // The release is posted, not sent, so it is already waiting in the queue when the press's own
  // loop starts reading messages.
  PostMessageA(control, WM_LBUTTONUP, 0, 0);
  SendMessageA(control, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : hitCode, point);
}

// Applies one action, chosen from 20, using a seeded linear congruential generator. Bits 16 and
// above of each state are taken modulo n. The same seed gives the same sequence of actions.
void sendRandom(HWND control, unsigned& seed) {
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  RECT r = windowRect(control);
  int w = r.right - r.left;
  int h = r.bottom - r.top;
  // Coordinates reach 10 pixels past every edge. next(w + 20) - 10 ranges from -10 to w + 9, and
  // the same holds for the height.
  LPARAM client = MAKELPARAM(next(w + 20) - 10, next(h + 20) - 10);
  // The same range as above, offset by the control's screen position, for the messages that expect
  // screen coordinates.
  LPARAM screen = MAKELPARAM(r.left + next(w + 20) - 10, r.top + next(h + 20) - 10);
  static const WPARAM keys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_NEXT, VK_PRIOR, VK_HOME, VK_END,
                                VK_SPACE, VK_BACK, 'A', '7', VK_RETURN, VK_ADD};
  static const UINT hits[] = {HTVSCROLL, HTHSCROLL, HTCLIENT, HTBORDER};
  HWND top = GetAncestor(control, GA_ROOT);
  RECT place = windowRect(top);
  // next(20) yields 0 to 19, one value per case.
  switch (next(20)) {
    case 0: SendMessageA(control, WM_MOUSEMOVE, 0, client); break;
    case 1: pressButton(control, WM_LBUTTONDOWN, HTCLIENT, client); break;
    case 2: SendMessageA(control, WM_LBUTTONUP, 0, client); break;
    case 3: SendMessageA(control, WM_MOUSELEAVE, 0, 0); break;
    case 4: SendMessageA(control, WM_MOUSEHOVER, 0, client); break;
    case 5: SendMessageA(control, WM_NCMOUSEMOVE, hits[next(4)], screen); break;
    case 6: SendMessageA(control, WM_NCMOUSELEAVE, 0, 0); break;
    // One wheel notch, up or down with equal odds.
    case 7: SendMessageA(control, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(next(2) ? WHEEL_DELTA : -WHEEL_DELTA)), screen); break;
    case 8: {
      WPARAM key = keys[next(14)];
      SendMessageA(control, WM_KEYDOWN, key, 0);
      SendMessageA(control, WM_KEYUP, key, 0);
      break;
    }
    case 9: SetFocus(control); break;
    case 10: SetFocus(top); break;
    // The scroll code, 0 to 8, goes in the low word and a position of 0 to 39 in the high word.
    case 11: SendMessageA(control, WM_VSCROLL, MAKEWPARAM(next(9), next(40)), 0); break;
    case 12: SendMessageA(control, WM_HSCROLL, MAKEWPARAM(next(9), next(40)), 0); break;
    // Resizes to between 80 and 299 pixels wide and between 24 and 203 high, keeping the position.
    case 13: SetWindowPos(control, nullptr, 0, 0, 80 + next(220), 24 + next(180), SWP_NOMOVE | SWP_NOZORDER); break;
    case 14: RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW); break;
    // Sends a drag start or end to the top-level window with its current rectangle, so a drag can
    // stay open across many later messages.
    case 15: SendMessageA(top, next(2) ? WM_MOVING : WM_EXITSIZEMOVE, 0, reinterpret_cast<LPARAM>(&place)); break;
    // Three times in four the control is shown, otherwise hidden.
    case 16: ShowWindow(control, next(4) ? SW_SHOW : SW_HIDE); break;
    case 17: pressButton(control, WM_NCLBUTTONDOWN, next(2) ? HTVSCROLL : HTBORDER, screen); break;
    case 18: SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("text")); break;
    case 19: SendMessageA(control, WM_CHAR, 'a' + next(26), 0); break;
  }
}

// Sends 10,000 random actions to one skinned control. Every 50 actions it pumps the queue and
// checks that the control still exists and the working images are unchanged. At the end, the
// registry sizes must match those after skinning. Once the host is gone, they must match those
// from before the test.
TEST_P(RandomMessages, ProgramKeepsRunningAndRegistriesKeepTheirSizes) {
  const KindCase& c = GetParam();
  parkCursor();
  size_t imagesBefore = testsupport::workingImageCount();
  int windowsBefore = skinRegistry.count();
  {
    Host host;
    HWND control = c.make(host);
    host.skin();
    int lists = host.record().listRecords.count();
    int edits = host.record().edits.count();
    size_t images = testsupport::workingImageCount();
    // A fixed seed, so a failing run repeats the same action sequence.
    unsigned seed = 4711;
    for (int i = 1; i <= 10000; ++i) {
      sendRandom(control, seed);
      if (i % 50 == 0) {
        pump();
        ASSERT_TRUE(IsWindow(control));
        ASSERT_EQ(testsupport::workingImageCount(), images) << "after " << i << " messages";
      }
    }
    // Ends any drag that the random messages left started, and returns the focus to the host
    // before the registries are compared.
    SendMessageA(host.window(), WM_EXITSIZEMOVE, 0, 0);
    SetFocus(host.window());
    pump();
    EXPECT_EQ(skinRegistry.count(), windowsBefore + 1);
    EXPECT_EQ(host.record().listRecords.count(), lists);
    EXPECT_EQ(host.record().edits.count(), edits);
    EXPECT_EQ(testsupport::workingImageCount(), images);
  }
  // After the Host's scope has ended, the window registry and the working images must be back at
  // their values from before the test.
  EXPECT_EQ(skinRegistry.count(), windowsBefore);
  EXPECT_EQ(testsupport::workingImageCount(), imagesBefore);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RandomMessages, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::to_string(info.index); });
}  // namespace
