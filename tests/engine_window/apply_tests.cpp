// Applying the skin: the registry and its renumbering, a second apply, the
// caption buttons and their tooltips, and the teardown.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "skin/core/control_kit.h"
#include "skin/core/frame.h"
#include "skin/core/primitives.h"
#include "skin/core/window_proc.h"

using namespace enginetest;

namespace {

// A property missing from the window reads as 0.
int intProp(HWND window, const char* name) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, name)));
}

// A plain child that no kind takes (an owner-drawn static), for records made
// by hand.
HWND staticChild(HWND parent) {
  // An owner-drawn, hidden static used only as a handle to record by hand.
  return CreateWindowExA(0, "Static", "", WS_CHILD | SS_OWNERDRAW, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(Registry, LaterWindowsAndTheirControlsMoveDownWhenOneIsDestroyed) {
  // Each TestWindow applies the skin; the index is kept both in the registry and in the window's
  // "Hw_lbID" property.
  TestWindow first(WindowSetup{});
  TestWindow second(WindowSetup{});
  ASSERT_EQ(skin::skinRegistry.count(), 2);
  EXPECT_EQ(intProp(first, "Hw_lbID"), 1);
  EXPECT_EQ(intProp(second, "Hw_lbID"), 2);

  // Controls of the second window, as the per-kind routines record them.
  HWND button = staticChild(second), toolbar = staticChild(second), overlay = staticChild(second);
  skin::SkinRecord& record = second.record();
  // addRecord returns the index of the new slot, which is then filled in.
  record.buttons[record.buttons.addRecord()].hwnd = button;
  record.toolbarRecords[record.toolbarRecords.addRecord()].hwnd = toolbar;
  skin::EditRecord& edit = record.edits[record.edits.addRecord()];
  edit.hwnd = button;
  edit.vScrollOverlay = overlay;
  for (HWND control : {button, overlay}) SetPropA(control, "Hw_FuID", reinterpret_cast<HANDLE>(2));
  SetPropA(toolbar, "Kj_FuID", reinterpret_cast<HANDLE>(2));

  // Destroying the first record moves the second down to index 1, and every property that named
  // index 2 is rewritten: "Hw_FuID" on the button and the overlay, and "Kj_FuID" on the toolbar.
  // The toolbar never had "Hw_FuID", so it still reads 0.
  first.destroy();
  ASSERT_EQ(skin::skinRegistry.count(), 1);
  EXPECT_EQ(skin::skinRegistry[1].hwnd, second.hwnd());
  EXPECT_EQ(intProp(second, "Hw_lbID"), 1);
  EXPECT_EQ(intProp(button, "Hw_FuID"), 1);
  EXPECT_EQ(intProp(overlay, "Hw_FuID"), 1);
  EXPECT_EQ(intProp(toolbar, "Kj_FuID"), 1);
  EXPECT_EQ(intProp(toolbar, "Hw_FuID"), 0);
  second.destroy();
  EXPECT_EQ(skin::skinRegistry.count(), 0);
  EXPECT_EQ(skin::registryIndexOf(nullptr), 0);
}

// See-through labels carry their window's index like recorded controls; after
// a window before theirs closes they must name their own window, not the one
// that moved into their old place (or none).
TEST(Registry, SeeThroughLabelsFollowTheirWindowAfterAnEarlierOneCloses) {
  // Builds a children callback that creates a transparent label and stores its handle through
  // made; labels is declared before the windows, so the pointers outlive them.
  auto label = [](HWND* made) {
    return [made](HWND parent) {
      *made = CreateWindowExA(WS_EX_TRANSPARENT, "Static", "label", WS_CHILD | WS_VISIBLE, 10, 40, 80, 16, parent,
                              nullptr, nullptr, nullptr);
    };
  };
  HWND labels[3] = {};
  WindowSetup setups[3];
  for (int i = 0; i < 3; ++i) setups[i].children = label(&labels[i]);
  TestWindow first(setups[0]);
  TestWindow second(setups[1]);
  TestWindow third(setups[2]);
  ASSERT_EQ(skin::skinRegistry.count(), 3);
  ASSERT_EQ(intProp(labels[2], "Hw_FuID"), 3);

  first.destroy();
  ASSERT_EQ(skin::skinRegistry.count(), 2);
  // Each label is compared with its own window's current index rather than a fixed number, and
  // ownerOf must resolve it to that window's record.
  EXPECT_EQ(intProp(labels[1], "Hw_FuID"), intProp(second, "Hw_lbID"));
  EXPECT_EQ(intProp(labels[2], "Hw_FuID"), intProp(third, "Hw_lbID"));
  ASSERT_NE(skin::ownerOf(labels[1]), nullptr);
  ASSERT_NE(skin::ownerOf(labels[2]), nullptr);
  EXPECT_EQ(skin::ownerOf(labels[1])->hwnd, second.hwnd());
  EXPECT_EQ(skin::ownerOf(labels[2])->hwnd, third.hwnd());
}

TEST(Apply, ASecondApplyChangesNothing) {
  WindowSetup setup;
  setup.options.captionHeight = 40;
  TestWindow window(setup);
  LONG_PTR procedure = GetWindowLongPtrA(window, GWLP_WNDPROC);
  HANDLE previous = GetPropA(window, "Hw_hProc");
  int buttons = window.record().captionButtons.count();

  skin::SkinOptions other;
  other.captionHeight = 90;
  other.helpButton = true;
  other.bottomBarHeight = 30;
  // A second apply on a skinned window must not change its record, its procedure or the saved
  // "Hw_hProc", whatever options it is given.
  skin::applySkin(window, other);

  EXPECT_EQ(skin::skinRegistry.count(), 1);
  EXPECT_EQ(window.record().captionHeight, 40);
  EXPECT_EQ(window.record().captionButtons.count(), buttons);
  EXPECT_EQ(window.record().bottomBarHeight, 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), procedure);
  EXPECT_EQ(GetPropA(window, "Hw_hProc"), previous);
  // The saved procedure is the one from before the first apply, not the skin's own
  // topLevelWindowProc.
  EXPECT_NE(reinterpret_cast<LONG_PTR>(previous), procedure);
  EXPECT_EQ(procedure, reinterpret_cast<LONG_PTR>(&skin::topLevelWindowProc));
  // The skin took WS_CLIPCHILDREN away and gave WS_SYSMENU.
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  EXPECT_FALSE(style & WS_CLIPCHILDREN);
  EXPECT_TRUE(style & WS_SYSMENU);
}

TEST(Apply, CaptionHeightIsAtLeast25) {
  struct Case {
    std::optional<int> given;
    int expected;
  };
  // A missing value, 0 and 24 are all raised to 25, while 110 is kept.
  for (const Case& c : {Case{std::nullopt, 25}, Case{0, 25}, Case{24, 25}, Case{110, 110}}) {
    WindowSetup setup;
    setup.options.captionHeight = c.given;
    TestWindow window(setup);
    EXPECT_EQ(window.record().captionHeight, c.expected) << c.given.value_or(-1);
  }
}

// The caption buttons as listed (kind, width) and as laid out on a 400-wide client.
TEST(Apply, CaptionButtonsAndTheirLayout) {
  struct Case {
    const char* name;
    DWORD style;
    std::optional<bool> drawCaption, help, menu, noClose;
    std::vector<int> kinds;
    std::vector<int> listWidths;
    int stripWidth;
  };
  const DWORD bare = WS_POPUP;
  // The strip width is the sum of the button widths plus the button count plus 2: 26 + 26 + 38 + 3
  // + 2 = 95 for the default caption. A bare WS_POPUP gets only the close button.
  const Case cases[] = {
      {"default caption", kDefaultStyle, {}, {}, {}, {}, {2, 1, 0}, {26, 26, 38}, 95},
      {"close only", bare, {}, {}, {}, {}, {0}, {38}, 41},
      {"all five", kDefaultStyle, true, true, true, {}, {4, 3, 2, 1, 0}, {26, 26, 26, 26, 38}, 149},
      {"no drawn caption", kDefaultStyle, false, {}, {}, {}, {2, 1}, {26, 26}, 56},
      {"no close button", kDefaultStyle, {}, {}, {}, true, {2, 1}, {26, 26}, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSetup setup;
    setup.style = c.style;
    setup.options.drawCaption = c.drawCaption;
    setup.options.helpButton = c.help;
    setup.options.menuButton = c.menu;
    setup.options.noCloseButton = c.noClose;
    TestWindow window(setup);
    const skin::SkinRecord& record = window.record();
    ASSERT_EQ(record.captionButtons.count(), static_cast<int>(c.kinds.size()));
    EXPECT_EQ(record.buttonStripWidth, c.stripWidth);
    // For the default caption the strip starts at 400 - 95 + 1 = 306.
    EXPECT_EQ(record.buttonStripLeft, 400 - c.stripWidth + 1);
    EXPECT_EQ(record.buttonStripHeight, 22);
    for (int i = 1; i <= record.captionButtons.count(); ++i) {
      const skin::CaptionButton& button = record.captionButtons[i];
      EXPECT_EQ(button.kind, c.kinds[i - 1]) << "button " << i;
      EXPECT_EQ(button.width, c.listWidths[i - 1]) << "button " << i;
      EXPECT_EQ(button.height, 18);
      // Buttons are spaced 27 apart (26 wide plus a gap), starting 2 pixels into the strip.
      EXPECT_FLOAT_EQ(button.rect.X, static_cast<float>(record.buttonStripLeft + 2 + 27 * (i - 1)));
      EXPECT_FLOAT_EQ(button.rect.Y, 1.0f);
      EXPECT_FLOAT_EQ(button.rect.Width, button.kind == 0 ? 40.0f : 26.0f);  // close: drawn 38, hit 40
      EXPECT_FLOAT_EQ(button.rect.Height, 18.0f);
    }
  }
}

TEST(Apply, DefaultCaptionStripStartsAtWidthMinus94) {
  TestWindow window(WindowSetup{});
  const skin::SkinRecord& record = window.record();
  // 94 is the default strip width of 95 minus the 1 added to its left edge.
  EXPECT_EQ(record.buttonStripLeft, 400 - 94);
  EXPECT_FLOAT_EQ(record.captionButtons[1].rect.X, 400 - 94 + 2.0f);
  EXPECT_FLOAT_EQ(record.captionButtons[2].rect.X, 400 - 94 + 29.0f);
  EXPECT_FLOAT_EQ(record.captionButtons[3].rect.X, 400 - 94 + 56.0f);
}

namespace {

struct Tool {
  RECT rect = {};
  std::string text;
};

// Reads tools by consecutive IDs from 1 to the tool count, each registered to owner.
std::vector<Tool> toolsOf(HWND tooltips, HWND owner) {
  std::vector<Tool> tools;
  int count = static_cast<int>(SendMessageA(tooltips, TTM_GETTOOLCOUNT, 0, 0));
  for (int id = 1; id <= count; ++id) {
    char text[80] = {};
    TOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.hwnd = owner;
    info.uId = static_cast<UINT_PTR>(id);
    info.lpszText = text;
    SendMessageA(tooltips, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info));
    Tool tool;
    tool.rect = info.rect;
    // lpszText is pointed at the buffer again before asking for the text.
    info.lpszText = text;
    SendMessageA(tooltips, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&info));
    tool.text = text;
    tools.push_back(tool);
  }
  return tools;
}

}  // namespace

TEST(Tooltips, OneToolPerCaptionButtonOnlyWhenDrawCaptionIsGiven) {
  {
    // Without drawCaption being given, no tooltip control is made.
    TestWindow window(WindowSetup{});  // draw caption not given: no tooltip control
    EXPECT_EQ(window.record().tooltips, nullptr);
  }
  WindowSetup setup;
  setup.options.drawCaption = true;
  setup.options.helpButton = true;
  setup.options.menuButton = true;
  TestWindow window(setup);
  HWND tooltips = window.record().tooltips;
  ASSERT_NE(tooltips, nullptr);
  char kind[64] = {};
  GetClassNameA(tooltips, kind, sizeof(kind));
  EXPECT_STREQ(kind, "tooltips_class32");
  EXPECT_TRUE(GetWindowLongPtrA(tooltips, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongPtrA(tooltips, GWL_STYLE) & TTS_ALWAYSTIP);

  const char* texts[] = {
      "\xb0\xef\xd6\xfa",              // 帮助
      "\xd6\xf7\xb2\xcb\xb5\xa5",      // 主菜单
      "\xd7\xee\xd0\xa1\xbb\xaf",      // 最小化
      "\xd7\xee\xb4\xf3\xbb\xaf",      // 最大化
      "\xb9\xd8\xb1\xd5",              // 关闭
  };
  std::vector<Tool> tools = toolsOf(tooltips, window);
  ASSERT_EQ(tools.size(), 5u);
  int left = window.record().buttonStripLeft;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tools[i].text, texts[i]) << "tool " << i + 1;
    // Each tool's rectangle matches its button's hit rectangle: 1 to 19 high, and 26 wide, or 40
    // for close.
    EXPECT_EQ(tools[i].rect.left, left + 2 + 27 * i);
    EXPECT_EQ(tools[i].rect.top, 1);
    EXPECT_EQ(tools[i].rect.right - tools[i].rect.left, i == 4 ? 40 : 26);
    EXPECT_EQ(tools[i].rect.bottom, 19);
  }

  // The maximise button's tip becomes "还原" at the next layout after it is used.
  skin::performButtonAction(window.index(), 4);
  SetWindowPos(window, nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  tools = toolsOf(tooltips, window);
  ASSERT_EQ(tools.size(), 5u);
  EXPECT_EQ(tools[3].text, "\xbb\xb9\xd4\xad");  // 还原
  // The five-button strip is 149 wide, so on a 420-wide client the close tool starts at 420 - 149
  // + 1 + 2 + 27 * 4.
  EXPECT_EQ(tools[4].rect.left, 420 - 149 + 1 + 2 + 27 * 4);

  window.destroy();
  EXPECT_FALSE(IsWindow(tooltips)) << "the tooltip control goes with its window";
}

TEST(Teardown, TheHostSeesTheLastMessageAndTheRecordGoes) {
  for (bool tooltips : {false, true}) {
    // The log is reset on each pass so the teardown count applies to that window only.
    hostLog = HostLog{};
    WindowSetup setup;
    if (tooltips) setup.options.drawCaption = true;
    TestWindow window(setup);
    ASSERT_EQ(skin::skinRegistry.count(), 1);
    window.destroy();
    // With or without tooltips, the host procedure receives exactly one WM_NCDESTROY, and the
    // record is removed.
    EXPECT_EQ(hostLog.ncDestroys, 1) << "tooltips " << tooltips;
    EXPECT_EQ(skin::skinRegistry.count(), 0);
  }
}

TEST(Teardown, AMessageForAWindowWhoseRecordIsGoneIsPassedOn) {
  TestWindow window(WindowSetup{});
  // The record is removed while the window lives, so the skin procedure finds no record and must
  // pass each message on to the saved procedure.
  skin::skinRegistry.removeAt(window.index());
  EXPECT_EQ(SendMessageA(window, kPing, 0, 0), kPingAnswer);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  // Painting, mouse movement and a timer are sent with no record present and must be handled
  // without it.
  SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(320, 8));
  SendMessageA(window, WM_TIMER, reinterpret_cast<WPARAM>(window.hwnd()), 0);

  // Without a previous procedure the default one answers.
  RemovePropA(window, "Hw_hProc");
  SetWindowTextA(window, "abc");
  EXPECT_EQ(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), 3);
  EXPECT_EQ(SendMessageA(window, kPing, 0, 0), 0);
}
