// The engine's foundation, driven through real windows where the behaviour is
// visible: colours, rounded paths, memory images, registry lookups, the picture
// set, layered windows, client-area geometry, background capture and the
// back-buffer copies, and the GDI+ object layer.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "skin/core/engine_state.h"
#include "skin/core/layered.h"
#include "skin/core/pictures.h"
#include "skin/core/primitives.h"
#include "skin/core/shared_ops.h"
#include "skin/gdiplus/gdiplus_objects.h"
#include "skin/skin.h"
#include "test_windows.h"

using namespace skin;

namespace {

// Registered globally, so startEngine runs once before any test; later tests rely on what it sets
// up, such as a six-picture set, a non-null skinIcon and a non-zero gdiplusToken.
class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override { startEngine(); }
};
// Keeping the result in a namespace-scope constant makes the registration happen during static
// initialisation, before the test runner starts; gtest takes ownership of the environment object.
testing::Environment* const engineEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

using testsupport::hostClass;

using testsupport::pump;

// A window destroyed at the end of the test.
struct Window {
  HWND hwnd = nullptr;
  // If creation fails, hwnd stays null and the destructor then skips DestroyWindow; the class has
  // to be registered in the executable's module, because that module's handle is passed here.
  Window(const char* cls, DWORD style, DWORD exStyle, int x, int y, int w, int h, HWND parent = nullptr) {
    hwnd = CreateWindowExA(exStyle, cls, "", style, x, y, w, h, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
  }
  ~Window() {
    if (hwnd) DestroyWindow(hwnd);
    // Pumping after the destroy lets the messages it causes be handled before the next test
    // starts.
    pump();
  }
  // The implicit conversion lets a Window go straight into Win32 and engine calls that take an
  // HWND.
  operator HWND() const { return hwnd; }
};

// The Window is built directly in the caller's variable (a prvalue return), so only one object
// ever holds the handle.
Window popup(int w, int h) { return Window(hostClass(), WS_POPUP | WS_VISIBLE, 0, 40, 40, w, h); }

// The engine's geometry lookups report "no owner" as an all-zero rectangle.
bool isZero(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// Fills a memory image pixel by pixel with RGB(x, y, blue).
void fillPattern(HDC dc, int w, int h, int blue) {
  // Red is the column and green the row, so a copied pixel shows where it came from: (20, 30)
  // reads RGB(20, 30, blue). This only works for images under 256 pixels wide and high.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixel(dc, x, y, RGB(x, y, blue));
}

void fillSolid(HDC dc, int w, int h, COLORREF colour) {
  // Each call creates its own brush and deletes it once the rectangle is filled.
  HBRUSH brush = CreateSolidBrush(colour);
  RECT r = {0, 0, w, h};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

}  // namespace

// --- Colours ---------------------------------------------------------------

TEST(Colours, ArgbFromAccentColour) {
  // accentColour is a COLORREF (0x00BBGGRR), so red 0x22, green 0xCA, blue 0xDD; argbFromColour
  // reorders it to 0xAARRGGBB, with alpha 60 (0x3C) when the third argument is true and 0xFF when
  // it is false or left out; colourFromArgb reverses this.
  EXPECT_EQ(accentColour, 0x00DDCA22u);
  EXPECT_EQ(argbFromColour(accentColour, 60, true), 0x3C22CADDu);
  EXPECT_EQ(argbFromColour(accentColour, 60, false), 0xFF22CADDu);
  EXPECT_EQ(argbFromColour(accentColour), 0xFF22CADDu);
  ColourAlpha back = colourFromArgb(0x3C22CADDu);
  EXPECT_EQ(back.colour, 0x00DDCA22u);
  EXPECT_EQ(back.alpha, 60);
}

TEST(Words, LowUnsignedHighSigned) {
  // Each half of MAKELPARAM(-5, -5) is 0xFFFB, which loWord reads unsigned as 65531 and hiWord
  // reads signed as -5.
  LPARAM point = MAKELPARAM(-5, -5);
  EXPECT_EQ(loWord(point), 65531);
  EXPECT_EQ(hiWord(point), -5);
  EXPECT_EQ(loWord(MAKELPARAM(300, 200)), 300);
  EXPECT_EQ(hiWord(MAKELPARAM(300, 200)), 200);
}

// --- Rounded rectangles: the first point of the path is the start of the
// top-right arc, (x + w - d / 2, y), so it shows the clamped corner size. ---

TEST(RoundedRect, CornerSizeIsClamped) {
  // firstX is 200 - d / 2 for the clamped size d: corners 0 and 1 both give 199.5 (d raised to 1),
  // 50 gives 175, and 150 gives the same 150 as 100 (d capped at half the 200 side).
  struct Case {
    float corner;
    float firstX;
  } cases[] = {{0, 199.5f}, {1, 199.5f}, {50, 175}, {100, 150}, {150, 150}};
  for (const Case& c : cases) {
    // The float and the integer variants must build the same path for every corner size.
    for (int integer = 0; integer < 2; ++integer) {
      PathObj path;
      ASSERT_TRUE(path.create());
      int status = integer ? addRoundedRectInt(path, 0, 0, 200, 200, c.corner)
                           : addRoundedRect(path, 0, 0, 200, 200, c.corner);
      // Status 0 is the GDI+ Ok value.
      EXPECT_EQ(status, 0);
      std::vector<Gdiplus::PointF> points = path.points();
      ASSERT_FALSE(points.empty());
      EXPECT_NEAR(points[0].X, c.firstX, 0.01) << "corner " << c.corner << " int " << integer;
      EXPECT_NEAR(points[0].Y, 0, 0.01);
      Gdiplus::RectF bounds;
      ASSERT_TRUE(path.getBounds(bounds));
      EXPECT_NEAR(bounds.X, 0, 0.01);
      EXPECT_NEAR(bounds.Y, 0, 0.01);
      EXPECT_NEAR(bounds.X + bounds.Width, 200, 0.6);
      EXPECT_NEAR(bounds.Y + bounds.Height, 200, 0.6);
    }
  }
}

// --- Memory images ---------------------------------------------------------

TEST(MemoryImages, ReleasingTwiceYieldsZero) {
  // Sizes are compared with the count taken before, so images held elsewhere in the engine do not
  // matter.
  std::size_t before = memoryImageRegistry.size();
  MemoryImage image = MemoryImage::create(10, 8);
  ASSERT_TRUE(image);
  EXPECT_EQ(memoryImageRegistry.size(), before + 1);
  // detach hands the DC to the caller, so this test releases it by hand instead of the MemoryImage
  // doing so.
  HDC dc = image.detach();
  // The DIB selected into the DC is 10 by 8 with 32 bits per pixel.
  HBITMAP dib = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  BITMAP info = {};
  ASSERT_TRUE(GetObjectA(dib, sizeof(info), &info));
  EXPECT_EQ(info.bmWidth, 10);
  EXPECT_EQ(info.bmHeight, 8);
  EXPECT_EQ(info.bmBitsPixel, 32);

  // The first release frees the DC and its bitmap and unregisters them, returning 1; a second
  // release or a null DC returns 0. GetObjectType returning 0 confirms both handles are gone.
  EXPECT_EQ(releaseMemoryImage(dc), 1);
  EXPECT_EQ(releaseMemoryImage(dc), 0);
  EXPECT_EQ(releaseMemoryImage(nullptr), 0);
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(GetObjectType(dib), 0u);
  EXPECT_EQ(memoryImageRegistry.size(), before);

  // The owner releases on scope exit.
  HDC scoped = nullptr;
  {
    MemoryImage owned = MemoryImage::create(4, 4);
    // The owner's DC is kept only so the test can check, after the closing brace, that it was
    // released.
    scoped = owned.dc();
  }
  EXPECT_EQ(GetObjectType(scoped), 0u);
  EXPECT_EQ(memoryImageRegistry.size(), before);
}

// --- Registry lookups with nothing skinned ---------------------------------

TEST(Registry, NothingSkinnedLooksUpZero) {
  // Precondition: no record is registered, so every lookup below yields index 0 or a zero
  // rectangle.
  ASSERT_EQ(skinRegistry.count(), 0);
  Window top = popup(200, 150);
  Window child("STATIC", WS_CHILD | WS_VISIBLE, 0, 10, 10, 50, 40, top);
  EXPECT_EQ(registryIndexOf(top), 0);
  EXPECT_EQ(skinnedAncestorIndex(child), 0);
  EXPECT_EQ(containerIndexOf(1, child), 0);
  EXPECT_EQ(findOwner(child).registryIndex, 0);
  EXPECT_TRUE(isZero(rectInTopLevel(child)));
  EXPECT_TRUE(isZero(rectInOwner(child)));
  EXPECT_TRUE(isZero(clientRectInTopLevel(child)));

  // The capture is a zeroed image; the copies do nothing.
  RECT area = {0, 0, 50, 40};
  // Even with no owner, a capture image of the area's size is returned, left all black.
  MemoryImage capture = captureBackground(child, area);
  ASSERT_TRUE(capture);
  EXPECT_EQ(GetPixel(capture.dc(), 0, 0), 0u);
  EXPECT_EQ(GetPixel(capture.dc(), 49, 39), 0u);
  // With no owner, these four calls must simply return without drawing or failing.
  copyToBackBuffer(child, capture.dc());
  copyToBackBufferKeyed(child, capture.dc(), 0x00FF00FF);
  RepaintFromBackBuffer(child, false, false);
  MarkParentForRelayout(child);
}

// --- Picture set -----------------------------------------------------------

TEST(PictureSet, CutsTheStripAtKeyColumns) {
  BitmapObj strip;
  // The strip is 131 by 16 and holds six 21-wide pictures with one separator column after each of
  // the first five: 6 * 21 + 5 = 131, so picture n starts at column 22 * (n - 1), for example 110
  // for picture 6.
  ASSERT_TRUE(strip.fromBytes(pictures::check_box_strip_png, pictures::check_box_strip_png_size));
  ASSERT_EQ(strip.width(), 131u);
  ASSERT_EQ(strip.height(), 16u);
  ASSERT_EQ(pictureSet.count(), 6);

  struct Case {
    int number;
    int firstColumn;
  } cases[] = {{1, 0}, {2, 22}, {6, 110}};
  for (const Case& c : cases) {
    // picture returns encoded image bytes; numbers outside 1 to 6 give an empty string.
    std::string bytes = pictureSet.picture(c.number);
    ASSERT_FALSE(bytes.empty());
    BitmapObj picture;
    ASSERT_TRUE(picture.fromBytes(bytes));
    ASSERT_EQ(picture.width(), 21u);
    ASSERT_EQ(picture.height(), 16u);
    // Every ARGB pixel of the cut picture must equal the strip pixel at the same row and at the
    // column offset by firstColumn.
    int differences = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 21; ++x) {
        Gdiplus::ARGB a = 0, b = 0;
        picture.getPixel(x, y, a);
        strip.getPixel(c.firstColumn + x, y, b);
        if (a != b) ++differences;
      }
    }
    EXPECT_EQ(differences, 0) << "picture " << c.number;
  }
  EXPECT_TRUE(pictureSet.picture(7).empty());
  EXPECT_TRUE(pictureSet.picture(0).empty());
}

// --- Layered windows -------------------------------------------------------

TEST(Layered, ApplyingTwiceKeepsOneLayeredStyle) {
  Window top = popup(120, 80);
  LONG_PTR before = GetWindowLongPtrA(top, GWL_EXSTYLE);
  // The layered bit is ORed into the extended style, so a second call leaves the style as the
  // first call set it.
  applyLayeredAlpha(top, 220);
  LONG_PTR once = GetWindowLongPtrA(top, GWL_EXSTYLE);
  applyLayeredAlpha(top, 220);
  LONG_PTR twice = GetWindowLongPtrA(top, GWL_EXSTYLE);
  EXPECT_EQ(once, before | WS_EX_LAYERED);
  EXPECT_EQ(twice, once);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  // Both the colour key and the constant alpha of 220 are applied together.
  ASSERT_TRUE(GetLayeredWindowAttributes(top, &key, &alpha, &flags));
  EXPECT_EQ(key, 0x00FF00FFu);
  EXPECT_EQ(alpha, 220);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
}

// --- Client area and border kind on real controls --------------------------

TEST(SharedOps, ClientAreaAndBorderKind) {
  Window top = popup(300, 200);
  struct Case {
    const char* cls;
    DWORD style;
    DWORD exStyle;
    int kind;
    // kind 1 comes from WS_BORDER, and kind 2 from a client edge or modal frame; the inset adds up
    // the frame widths, for example border 1 plus client edge 2 makes 3, while a static edge
    // insets by 1 yet leaves kind 0.
    int inset;  // client area's left and top in window coordinates
  } cases[] = {
      {"STATIC", 0, 0, 0, 0},
      {"STATIC", WS_BORDER, 0, 1, 1},
      {"EDIT", 0, WS_EX_CLIENTEDGE, 2, 2},
      {"LISTBOX", WS_BORDER | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 1, 3},
      {"STATIC", 0, WS_EX_DLGMODALFRAME, 2, 3},
      {"STATIC", 0, WS_EX_STATICEDGE, 0, 1},
  };
  for (const Case& c : cases) {
    // Each control is 100 by 50 and is destroyed at the end of its iteration.
    Window control(c.cls, WS_CHILD | WS_VISIBLE | c.style, c.exStyle, 10, 10, 100, 50, top);
    ASSERT_TRUE(control.hwnd);
    EXPECT_EQ(borderKind(control), c.kind) << c.cls << " " << c.style << " " << c.exStyle;
    RECT area = clientAreaInWindow(control);
    EXPECT_EQ(area.left, c.inset) << c.cls << " " << c.style << " " << c.exStyle;
    EXPECT_EQ(area.top, c.inset);
    EXPECT_EQ(area.right, 100 - c.inset);
    EXPECT_EQ(area.bottom, 50 - c.inset);
    RECT withBars = clientAreaWithScrollBars(control);
    // Without scroll bars, both client-area functions must agree.
    EXPECT_TRUE(EqualRect(&withBars, &area));
  }

  // A list with a vertical bar: the bar counts as 17 pixels in
  // clientAreaInWindow and as its real width in clientAreaWithScrollBars.
  Window edit("LISTBOX", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
              0, 10, 70, 100, 50, top);
  RECT client = {};
  GetClientRect(edit, &client);
  // The 100-wide window loses 1 pixel of border on each side, leaving 98, so the bar's real width
  // is 98 minus the client width.
  int bar = 98 - client.right;
  ASSERT_GT(bar, 0);
  RECT area = clientAreaInWindow(edit);
  // clientAreaInWindow centres a client area as if the bar were 17 wide: with a 17-pixel bar,
  // client.right is 81 and left is floor((100 - 81 - 17) / 2) = 1.
  EXPECT_EQ(area.left, static_cast<int>(std::floor((100 - client.right - 17) / 2.0)));
  EXPECT_EQ(area.top, 1);
  EXPECT_EQ(area.right - area.left, client.right);
  RECT withBars = clientAreaWithScrollBars(edit);
  // clientAreaWithScrollBars takes off only the 1-pixel border, so the bar stays inside the
  // rectangle.
  EXPECT_EQ(withBars.left, 1);
  EXPECT_EQ(withBars.top, 1);
  EXPECT_EQ(withBars.right, 99);
  EXPECT_EQ(withBars.bottom, 49);
}

// --- Capture and back buffer of a window with a skin record ----------------

class SkinnedWindow : public testing::Test {
 protected:
  // Sized like the borderless popup, so the frame canvas and the back buffer map one to one onto
  // the top window.
  static constexpr int W = 200, H = 150;
  Window top = popup(W, H);
  // The child covers (20, 30) to (70, 70) of the top window; the grandchild sits at (10, 10)
  // inside it, which is (30, 40) in top-level coordinates.
  Window child{"STATIC", WS_CHILD | WS_VISIBLE, 0, 20, 30, 50, 40, top};
  Window grandchild{"STATIC", WS_CHILD | WS_VISIBLE, 0, 10, 10, 5, 5, child};

  // Registers one record at index 1 (0 means "none" throughout). The frame canvas holds the
  // coordinate pattern, so captures show their source, and the back buffer starts black, so every
  // write to it is visible.
  void SetUp() override {
    ASSERT_EQ(skinRegistry.count(), 0);
    SkinRecord record;
    record.hwnd = top;
    record.frameCanvas = MemoryImage::create(W, H);
    record.backBuffer = MemoryImage::create(W, H);
    record.renderWidth = W;
    record.renderHeight = H;
    fillPattern(record.frameCanvas.dc(), W, H, 99);
    fillSolid(record.backBuffer.dc(), W, H, RGB(0, 0, 0));
    ASSERT_EQ(skinRegistry.append(std::move(record)), 1);
    // Only the child is tagged with the record index; the grandchild must be resolved through its
    // ancestor.
    SetPropA(child, "Hw_FuID", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
  }
  void TearDown() override {
    RemovePropA(child, "Hw_FuID");
    // Clearing the registry keeps the zero-count precondition of the next SetUp and of other
    // tests.
    skinRegistry.clear();
  }
  // The back buffer of the record registered at index 1.
  HDC back() { return skinRegistry[1].backBuffer.dc(); }
};

TEST_F(SkinnedWindow, LookupsFindTheRecord) {
  EXPECT_EQ(registryIndexOf(top), 1);
  // The top window is found directly; the untagged grandchild is found through its tagged parent,
  // and findOwner reports it as direct.
  EXPECT_EQ(skinnedAncestorIndex(grandchild), 1);
  Owner owner = findOwner(grandchild);
  EXPECT_EQ(owner.registryIndex, 1);
  EXPECT_TRUE(owner.direct);
  RECT r = rectInTopLevel(child);
  RECT expected = {20, 30, 70, 70};
  EXPECT_TRUE(EqualRect(&r, &expected));
  r = rectInOwner(grandchild);
  expected = {30, 40, 35, 45};
  EXPECT_TRUE(EqualRect(&r, &expected));
  // The top-level window itself has no owner rectangle.
  EXPECT_TRUE(isZero(rectInOwner(top)));
}

TEST_F(SkinnedWindow, CaptureTakesTheFrameUnderTheControl) {
  RECT area = {0, 0, 50, 40};
  // Capturing the child's (0, 0, 50, 40) copies the frame canvas from (20, 30): corner pixels read
  // RGB(20, 30, 99) and RGB(69, 69, 99).
  MemoryImage capture = captureBackground(child, area);
  ASSERT_TRUE(capture);
  EXPECT_EQ(GetPixel(capture.dc(), 0, 0), RGB(20, 30, 99));
  EXPECT_EQ(GetPixel(capture.dc(), 49, 39), RGB(69, 69, 99));
  // An offset rectangle is taken from that much further in.
  RECT inner = {5, 6, 15, 16};
  // The rectangle's offset of (5, 6) is added to the child's (20, 30), so the source starts at
  // (25, 36).
  MemoryImage part = captureBackground(child, inner);
  EXPECT_EQ(GetPixel(part.dc(), 0, 0), RGB(25, 36, 99));
}

TEST_F(SkinnedWindow, CopyToBackBufferLeavesChildrenOut) {
  MemoryImage image = MemoryImage::create(50, 40);
  fillSolid(image.dc(), 50, 40, RGB(1, 2, 3));
  // The image lands at the child's offset, covering (20, 30) to (69, 69); (19, 30) and (70, 69)
  // lie just outside it and stay black.
  copyToBackBuffer(child, image.dc());
  EXPECT_EQ(GetPixel(back(), 20, 30), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(back(), 69, 69), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(back(), 19, 30), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(back(), 70, 69), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(back(), 32, 42), RGB(0, 0, 0)) << "the grandchild's place stays";
  // The clip region is reset afterwards.
  fillSolid(back(), W, H, RGB(4, 5, 6));
  // A full-size fill now reaches the grandchild's place, which shows that no clip was left on the
  // back buffer.
  EXPECT_EQ(GetPixel(back(), 32, 42), RGB(4, 5, 6));
}

TEST_F(SkinnedWindow, KeyedCopySkipsKeyPixels) {
  MemoryImage image = MemoryImage::create(50, 40);
  fillSolid(image.dc(), 50, 40, RGB(7, 8, 9));
  SetPixel(image.dc(), 3, 3, RGB(255, 0, 255));
  // The key-coloured pixel at (3, 3) is skipped, so (23, 33) in the buffer stays black, and the
  // grandchild's place is left out as well.
  copyToBackBufferKeyed(child, image.dc(), RGB(255, 0, 255));
  EXPECT_EQ(GetPixel(back(), 20, 30), RGB(7, 8, 9));
  EXPECT_EQ(GetPixel(back(), 23, 33), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(back(), 32, 42), RGB(0, 0, 0));
}

TEST_F(SkinnedWindow, SeeThroughBitmapTintsTheBackground) {
  // The tint colour and its alpha are read from these properties while the bitmap is built, so
  // they are removed right after the call.
  SetPropA(child, "Kj_bjys", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(RGB(0, 0, 200))));
  SetPropA(child, "Kj_bjystmd", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(255)));
  HBITMAP bitmap = seeThroughBitmap(child);
  RemovePropA(child, "Kj_bjys");
  RemovePropA(child, "Kj_bjystmd");
  ASSERT_TRUE(bitmap);
  BITMAP info = {};
  GetObjectA(bitmap, sizeof(info), &info);
  EXPECT_EQ(info.bmWidth, 50);
  EXPECT_EQ(info.bmHeight, 40);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // At alpha 255 the tint fully covers the background, so a pixel reads exactly the tint colour.
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 200));
  SelectObject(dc, old);
  DeleteDC(dc);
  // The caller owns the returned bitmap and deletes it.
  DeleteObject(bitmap);
}

TEST_F(SkinnedWindow, RepaintFromBackBufferShowsTheBuffer) {
  // With blue 50, a screen pixel at child (3, 4) must come from buffer (23, 34), which reads
  // RGB(23, 34, 50).
  fillPattern(back(), W, H, 50);
  RepaintFromBackBuffer(child, false, false);
  // Reading the screen relies on the child being visible and not covered by other windows.
  HDC screen = GetDC(child);
  COLORREF pixel = GetPixel(screen, 3, 4);
  ReleaseDC(child, screen);
  EXPECT_EQ(pixel, RGB(23, 34, 50));
}

// --- GDI+ object layer -----------------------------------------------------

TEST(DrawingObjects, ImagesFromBytes) {
  BitmapObj good;
  ASSERT_TRUE(good.fromBytes(pictures::caption_close_png, pictures::caption_close_png_size));
  // lastStatus holds the status of the most recent GDI+ object call; 0 after a successful decode.
  EXPECT_EQ(lastStatus, 0);
  EXPECT_EQ(good.width(), 38u);
  EXPECT_EQ(good.height(), 18u);

  std::string corrupt(reinterpret_cast<const char*>(pictures::caption_close_png), 40);
  // The first 40 bytes with the second byte changed no longer decode.
  corrupt[1] = 'X';
  BitmapObj bad;
  EXPECT_FALSE(bad.fromBytes(corrupt));
  EXPECT_TRUE(bad.empty());
  EXPECT_NE(lastStatus, 0);
  // dispose on an empty object returns false, and both it and width leave lastStatus non-zero.
  EXPECT_FALSE(bad.dispose());
  EXPECT_EQ(bad.width(), 0u);
  EXPECT_NE(lastStatus, 0);

  // Moving hands the image (and its stream) on.
  BitmapObj moved = std::move(good);
  // The source of the move is left empty and no longer owns the image.
  EXPECT_TRUE(good.empty());
  EXPECT_EQ(moved.width(), 38u);
}

TEST(DrawingObjects, AnsiChineseTextIsMeasured) {
  const std::string text = "\xc9\xfa\xb3\xc9\xc4\xa7\xb7\xbd\xc7\xbd";  // "生成魔方墙"
  // The ten bytes widen to five characters.
  EXPECT_EQ(widen(text).size(), 5u);
  BitmapObj canvas;
  ASSERT_TRUE(canvas.fromScan0(200, 40));
  GraphicsObj g;
  ASSERT_TRUE(g.createFromImage(canvas));
  FontObj font;
  ASSERT_TRUE(font.create("\xcb\xce\xcc\xe5", 12));  // "宋体"
  Gdiplus::RectF bounds;
  // Only loose lower bounds are checked, because exact text metrics depend on the fonts installed.
  ASSERT_TRUE(g.measureString(text, font, realRect(0, 0, 200, 40), nullptr, bounds));
  EXPECT_GT(bounds.Width, 30.0f);
  EXPECT_GT(bounds.Height, 5.0f);
}

// Glow text draws in its font, and where that family is missing on the
// system, in the generic sans-serif family rather than not at all.
TEST(DrawingObjects, GlowTextDrawsSomethingEvenWithoutItsFont) {
  // The second family does not exist, and both passes must still draw more than 20 strongly opaque
  // pixels.
  for (const char* family : {"\xcb\xce\xcc\xe5", "No Such Font Family"}) {  // "宋体"
    BitmapObj canvas;
    ASSERT_TRUE(canvas.fromScan0(120, 30));
    {
      // The graphics object is released at the closing brace, before the canvas pixels are read.
      GraphicsObj g;
      ASSERT_TRUE(g.createFromImage(canvas));
      GlowTextOptions options;
      options.fontFamily = family;
      drawGlowText(g, "\xb1\xea\xcc\xe2 Title", realRect(0, 0, 120, 30), 0xFFFFFF, 0x808080, options);  // "标题"
    }
    int opaque = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x) {
        Gdiplus::ARGB p = 0;
        canvas.getPixel(x, y, p);
        // The top byte of an ARGB value is alpha.
        if ((p >> 24) > 200) ++opaque;
      }
    EXPECT_GT(opaque, 20) << family;
  }
}

TEST(ControlFont, DefaultsWithoutFont) {
  Window top = popup(100, 60);
  Window button("BUTTON", WS_CHILD | WS_VISIBLE, 0, 0, 0, 80, 24, top);
  ControlFont none = captureControlFont(button);
  // The defaults are checked only when the button really has no font, because a control may report
  // one of its own.
  if (!SendMessageA(button, WM_GETFONT, 0, 0)) {
    EXPECT_EQ(none.name, "\xcb\xce\xcc\xe5");
    EXPECT_EQ(none.size, 12);
    EXPECT_EQ(none.style, 0);
  }
  // A height of -16 asks for a 16-pixel character height, which captureControlFont reports as size
  // 16; FW_BOLD sets bit 1 of the style.
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "\xcb\xce\xcc\xe5");
  SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ControlFont bold = captureControlFont(button);
  EXPECT_EQ(bold.size, 16);
  EXPECT_EQ(bold.style & 1, 1);
  EXPECT_FALSE(bold.name.empty());
  // A font set through WM_SETFONT stays owned by the caller, so the button is destroyed before the
  // font is deleted.
  DestroyWindow(button);
  DeleteObject(font);
}

TEST(Options, SettersWriteTheEngineValues) {
  // With a third argument of false, transparentControls becomes 1 and trackbarBackground 0; the
  // one-argument call below gives alpha 160, transparentControls 0 and trackbarBackground 1.
  setControlOptions(false, 90, false);
  EXPECT_EQ(skinChildControls, 0);
  EXPECT_EQ(controlAlpha, 90);
  EXPECT_EQ(transparentControls, 1);
  EXPECT_EQ(trackbarBackground, 0);
  setControlOptions(true);
  EXPECT_EQ(skinChildControls, 1);
  EXPECT_EQ(controlAlpha, 160);
  EXPECT_EQ(transparentControls, 0);
  EXPECT_EQ(trackbarBackground, 1);
  setHoverTracking(true);
  EXPECT_EQ(hoverTracking, 1);
  setHoverTracking(false);
  EXPECT_EQ(hoverTracking, 0);
  // Both values were set by startEngine in the global environment.
  EXPECT_NE(skinIcon, nullptr);
  EXPECT_NE(gdiplusToken, 0u);
}

TEST(ExitRoutine, FreesRecordsWithoutReleasingGdiObjects) {
  SkinRecord record;
  record.frameCanvas = MemoryImage::create(8, 8);
  HDC canvas = record.frameCanvas.dc();
  skinRegistry.append(std::move(record));
  // freeEngineState empties the skin registry, the image registry and the picture set, but leaves
  // the GDI objects alive, so the canvas DC is still a memory DC and is deleted here.
  detail::freeEngineState();
  EXPECT_EQ(skinRegistry.count(), 0);
  EXPECT_TRUE(memoryImageRegistry.empty());
  EXPECT_EQ(pictureSet.count(), 0);
  EXPECT_EQ(GetObjectType(canvas), static_cast<DWORD>(OBJ_MEMDC)) << "left to the system";
  DeleteDC(canvas);
  // Put the picture set back for anything that runs later.
  pictureSet.build(pictures::check_box_strip_png, pictures::check_box_strip_png_size);
}
