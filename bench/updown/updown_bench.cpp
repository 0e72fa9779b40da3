// Paint cost of a skinned up-down control and a skinned header (four items,
// one with an image-list icon), against the same controls painting
// themselves in an unskinned window, measured side by side: a repaint with
// nothing changed (the skinned control shows its kept looks) and a repaint
// after the mouse moved to the other half or item (the hot look changes; the
// skinned control composes anew what changed).
//
//   updown_bench.exe [rounds]     (default 300 paints per control and side, in
//                                  five batches; the fastest batch counts)
//
// A paint is a host's repaint, RedrawWindow with invalidate, erase, frame, all
// children and update-now (skinned over a colour, then the picture): the
// whole control painted synchronously. A change is a WM_MOUSEMOVE to the
// control at one of two points, in turn, before the paint.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/support/host_class.h"
#include "bench/support/bench_clock.h"
#include "bench/support/desktop_output.h"
#include "bench/support/repaint_rows.h"
#include "skin/skin.h"

namespace {

const char* hostClass() { return bench::plainHostClass("UpDownBenchHost"); }

HWND child(HWND parent, const char* cls, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
  return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// One 16 x 16 picture, shared by both headers (the host's, destroyed at exit).
HIMAGELIST iconList() {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0);
  HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(32516));  // IDI_INFORMATION
  ImageList_AddIcon(list, icon);
  return list;
}

void addItem(HWND header, int position, const char* text, int width, int format, int image) {
  HDITEMA item = {};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = const_cast<char*>(text);
  item.cxy = width;
  item.fmt = HDF_STRING | format;
  if (image >= 0) {
    item.mask |= HDI_IMAGE;
    item.fmt |= HDF_IMAGE;
    item.iImage = image;
  }
  SendMessageA(header, HDM_INSERTITEMA, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
}

struct Controls {
  HWND window = nullptr;
  HWND edit = nullptr;
  HWND upDown = nullptr;
  HWND header = nullptr;
};

// Plain when `backdrop` is null, else skinned over it.
Controls makeWindow(int x, const bench::Backdrop* backdrop, HIMAGELIST icons, HFONT font) {
  Controls c;
  c.window = CreateWindowExA(0, hostClass(), "bench", WS_POPUP, x, 0, 500, 300, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  c.edit = child(c.window, "Edit", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 20, 40, 120, 30);
  c.upDown = child(c.window, UPDOWN_CLASSA, UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 0, 0, 16, 30);
  SendMessageA(c.upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(c.edit), 0);
  c.header = child(c.window, WC_HEADERA, HDS_BUTTONS | HDS_HORZ, 0, 20, 100, 460, 26);
  SendMessageA(c.header, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageA(c.header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(icons));
  addItem(c.header, 0, "Name", 160, HDF_LEFT, 0);
  addItem(c.header, 1, "Size", 100, HDF_RIGHT, -1);
  addItem(c.header, 2, "Type", 100, HDF_CENTER, -1);
  addItem(c.header, 3, "Modified", 100, HDF_LEFT, -1);
  if (backdrop) bench::skinOver(c.window, *backdrop);
  ShowWindow(c.window, SW_SHOWNOACTIVATE);
  UpdateWindow(c.window);
  bench::pump();
  return c;
}

// A change before paint `i` (none: nothing changes).
using bench::Change;

// The mouse over the up-down's upper half, then its lower half.
void hoverHalves(HWND control, int i) { SendMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(8, i % 2 ? 5 : 25)); }
// The mouse over the header's first item, then its second.
void hoverItems(HWND control, int i) { SendMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(i % 2 ? 80 : 210, 12)); }

}  // namespace

int main(int argc, char** argv) {
  bench::outputToDesktopLog();
  int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
  if (rounds < 1) rounds = 300;
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  skin::startEngine();
  skin::setControlOptions(true, 160);
  HIMAGELIST icons = iconList();
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "\xcb\xce\xcc\xe5");  // "宋体"
  const bench::Backdrop colour = bench::Backdrop::kColour;
  Controls plain = makeWindow(0, nullptr, icons, font);
  Controls skinned = makeWindow(510, &colour, icons, font);

  std::printf("%d paints per control, side and figure (transparent controls, alpha 160); change: hot half or item\n",
              rounds);
  for (bench::Backdrop backdrop : {bench::Backdrop::kColour, bench::Backdrop::kPicture}) {
    if (backdrop == bench::Backdrop::kPicture) {
      DestroyWindow(skinned.window);
      bench::pump();
      skinned = makeWindow(510, &backdrop, icons, font);
    }
    bench::printRepaintRows(backdrop,
                            {
                                {"up-down control (16 x 30)", plain.upDown, skinned.upDown, hoverHalves},
                                {"header, 4 items, 1 icon", plain.header, skinned.header, hoverItems},
                            },
                            rounds);
  }
  DestroyWindow(skinned.window);
  DestroyWindow(plain.window);
  bench::pump();
  ImageList_Destroy(icons);
  DeleteObject(font);
  return bench::finish(0);
}
