// The rendered frame: window shape, border and caption pixels, title place,
// background pictures, the caption-button hover fade, and no leaks.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "skin/core/frame.h"
#include "skin/core/primitives.h"

using namespace enginetest;

namespace {

// Fill colour of the plain windows. Probes compare against it exactly, so any tint over the fill
// shows up as a mismatch.
const COLORREF kNavy = RGB(20, 40, 120);

// What `colour` at `alpha` over `below` gives.
COLORREF blend(COLORREF colour, int alpha, COLORREF below) {
  // A rounded integer blend. For example, black at alpha 155 over the navy blue channel 120 gives
  // (0 + 120 * 100 + 127) / 255 = 47.
  auto mix = [alpha](int top, int bottom) { return (top * alpha + bottom * (255 - alpha) + 127) / 255; };
  return RGB(mix(GetRValue(colour), GetRValue(below)), mix(GetGValue(colour), GetGValue(below)),
             mix(GetBValue(colour), GetBValue(below)));
}

// Navy fill with the title hidden, so no text pixels disturb the fill and border probes in the
// caption band.
WindowSetup plainNavy() {
  WindowSetup setup;
  setup.options.backgroundColour = kNavy;
  setup.options.showTitle = false;
  return setup;
}

}  // namespace

// The region drops the four corner pixels of the 400 x 300 window. It keeps the middle of each
// edge and the points two in from the corners.
TEST(Frame, TheWindowIsCutWithRoundedCorners) {
  TestWindow window(plainNavy());
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies the window's region into an existing region, so an empty one is made first
  // just as a target.
  ASSERT_NE(GetWindowRgn(window, region), ERROR);
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {0, 0, false},   {399, 0, false},  {0, 299, false}, {399, 299, false},  // corners cut off
      {200, 0, true},  {0, 150, true},   {399, 150, true}, {200, 299, true},  // edges kept
      {2, 2, true},    {397, 297, true}, {200, 150, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PtInRegion(region, c.x, c.y) != FALSE, c.inside) << c.x << "," << c.y;
  DeleteObject(region);
}

// The outer line is black at alpha 155 and the inner line white at alpha 140, both over navy,
// allowing 3 per channel. Column and row 2 are already plain fill.
TEST(Frame, BorderAndBackgroundPixels) {
  TestWindow window(plainNavy());
  // The rendered frame: fill, then a dark outer and a light inner line.
  EXPECT_EQ(canvasPixel(window, 200, 150), kNavy);
  struct Case {
    const char* what;
    int x, y;
    COLORREF expected;
  };
  const Case cases[] = {
      {"outer top", 150, 0, blend(RGB(0, 0, 0), 155, kNavy)},
      {"outer left", 0, 150, blend(RGB(0, 0, 0), 155, kNavy)},
      {"outer right", 399, 150, blend(RGB(0, 0, 0), 155, kNavy)},
      {"outer bottom", 200, 299, blend(RGB(0, 0, 0), 155, kNavy)},
      {"inner top", 150, 1, blend(RGB(255, 255, 255), 140, kNavy)},
      {"inner left", 1, 150, blend(RGB(255, 255, 255), 140, kNavy)},
      {"inside", 2, 150, kNavy},
  };
  for (const Case& c : cases) {
    COLORREF pixel = canvasPixel(window, c.x, c.y);
    EXPECT_TRUE(closeTo(pixel, c.expected, 3)) << c.what << ": " << describe(pixel) << " vs " << describe(c.expected);
  }
  // What the window shows is the rendered frame.
  HDC screen = GetDC(window);
  // Screen pixels must equal canvas pixels exactly, showing the canvas is what reached the screen.
  for (const Case& c : cases) EXPECT_EQ(GetPixel(screen, c.x, c.y), canvasPixel(window, c.x, c.y)) << c.what;
  EXPECT_EQ(GetPixel(screen, 200, 150), kNavy);
  ReleaseDC(window, screen);
  // The back buffer is the finished frame, published on the window.
  skin::SkinRecord& record = window.record();
  // The window property must hold the back buffer's device context handle.
  EXPECT_EQ(GetPropA(window, "CK_Ggcj"), static_cast<HANDLE>(record.backBuffer.dc()));
  EXPECT_EQ(GetPixel(record.backBuffer.dc(), 150, 0), canvasPixel(window, 150, 0));
}

// Red must fall from the top to the bottom of the 40-high band. At row 3 the expected value is 150
// * (1 - 3.5 / 40), about 137, the row's centre on a linear fade, within 8. Row 60, below the
// band, is plain black.
TEST(Frame, CaptionBandGradientWhenFillingBelowTheCaption) {
  // Colour 0 counts as no colour: the band fades from white at alpha 150 to nothing.
  WindowSetup setup;
  setup.options.backgroundColour = RGB(0, 0, 0);
  setup.options.fillBelowCaption = true;
  setup.options.showTitle = false;
  setup.options.captionHeight = 40;
  TestWindow window(setup);
  int top = GetRValue(canvasPixel(window, 100, 3));
  int middle = GetRValue(canvasPixel(window, 100, 20));
  int bottom = GetRValue(canvasPixel(window, 100, 38));
  EXPECT_GT(top, middle);
  EXPECT_GT(middle, bottom);
  EXPECT_NEAR(top, 150 * (1 - 3.5 / 40), 8);
  EXPECT_EQ(canvasPixel(window, 100, 60), RGB(0, 0, 0));
}

// With the icon hidden, the title may start at column 6; with it shown, at 29. Either way, the
// square 9..26 by 4..21 holds the icon or the start of the text.
TEST(Frame, TitleAndIconPlaces) {
  struct Case {
    bool hideIcon;
    int textLeft;  // first column the title text may touch
  };
  for (const Case& c : {Case{true, 6}, Case{false, 29}}) {
    SCOPED_TRACE(c.hideIcon ? "icon hidden" : "icon shown");
    WindowSetup setup = plainNavy();
    setup.options.showTitle = true;
    setup.options.hideIcon = c.hideIcon;
    TestWindow window(setup);
    SetWindowTextA(window, "MMMM");
    renderNow(window);
    // Returns true as soon as any pixel in the half-open box differs from the navy fill.
    auto painted = [&](int left, int top, int right, int bottom) {
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
          if (canvasPixel(window, x, y) != kNavy) return true;
      return false;
    };
    EXPECT_EQ(painted(9, 4, 26, 21), true) << "icon or text in the icon square";
    EXPECT_FALSE(painted(3, 3, c.hideIcon ? 5 : 9, 25)) << "nothing left of the title or icon";
    EXPECT_TRUE(painted(c.textLeft, 7, c.textLeft + 40, 22)) << "title text";
    if (!c.hideIcon) {
      // Columns 26 and 27 must stay clear between the icon's right edge and the text at 29.
      EXPECT_FALSE(painted(26, 4, 28, 21)) << "gap between icon and text";
    }
  }
}

// After a full render, an empty title must not raise fullRenders. Yet the old text pixels on row
// 12, from x 6 to 99, must be navy again in both the canvas and the back buffer.
TEST(Frame, RetitlingRedrawsOnlyTheTitleArea) {
  WindowSetup setup = plainNavy();
  setup.options.showTitle = true;
  setup.options.hideIcon = true;
  TestWindow window(setup);
  SetWindowTextA(window, "MMMMMMMMMM");
  renderNow(window);
  int renders = fullRenders();
  SetWindowTextA(window, "");  // WM_SETTEXT draws the new (empty) title at once
  EXPECT_EQ(fullRenders(), renders) << "no full render";
  for (int x = 6; x < 100; ++x) EXPECT_EQ(canvasPixel(window, x, 12), kNavy) << x;
  EXPECT_EQ(GetPixel(window.record().backBuffer.dc(), 20, 12), kNavy);
}

// A 40 x 60 picture, left half red, right half blue, in each placement.
TEST(Frame, BackgroundPicturePlacements) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  std::string picture = makePng(40, 60, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; });
  ASSERT_FALSE(picture.empty());
  struct Probe {
    int x, y;
    COLORREF expected;
  };
  struct Case {
    int mode;
    std::vector<Probe> probes;
  };
  const int w = 400, h = 300;
  // Modes are top left, top right, centred, stretched (halves meet at w / 2), and repeated along
  // the top, where every second copy is mirrored. Columns 40..79 run blue then red, so 45 is blue
  // and 75 red. Columns 80..119 run red then blue again, so 85 is red and 115 blue.
  const Case cases[] = {
      {0, {{5, 30, red}, {25, 30, blue}, {200, 150, blue}}},
      {1, {{w - 40 + 12, 30, red}, {w - 5, 30, blue}, {200, 150, blue}}},
      {2, {{(w - 40) / 2 + 5, (h - 60) / 2 + 30, red}, {(w - 40) / 2 + 35, (h - 60) / 2 + 30, blue}}},
      {3, {{w / 4, h / 2, red}, {3 * w / 4, h / 2, blue}}},
      {4, {{5, 30, red}, {35, 30, blue}, {45, 30, blue}, {75, 30, red}, {85, 30, red}, {115, 30, blue}, {200, 150, blue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    WindowSetup setup;
    setup.options.backgroundPicture = picture;
    setup.options.pictureMode = c.mode;
    setup.options.showTitle = false;
    TestWindow window(setup);
    // The edge colour is the mean of the picture's rightmost tenth, columns 36..39 here, all blue.
    // The area the picture leaves uncovered shows it, as the probes at (200, 150) check.
    EXPECT_EQ(window.record().pictureEdgeColour, blue) << "the average of the rightmost tenth";
    for (const Probe& probe : c.probes) {
      COLORREF pixel = canvasPixel(window, probe.x, probe.y);
      EXPECT_TRUE(closeTo(pixel, probe.expected, 3)) << probe.x << "," << probe.y << ": " << describe(pixel);
    }
  }
}

// The picture is white up to column 71 and grey 128 from 72, so the edge colour is RGB(128, 128,
// 128). Column 79 and row 79 end within 6 of it, column 10 stays white, and column 70 lies
// between.
TEST(Frame, PlacedPicturesFadeIntoTheirEdgeColour) {
  // A white picture on a window filled with its edge colour: its open edge
  // (right for top-left placement) ends in the edge colour, its far side stays.
  std::string picture = makePng(80, 80, [](int x, int) { return x < 72 ? 0xFFFFFFFFu : 0xFF808080u; });
  WindowSetup setup;
  setup.options.backgroundPicture = picture;
  setup.options.pictureMode = 0;
  setup.options.showTitle = false;
  TestWindow window(setup);
  COLORREF edge = window.record().pictureEdgeColour;
  EXPECT_EQ(edge, RGB(128, 128, 128));
  EXPECT_EQ(canvasPixel(window, 10, 30), RGB(255, 255, 255));
  EXPECT_TRUE(closeTo(canvasPixel(window, 79, 30), edge, 6)) << describe(canvasPixel(window, 79, 30));
  EXPECT_TRUE(closeTo(canvasPixel(window, 30, 79), edge, 6)) << describe(canvasPixel(window, 30, 79));
  int middle = GetRValue(canvasPixel(window, 70, 30));
  EXPECT_GT(middle, 128);
  EXPECT_LT(middle, 255);
}

TEST(Frame, ACorruptPictureDrawsTheFillAndNothingElse) {
  std::string good = makePng(50, 50, [](int, int) { return 0xFF00FF00u; });
  // Three broken inputs: plain text, a PNG cut in half, and a single byte.
  const std::string pictures[] = {"this is not a picture", good.substr(0, good.size() / 2),
                                  std::string(1, '\x89')};
  for (const std::string& bytes : pictures) {
    WindowSetup setup;
    setup.options.backgroundPicture = bytes;
    setup.options.drawCaption = false;  // no border, caption or buttons: only the fill
    TestWindow window(setup);
    renderNow(window);
    const skin::SkinRecord& record = window.record();
    // With no readable picture, the edge colour stays black, and every third pixel on a 3-step
    // grid must equal it.
    EXPECT_EQ(record.pictureEdgeColour, RGB(0, 0, 0));
    int wrong = 0;
    for (int y = 0; y < 300; y += 3)
      for (int x = 0; x < 400; x += 3)
        if (canvasPixel(window, x, y) != record.pictureEdgeColour) ++wrong;
    EXPECT_EQ(wrong, 0) << bytes.size() << " bytes";
  }
}

namespace {

// Pixels of the strip of caption buttons in the frame canvas.
std::vector<COLORREF> stripPixels(HWND window) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 22; ++y)
    for (int x = 300; x < 400; ++x) pixels.push_back(canvasPixel(window, x, y));
  return pixels;
}

// Sends a timer message with the window handle as its id, the id the animation timer uses, so each
// call runs one animation step without waiting.
void tick(HWND window) { SendMessageA(window, WM_TIMER, reinterpret_cast<WPARAM>(window), 0); }

}  // namespace

TEST(HoverFade, AlphaRisesAndFallsBy30PerTick) {
  TestWindow window(plainNavy());
  skin::SkinRecord& record = window.record();
  const int index = window.index();
  const std::vector<COLORREF> normal = stripPixels(window);
  record.mouseTracked = 1;  // as after WM_MOUSEHOVER; the cursor itself stays away

  // Into button 1: the 20 ms timer (id = the window handle) starts.
  SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(320, 10));
  EXPECT_EQ(record.hotButton, 1);
  EXPECT_EQ(record.fadeIn.button, 1);
  EXPECT_EQ(record.animationTimerOn, 1);
  // Killing the real timer leaves the ticks to the test alone, and KillTimer succeeding also
  // proves the id.
  ASSERT_TRUE(KillTimer(window, reinterpret_cast<UINT_PTR>(window.hwnd()))) << "timer id is the window handle";

  std::vector<std::vector<COLORREF>> fadeIn;
  for (int step = 1; step <= 8; ++step) {
    tick(window);
    EXPECT_EQ(record.fadeIn.step, step);
    fadeIn.push_back(stripPixels(window));
  }
  // Step 8 is the top of the fade, so a further tick changes neither the step nor the pixels.
  tick(window);  // a ninth tick draws nothing more
  EXPECT_EQ(record.fadeIn.step, 8);
  EXPECT_EQ(stripPixels(window), fadeIn.back());

  // Out of the strip: the button fades back down.
  SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(200, 150));
  EXPECT_EQ(record.fadeOut.button, 1);
  EXPECT_EQ(record.hotButton, 0);
  std::vector<std::vector<COLORREF>> fadeOut;
  for (int step = 1; step <= 8; ++step) {
    tick(window);
    // Only steps 1 to 7 are checked: the eighth tick ends the animation and clears the fade-out
    // record.
    if (step < 8) {
      EXPECT_EQ(record.fadeOut.step, step);
    }
    fadeOut.push_back(stripPixels(window));
  }
  // The last tick ends the animation (the mouse left the strip).
  EXPECT_EQ(record.animationTimerOn, 0);
  EXPECT_EQ(record.fadeOut.button, 0);
  EXPECT_EQ(fadeOut.back(), normal) << "alpha 0 is the normal look";

  // Each tick drew exactly the look of its alpha: 30, 60 .. 240 up, 210 .. 0 down.
  for (int step = 1; step <= 8; ++step) {
    skin::paintCaptionButton(index, 1, nullptr, false, false, 30 * step);
    EXPECT_EQ(stripPixels(window), fadeIn[step - 1]) << "fade-in step " << step;
    skin::paintCaptionButton(index, 1, nullptr, false, false, 240 - 30 * step);
    EXPECT_EQ(stripPixels(window), fadeOut[step - 1]) << "fade-out step " << step;
  }
  EXPECT_NE(fadeIn[0], normal);
  EXPECT_NE(fadeIn[7], fadeIn[0]);
}

// Eight 20 ms steps need about 160 ms. The bound of 140 leaves slack below that.
TEST(HoverFade, TheRealTimerRunsTheFadeIn160Ms) {
  TestWindow window(plainNavy());
  skin::SkinRecord& record = window.record();
  record.mouseTracked = 1;
  SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(320, 10));
  DWORD start = GetTickCount();
  EXPECT_TRUE(waitFor([&] { return record.fadeIn.step == 8; }, 2000));
  EXPECT_GE(GetTickCount() - start, 140u);
  // Leaving the window ends the fade-out and then the timer.
  SendMessageA(window, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(record.fadeOut.button, 1);
  EXPECT_TRUE(waitFor([&] { return record.animationTimerOn == 0 && record.fadeOut.button == 0; }, 2000));
  // KillTimer failing shows the animation already removed its own timer.
  EXPECT_FALSE(KillTimer(window, reinterpret_cast<UINT_PTR>(window.hwnd())));
}

// A thousand hover cycles run over each caption button in turn, with full fades in and out and a
// help press every hundred cycles. Afterwards exactly three registered memory images must remain.
TEST(Leaks, HoverAndRendersKeepOnlyTheWindowsThreeImages) {
  WindowSetup setup;
  setup.options.backgroundPicture = makePng(64, 48, [](int x, int y) { return 0xFF000000u | (x * 4 << 16) | (y * 5); });
  setup.options.helpButton = true;
  setup.options.menuButton = true;
  setup.options.bottomBarHeight = 25;
  setup.options.bottomBarItems = std::vector<skin::BottomBarItem>{{100, "one", setup.options.backgroundPicture.value(), 0},
                                                                 {-1, "two", {}, 0}};
  TestWindow window(setup);
  skin::SkinRecord& record = window.record();
  ASSERT_EQ(skin::memoryImageRegistry.size(), 3u);
  record.mouseTracked = 1;

  const int buttons = record.captionButtons.count();
  for (int cycle = 0; cycle < 1000; ++cycle) {
    // Walks the buttons 1..count in turn.
    int button = 1 + cycle % buttons;
    int x = static_cast<int>(record.captionButtons[button].rect.X) + 10;
    SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(x, 10));
    for (int step = 0; step < 8; ++step) SendMessageA(window, WM_TIMER, reinterpret_cast<WPARAM>(window.hwnd()), 0);
    SendMessageA(window, WM_MOUSEMOVE, 0, packPoint(200, 150));
    for (int step = 0; step < 8; ++step) SendMessageA(window, WM_TIMER, reinterpret_cast<WPARAM>(window.hwnd()), 0);
    // Press and release on the help button (no action).
    if (cycle % 100 == 0) {
      SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, packPoint(static_cast<int>(record.captionButtons[1].rect.X) + 5, 10));
      SendMessageA(window, WM_LBUTTONUP, 0, packPoint(static_cast<int>(record.captionButtons[1].rect.X) + 5, 10));
    }
  }
  EXPECT_EQ(skin::memoryImageRegistry.size(), 3u);

  // A render at an unchanged or smaller size keeps the images; at a larger
  // size it replaces them.
  int survivors = 0;
  // Each render is 2 wider than the last, starting at 402, so every render must replace all three
  // images. The old device context and bitmap handles must then all be gone, which GetObjectType
  // reports as 0.
  for (int render = 0; render < 100; ++render) {
    std::vector<HGDIOBJ> replaced;
    for (const skin::MemoryImage* image : {&record.frameCanvas, &record.captionCopy, &record.backBuffer}) {
      replaced.push_back(image->dc());
      replaced.push_back(image->bitmap());
    }
    SetWindowPos(window, nullptr, 0, 0, 402 + 2 * render, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    renderNow(window);
    for (HGDIOBJ handle : replaced)
      if (GetObjectType(handle) != 0) ++survivors;
  }
  EXPECT_EQ(survivors, 0) << "device contexts and bitmaps of replaced images must be deleted";
  EXPECT_EQ(skin::memoryImageRegistry.size(), 3u);
  // Each registry entry must belong to one of the window's three current images.
  for (const skin::MemoryImageEntry& entry : skin::memoryImageRegistry) {
    bool ours = entry.dc == record.frameCanvas.dc() || entry.dc == record.captionCopy.dc() ||
                entry.dc == record.backBuffer.dc();
    EXPECT_TRUE(ours);
  }
  window.destroy();
  // Destroying the window must empty the registry.
  EXPECT_TRUE(skin::memoryImageRegistry.empty());
}
