// A host program of the usual shape, run plain and skinned: one control of
// every kind the engine skins (and a combo box on a toolbar), the same
// scripted real input and the same programmatic texts on a fresh window each
// time. What the host saw must be the same both times: the WM_COMMAND and
// WM_NOTIFY codes that carry meaning, WM_HSCROLL/WM_VSCROLL from the trackbar
// and the up-down control, and at the end every control's value and text.
//
// This source is built twice: as an ANSI program, and with UNICODE defined as a
// Unicode program. The generic names (CreateWindowEx, SendMessage, LVITEM,
// TVM_GETITEM, ...) then pick the A or the W set, the message loop included:
// the Unicode program pumps with PeekMessageW/DispatchMessageW, because an
// ANSI loop would convert every WM_CHAR through the code page.
//
// Left out of the log, as paint or pointer feedback that means nothing to the
// host, or that depends on how long the cursor rests: NM_CUSTOMDRAW,
// NM_SETCURSOR, NM_HOVER, NM_TOOLTIPSCREATED, the tooltips' TTN_* codes,
// LVN_HOTTRACK, TBN_HOTITEMCHANGE, the display callbacks (LVN_GETDISPINFO,
// TVN_GETDISPINFO, HDN_GETDISPINFO, TBN_GETDISPINFO, DTN_FORMAT,
// DTN_FORMATQUERY) and the info tips (LVN_GETINFOTIP, TVN_GETINFOTIP,
// TBN_GETINFOTIP). A run of TB_THUMBTRACK during the drag is one line
// (Wine may replay the pointer's earlier places while the thumb is held); the
// drop point and the values after it are exact.
//
// A third comparison checks that every window keeps its character set
// (IsWindowUnicode) and, if Unicode, a wide window text.
//
// The skinned window differs from the plain one by design in ways the script
// keeps clear of: push buttons become owner-drawn, WS_SYSMENU is added, a
// double click on a push button or check box counts as one click (no control
// is clicked twice at one spot), and a press on the bare background moves the
// window (every press lands on a control).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "skin/skin.h"
#include "test_windows.h"

namespace {

using Text = std::basic_string<TCHAR>;

#ifdef UNICODE
// kBuild names the compiled form in failure messages, so a report tells which of the two programs
// built from this source failed.
constexpr const char* kBuild = "Unicode";
#else
constexpr const char* kBuild = "ANSI";
#endif

// --- Texts.

// Thai, Hangul, an emoji (a surrogate pair) and two characters of code page 936.
const std::wstring kForeign = L"\u0E01\u0E02 \uD55C\uAE00 \U0001F600 \u00E9\u6807";
#ifdef UNICODE
// Typed into the Unicode host: characters outside the code page too.
const std::wstring kTyped = kForeign;
#else
// Typed into the ANSI host: characters of its code page (double-byte ones among them).
const std::wstring kTyped = L"\u00E9\u6807\u4E2D\u6587 abc";
#endif

// A wide text in the program's character set (the code page for the ANSI program).
Text hostText(const std::wstring& wide) {
#ifdef UNICODE
  // In the Unicode build Text is a wide string already, so the text passes through unchanged.
  return wide;
#else
  // The first call, with no output buffer, asks for the byte count. The length is passed
  // explicitly, so no terminator is counted and std::string supplies its own. A double-byte
  // character of the code page takes two bytes, so n can exceed wide.size(). A character the code
  // page lacks is replaced by the system's default character.
  int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  // The second call fills the buffer sized by the first one.
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr, nullptr);
  return out;
#endif
}

#ifndef UNICODE
// This is the inverse of hostText, used only by the ANSI build to turn a code-page text back into
// UTF-16 for logging.
std::wstring wideOf(const Text& text) {
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
  return out;
}
#endif

// A text for the log: quoted UTF-8; control characters and lone surrogates escaped.
std::string inQuotes(const std::wstring& w) {
  // put() encodes one code point as UTF-8. For example, U+00E9 is below 0x800, so it gives
  // 0xC0|(0xE9>>6) = 0xC3 and then 0x80|(0xE9&0x3F) = 0xA9.
  std::string out = "\"";
  auto put = [&out](unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      // The four-byte form is reached only through the surrogate-pair branch below, because a
      // single UTF-16 unit is at most 0xFFFF.
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  };
  for (size_t i = 0; i < w.size(); ++i) {
    unsigned c = static_cast<unsigned short>(w[i]);
    char escape[16];
    // A high surrogate followed by a low one is joined into one code point. For D83D DE00, this is
    // 0x10000 + (0x3D<<10) + 0x200 = 0x1F600. The second unit is then skipped.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.size() && static_cast<unsigned short>(w[i + 1]) >= 0xDC00 &&
        static_cast<unsigned short>(w[i + 1]) < 0xE000) {
      put(0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned short>(w[i + 1]) - 0xDC00));
      ++i;
    } else if ((c >= 0xD800 && c < 0xE000) || c < 0x20 || c == '"' || c == '\\') {
      std::snprintf(escape, sizeof(escape), c < 0x100 ? "\\x%02X" : "\\u%04X", c);
      out += escape;
    } else {
      put(c);
    }
  }
  return out + "\"";
}

#ifndef UNICODE
// The ANSI overload converts through the code page first, so both builds log the same UTF-8 and
// compare against the same expected texts.
std::string inQuotes(const Text& text) { return inQuotes(wideOf(text)); }
#endif

std::string num(long long value) { return std::to_string(value); }

// Uppercase hex with no padding, so 3 gives "0x3" and 0x8000 gives "0x8000".
std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%X", value);
  return text;
}

// --- The host's controls.

enum ControlId {
  // The ids are contiguous from 1 through kToolbarCombo (21). characterSets walks
  // kPush..kToolbarCombo, and WindowsKeepTheirCharacterSet indexes its result by id with the
  // top-level window at 0. Inserting an id in the middle shifts those indices.
  kPush = 1,
  kCheck,
  kRadio1,
  kRadio2,
  kHeader,
  kSingleEdit,
  kBuddy,
  kUpDown,
  kAddress,
  kPicker,
  kTrackbar,
  kProgress,
  kMultiEdit,
  kSimpleCombo,
  kDropDownCombo,
  kListCombo,
  kListBox,
  kListView,
  kTreeView,
  kToolbar,
  kToolbarCombo,
};

// Toolbar buttons: a push button, a check button, a drop-down button and the
// separator that keeps the place of the combo box.
enum ToolbarCommand { kNewCommand = 401, kBoldCommand = 402, kExportCommand = 403 };

// Control ids and toolbar command ids share one naming table. Any other id is printed as "id" plus
// its number, so a window inside a control with its own id still gets a stable name.
std::string nameOf(long long id) {
  switch (id) {
    case kPush: return "push";
    case kCheck: return "check";
    case kRadio1: return "radio1";
    case kRadio2: return "radio2";
    case kHeader: return "header";
    case kSingleEdit: return "edit";
    case kBuddy: return "buddy";
    case kUpDown: return "updown";
    case kAddress: return "address";
    case kPicker: return "picker";
    case kTrackbar: return "trackbar";
    case kProgress: return "progress";
    case kMultiEdit: return "multiedit";
    case kSimpleCombo: return "simplecombo";
    case kDropDownCombo: return "dropdowncombo";
    case kListCombo: return "listcombo";
    case kListBox: return "listbox";
    case kListView: return "listview";
    case kTreeView: return "treeview";
    case kToolbar: return "toolbar";
    case kToolbarCombo: return "toolbarcombo";
    case kNewCommand: return "toolbar:new";
    case kBoldCommand: return "toolbar:bold";
    case kExportCommand: return "toolbar:export";
    default: return "id" + num(id);
  }
}

// The class name is read in its A form, so it can be compared with the A literals
// (TOOLBARCLASSNAMEA, WC_LISTVIEWA) in both builds. Names longer than 63 characters are cut.
std::string classOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// GetWindowTextLength can report more than GetWindowText then copies, for example when the text
// passes between ANSI and Unicode. The string is therefore cut to the count actually copied, and a
// failing copy gives an empty text.
Text windowText(HWND window) {
  int length = GetWindowTextLength(window);
  Text text(static_cast<size_t>(length) + 1, 0);
  int got = GetWindowText(window, &text[0], length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

// --- What the host saw.

std::vector<std::string>* hostLog = nullptr;
// hostProc reads skinNextWindow only in WM_CREATE. The Host constructor sets it just around
// CreateWindowEx, so only the window being created picks it up.
bool skinNextWindow = false;

// Lines are dropped while no Host is alive. This includes messages sent during a Host's
// destruction, after it has cleared hostLog.
void note(const std::string& line) {
  if (hostLog) hostLog->push_back(line);
}

// The sender's class chooses the table. A code no table names is logged as the hex of its low 16
// bits, so unknown codes still compare exactly between runs.
std::string commandName(const std::string& cls, int code) {
  if (cls == "Button") {
    // Button codes 0 through 7 index the names directly: BN_CLICKED is 0 and BN_KILLFOCUS is 7.
    const char* names[] = {"BN_CLICKED", "BN_PAINT", "BN_HILITE", "BN_UNHILITE", "BN_DISABLE", "BN_DBLCLK",
                           "BN_SETFOCUS", "BN_KILLFOCUS"};
    if (code >= 0 && code < 8) return names[code];
  } else if (cls == "Edit" || cls == "SysIPAddress32") {
    switch (code) {
      case EN_SETFOCUS: return "EN_SETFOCUS";
      case EN_KILLFOCUS: return "EN_KILLFOCUS";
      case EN_CHANGE: return "EN_CHANGE";
      case EN_UPDATE: return "EN_UPDATE";
      case EN_ERRSPACE: return "EN_ERRSPACE";
      case EN_MAXTEXT: return "EN_MAXTEXT";
      case EN_HSCROLL: return "EN_HSCROLL";
      case EN_VSCROLL: return "EN_VSCROLL";
      default: break;
    }
  } else if (cls == "ComboBox") {
    // CBN_ERRSPACE is -1, so code+1 puts it in slot 0. Code 0 has no name and takes the hex form.
    // CBN_SELCHANGE (1) reads names[2] and CBN_SELENDCANCEL (10) reads names[11].
    const char* names[] = {"CBN_ERRSPACE", "", "CBN_SELCHANGE", "CBN_DBLCLK", "CBN_SETFOCUS", "CBN_KILLFOCUS",
                           "CBN_EDITCHANGE", "CBN_EDITUPDATE", "CBN_DROPDOWN", "CBN_CLOSEUP", "CBN_SELENDOK",
                           "CBN_SELENDCANCEL"};
    if (code >= -1 && code <= 10 && code != 0) return names[code + 1];
  } else if (cls == "ListBox") {
    const char* names[] = {"LBN_ERRSPACE", "", "LBN_SELCHANGE", "LBN_DBLCLK", "LBN_SELCANCEL", "LBN_SETFOCUS",
                           "LBN_KILLFOCUS"};
    // LBN_ERRSPACE is -2 and is mapped to slot 0, while -1 and 0 are excluded. LBN_SELCHANGE (1)
    // reads names[2] and LBN_KILLFOCUS (5) reads names[6].
    if (code >= -2 && code <= 5 && code != 0 && code != -1) return names[code == -2 ? 0 : code + 1];
  } else if (cls == TOOLBARCLASSNAMEA && code == 0) {
    return "BN_CLICKED";
  }
  return "code " + hex(static_cast<unsigned>(code) & 0xFFFF);
}

void noteCommand(WPARAM wParam, LPARAM lParam) {
  // lParam is the sending control's window, or null for a menu or accelerator command.
  HWND from = reinterpret_cast<HWND>(lParam);
  int id = LOWORD(wParam);
  // The code is sign-extended through short so that CBN_ERRSPACE (-1) and LBN_ERRSPACE (-2) arrive
  // negative and match the tables' offsets.
  int code = static_cast<short>(HIWORD(wParam));
  if (!from) {
    note("WM_COMMAND menu " + num(id));
    return;
  }
  note("WM_COMMAND " + nameOf(id) + " " + commandName(classOf(from), code));
}

// Notification codes left out (see the head of the file).
bool leftOut(UINT code) {
  switch (code) {
    case NM_CUSTOMDRAW:
    case NM_SETCURSOR:
    case NM_HOVER:
    case NM_TOOLTIPSCREATED:
    case LVN_HOTTRACK:
    case TBN_HOTITEMCHANGE:
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW:
    case TVN_GETDISPINFOA:
    case TVN_GETDISPINFOW:
    case HDN_GETDISPINFOA:
    case HDN_GETDISPINFOW:
    case TBN_GETDISPINFOA:
    case TBN_GETDISPINFOW:
    case DTN_FORMATA:
    case DTN_FORMATW:
    case DTN_FORMATQUERYA:
    case DTN_FORMATQUERYW:
    case LVN_GETINFOTIPA:
    case LVN_GETINFOTIPW:
    case TVN_GETINFOTIPA:
    case TVN_GETINFOTIPW:
    case TBN_GETINFOTIPA:
    case TBN_GETINFOTIPW:
      return true;
    default:
      break;
  }
  // TTN_FIRST (-520) down to TTN_LAST (-549).
  int signedCode = static_cast<int>(code);
  // As ints, tooltip codes run downward from -520 to -549. A code such as -530 passes both tests,
  // and the cast turns the UINT back into its negative value.
  return signedCode <= static_cast<int>(TTN_FIRST) && signedCode >= static_cast<int>(TTN_LAST);
}

// Names are found by a linear search. The A and W forms have distinct codes and each has its own
// name, so a run that receives the other form logs a different line. Unlisted codes print as
// signed decimal.
std::string notifyName(UINT code) {
  struct Name {
    UINT code;
    const char* name;
  };
  static const Name names[] = {
      {NM_CLICK, "NM_CLICK"}, {NM_DBLCLK, "NM_DBLCLK"}, {NM_RETURN, "NM_RETURN"}, {NM_RCLICK, "NM_RCLICK"},
      {NM_RDBLCLK, "NM_RDBLCLK"}, {NM_SETFOCUS, "NM_SETFOCUS"}, {NM_KILLFOCUS, "NM_KILLFOCUS"},
      {NM_RELEASEDCAPTURE, "NM_RELEASEDCAPTURE"}, {NM_LDOWN, "NM_LDOWN"}, {NM_RDOWN, "NM_RDOWN"},
      {NM_CHAR, "NM_CHAR"}, {NM_KEYDOWN, "NM_KEYDOWN"},
      {LVN_ITEMCHANGING, "LVN_ITEMCHANGING"}, {LVN_ITEMCHANGED, "LVN_ITEMCHANGED"},
      {LVN_INSERTITEM, "LVN_INSERTITEM"}, {LVN_DELETEITEM, "LVN_DELETEITEM"}, {LVN_KEYDOWN, "LVN_KEYDOWN"},
      {LVN_COLUMNCLICK, "LVN_COLUMNCLICK"}, {LVN_ITEMACTIVATE, "LVN_ITEMACTIVATE"},
      {LVN_BEGINDRAG, "LVN_BEGINDRAG"}, {LVN_MARQUEEBEGIN, "LVN_MARQUEEBEGIN"},
      {LVN_BEGINSCROLL, "LVN_BEGINSCROLL"}, {LVN_ENDSCROLL, "LVN_ENDSCROLL"},
      {LVN_ODSTATECHANGED, "LVN_ODSTATECHANGED"},
      {TVN_SELCHANGINGA, "TVN_SELCHANGINGA"}, {TVN_SELCHANGINGW, "TVN_SELCHANGINGW"},
      {TVN_SELCHANGEDA, "TVN_SELCHANGEDA"}, {TVN_SELCHANGEDW, "TVN_SELCHANGEDW"},
      {TVN_ITEMEXPANDINGA, "TVN_ITEMEXPANDINGA"}, {TVN_ITEMEXPANDINGW, "TVN_ITEMEXPANDINGW"},
      {TVN_ITEMEXPANDEDA, "TVN_ITEMEXPANDEDA"}, {TVN_ITEMEXPANDEDW, "TVN_ITEMEXPANDEDW"},
      {TVN_KEYDOWN, "TVN_KEYDOWN"}, {TVN_BEGINDRAGA, "TVN_BEGINDRAGA"}, {TVN_BEGINDRAGW, "TVN_BEGINDRAGW"},
      {TVN_SINGLEEXPAND, "TVN_SINGLEEXPAND"}, {TVN_DELETEITEMA, "TVN_DELETEITEMA"},
      {TVN_DELETEITEMW, "TVN_DELETEITEMW"},
      {HDN_ITEMCLICKA, "HDN_ITEMCLICKA"}, {HDN_ITEMCLICKW, "HDN_ITEMCLICKW"},
      {HDN_ITEMCHANGINGA, "HDN_ITEMCHANGINGA"}, {HDN_ITEMCHANGINGW, "HDN_ITEMCHANGINGW"},
      {HDN_ITEMCHANGEDA, "HDN_ITEMCHANGEDA"}, {HDN_ITEMCHANGEDW, "HDN_ITEMCHANGEDW"},
      {HDN_BEGINTRACKA, "HDN_BEGINTRACKA"}, {HDN_BEGINTRACKW, "HDN_BEGINTRACKW"},
      {HDN_TRACKA, "HDN_TRACKA"}, {HDN_TRACKW, "HDN_TRACKW"},
      {HDN_ENDTRACKA, "HDN_ENDTRACKA"}, {HDN_ENDTRACKW, "HDN_ENDTRACKW"},
      {HDN_BEGINDRAG, "HDN_BEGINDRAG"}, {HDN_ENDDRAG, "HDN_ENDDRAG"},
      {HDN_DIVIDERDBLCLICKA, "HDN_DIVIDERDBLCLICKA"}, {HDN_DIVIDERDBLCLICKW, "HDN_DIVIDERDBLCLICKW"},
      {UDN_DELTAPOS, "UDN_DELTAPOS"},
      {TBN_DROPDOWN, "TBN_DROPDOWN"}, {TBN_BEGINDRAG, "TBN_BEGINDRAG"}, {TBN_ENDDRAG, "TBN_ENDDRAG"},
      {TBN_DRAGOUT, "TBN_DRAGOUT"}, {TBN_DELETINGBUTTON, "TBN_DELETINGBUTTON"},
      {TRBN_THUMBPOSCHANGING, "TRBN_THUMBPOSCHANGING"},
      {DTN_DATETIMECHANGE, "DTN_DATETIMECHANGE"}, {DTN_DROPDOWN, "DTN_DROPDOWN"}, {DTN_CLOSEUP, "DTN_CLOSEUP"},
      {DTN_USERSTRINGA, "DTN_USERSTRINGA"}, {DTN_USERSTRINGW, "DTN_USERSTRINGW"},
      {DTN_WMKEYDOWNA, "DTN_WMKEYDOWNA"}, {DTN_WMKEYDOWNW, "DTN_WMKEYDOWNW"},
      {IPN_FIELDCHANGED, "IPN_FIELDCHANGED"},
  };
  for (const Name& n : names)
    if (n.code == code) return n.name;
  return "notify " + num(static_cast<int>(code));
}

// Reads at most 127 characters of an item's text. A null handle, such as itemOld when nothing was
// selected before, gives an empty text without a query.
Text treeItemText(HWND tree, HTREEITEM item) {
  if (!item) return Text();
  TCHAR buffer[128] = {};
  TVITEM query = {};
  query.mask = TVIF_TEXT | TVIF_HANDLE;
  query.hItem = item;
  query.pszText = buffer;
  query.cchTextMax = 128;
  SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&query));
  return buffer;
}

// Only the date and the time to the second are logged; wDayOfWeek and the milliseconds are left
// out.
std::string dateText(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond);
  return text;
}

// The parts of a notification that carry its meaning.
std::string notifyDetails(const NMHDR* header) {
  // The sender's class is needed only for the NM_* codes, whose attached structure depends on
  // which control sent them.
  const std::string cls = classOf(header->hwndFrom);
  switch (header->code) {
    case LVN_ITEMCHANGING:
    case LVN_ITEMCHANGED:
    case LVN_INSERTITEM:
    case LVN_DELETEITEM: {
      // Each case reads the header as the larger structure its code carries. The switch on the
      // code is what makes each cast valid.
      auto* n = reinterpret_cast<const NMLISTVIEW*>(header);
      return " item=" + num(n->iItem) + " sub=" + num(n->iSubItem) + " new=" + hex(n->uNewState) +
             " old=" + hex(n->uOldState) + " changed=" + hex(n->uChanged);
    }
    case LVN_KEYDOWN:
      return " key=" + hex(reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey);
    case TVN_KEYDOWN:
      return " key=" + hex(reinterpret_cast<const NMTVKEYDOWN*>(header)->wVKey);
    case TVN_SELCHANGINGA:
    case TVN_SELCHANGINGW:
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW:
    case TVN_ITEMEXPANDEDA:
    case TVN_ITEMEXPANDEDW: {
      // The item handles sit at the same places in the A and W forms.
      auto* n = reinterpret_cast<const NMTREEVIEW*>(header);
      // Item texts are read back at notification time, so the log shows names rather than handles,
      // which differ from run to run. action is logged as a bare number because it means different
      // things for selection and expansion codes.
      return " action=" + num(n->action) + " old=" + inQuotes(treeItemText(header->hwndFrom, n->itemOld.hItem)) +
             " new=" + inQuotes(treeItemText(header->hwndFrom, n->itemNew.hItem));
    }
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW:
    case HDN_ITEMCHANGINGA:
    case HDN_ITEMCHANGINGW:
    case HDN_ITEMCHANGEDA:
    case HDN_ITEMCHANGEDW: {
      auto* n = reinterpret_cast<const NMHEADER*>(header);
      // iButton tells which mouse button acted on the header item.
      return " item=" + num(n->iItem) + " button=" + num(n->iButton);
    }
    case UDN_DELTAPOS: {
      auto* n = reinterpret_cast<const NMUPDOWN*>(header);
      // iPos is the position before the change and iDelta the step about to be applied, so 5 with
      // +1 means a move to 6.
      return " pos=" + num(n->iPos) + " delta=" + num(n->iDelta);
    }
    case TBN_DROPDOWN:
    case TBN_BEGINDRAG:
    case TBN_ENDDRAG:
      // For these codes iItem is a command id, so nameOf gives names such as toolbar:export.
      return " button=" + nameOf(reinterpret_cast<const NMTOOLBAR*>(header)->iItem);
    case DTN_DATETIMECHANGE: {
      auto* n = reinterpret_cast<const NMDATETIMECHANGE*>(header);
      // dwFlags is logged as a number and is GDT_VALID for a real date.
      return " flags=" + num(static_cast<long long>(n->dwFlags)) + " time=" + dateText(n->st);
    }
    case IPN_FIELDCHANGED: {
      auto* n = reinterpret_cast<const NMIPADDRESS*>(header);
      return " field=" + num(n->iField) + " value=" + num(n->iValue);
    }
    case TRBN_THUMBPOSCHANGING: {
      auto* n = reinterpret_cast<const NMTRBTHUMBPOSCHANGING*>(header);
      return " pos=" + num(static_cast<long long>(n->dwPos)) + " reason=" + num(n->nReason);
    }
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK:
    case NM_LDOWN:
      // From a list view the NM_* codes carry NMITEMACTIVATE with the row and column. From a
      // toolbar they carry NMMOUSE, whose dwItemSpec is the command id. From any other class only
      // the code is logged.
      if (cls == WC_LISTVIEWA) {
        auto* n = reinterpret_cast<const NMITEMACTIVATE*>(header);
        return " item=" + num(n->iItem) + " sub=" + num(n->iSubItem);
      }
      if (cls == TOOLBARCLASSNAMEA)
        return " button=" + nameOf(static_cast<long long>(reinterpret_cast<const NMMOUSE*>(header)->dwItemSpec));
      return "";
    default:
      return "";
  }
}

void noteNotify(const NMHDR* header) {
  // A null header is ignored, and filtered codes are dropped before any name is looked up.
  if (!header || leftOut(header->code)) return;
  note("WM_NOTIFY " + nameOf(static_cast<long long>(header->idFrom)) + " " + notifyName(header->code) +
       notifyDetails(header));
}

// The places of the trackbar's TB_THUMBTRACK notifications, for the script.
std::vector<int> thumbTracks;

void noteScroll(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND from = reinterpret_cast<HWND>(lParam);
  if (!from) return;  // the window's own scroll bars (it has none)
  // The sender's id names the line.
  int id = GetDlgCtrlID(from);
  int code = LOWORD(wParam);
  std::string line = std::string(message == WM_HSCROLL ? "WM_HSCROLL " : "WM_VSCROLL ") + nameOf(id) + " ";
  if (id == kTrackbar) {
    // One line for a run of TB_THUMBTRACK: under a Wine virtual desktop the
    // pointer's motion may be replayed from earlier places while the thumb is
    // held, so how many come and where they land varies from run to run. The
    // drop point (TB_THUMBPOSITION) and the value after it are exact.
    const std::string track = line + "TB_THUMBTRACK";
    // The place is recorded before the repeat check, so the script sees every reported place even
    // when the log holds a single line.
    if (code == TB_THUMBTRACK) thumbTracks.push_back(HIWORD(wParam));
    // A TB_THUMBTRACK right after an identical track line adds nothing. Any other line in between,
    // such as a step heading, starts a new one.
    if (code == TB_THUMBTRACK && hostLog && !hostLog->empty() && hostLog->back() == track) return;
    if (code == TB_THUMBTRACK) {
      note(track);
      return;
    }
    const char* names[] = {"TB_LINEUP", "TB_LINEDOWN", "TB_PAGEUP", "TB_PAGEDOWN", "TB_THUMBPOSITION",
                           "TB_THUMBTRACK", "TB_TOP", "TB_BOTTOM", "TB_ENDTRACK"};
    // The position is read when the host is told, so the line shows the value the trackbar already
    // holds.
    LRESULT position = SendMessage(from, TBM_GETPOS, 0, 0);
    // Trackbar codes 0 through 8 index the table in order, from TB_LINEUP (0) to TB_ENDTRACK (8).
    line += (code >= 0 && code <= 8 ? names[code] : hex(static_cast<unsigned>(code)));
    if (code == TB_THUMBPOSITION || code == TB_THUMBTRACK) line += " at=" + num(HIWORD(wParam));
    line += " pos=" + num(position);
    // The host shows the trackbar's value on its progress bar.
    SendMessage(GetDlgItem(window, kProgress), PBM_SETPOS, static_cast<WPARAM>(position), 0);
  } else {
    const char* names[] = {"SB_LINEUP", "SB_LINEDOWN", "SB_PAGEUP", "SB_PAGEDOWN", "SB_THUMBPOSITION",
                           "SB_THUMBTRACK", "SB_TOP", "SB_BOTTOM", "SB_ENDSCROLL"};
    line += (code >= 0 && code <= 8 ? names[code] : hex(static_cast<unsigned>(code)));
    // The up-down control's place is read as a signed short, so a negative range position would
    // log correctly. Its range here is 0 to 100.
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) line += " at=" + num(static_cast<short>(HIWORD(wParam)));
  }
  note(line);
}

// --- Making the controls.

HWND make(HWND parent, DWORD exStyle, const TCHAR* cls, const std::wstring& text, DWORD style, int x, int y, int w,
          int h, int id) {
  // Every control gets WS_CHILD|WS_VISIBLE. The text is converted to the program's character set,
  // and the id travels in the HMENU argument, as child windows take it.
  return CreateWindowEx(exStyle, cls, hostText(text).c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandle(nullptr), nullptr);
}

void addItems(HWND control, UINT message, const std::vector<std::wstring>& items) {
  // Each item is converted to a Text that lives across the SendMessage. The returned index is not
  // used, and with no sort style the items are appended in the order given.
  for (const std::wstring& item : items) {
    Text text = hostText(item);
    SendMessage(control, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// No combo box here has CBS_SORT, so index i holds the i-th of these five texts in every combo
// that receives them.
const std::vector<std::wstring> kComboItems = {L"\u7532\u4E00", L"\u4E59\u4E8C", L"\u4E19\u4E09", L"\u4E01\u56DB",
                                               L"\u620A\u4E94"};  // 甲一 乙二 丙三 丁四 戊五

HIMAGELIST toolbarIcons() {
  // The list is built once per process and shared by every host's toolbar. Images 0, 1 and 2 match
  // the iBitmap values of the three toolbar buttons.
  static HIMAGELIST icons = [] {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
    for (LPCTSTR system : {IDI_INFORMATION, IDI_WARNING, IDI_QUESTION})
      ImageList_AddIcon(list, LoadIcon(nullptr, system));
    return list;
  }();
  return icons;
}

void createControls(HWND window) {
  // The coordinates are client points of the host window. The script aims relative to each
  // control, not at these numbers.
  make(window, 0, WC_BUTTON, L"\u786E\u5B9A", BS_PUSHBUTTON | WS_TABSTOP, 20, 50, 100, 28, kPush);  // 确定
  make(window, 0, WC_BUTTON, L"\u9009\u4E2D", BS_AUTOCHECKBOX | WS_TABSTOP, 130, 52, 100, 24, kCheck);  // 选中
  // WS_GROUP on the first radio button opens a group that includes the second, so the two auto
  // radio buttons clear each other. The first starts checked, so clicking the second moves the
  // check.
  HWND radio = make(window, 0, WC_BUTTON, L"\u7532", BS_AUTORADIOBUTTON | WS_GROUP, 240, 52, 80, 24, kRadio1);
  make(window, 0, WC_BUTTON, L"\u4E59", BS_AUTORADIOBUTTON, 330, 52, 80, 24, kRadio2);
  SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);

  // Three items of 110 pixels fill the header's 330-pixel width.
  HWND header = make(window, 0, WC_HEADER, L"", HDS_BUTTONS | HDS_HORZ, 430, 50, 330, 26, kHeader);
  int column = 0;
  for (const wchar_t* name : {L"\u540D\u79F0", L"\u5927\u5C0F", L"\u65E5\u671F"}) {  // 名称 大小 日期
    Text text = hostText(name);
    HDITEM item = {};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.fmt = HDF_LEFT | HDF_STRING;
    item.cxy = 110;
    item.pszText = &text[0];
    SendMessage(header, HDM_INSERTITEM, static_cast<WPARAM>(column++), reinterpret_cast<LPARAM>(&item));
  }

  make(window, WS_EX_CLIENTEDGE, WC_EDIT, L"", ES_AUTOHSCROLL, 20, 92, 200, 24, kSingleEdit);
  HWND buddy = make(window, WS_EX_CLIENTEDGE, WC_EDIT, L"", ES_AUTOHSCROLL, 240, 92, 80, 24, kBuddy);
  // The up-down control is created with no size. With UDS_ALIGNRIGHT, UDM_SETBUDDY places it at
  // the buddy's right edge. UDS_SETBUDDYINT writes the position into the buddy, so the buddy reads
  // "5" from the start.
  HWND upDown = make(window, 0, UPDOWN_CLASS, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0, 0,
                     kUpDown);
  SendMessage(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  // The range is 0 to 100 (lower in wParam, upper in lParam). The script's clicks move the
  // position 5 to 6 to 7 to 6.
  SendMessage(upDown, UDM_SETRANGE32, 0, 100);
  SendMessage(upDown, UDM_SETPOS32, 0, 5);
  HWND address = make(window, WS_EX_CLIENTEDGE, WC_IPADDRESS, L"", 0, 340, 92, 200, 24, kAddress);
  // The address starts blank, so IPM_GETADDRESS reports 0 filled fields until the script types all
  // four.
  SendMessage(address, IPM_CLEARADDRESS, 0, 0);
  HWND picker = make(window, 0, DATETIMEPICK_CLASS, L"", DTS_SHORTDATEFORMAT, 560, 92, 200, 24, kPicker);
  // A fixed time, set from code, keeps the picker's DTN_DATETIMECHANGE details and final state the
  // same between runs whatever the clock says.
  SYSTEMTIME date = {};
  date.wYear = 2024;
  date.wMonth = 3;
  date.wDay = 15;
  date.wDayOfWeek = 5;
  date.wHour = 10;
  date.wMinute = 20;
  date.wSecond = 30;
  SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));

  HWND trackbar = make(window, 0, TRACKBAR_CLASS, L"", TBS_HORZ | TBS_AUTOTICKS, 20, 134, 300, 34, kTrackbar);
  // The trackbar and the progress bar both span 0 to 100 and start at 10. noteScroll keeps the
  // progress bar at the trackbar's value from then on.
  SendMessage(trackbar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
  SendMessage(trackbar, TBM_SETPOS, TRUE, 10);
  HWND progress = make(window, 0, PROGRESS_CLASS, L"", 0, 340, 140, 200, 20, kProgress);
  SendMessage(progress, PBM_SETRANGE32, 0, 100);
  SendMessage(progress, PBM_SETPOS, 10, 0);

  make(window, WS_EX_CLIENTEDGE, WC_EDIT, L"", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 20, 182, 240, 110,
       kMultiEdit);
  // CBS_SIMPLE keeps the list always shown, so the script can click its rows directly through
  // comboListOf.
  HWND simple = make(window, 0, WC_COMBOBOX, L"", CBS_SIMPLE | WS_VSCROLL, 280, 182, 150, 110, kSimpleCombo);
  addItems(simple, CB_ADDSTRING, kComboItems);
  HWND dropDown = make(window, 0, WC_COMBOBOX, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 450, 182, 150, 200,
                       kDropDownCombo);
  addItems(dropDown, CB_ADDSTRING, kComboItems);
  HWND list = make(window, 0, WC_COMBOBOX, L"", CBS_DROPDOWNLIST | WS_VSCROLL, 620, 182, 150, 200, kListCombo);
  addItems(list, CB_ADDSTRING, kComboItems);
  // Selecting row 0 gives the drop-down list combo a value from the start.
  SendMessage(list, CB_SETCURSEL, 0, 0);

  // LBS_NOTIFY makes the list box send LBN_* codes. Thirty rows overflow the 150-pixel height, so
  // the wheel has room to scroll.
  HWND listBox = make(window, WS_EX_CLIENTEDGE, WC_LISTBOX, L"", LBS_NOTIFY | WS_VSCROLL, 20, 310, 200, 150, kListBox);
  std::vector<std::wstring> rows;
  for (int i = 1; i <= 30; ++i) rows.push_back(L"\u6761\u76EE " + std::to_wstring(i));  // 条目 n
  addItems(listBox, LB_ADDSTRING, rows);

  HWND view = make(window, WS_EX_CLIENTEDGE, WC_LISTVIEW, L"", LVS_REPORT | LVS_SHOWSELALWAYS, 240, 310, 300, 150,
                   kListView);
  column = 0;
  for (const wchar_t* name : {L"\u6587\u4EF6", L"\u5927\u5C0F", L"\u7C7B\u578B"}) {  // 文件 大小 类型
    Text text = hostText(name);
    LVCOLUMN c = {};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    c.cx = 90;
    c.pszText = &text[0];
    c.iSubItem = column;
    SendMessage(view, LVM_INSERTCOLUMN, static_cast<WPARAM>(column++), reinterpret_cast<LPARAM>(&c));
  }
  // Each row is inserted with its first-column text, then column 1 is set to (i+1)*12 KB: row 0
  // gets "12 KB" and row 9 "120 KB". LVM_SETITEMTEXT takes the row from wParam and reads only
  // iSubItem and pszText. The third column is left without text.
  for (int i = 0; i < 10; ++i) {
    Text name = hostText(L"\u6587\u4EF6 " + std::to_wstring(i + 1));
    LVITEM item = {};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = &name[0];
    SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    Text size = hostText(std::to_wstring((i + 1) * 12) + L" KB");
    item.iSubItem = 1;
    item.pszText = &size[0];
    SendMessage(view, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }

  HWND tree = make(window, WS_EX_CLIENTEDGE, WC_TREEVIEW, L"",
                   TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 560, 310, 200, 150, kTreeView);
  Text rootText = hostText(L"\u6839");  // 根
  TVINSERTSTRUCT insert = {};
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = &rootText[0];
  // Children are inserted under the root's returned handle, reusing the same structure with
  // TVI_LAST to keep their order. Expanding the root makes them visible, which the final-state
  // walk by TVGN_NEXTVISIBLE and the click on the second child both need.
  auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
  for (const wchar_t* name : {L"\u7B2C\u4E00", L"\u7B2C\u4E8C", L"\u7B2C\u4E09"}) {  // 第一 第二 第三
    Text text = hostText(name);
    insert.hParent = root;
    insert.item.pszText = &text[0];
    SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert));
  }
  SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));

  // CCS_NOPARENTALIGN and CCS_NORESIZE keep the toolbar at the given rectangle instead of docking
  // it at the top of the host.
  HWND toolbar = make(window, 0, TOOLBARCLASSNAME, L"", CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_FLAT,
                      20, 480, 600, 48, kToolbar);
  // The structure size has to be set before any buttons are added.
  SendMessage(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // TBSTYLE_EX_DRAWDDARROWS gives the drop-down button a separate arrow part. The script clicks 5
  // pixels from the button's right edge to hit it and get TBN_DROPDOWN.
  SendMessage(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  SendMessage(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolbarIcons()));
  SendMessage(toolbar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(64, 120));
  Text newText = hostText(L"\u65B0\u5EFA"), boldText = hostText(L"\u7C97\u4F53"),
       exportText = hostText(L"\u5BFC\u51FA");  // 新建 粗体 导出
  TBBUTTON buttons[4] = {};
  buttons[0] = {0, kNewCommand, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, reinterpret_cast<INT_PTR>(newText.c_str())};
  buttons[1] = {1, kBoldCommand, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, reinterpret_cast<INT_PTR>(boldText.c_str())};
  buttons[2] = {2, kExportCommand, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0,
                reinterpret_cast<INT_PTR>(exportText.c_str())};
  // A separator's iBitmap is its width: 170 pixels leaves room for the 150-pixel combo set 4
  // pixels in. TB_GETITEMRECT below reads this separator's rectangle by index 3.
  buttons[3] = {170, 0, 0, BTNS_SEP, {}, 0, 0};  // the place of the combo box
  SendMessage(toolbar, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons));
  RECT gap = {};
  SendMessage(toolbar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&gap));
  // The combo box is a child of the toolbar, not the host, so Host::operator[] looks it up through
  // the toolbar.
  HWND onBar = make(toolbar, 0, WC_COMBOBOX, L"", CBS_DROPDOWNLIST | WS_VSCROLL, gap.left + 4, gap.top + 4, 150, 160,
                    kToolbarCombo);
  addItems(onBar, CB_ADDSTRING, kComboItems);
  SendMessage(onBar, CB_SETCURSEL, 0, 0);
}

// Controls are created first, so the skin, applied right after, finds all of them. Logged messages
// still fall through to DefWindowProc, which means logging changes neither the replies nor what
// the controls do next.
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      createControls(window);
      if (skinNextWindow) {
        skin::SkinOptions options;
        options.backgroundColour = RGB(210, 225, 240);
        // The skin is applied during WM_CREATE, before the window is first shown, so both runs
        // show their first paint in final form.
        skin::applySkin(window, options);
      }
      return 0;
    case WM_COMMAND:
      noteCommand(wParam, lParam);
      break;
    case WM_NOTIFY:
      noteNotify(reinterpret_cast<const NMHDR*>(lParam));
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      noteScroll(window, message, wParam, lParam);
      break;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The class is registered once per process, by the first Host.
const TCHAR kHostClass[] = TEXT("CwDifferentialHost");

// --- The message loop, in the program's character set.

void pump() {
  MSG message;
  // Drains the queue without waiting. The generic names make this PeekMessageW/DispatchMessageW in
  // the Unicode build.
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

// Pumps until `done` holds or the time is up; the last answer of `done`.
// (testsupport::waitFor pumps with the ANSI functions, which would convert
// the Unicode program's typed characters.)
bool waitFor(const std::function<bool()>& done, DWORD ms = 8000) {
  // DWORD subtraction handles the tick counter wrapping. The condition is checked after every
  // pump, so one already true returns after a single pump. The 5 ms sleep keeps the loop from
  // spinning between checks.
  DWORD start = GetTickCount();
  for (;;) {
    pump();
    if (done()) return true;
    if (GetTickCount() - start > ms) return false;
    Sleep(5);
  }
}

// --- Real input.

void send(std::vector<INPUT> inputs) {
  // All events of one batch go into the input stream together, in order, and other input is not
  // placed between them.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The trackbar value under screen column x (the thumb's centre follows the pointer).
LRESULT positionAt(HWND trackbar, int x) {
  // The value is estimated from the channel minus half a thumb at each end. For example, with a
  // channel from 8 to 292 and a thumb 10 wide: left = 13, width = 274. A pointer at client x = 150
  // gives (150-13)/274 = 0.5, and 0 + 0.5*100 + 0.5 = 50.5, which truncates to 50. The result is
  // clamped to the range, and a channel too narrow gives the minimum.
  RECT channel = {};
  SendMessage(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  RECT thumb = {};
  SendMessage(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  POINT p = {x, 0};
  ScreenToClient(trackbar, &p);
  LRESULT low = SendMessage(trackbar, TBM_GETRANGEMIN, 0, 0), high = SendMessage(trackbar, TBM_GETRANGEMAX, 0, 0);
  const int half = (thumb.right - thumb.left) / 2;
  const int left = channel.left + half, width = channel.right - channel.left - 2 * half;
  if (width <= 0) return low;
  double place = static_cast<double>(p.x - left) / width;
  LRESULT value = low + static_cast<LRESULT>(place * static_cast<double>(high - low) + 0.5);
  return std::min(high, std::max(low, value));
}

POINT onScreen(HWND control, int x, int y) {
  // Turns a point in the control's client area into screen coordinates, which pointTo and the
  // input functions take.
  POINT p = {x, y};
  ClientToScreen(control, &p);
  return p;
}

// Puts the pointer at a screen point first, so that a press finds it there.
void pointTo(POINT p) {
  // The result of the wait is not checked. A pointer that never arrives shows up later, as a click
  // that misses.
  testsupport::moveCursorTo(p.x, p.y);
  waitFor([p] {
    POINT now = {};
    GetCursorPos(&now);
    return now.x == p.x && now.y == p.y;
  });
}

// A press and release at a point of a control's client area, in one go (so
// that no timer of the control runs between them).
void click(HWND control, int x, int y) {
  // The pointer is placed and confirmed before the press, so the press lands where the pointer
  // already rests.
  POINT p = onScreen(control, x, y);
  pointTo(p);
  send({testsupport::mouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y), testsupport::mouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y)});
}

// Aims at the integer middle of r, which is given in the control's client coordinates.
void clickCentre(HWND control, const RECT& r) { click(control, (r.left + r.right) / 2, (r.top + r.bottom) / 2); }

void pressKey(WORD key) {
  // A virtual-key press and release with no scan code, sent as one batch.
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = key;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  send({inputs[0], inputs[1]});
}

// Types UTF-16 units as they are (a surrogate pair as two units).
void typeText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  // Each unit becomes a KEYEVENTF_UNICODE press and release, so "abc" makes six inputs. The system
  // delivers each unit as a WM_CHAR after TranslateMessage, and the whole text goes in one batch.
  for (wchar_t unit : text) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = static_cast<WORD>(unit);
    input.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(input);
    input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  send(inputs);
}

// --- One host window and the script.

class Host {
 public:
  // Order matters. The class is registered once, and the pointer is parked near the screen's
  // bottom-right corner so a new window does not appear under a pointer left by an earlier run.
  // hostLog is set before creation so WM_CREATE-time messages are logged, and the skin flag is set
  // only around CreateWindowEx.
  explicit Host(bool skinned) : skinned_(skinned) {
    static bool registered = [] {
      WNDCLASSEX wc = {};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = hostProc;
      wc.hInstance = GetModuleHandle(nullptr);
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      wc.lpszClassName = kHostClass;
      return RegisterClassEx(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    testsupport::moveCursorTo(GetSystemMetrics(SM_CXSCREEN) - 10, GetSystemMetrics(SM_CYSCREEN) - 10);
    hostLog = &log_;
    skinNextWindow = skinned;
    note("-- create");
    // WS_POPUP with no caption; 780 by 540 pixels at screen point 40,40.
    window_ = CreateWindowEx(0, kHostClass, hostText(L"\u5BBF\u4E3B").c_str(), WS_POPUP | WS_MINIMIZEBOX, 40, 40,
                             780, 540, nullptr, nullptr, GetModuleHandle(nullptr), nullptr);  // 宿主
    skinNextWindow = false;
    note("-- show");
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    foreground();
  }
  ~Host() {
    // The log is detached first, so the notifications sent while the window is destroyed are not
    // recorded. The final pump clears what destruction leaves queued before the next host starts.
    hostLog = nullptr;
    if (IsWindow(window_)) DestroyWindow(window_);
    pump();
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  HWND window() const { return window_; }
  HWND operator[](int id) const {
    // The toolbar combo is looked up in two steps because it is the toolbar's child. Every other
    // id is a direct child of the host.
    return id == kToolbarCombo ? GetDlgItem(GetDlgItem(window_, kToolbar), id) : GetDlgItem(window_, id);
  }
  const std::vector<std::string>& log() const { return log_; }
  bool skinned() const { return skinned_; }

  // The window is the foreground window before any input goes to it.
  void foreground() {
    // SetForegroundWindow may be refused. The wait records a failure in either run if the window
    // never comes to the front.
    if (GetForegroundWindow() == window_) return;
    SetForegroundWindow(window_);
    EXPECT_TRUE(waitFor([this] { return GetForegroundWindow() == window_; })) << "the host did not come to the front";
  }

  void step(const std::string& name) {
    // Pumping first logs what the previous step caused before this heading. lineDiff keeps these
    // "-- " headings as landmarks.
    pump();
    foreground();
    note("-- " + name);
  }

  // Waits for the state a step brings about; a plain run that does not get
  // there is a fault of the script, a skinned one shows in the comparison.
  void expectState(const std::function<bool()>& done, const std::string& what) {
    // In the skinned run a state not reached is only noted, and the note then appears in the diff
    // against the plain log.
    if (waitFor(done)) return;
    note("(did not happen: " + what + ")");
    if (!skinned_) ADD_FAILURE() << "plain " << kBuild << " host: " << what;
  }

  int count(const std::string& line) const {
    // count matches whole lines. countStarting matches by prefix, so "WM_NOTIFY header
    // HDN_ITEMCLICK" catches both the A and the W names with any details.
    return static_cast<int>(std::count(log_.begin(), log_.end(), line));
  }
  int countStarting(const std::string& start) const {
    return static_cast<int>(
        std::count_if(log_.begin(), log_.end(), [&start](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }

 private:
  bool skinned_;
  HWND window_ = nullptr;
  std::vector<std::string> log_;
};

// A shorthand for SendMessage with zero defaults. It is told apart from the input-sending send by
// its arguments.
LRESULT send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(control, message, wParam, lParam);
}

// Item `index` of a combo box or list box, read with the messages that ask its
// length and then its text.
Text itemText(HWND control, UINT askLength, UINT askText, int index) {
  // A negative length is the error reply for a bad index and gives an empty text. The buffer holds
  // length+1 characters for the terminator.
  LRESULT length = send(control, askLength, static_cast<WPARAM>(index));
  if (length < 0) return Text();
  Text text(static_cast<size_t>(length) + 1, 0);
  send(control, askText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(Text::traits_type::length(text.c_str()));  // the length asked first may be larger
  return text;
}

Text comboItem(HWND combo, int index) { return itemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }
Text listItem(HWND list, int index) { return itemText(list, LB_GETTEXTLEN, LB_GETTEXT, index); }

Text viewItem(HWND view, int index, int sub) {
  // Reads at most 127 characters. LVM_GETITEMTEXT uses only iSubItem, pszText and cchTextMax, so
  // no mask is set.
  TCHAR buffer[128] = {};
  LVITEM item = {};
  item.iSubItem = sub;
  item.pszText = buffer;
  item.cchTextMax = 128;
  send(view, LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// The width is returned only when asked, for the final-state line.
Text headerItem(HWND header, int index, int* width = nullptr) {
  TCHAR buffer[128] = {};
  HDITEM item = {};
  item.mask = HDI_TEXT | HDI_WIDTH;
  item.pszText = buffer;
  item.cchTextMax = 128;
  send(header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  if (width) *width = item.cxy;
  return buffer;
}

// The button is named by its command id, not its index.
Text toolbarText(HWND toolbar, int command) {
  TCHAR buffer[128] = {};
  send(toolbar, TB_GETBUTTONTEXT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// hwndList is the combo's list window. It is always shown for CBS_SIMPLE, and shown only while
// dropped for the drop-down styles.
HWND comboListOf(HWND combo) {
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  GetComboBoxInfo(combo, &info);
  return info.hwndList;
}

// sel is -1 when nothing is selected. The text is the combo's window text, and the items are
// joined by spaces.
std::string comboState(HWND combo) {
  std::string items;
  int n = static_cast<int>(send(combo, CB_GETCOUNT));
  for (int i = 0; i < n; ++i) items += (i ? " " : "") + inQuotes(comboItem(combo, i));
  return "sel=" + num(send(combo, CB_GETCURSEL)) + " text=" + inQuotes(windowText(combo)) + " items=[" + items + "]";
}

// Every control's value and text, read in the program's character set.
void noteFinalState(Host& host) {
  // The lines come in a fixed order so the two logs compare line by line.
  HWND w = host.window();
  host.step("final state");
  note("state window text=" + inQuotes(windowText(w)));
  HWND focus = GetFocus();
  // The class is logged with the focus because focus can sit in a window inside a control, such as
  // a combo box's edit, whose id is not one of the host's.
  note("state focus=" + (focus == w ? std::string("window")
                         : focus ? nameOf(GetDlgCtrlID(focus)) + " (" + classOf(focus) + ")"
                                 : std::string("none")));
  note("state push text=" + inQuotes(windowText(host[kPush])));
  for (int id : {kCheck, kRadio1, kRadio2})
    note("state " + nameOf(id) + " checked=" + num(send(host[id], BM_GETCHECK)) + " text=" + inQuotes(windowText(host[id])));
  HWND header = host[kHeader];
  std::string items;
  for (int i = 0, n = static_cast<int>(send(header, HDM_GETITEMCOUNT)); i < n; ++i) {
    int width = 0;
    Text text = headerItem(header, i, &width);
    items += (i ? " " : "") + inQuotes(text) + "/" + num(width);
  }
  note("state header items=[" + items + "]");
  for (int id : {kSingleEdit, kMultiEdit, kBuddy}) note("state " + nameOf(id) + " text=" + inQuotes(windowText(host[id])));
  note("state updown pos=" + num(send(host[kUpDown], UDM_GETPOS32)));
  DWORD address = 0;
  LRESULT fields = send(host[kAddress], IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  // fields is how many of the four fields are filled; the value is printed in dotted form.
  note("state address fields=" + num(fields) + " value=" + num(FIRST_IPADDRESS(address)) + "." +
       num(SECOND_IPADDRESS(address)) + "." + num(THIRD_IPADDRESS(address)) + "." + num(FOURTH_IPADDRESS(address)) +
       " text=" + inQuotes(windowText(host[kAddress])));
  SYSTEMTIME date = {};
  LRESULT valid = send(host[kPicker], DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
  note("state picker valid=" + num(valid) + " time=" + dateText(date));
  note("state trackbar pos=" + num(send(host[kTrackbar], TBM_GETPOS)));
  note("state progress pos=" + num(send(host[kProgress], PBM_GETPOS)));
  for (int id : {kSimpleCombo, kDropDownCombo, kListCombo, kToolbarCombo})
    note("state " + nameOf(id) + " " + comboState(host[id]));
  HWND list = host[kListBox];
  items.clear();
  for (int i = 0, n = static_cast<int>(send(list, LB_GETCOUNT)); i < n; ++i) items += (i ? " " : "") + inQuotes(listItem(list, i));
  note("state listbox sel=" + num(send(list, LB_GETCURSEL)) + " top=" + num(send(list, LB_GETTOPINDEX)) +
       " items=[" + items + "]");
  HWND view = host[kListView];
  items.clear();
  for (int i = 0, n = static_cast<int>(send(view, LVM_GETITEMCOUNT)); i < n; ++i) {
    // Only the selected and focused bits are kept, so other state bits do not enter the
    // comparison.
    UINT state = static_cast<UINT>(send(view, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED | LVIS_FOCUSED));
    items += (i ? " " : "") + inQuotes(viewItem(view, i, 0)) + "/" + inQuotes(viewItem(view, i, 1)) + "/" + hex(state);
  }
  note("state listview top=" + num(send(view, LVM_GETTOPINDEX)) + " items=[" + items + "]");
  HWND tree = host[kTreeView];
  // The caret is the tree's selected item. The walk follows TVGN_NEXTVISIBLE from the root, so
  // children of a collapsed item are not listed.
  auto caret = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CARET));
  items.clear();
  for (auto item = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_ROOT)); item;
       item = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)))) {
    UINT state = static_cast<UINT>(send(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED | TVIS_SELECTED));
    items += (items.empty() ? "" : " ") + inQuotes(treeItemText(tree, item)) + "/" + hex(state);
  }
  note("state treeview caret=" + inQuotes(treeItemText(tree, caret)) + " items=[" + items + "]");
  HWND toolbar = host[kToolbar];
  for (int command : {kNewCommand, kBoldCommand, kExportCommand}) {
    LRESULT state = send(toolbar, TB_GETSTATE, static_cast<WPARAM>(command));
    // TBSTATE_PRESSED is masked off, so a button still drawn pressed at the moment of reading does
    // not split the runs. TBSTATE_CHECKED is kept.
    note("state " + nameOf(command) + " state=" + hex(static_cast<unsigned>(state) & ~TBSTATE_PRESSED) +
         " text=" + inQuotes(toolbarText(toolbar, command)));
  }
}

// --- The scripts.

// What a run saw, and the texts the script typed as the host keeps them.
struct Seen {
  // typed maps a control id to its window text after the script.
  std::vector<std::string> log;
  std::map<int, Text> typed;
};

// Real mouse and keyboard input over every control.
Seen runRealInput(bool skinned) {
  // Each step is a heading, then real input, then a wait for the state it brings about. Some steps
  // rely on earlier ones: the right key after the drag reaches the trackbar because the drag gave
  // it the focus.
  Host host(skinned);
  RECT r = {};

  host.step("click the push button");
  GetClientRect(host[kPush], &r);
  clickCentre(host[kPush], r);
  // Exactly one BN_CLICKED must arrive.
  host.expectState([&] { return host.count("WM_COMMAND push BN_CLICKED") == 1; }, "push button clicked");

  host.step("click the check box");
  // The point 8,12 sits at the left of the control, over its box rather than its text.
  click(host[kCheck], 8, 12);
  host.expectState([&] { return send(host[kCheck], BM_GETCHECK) == BST_CHECKED; }, "check box checked");

  host.step("click the second radio button");
  click(host[kRadio2], 8, 12);
  host.expectState([&] { return send(host[kRadio2], BM_GETCHECK) == BST_CHECKED; }, "second radio checked");

  host.step("click the second header item");
  send(host[kHeader], HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  clickCentre(host[kHeader], r);
  host.expectState([&] { return host.countStarting("WM_NOTIFY header HDN_ITEMCLICK") == 1; }, "header item clicked");

  host.step("type into the edit");
  click(host[kSingleEdit], 6, 12);
  // '#' marks the end. Its arrival means every unit before it has been handled, since a batch
  // keeps its order.
  typeText(kTyped + L"#");
  host.expectState([&] { Text t = windowText(host[kSingleEdit]); return !t.empty() && t.back() == '#'; },
                   "typed text in the edit");

  host.step("up-down: up, up (at another spot), down");
  HWND upDown = host[kUpDown];
  GetClientRect(upDown, &r);
  // The two arrows stack vertically: a quarter of the height from the top hits the up arrow, three
  // quarters hits the down arrow. The two up clicks are at different columns.
  click(upDown, 3, r.bottom / 4);
  host.expectState([&] { return send(upDown, UDM_GETPOS32) == 6; }, "up-down at 6");
  click(upDown, r.right - 4, r.bottom / 4);
  host.expectState([&] { return send(upDown, UDM_GETPOS32) == 7; }, "up-down at 7");
  click(upDown, r.right / 2, r.bottom * 3 / 4);
  // Three SB_ENDSCROLL lines, one per click, ensure every click's scroll messages are logged
  // before the next step.
  host.expectState([&] { return send(upDown, UDM_GETPOS32) == 6 && host.count("WM_VSCROLL updown SB_ENDSCROLL") == 3; },
                   "up-down back at 6");

  host.step("type an address");
  click(host[kAddress], 8, 10);
  // The dots move the control to its next field, so the four numbers land in four fields. The wait
  // wants all four filled and the packed value to match.
  typeText(L"192.168.1.7");
  host.expectState(
      [&] {
        DWORD a = 0;
        return send(host[kAddress], IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a)) == 4 &&
               a == static_cast<DWORD>(MAKEIPADDRESS(192, 168, 1, 7));
      },
      "address 192.168.1.7");

  host.step("date-time picker: first field up");
  // A click near the picker's left edge focuses its first field, and the up key steps that field
  // once, giving exactly one DTN_DATETIMECHANGE.
  click(host[kPicker], 10, 12);
  pressKey(VK_UP);
  host.expectState([&] { return host.countStarting("WM_NOTIFY picker DTN_DATETIMECHANGE") == 1; },
                   "picker date changed");

  host.step("drag the trackbar thumb, then a key");
  HWND trackbar = host[kTrackbar];
  send(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
  POINT thumb = onScreen(trackbar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  pointTo(thumb);
  // The press is sent alone and the script waits for capture, so the moves arrive only after the
  // trackbar is tracking.
  send({testsupport::mouseInput(MOUSEEVENTF_LEFTDOWN, thumb.x, thumb.y)});
  host.expectState([&] { return GetCapture() == trackbar; }, "trackbar took the mouse");
  // Nine moves of 12 pixels each (+12 to +108). Before each, the list is cleared and the expected
  // place computed, and the wait wants a TB_THUMBTRACK at exactly that place.
  for (int dx = 12; dx < 120; dx += 12) {
    thumbTracks.clear();
    const int expected = static_cast<int>(positionAt(trackbar, thumb.x + dx));
    send({testsupport::mouseInput(0, thumb.x + dx, thumb.y)});
    host.expectState([&] { return std::count(thumbTracks.begin(), thumbTracks.end(), expected) > 0; },
                     "thumb follows to +" + num(dx));
  }
  // The last move and the release as one input (one move message, then the
  // release, with nothing between them): the drop point is exact.
  send({testsupport::mouseInput(MOUSEEVENTF_LEFTUP, thumb.x + 120, thumb.y)});
  // Capture must be released and at least one TB_ENDTRACK logged.
  host.expectState([&] { return GetCapture() != trackbar && host.countStarting("WM_HSCROLL trackbar TB_ENDTRACK") >= 1; },
                   "drag ended");
  // The key check is relative to where the drag left the thumb: one right key adds one step.
  // Exactly one TB_ENDTRACK line at that value must follow.
  LRESULT dragged = send(trackbar, TBM_GETPOS);
  pressKey(VK_RIGHT);
  host.expectState([&] { return send(trackbar, TBM_GETPOS) == dragged + 1; }, "right key moved the trackbar");
  host.expectState([&] { return host.count("WM_HSCROLL trackbar TB_ENDTRACK pos=" + num(dragged + 1)) == 1; },
                   "key ended");

  host.step("type into the multi-line edit");
  click(host[kMultiEdit], 10, 10);
  typeText(kTyped + L"#");
  host.expectState([&] { Text t = windowText(host[kMultiEdit]); return !t.empty() && t.back() == '#'; },
                   "typed text in the multi-line edit");

  host.step("simple combo: pick the second item");
  // The simple combo's row rectangle is in its list's client coordinates, so the click goes to the
  // list window.
  HWND simpleList = comboListOf(host[kSimpleCombo]);
  send(simpleList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  clickCentre(simpleList, r);
  host.expectState([&] { return send(host[kSimpleCombo], CB_GETCURSEL) == 1; }, "simple combo at item 1");

  host.step("drop-down combo: type into its edit");
  // A click at 10,10 lands in the combo's edit, which takes the focus for the typing.
  click(host[kDropDownCombo], 10, 10);
  typeText(kTyped + L"#");
  host.expectState([&] { Text t = windowText(host[kDropDownCombo]); return !t.empty() && t.back() == '#'; },
                   "typed text in the drop-down combo");

  // Clicks the arrow button (rcButton is in the combo's client coordinates) and waits for the list
  // to show. It then clicks the row in the list's own coordinates and waits until the list has
  // closed with that row selected.
  auto pickFromDropDown = [&host](HWND combo, int index) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(combo, &info);
    clickCentre(combo, info.rcButton);
    host.expectState([&] { return send(combo, CB_GETDROPPEDSTATE) != 0 && IsWindowVisible(info.hwndList); },
                     nameOf(GetDlgCtrlID(combo)) + " dropped");
    RECT item = {};
    send(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    clickCentre(info.hwndList, item);
    host.expectState([&] { return send(combo, CB_GETDROPPEDSTATE) == 0 && send(combo, CB_GETCURSEL) == index; },
                     nameOf(GetDlgCtrlID(combo)) + " picked item " + num(index));
  };

  host.step("drop-down list combo: pick the third item");
  pickFromDropDown(host[kListCombo], 2);

  host.step("list box: click the fourth row, then the wheel");
  HWND listBox = host[kListBox];
  send(listBox, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
  clickCentre(listBox, r);
  host.expectState([&] { return send(listBox, LB_GETCURSEL) == 3; }, "list box at row 3");
  POINT middle = onScreen(listBox, (r.left + r.right) / 2, 60);
  // One notch down (-WHEEL_DELTA) over the middle of the list box. The wait wants the top row to
  // move past 0.
  send({testsupport::mouseInput(MOUSEEVENTF_WHEEL, middle.x, middle.y, static_cast<DWORD>(-WHEEL_DELTA))});
  host.expectState([&] { return send(listBox, LB_GETTOPINDEX) > 0; }, "the wheel scrolled the list box");

  host.step("list view: click the third row, then down");
  HWND view = host[kListView];
  // LVM_GETITEMRECT reads r.left as the part to measure. LVIR_LABEL asks for the label of the
  // first column, and the rectangle is then written over r.
  r.left = LVIR_LABEL;
  send(view, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  clickCentre(view, r);
  // Starting at -1 searches from the first row, so the reply is the first selected row.
  host.expectState([&] { return send(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 2; },
                   "list view at row 2");
  pressKey(VK_DOWN);
  host.expectState([&] { return send(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 3; },
                   "list view at row 3");

  host.step("tree view: click the second child, then down");
  HWND tree = host[kTreeView];
  auto root = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_ROOT));
  auto first = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
  auto second = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(first)));
  auto third = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(second)));
  std::memcpy(&r, &second, sizeof(second));  // TVM_GETITEMRECT takes the item in the rectangle
  // TRUE asks for the rectangle of the text alone, so the click hits the label.
  send(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  clickCentre(tree, r);
  host.expectState([&] { return reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CARET)) == second; },
                   "tree at the second child");
  pressKey(VK_DOWN);
  host.expectState([&] { return reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_CARET)) == third; },
                   "tree at the third child");

  host.step("toolbar: a button, the check button, the drop-down arrow");
  HWND toolbar = host[kToolbar];
  // TB_GETITEMRECT takes an index (0, 1, 2), unlike the command ids the other toolbar messages
  // use.
  send(toolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  clickCentre(toolbar, r);
  host.expectState([&] { return host.count("WM_COMMAND toolbar:new BN_CLICKED") == 1; }, "toolbar button clicked");
  send(toolbar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  clickCentre(toolbar, r);
  host.expectState([&] { return send(toolbar, TB_ISBUTTONCHECKED, kBoldCommand) != 0; }, "toolbar check button on");
  send(toolbar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  // Five pixels in from the right edge hits the arrow part, not the button's body.
  click(toolbar, r.right - 5, (r.top + r.bottom) / 2);
  host.expectState([&] { return host.count("WM_NOTIFY toolbar TBN_DROPDOWN button=toolbar:export") == 1; },
                   "toolbar drop-down arrow");

  host.step("combo on the toolbar: pick the second item");
  // The same helper works on the toolbar's combo because it aims in the combo's own coordinates.
  pickFromDropDown(host[kToolbarCombo], 1);

  noteFinalState(host);
  Seen seen{host.log(), {}};
  // The typed texts are read after the final state, as the host keeps them, for
  // expectTypedTextKept.
  for (int id : {kSingleEdit, kMultiEdit, kDropDownCombo}) seen.typed[id] = windowText(host[id]);
  return seen;
}

// Texts set and read by the program itself.
std::vector<std::string> runProgrammaticText(bool skinned) {
  // Both builds use kForeign. In the ANSI build hostText has already replaced the characters the
  // code page lacks, and each read-back is compared with that converted text.
  Host host(skinned);
  const Text text = hostText(kForeign);
  // One pointer serves every message that takes a text. text outlives them all.
  const LPARAM pointer = reinterpret_cast<LPARAM>(text.c_str());
  // Read-backs are logged in both runs, but only the plain run asserts them; a skinned difference
  // surfaces in the diff.
  auto readBack = [&host, &text](const std::string& what, const Text& got) {
    note("read " + what + " " + inQuotes(got));
    if (!host.skinned()) {
      EXPECT_EQ(inQuotes(got), inQuotes(text)) << "plain " << kBuild << " host: " << what;
    }
  };

  host.step("WM_SETTEXT and SetWindowText");
  // The reply to WM_SETTEXT is logged, so a refusal in one run shows as a different line.
  note("WM_SETTEXT edit -> " + num(send(host[kSingleEdit], WM_SETTEXT, 0, pointer)));
  readBack("edit", windowText(host[kSingleEdit]));
  SetWindowText(host[kMultiEdit], text.c_str());
  readBack("multiedit", windowText(host[kMultiEdit]));
  SetWindowText(host[kPush], text.c_str());
  readBack("push", windowText(host[kPush]));
  // The push button and the top-level window get their text both ways, through SetWindowText and
  // through a direct WM_SETTEXT, and each is read back.
  note("WM_SETTEXT push -> " + num(send(host[kPush], WM_SETTEXT, 0, pointer)));
  readBack("push", windowText(host[kPush]));
  SetWindowText(host[kCheck], text.c_str());
  readBack("check", windowText(host[kCheck]));
  SetWindowText(host.window(), text.c_str());
  readBack("window", windowText(host.window()));
  note("WM_SETTEXT window -> " + num(send(host.window(), WM_SETTEXT, 0, pointer)));
  readBack("window", windowText(host.window()));

  host.step("CB_ADDSTRING and LB_ADDSTRING");
  for (int id : {kSimpleCombo, kDropDownCombo, kListCombo, kToolbarCombo}) {
    // The new item's index is logged and used to read the same item back.
    LRESULT index = send(host[id], CB_ADDSTRING, 0, pointer);
    note("CB_ADDSTRING " + nameOf(id) + " -> " + num(index));
    readBack(nameOf(id) + " item", comboItem(host[id], static_cast<int>(index)));
    note("CB_FINDSTRINGEXACT " + nameOf(id) + " -> " + num(send(host[id], CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), pointer)));
    send(host[id], CB_SETCURSEL, static_cast<WPARAM>(index));
    // The window text is compared only for the simple and drop-down combos, the two with an edit
    // field.
    if (id != kListCombo && id != kToolbarCombo) readBack(nameOf(id) + " text", windowText(host[id]));
  }
  LRESULT row = send(host[kListBox], LB_ADDSTRING, 0, pointer);
  note("LB_ADDSTRING listbox -> " + num(row));
  readBack("listbox item", listItem(host[kListBox], static_cast<int>(row)));

  host.step("item texts of views, header and toolbar");
  // A modifiable copy, because the pszText fields take non-const pointers.
  Text buffer = text;
  LVITEM item = {};
  item.iSubItem = 1;
  item.pszText = &buffer[0];
  // Sets the second column of row 0.
  note("LVM_SETITEMTEXT -> " + num(send(host[kListView], LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item))));
  readBack("listview item", viewItem(host[kListView], 0, 1));
  HWND tree = host[kTreeView];
  TVITEM node = {};
  node.mask = TVIF_TEXT | TVIF_HANDLE;
  // The root item's text is replaced through its handle.
  node.hItem = reinterpret_cast<HTREEITEM>(send(tree, TVM_GETNEXTITEM, TVGN_ROOT));
  node.pszText = &buffer[0];
  note("TVM_SETITEM -> " + num(send(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&node))));
  readBack("treeview item", treeItemText(tree, node.hItem));
  HDITEM column = {};
  column.mask = HDI_TEXT;
  column.pszText = &buffer[0];
  // Only the text of header item 0 changes; its width stays as created.
  note("HDM_SETITEM -> " + num(send(host[kHeader], HDM_SETITEM, 0, reinterpret_cast<LPARAM>(&column))));
  readBack("header item", headerItem(host[kHeader], 0));
  TBBUTTONINFO button = {};
  button.cbSize = sizeof(button);
  button.dwMask = TBIF_TEXT;
  button.pszText = &buffer[0];
  // Without TBIF_BYINDEX, wParam is the command id.
  note("TB_SETBUTTONINFO -> " + num(send(host[kToolbar], TB_SETBUTTONINFO, kNewCommand, reinterpret_cast<LPARAM>(&button))));
  readBack("toolbar button", toolbarText(host[kToolbar], kNewCommand));

  noteFinalState(host);
  return host.log();
}

// --- Comparing the two logs.

// A line diff (longest common subsequence): "  " same, "- " plain only,
// "+ " skinned only; runs of equal lines are cut to two lines of context.
std::string lineDiff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // common[i][j] is the length of the longest common subsequence of a[i..] and b[j..], filled from
  // the ends. Memory is (n+1) by (m+1) ints.
  const size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<std::string> lines;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      lines.push_back("  " + a[i]);
      ++i;
      ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      lines.push_back("- " + a[i++]);
    } else {
      lines.push_back("+ " + b[j++]);
    }
  }
  std::string out;
  const size_t context = 2;
  bool elided = false;
  for (size_t k = 0; k < lines.size(); ++k) {
    bool changeNearby = false;
    // A line is kept when a changed line lies within two lines of it. Each run of dropped lines
    // becomes a single "  ...".
    for (size_t d = (k >= context ? k - context : 0); d <= std::min(lines.size() - 1, k + context); ++d)
      if (lines[d][0] != ' ') changeNearby = true;
    // Step headings stay, to tell where a difference lies.
    if (changeNearby || lines[k].compare(0, 4, "  --") == 0) {
      out += lines[k] + "\n";
      elided = false;
    } else if (!elided) {
      out += "  ...\n";
      elided = true;
    }
  }
  return out;
}

void dumpIfAsked(const char* what, const std::vector<std::string>& log) {
  // Setting CW_HOST_DUMP to any value prints both full logs before they are compared.
  if (!std::getenv("CW_HOST_DUMP")) return;
  std::printf("=== %s\n", what);
  for (const std::string& line : log) std::printf("%s\n", line.c_str());
}

void expectSame(const std::vector<std::string>& plain, const std::vector<std::string>& skinned) {
  dumpIfAsked("plain", plain);
  dumpIfAsked("skinned", skinned);
  // Vector equality compares the size and then every line in order.
  EXPECT_TRUE(plain == skinned) << "what the " << kBuild << " host saw, plain (-) against skinned (+):\n"
                                << lineDiff(plain, skinned);
}

class EngineEnvironment : public testing::Environment {
 public:
  // Runs once before every test. The common control classes are registered and the engine started,
  // which hostProc's applySkin and every control creation depend on.
  void SetUp() override {
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES |
                                                   ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&init);
    skin::startEngine();
    skin::setControlOptions(true, 160);
  }
};
// Registered during static initialisation; gtest takes ownership of the environment.
testing::Environment* const engineEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

// The texts the script typed, as the plain host keeps them. The Unicode host
// keeps every character. In the ANSI host, Wine's edit takes each byte of a
// double-byte character that an ANSI loop passes on as two WM_CHARs for a
// character of its own ("?"), so only the length in bytes and the ASCII tail
// are sure there.
void expectTypedTextKept(const std::map<int, Text>& typed) {
  // The typed text plus the '#' marker, converted as the host would keep it.
  const Text expected = hostText(kTyped + L"#");
  for (int id : {kSingleEdit, kMultiEdit, kDropDownCombo}) {
    const Text& got = typed.at(id);
#ifdef UNICODE
    EXPECT_EQ(inQuotes(got), inQuotes(expected)) << "plain Unicode host: " << nameOf(id);
#else
    // The ANSI check compares the byte size and the last five bytes, " abc#". The min keeps substr
    // in range for a shorter text.
    EXPECT_EQ(got.size(), expected.size()) << "plain ANSI host: " << nameOf(id) << " " << inQuotes(got);
    EXPECT_EQ(got.substr(got.size() - std::min<size_t>(got.size(), 5)), " abc#") << "plain ANSI host: " << nameOf(id);
#endif
  }
}

TEST(Differential, RealInputSeenAlikePlainAndSkinned) {
  // The plain run comes first and must log more than 40 lines. ASSERT stops the test before the
  // skinned run if it does not.
  Seen plain = runRealInput(false);
  ASSERT_GT(plain.log.size(), 40u) << "the plain host saw too little";
  expectTypedTextKept(plain.typed);
  Seen skinned = runRealInput(true);
  expectSame(plain.log, skinned.log);
}

// Which of the host's windows take their messages in UTF-16 (IsWindowUnicode),
// and for those, what a window text set and read with the wide functions
// comes back as: one line per window, the top-level window first. (An ANSI
// window stays an ANSI window when skinned, subclassed the ANSI way; wide
// messages to it then go through the code page, as to any ANSI subclass.)
std::vector<std::string> characterSets(bool skinned) {
  Host host(skinned);
  // The wide text is set and read only on windows that report Unicode. An ANSI window gets just
  // its unicode=0 line.
  auto describe = [](HWND window, const std::string& name) {
    std::string line = name + " unicode=" + num(IsWindowUnicode(window) ? 1 : 0);
    if (!IsWindowUnicode(window)) return line;
    SetWindowTextW(window, kForeign.c_str());
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return line + " wide text " + inQuotes(std::wstring(text));
  };
  std::vector<std::string> sets = {describe(host.window(), "window")};
  // The ids run kPush..kToolbarCombo, so line i describes control i, with the top-level window at
  // 0.
  for (int id = kPush; id <= kToolbarCombo; ++id)
    sets.push_back(describe(host[id], nameOf(id) + " (" + classOf(host[id]) + ")"));
  return sets;
}

// A window keeps its character set when skinned. Wine's common controls are
// Unicode windows in an ANSI program too; in a Unicode program every window is.
TEST(Differential, WindowsKeepTheirCharacterSet) {
  std::vector<std::string> plain = characterSets(false);
  // One line for the window plus 21 controls makes 22.
  ASSERT_EQ(plain.size(), 1u + kToolbarCombo);
#ifdef UNICODE
  for (const std::string& line : plain) EXPECT_NE(line.find("unicode=1"), std::string::npos) << "plain Unicode host: " << line;
#else
  // In the ANSI build the top-level window and a push button must stay ANSI windows.
  EXPECT_NE(plain[0].find("unicode=0"), std::string::npos) << "plain ANSI host: " << plain[0];
  EXPECT_NE(plain[kPush].find("unicode=0"), std::string::npos) << "plain ANSI host: " << plain[kPush];
#endif
  // A date-time picker and a drop-down list combo show their value instead.
  EXPECT_NE(plain[kListView].find("unicode=1 wide text " + inQuotes(kForeign)), std::string::npos)
      << "plain " << kBuild << " host: " << plain[kListView];
  // The skinned run must describe every window exactly as the plain one does.
  expectSame(plain, characterSets(true));
}

TEST(Differential, ProgramTextsKeptAlikePlainAndSkinned) {
  // Both runs set the same texts. The plain one asserts each read-back, and the comparison covers
  // the skinned one.
  std::vector<std::string> plain = runProgrammaticText(false);
  std::vector<std::string> skinned = runProgrammaticText(true);
  expectSame(plain, skinned);
}

}  // namespace
