// Skinned headers of a program that draws at the display's DPI (per-monitor
// aware): the divider zones at the ends of an item and the divider line grow
// with the window's DPI. Run in a prefix at 144 DPI; at 96 DPI there is
// nothing to scale and the tests skip.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "skin/controls/header.h"
#include "skin/core/dpi.h"
#include "skin/skin.h"
#include "test_windows.h"

namespace {

// Before any window exists: the process draws at the display's DPI, per
// monitor (what counts is the awareness the thread has afterwards).
const int awareness = testsupport::becomePerMonitorAware();

class Host {
 public:
  Host() {
    static const bool started = [] {
      INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_LISTVIEW_CLASSES};
      InitCommonControlsEx(&classes);
      skin::startEngine();
      return true;
    }();
    (void)started;
    testsupport::moveCursorTo(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    window = CreateWindowExA(0, testsupport::hostClass(), "dpi", WS_POPUP, 40, 40, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    dpi = skin::windowDpi(window);
    SetWindowPos(window, nullptr, 0, 0, px(480), px(200), SWP_NOMOVE | SWP_NOZORDER);
  }
  ~Host() {
    if (IsWindow(window)) DestroyWindow(window);
    testsupport::settle();
  }
  int px(int value) const { return MulDiv(value, dpi, 96); }
  // A header of items laid out at the window's DPI from their 96-DPI widths.
  HWND addHeader(int x, int y, int w, int h, const std::vector<int>& widths) {
    HWND header = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE | HDS_BUTTONS, px(x), px(y), px(w),
                                  px(h), window, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (std::size_t i = 0; i < widths.size(); ++i) {
      std::string text(1, static_cast<char>('A' + i));
      HDITEMA item = {};
      item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
      item.pszText = const_cast<char*>(text.c_str());
      item.cxy = px(widths[i]);
      item.fmt = HDF_STRING | HDF_LEFT;
      SendMessageA(header, HDM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    return header;
  }
  void skinAndShow() {
    skin::SkinOptions options;
    options.backgroundColour = RGB(40, 90, 150);
    skin::applySkin(window, options);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    testsupport::settle();
  }

  HWND window = nullptr;
  int dpi = 96;
};

int ownerIndex(HWND control) { return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(control, "Hw_FuID"))); }
int recordIndex(HWND control) { return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(control, "Hw_lbID"))); }

#define SKIP_AT_96(host)                                              \
  if ((host).dpi == 96) GTEST_SKIP() << "the display is at 96 DPI"

}  // namespace

TEST(HeaderAtDpi, ProcessIsPerMonitorAware) {
  EXPECT_EQ(awareness, 2);  // DPI_AWARENESS_PER_MONITOR_AWARE
}

// The zone at each end of an item that belongs to no item is 5 pixels at
// 96 DPI: the scale times that at any other.
TEST(HeaderAtDpi, EndZonesOfAnItemGrowWithTheScale) {
  Host host;
  SKIP_AT_96(host);
  HWND header = host.addHeader(20, 80, 400, 24, {100, 100, 100});
  host.skinAndShow();
  const int zone = host.px(5);
  ASSERT_GT(zone, 5);
  for (int i = 0; i < 3; ++i) {
    RECT r = {};
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    auto at = [&](int x) { return skin::HeaderItemAt(ownerIndex(header), recordIndex(header), MAKELPARAM(x, 10)); };
    EXPECT_EQ(at(r.left + zone - 1), 0) << "item " << i + 1;
    EXPECT_EQ(at(r.left + zone), i + 1) << "item " << i + 1;
    EXPECT_EQ(at(r.right - zone), i + 1) << "item " << i + 1;
    EXPECT_EQ(at(r.right - zone + 1), 0) << "item " << i + 1;
    // Where the 96-DPI zone would end, the scaled one still holds.
    EXPECT_EQ(at(r.left + 5), 0) << "item " << i + 1;
  }
}

// The divider at an item's right end is a pixel column at 96 DPI: as many
// whole columns as the scale makes of it at any other, darker at the top
// than the item's ground beside it.
TEST(HeaderAtDpi, DividerIsTheScaleTimesAPixelWide) {
  Host host;
  SKIP_AT_96(host);
  HWND header = host.addHeader(20, 80, 400, 24, {100, 100, 100});
  host.skinAndShow();
  RECT r = {};
  SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  HDC dc = GetDC(header);
  const std::vector<DWORD> row = testsupport::grabPixels(dc, RECT{r.left, r.top, r.right, r.top + 1});
  ReleaseDC(header, dc);
  ASSERT_EQ(static_cast<int>(row.size()), r.right - r.left);
  auto sum = [](DWORD v) { return static_cast<int>(((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF)); };
  const int ground = sum(row[row.size() - 8]);
  int dark = 0;
  for (int x = static_cast<int>(row.size()) - 1; x >= 0 && sum(row[static_cast<std::size_t>(x)]) < ground - 15; --x)
    ++dark;
  EXPECT_EQ(dark, host.px(1));
}
