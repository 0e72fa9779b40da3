// Paint cost of the skinned list kinds (list box, simple combo list, list
// view, tree view, IP-address field, date-time picker) against the same
// controls painting themselves in an unskinned window, and the cost of
// scrolling a 10,000-row list view by pages, measured side by side. Each
// control is painted with nothing changed (the skinned one shows its kept
// frame and tint, the rows are the control's own) and after a change of its
// selection or value (one of two, in turn, before the paint).
//
//   lists_bench.exe [paints] [pages]   (defaults 200 paints per control and
//                                       side in five batches, the fastest
//                                       counting; 100 pages, three trials)
//
// A paint is a host's repaint, RedrawWindow with invalidate, erase, frame, all
// children and update-now (skinned over a background colour, then over the
// background picture, the Wine server requests per repaint beside): the whole control, frame and children (a list view's header, an
// IP-address control's fields) painted synchronously; the simulated bar of a
// skinned list is a sibling window and is painted with it. A page is
// WM_VSCROLL with SB_PAGEDOWN followed by UpdateWindow.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "skin/controls/list.h"
#include "skin/skin.h"
#include "bench/support/host_class.h"
#include "bench/support/bench_clock.h"
#include "bench/support/desktop_output.h"
#include "bench/support/repaint_rows.h"

namespace {

const char* hostClass() { return bench::plainHostClass("ListsBenchHost"); }

HWND child(HWND parent, const char* cls, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
  return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

HWND listView(HWND parent, int x, int y, int w, int h, int rows) {
  HWND view = child(parent, WC_LISTVIEWA, LVS_REPORT, WS_EX_CLIENTEDGE, x, y, w, h);
  const char* titles[] = {"Name", "Size"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = i == 0 ? w / 2 : w / 3;
    column.iSubItem = i;
    column.pszText = const_cast<char*>(titles[i]);
    SendMessageA(view, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  SendMessageA(view, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
  SendMessageA(view, WM_SETREDRAW, FALSE, 0);
  for (int row = 0; row < rows; ++row) {
    std::string name = "file " + std::to_string(row + 1) + ".txt";
    std::string size = std::to_string((row * 37) % 900 + 4) + " KB";
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<char*>(name.c_str());
    SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<char*>(size.c_str());
    SendMessageA(view, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
  SendMessageA(view, WM_SETREDRAW, TRUE, 0);
  return view;
}

HTREEITEM node(HWND tree, HTREEITEM parent, const char* text) {
  TVINSERTSTRUCTA insert = {};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<char*>(text);
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The controls measured, one set per window.
struct Controls {
  HWND window = nullptr;
  HWND listBox = nullptr;
  HWND comboList = nullptr;
  HWND view = nullptr;
  HWND tree = nullptr;
  HWND address = nullptr;
  HWND picker = nullptr;
  HWND bigView = nullptr;  // 10,000 rows
};

// Plain when `backdrop` is null, else skinned over it.
Controls makeWindow(int x, const bench::Backdrop* backdrop) {
  Controls c;
  c.window = CreateWindowExA(0, hostClass(), "bench", WS_POPUP, x, 0, 640, 620, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  c.listBox = child(c.window, "ListBox", LBS_NOTIFY | WS_VSCROLL, WS_EX_CLIENTEDGE, 20, 20, 180, 160);
  for (int i = 1; i <= 30; ++i)
    SendMessageA(c.listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
  SendMessageA(c.listBox, LB_SETCURSEL, 2, 0);
  HWND combo = child(c.window, "ComboBox", CBS_SIMPLE | WS_VSCROLL, 0, 220, 20, 180, 160);
  for (const char* item : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"})
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
  c.comboList = info.hwndList;
  c.view = listView(c.window, 420, 20, 200, 160, 40);
  c.tree = child(c.window, WC_TREEVIEWA, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, WS_EX_CLIENTEDGE, 20, 200,
                 180, 160);
  HTREEITEM root = node(c.tree, TVI_ROOT, "Controls");
  for (const char* group : {"Buttons", "Edits", "Lists"}) {
    HTREEITEM branch = node(c.tree, root, group);
    for (const char* leaf : {"first", "second", "third"}) node(c.tree, branch, leaf);
    SendMessageA(c.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(branch));
  }
  SendMessageA(c.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  c.address = child(c.window, WC_IPADDRESSA, 0, WS_EX_CLIENTEDGE, 220, 200, 200, 26);
  SendMessageA(c.address, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));
  c.picker = child(c.window, DATETIMEPICK_CLASSA, DTS_SHORTDATEFORMAT, 0, 220, 240, 200, 26);
  c.bigView = listView(c.window, 20, 380, 600, 220, 10000);
  if (backdrop) bench::skinOver(c.window, *backdrop);
  ShowWindow(c.window, SW_SHOWNOACTIVATE);
  UpdateWindow(c.window);
  bench::pump();
  return c;
}

// The simulated vertical bar of a skinned list, else null.
HWND simulatedBar(HWND control) {
  const skin::ListRecord* record = skin::listRecordOf(control);
  return record && record->vScrollOverlay && IsWindowVisible(record->vScrollOverlay) ? record->vScrollOverlay : nullptr;
}

// A change before paint `i` (none: nothing changes).
using bench::Change;

void selectRow(HWND list, int i) { SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i % 2 ? 2 : 3), 0); }

void selectViewRow(HWND view, int i) {
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(view, LVM_SETITEMSTATE, static_cast<WPARAM>(i % 2 ? 1 : 2), reinterpret_cast<LPARAM>(&item));
}

void selectTreeItem(HWND tree, int i) {
  auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  auto child =
      reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(i % 2 ? root : child));
}

void setAddress(HWND address, int i) {
  SendMessageA(address, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(192, 168, 1, i % 2 ? 20 : 21)));
}

void setDate(HWND picker, int i) {
  SYSTEMTIME day = {};
  day.wYear = 2024;
  day.wMonth = 5;
  day.wDay = static_cast<WORD>(i % 2 ? 14 : 15);
  SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
}

// Milliseconds for `pages` page-downs from the top, each painted.
double timeScroll(HWND view, int pages) {
  SendMessageA(view, LVM_ENSUREVISIBLE, 0, FALSE);
  UpdateWindow(view);
  bench::pump();
  double start = bench::nowMs();
  for (int i = 0; i < pages; ++i) {
    SendMessageA(view, WM_VSCROLL, SB_PAGEDOWN, 0);
    UpdateWindow(view);
  }
  GdiFlush();
  double elapsed = bench::nowMs() - start;
  bench::pump();
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  bench::outputToDesktopLog();
  int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  int pages = argc > 2 ? std::atoi(argv[2]) : 100;
  if (rounds < 1) rounds = 200;
  if (pages < 1) pages = 100;
  skin::startEngine();
  skin::setControlOptions(true, 160);
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_INTERNET_CLASSES |
                                                 ICC_DATE_CLASSES};
  InitCommonControlsEx(&init);
  const bench::Backdrop colour = bench::Backdrop::kColour;
  Controls plain = makeWindow(0, nullptr);
  Controls skinned = makeWindow(650, &colour);

  std::printf("lists: %d paints per control, side and figure (see-through controls, alpha 160); change: selection "
              "or value\n",
              rounds);
  for (bench::Backdrop backdrop : {bench::Backdrop::kColour, bench::Backdrop::kPicture}) {
    if (backdrop == bench::Backdrop::kPicture) {
      DestroyWindow(skinned.window);
      bench::pump();
      skinned = makeWindow(650, &backdrop);
    }
    bench::printRepaintRows(backdrop,
                            {
                                {"list box + bar", plain.listBox, skinned.listBox, selectRow},
                                {"simple combo list", plain.comboList, skinned.comboList, selectRow},
                                {"list view (report, header)", plain.view, skinned.view, selectViewRow},
                                {"tree view", plain.tree, skinned.tree, selectTreeItem},
                                {"IP-address field", plain.address, skinned.address, setAddress},
                                {"date-time picker", plain.picker, skinned.picker, setDate},
                            },
                            rounds, simulatedBar);
  }
  double plainScroll = 1e9;
  double skinnedScroll = 1e9;
  for (int i = 0; i < 3; ++i) {
    plainScroll = std::min(plainScroll, timeScroll(plain.bigView, pages));
    skinnedScroll = std::min(skinnedScroll, timeScroll(skinned.bigView, pages));
  }
  std::printf("10,000-row list view, %d pages: plain %.1f ms (%.2f per page), skinned %.1f ms (%.2f per page), "
              "ratio %.1f\n",
              pages, plainScroll, plainScroll / pages, skinnedScroll, skinnedScroll / pages,
              skinnedScroll / plainScroll);
  std::fflush(stdout);
  DestroyWindow(skinned.window);
  DestroyWindow(plain.window);
  bench::pump();
  return bench::finish(0);
}
