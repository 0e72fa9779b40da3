// The skinned window procedure: system commands, sizes, painting states,
// caption hit tests and button actions, and its answers to child controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "skin/core/frame.h"

using namespace enginetest;

// Each row sets the maximised and minimised flags, sends one WM_SYSCOMMAND, then checks both
// flags, needsFullRepaint, and that the host saw the command once and unchanged. A command that
// differs from 0xF030, 0xF120 or 0xF020 only in its low four bits changes nothing: {0xF122, 1, 1,
// ...} keeps both flags at 1 and asks no repaint, while 0xF120 clears only minimised.
TEST(SysCommand, OnlyTheExactCommandsChangeTheState) {
  struct Case {
    WPARAM command;
    int maximizedBefore, minimizedBefore;
    int maximized, minimized, repaint;
  };
  const Case cases[] = {
      {0xF030, 0, 0, 1, 0, 1}, {0xF031, 0, 0, 0, 0, 0}, {0xF03F, 0, 0, 0, 0, 0},  // SC_MAXIMIZE
      {0xF120, 1, 1, 1, 0, 1}, {0xF122, 1, 1, 1, 1, 0},                           // SC_RESTORE keeps maximized
      {0xF020, 0, 0, 0, 1, 1}, {0xF02F, 0, 0, 0, 0, 0},                           // SC_MINIMIZE
      {SC_MOVE, 0, 0, 0, 0, 0},
  };
  TestWindow window(WindowSetup{});
  skin::SkinRecord& record = window.record();
  for (const Case& c : cases) {
    record.maximized = c.maximizedBefore;
    record.minimized = c.minimizedBefore;
    // Cleared so the expected repaint value reflects only this command; hostLog is reset for the
    // same reason.
    record.needsFullRepaint = 0;
    hostLog = HostLog{};
    SendMessageA(window, WM_SYSCOMMAND, c.command, 0);
    EXPECT_EQ(record.maximized, c.maximized) << std::hex << c.command;
    EXPECT_EQ(record.minimized, c.minimized) << std::hex << c.command;
    EXPECT_EQ(record.needsFullRepaint, c.repaint) << std::hex << c.command;
    ASSERT_EQ(hostLog.sysCommands.size(), 1u) << "passed on";
    EXPECT_EQ(hostLog.sysCommands[0], c.command);
  }
}

// firstSizePending is engine-wide and is set to 1 as at start-up. The first WM_SIZE clears it,
// needsFullRepaint and hotButton; a second WM_SIZE at the same 400 by 300 asks a full repaint.
TEST(Size, OnlyTheFirstSizeAfterStartUpLeavesTheFrameAlone) {
  TestWindow window(WindowSetup{});
  skin::SkinRecord& record = window.record();
  skin::firstSizePending = 1;
  record.needsFullRepaint = 1;
  record.hotButton = 2;
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
  EXPECT_EQ(record.needsFullRepaint, 0);
  EXPECT_EQ(skin::firstSizePending, 0);
  EXPECT_EQ(record.hotButton, 0);
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
  EXPECT_EQ(record.needsFullRepaint, 1);
}

TEST(Paint, WhileMinimizedNothingIsRendered) {
  TestWindow window(WindowSetup{});
  skin::SkinRecord& record = window.record();
  // The render counter counts every window, so each test compares against its own starting value.
  int renders = fullRenders();
  record.minimized = 1;
  record.needsFullRepaint = 1;
  // The paint while minimised still clears needsFullRepaint but renders nothing; WM_QUERYOPEN then
  // clears minimised and sets restoring, which the next render clears.
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  EXPECT_EQ(record.needsFullRepaint, 0);
  EXPECT_EQ(fullRenders(), renders);
  // Restored: the next paint renders.
  SendMessageA(window, WM_QUERYOPEN, 0, 0);
  EXPECT_EQ(record.minimized, 0);
  EXPECT_EQ(record.restoring, 1);
  renderNow(window);
  EXPECT_EQ(fullRenders(), renders + 1);
  EXPECT_EQ(record.restoring, 0);
}

TEST(Paint, OnlyTheFirstShowingPaintsEagerly) {
  WindowSetup setup;
  setup.visible = false;
  TestWindow window(setup);
  skin::SkinRecord& record = window.record();
  // Made hidden, so no canvas exists yet.
  EXPECT_FALSE(record.frameCanvas);
  ShowWindow(window, SW_SHOWNOACTIVATE);  // no message pumped: WM_SHOWWINDOW itself rendered
  EXPECT_TRUE(record.frameCanvas);
  EXPECT_EQ(record.showPainted, 1);
  EXPECT_EQ(record.needsFullRepaint, 0);

  // Hiding sets wasHidden and clears showPainted, so the second showing does not render in
  // WM_SHOWWINDOW and the render waits for WM_PAINT.
  ShowWindow(window, SW_HIDE);
  EXPECT_EQ(record.wasHidden, 1);
  EXPECT_EQ(record.showPainted, 0);
  record.needsFullRepaint = 1;
  int renders = fullRenders();
  ShowWindow(window, SW_SHOWNOACTIVATE);
  EXPECT_EQ(fullRenders(), renders) << "showing again does not render";
  UpdateWindow(window);
  EXPECT_EQ(fullRenders(), renders + 1) << "the next WM_PAINT does";
  EXPECT_EQ(record.needsFullRepaint, 0);
}

// Hit tests are strict: a point on a button's edge belongs to no button. The
// default caption on a 400-wide client: minimise 308..334, maximise 335..361,
// close 362..402 (drawn 38 wide, hit-tested 40), all from y 1 to 19.
TEST(CaptionHitTest, StrictRectangles) {
  // Expected buttons are 0 none, 1 minimise, 2 maximise, 3 close. Edges fail, as at x 308 and 334;
  // x 401 is past the 400-pixel client yet inside close's 40-wide hit rectangle, while 402 is not.
  struct Case {
    int x, y, button;
  };
  const Case cases[] = {
      {309, 2, 1},  {333, 18, 1}, {308, 10, 0}, {334, 10, 0}, {320, 1, 0},  {320, 19, 0},
      {336, 10, 2}, {335, 10, 0}, {363, 10, 3}, {399, 10, 3}, {401, 10, 3}, {402, 10, 0},
      {305, 10, 0}, {320, 23, 0}, {200, 10, 0},
  };
  TestWindow window(WindowSetup{});
  window.record().mouseTracked = 1;
  RECT bounds = {};
  GetWindowRect(window, &bounds);
  for (const Case& c : cases) {
    SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(c.x, c.y));
    // The move handler's result, kept in lastButtonHit, and a direct call to hitTestCaptionButton
    // must agree at each point.
    EXPECT_EQ(skin::lastButtonHit, c.button) << c.x << "," << c.y;
    EXPECT_EQ(skin::hitTestCaptionButton(window.index(), c.x, c.y), c.button) << c.x << "," << c.y;
    // The whole window is client area to the system: the engine hit-tests its buttons itself.
    if (c.x < 400 && c.y < 300) {
      // WM_NCHITTEST takes screen coordinates, so the window's origin is added.
      EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, packPoint(bounds.left + c.x, bounds.top + c.y)), HTCLIENT);
    }
  }
  // The button strip reaches past the buttons: (304, 22) lies inside, while x 303, y 23 and y -1
  // do not. packPoint's WORD cast packs -1 as 0xFFFF.
  EXPECT_TRUE(skin::pointInButtonStrip(window.index(), packPoint(304, 22)));
  EXPECT_FALSE(skin::pointInButtonStrip(window.index(), packPoint(303, 10)));
  EXPECT_FALSE(skin::pointInButtonStrip(window.index(), packPoint(320, 23)));
  EXPECT_FALSE(skin::pointInButtonStrip(window.index(), packPoint(320, -1)));
}

TEST(CaptionHitTest, WithoutADrawnCaptionNoButtonReacts) {
  WindowSetup setup;
  setup.options.drawCaption = false;
  TestWindow window(setup);
  window.record().mouseTracked = 1;
  // lastButtonHit is engine-wide and earlier tests leave it set, so it is cleared first.
  skin::lastButtonHit = 0;
  // (320, 10) lies in the minimise button of a drawn caption; without one, no timer starts and no
  // tooltip window is made.
  SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(320, 10));
  EXPECT_EQ(skin::lastButtonHit, 0);
  EXPECT_EQ(window.record().animationTimerOn, 0);
  EXPECT_EQ(window.record().tooltips, nullptr);
}

namespace {

// Presses and releases the left button at the middle of caption button `button`.
void click(TestWindow& window, int button) {
  // The move comes first because a release acts on the button the last move found; the point is 10
  // pixels right of the button's left edge, at y 10.
  const skin::CaptionButton& caption = window.record().captionButtons[button];
  LPARAM at = packPoint(static_cast<int>(caption.rect.X) + 10, 10);
  SendMessageA(window, WM_MOUSEMOVE, 0, at);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

// A 24 by 18 block from the button's left edge; a window without a canvas yields CLR_INVALID for
// each pixel.
std::vector<COLORREF> buttonPixels(HWND window, const skin::CaptionButton& button) {
  std::vector<COLORREF> pixels;
  for (int y = 1; y < 19; ++y)
    for (int x = static_cast<int>(button.rect.X); x < static_cast<int>(button.rect.X) + 24; ++x)
      pixels.push_back(canvasPixel(window, x, y));
  return pixels;
}

}  // namespace

TEST(CaptionButtons, ActionsPostTheirSystemCommands) {
  WindowSetup setup;
  // The help and menu buttons shift the others: 1 help, 2 menu, 3 minimise, 4 maximise, 5 close.
  setup.options.helpButton = true;
  setup.options.menuButton = true;
  TestWindow window(setup);
  skin::SkinRecord& record = window.record();
  record.mouseTracked = 1;
  struct Case {
    int button;
    WPARAM command;  // 0: none
    int maximizedAfter;
  };
  // help, menu, minimise, maximise, maximise again (restore), close
  const Case cases[] = {{1, 0, 0}, {2, 0, 0}, {3, SC_MINIMIZE, 0}, {4, SC_MAXIMIZE, 1}, {4, SC_RESTORE, 0}, {5, SC_CLOSE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Clicking minimise leaves minimised at 1, so it is reset before each click.
    record.minimized = 0;
    std::vector<COLORREF> before = buttonPixels(window, record.captionButtons[c.button]);
    hostLog = HostLog{};
    click(window, c.button);
    // The state changes before the posted command arrives.
    EXPECT_EQ(record.maximized, c.maximizedAfter);
    if (c.command == SC_MINIMIZE) {
      EXPECT_EQ(record.minimized, 1);
    }
    // Only help and menu, which post no command, are checked for a pressed look.
    if (c.button <= 2) {
      EXPECT_NE(buttonPixels(window, record.captionButtons[c.button]), before) << "drawn pressed";
    }
    // Commands are posted, so hostLog sees them only once the queue is dispatched.
    pump(50);
    if (c.command) {
      ASSERT_EQ(hostLog.sysCommands.size(), 1u);
      EXPECT_EQ(hostLog.sysCommands[0], c.command);
    } else {
      EXPECT_TRUE(hostLog.sysCommands.empty());
    }
  }
}

TEST(CaptionButtons, AReleaseActsOnTheButtonTheLastMoveFound) {
  TestWindow window(WindowSetup{});
  window.record().mouseTracked = 1;
  hostLog = HostLog{};
  // A press on the background reaches the host as a caption WM_NCLBUTTONDOWN, which is counted and
  // swallowed, so the call returns.
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, packPoint(200, 150));  // bare background: move loop
  EXPECT_EQ(hostLog.moveLoops, 1);
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, packPoint(380, 10));  // over the close button
  // (380, 10) lies in close's 362..402 range; the release posts SC_CLOSE although the press began
  // elsewhere.
  SendMessageA(window, WM_LBUTTONUP, 0, packPoint(380, 10));
  pump(50);
  ASSERT_EQ(hostLog.sysCommands.size(), 1u);
  EXPECT_EQ(hostLog.sysCommands[0], static_cast<WPARAM>(SC_CLOSE));
}

TEST(CaptionButtons, DoubleClickOnTheCaptionMaximizes) {
  struct Case {
    bool resizable;
    int y;
    bool maximizes;
  };
  // For a resizable window the double-click band reaches y 25 though the buttons end at 19; a
  // fixed-size window never maximises. Each case builds a new window so a maximised state does not
  // carry over.
  for (const Case& c : {Case{true, 10, true}, Case{true, 25, true}, Case{true, 26, false}, Case{false, 10, false}}) {
    WindowSetup setup;
    setup.options.resizable = c.resizable;
    TestWindow window(setup);
    hostLog = HostLog{};
    SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, packPoint(100, c.y));
    pump(30);
    EXPECT_EQ(window.record().maximized, c.maximizes ? 1 : 0) << c.resizable << " y " << c.y;
    EXPECT_EQ(hostLog.sysCommands.size(), c.maximizes ? 1u : 0u);
  }
}

TEST(ChildControls, ColourAnswersDeleteEachHeldHandleOnce) {
  // Control options are engine-wide; the test's last line sets them back.
  skin::setControlOptions(true, 160);  // see-through controls
  HWND label = nullptr;
  WindowSetup setup;
  setup.children = [&label](HWND parent) {
    label = CreateWindowExA(0, "Static", "label", WS_CHILD | WS_VISIBLE, 10, 40, 80, 20, parent, nullptr, nullptr,
                            nullptr);
  };
  TestWindow window(setup);
  ASSERT_NE(label, nullptr);
  HDC dc = GetDC(label);
  HBITMAP held = CreateBitmap(4, 4, 1, 32, nullptr);
  SetPropA(label, "Kj_wtjb", held);

  // Sends the colour message as the system does: the control's DC in wParam and the control in
  // lParam.
  auto answer = [&](UINT message) {
    return reinterpret_cast<HGDIOBJ>(SendMessageA(window, message, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(label)));
  };
  // The colour a brush paints at the label's top left.
  auto brushColour = [](HGDIOBJ brush) {
    // The bitmap is deselected before it is deleted, since GDI does not delete a bitmap still
    // selected into a DC.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, 8, 8};
    FillRect(memory, &all, static_cast<HBRUSH>(brush));
    COLORREF colour = GetPixel(memory, 2, 2);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return colour;
  };
  HGDIOBJ first = answer(WM_CTLCOLORSTATIC);
  ASSERT_NE(first, nullptr);
  const COLORREF firstColour = brushColour(first);
  // GetObjectType returns 0 for a deleted handle; each check below uses this to tell that a brush
  // was freed.
  EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GetPropA(label, "Kj_dxjb"), first);
  EXPECT_EQ(GetObjectType(held), 0u) << "the held bitmap is deleted";
  EXPECT_EQ(GetPropA(label, "Kj_wtjb"), nullptr) << "and forgotten";

  // Made after that answer, named by no property: later answers leave it alone.
  HBITMAP bystander = CreateBitmap(4, 4, 1, 32, nullptr);
  // Asked again over the same background: the same brush, nothing made.
  EXPECT_EQ(answer(WM_CTLCOLORSTATIC), first);
  EXPECT_EQ(GetPropA(label, "Kj_dxjb"), first);
  // A tint of the host's own changes the background: a new brush, the
  // previous one deleted.
  SetPropA(label, "Kj_bjys", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(RGB(200, 0, 0))));
  SetPropA(label, "Kj_bjystmd", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(128)));
  HGDIOBJ second = answer(WM_CTLCOLORSTATIC);
  EXPECT_NE(second, first);
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_NE(GetObjectType(second), 0u);
  EXPECT_EQ(GetPropA(label, "Kj_dxjb"), second);
  EXPECT_NE(brushColour(second), firstColour) << "the new brush shows the new tint";
  // WM_CTLCOLORBTN answers the stock hollow brush and still deletes the held brush; the stock
  // brush itself stays valid.
  HGDIOBJ hollow = answer(WM_CTLCOLORBTN);
  EXPECT_EQ(hollow, GetStockObject(NULL_BRUSH));
  EXPECT_EQ(GetObjectType(second), 0u);
  // After the hollow answer a new brush is made, and the window's teardown deletes it.
  HGDIOBJ third = answer(WM_CTLCOLORSTATIC);
  EXPECT_NE(GetObjectType(third), 0u);
  EXPECT_NE(GetObjectType(GetStockObject(NULL_BRUSH)), 0u);
  ReleaseDC(label, dc);

  window.destroy();
  EXPECT_EQ(GetObjectType(third), 0u) << "the last brush goes with the window";
  EXPECT_NE(GetObjectType(bystander), 0u);
  DeleteObject(bystander);
  skin::setControlOptions(true);  // back to the defaults
}

// Under the control options current at this point, each colour message gets DefWindowProcA's
// answer and no Kj_dxjb brush is stored.
TEST(ChildControls, WithoutSeeThroughControlsColourRequestsArePassedOn) {
  HWND label = nullptr;
  WindowSetup setup;
  setup.children = [&label](HWND parent) {
    label = CreateWindowExA(0, "Static", "label", WS_CHILD | WS_VISIBLE, 10, 40, 80, 20, parent, nullptr, nullptr,
                            nullptr);
  };
  TestWindow window(setup);
  HDC dc = GetDC(label);
  for (UINT message : {WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT, WM_CTLCOLORBTN, WM_CTLCOLORSCROLLBAR}) {
    LRESULT answer = SendMessageA(window, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(answer, DefWindowProcA(window, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
    EXPECT_EQ(GetPropA(label, "Kj_dxjb"), nullptr);
  }
  ReleaseDC(label, dc);
}

// An owner-drawn control that is not a skinned push button is the host's to
// draw, whether it carries the engine's properties or not.
TEST(ChildControls, OwnerDrawOfControlsTheEngineDoesNotDrawReachesTheHost) {
  HWND item = nullptr;
  WindowSetup setup;
  setup.children = [&item](HWND parent) {
    item = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 10, 40, 80, 20, parent, nullptr,
                           nullptr, nullptr);
  };
  TestWindow window(setup);
  // A draw request for a plain owner-drawn static; its DC is released after both sends.
  DRAWITEMSTRUCT draw = {};
  draw.CtlType = ODT_STATIC;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.hwndItem = item;
  draw.hDC = GetDC(item);
  draw.rcItem = {0, 0, 80, 20};
  hostLog = HostLog{};
  EXPECT_EQ(SendMessageA(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), 1) << "not skinned: passed on";
  EXPECT_EQ(hostLog.drawItems, 1);
  // Hw_FuID is set to the window's registry index and Hw_lbID to 1; the item is still not a
  // skinned push button, so the host draws it.
  SetPropA(item, "Hw_FuID", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(window.index())));
  SetPropA(item, "Hw_lbID", reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(SendMessageA(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)), 1);
  EXPECT_EQ(hostLog.drawItems, 2) << "with the engine's properties: passed on too";
  ReleaseDC(item, draw.hDC);
  hostLog = HostLog{};
  // A BN_CLICKED from the item with id 7 must reach the host's WM_COMMAND count.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(item));
  EXPECT_EQ(hostLog.commands, 1) << "notifications reach the host";
}
