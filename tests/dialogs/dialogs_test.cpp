// Windows with the system's caption, and every dialog of a thread: a window
// made with a caption keeps its client coordinates under the skin; message
// boxes, a modal dialog with many kinds of control and a property sheet,
// driven by the same real keys and clicks plain and under skinThreadWindows,
// give the host the same results, notifications, values, texts and places.
//
// Built as an ANSI and, with UNICODE defined, as a Unicode program.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "skin/core/engine_state.h"
#include "skin/core/frame.h"
#include "skin/core/properties.h"
#include "skin/core/thread_windows.h"
#include "skin/skin.h"
#include "test_windows.h"

namespace {

using testsupport::settle;

const TCHAR kHostClass[] = TEXT("DialogsTestHost");

// Global gtest environment: the common control classes must be registered before a template names
// msctls_trackbar32 or msctls_progress32, and the engine must be started before any skinning call.
class EngineStarted : public testing::Environment {
 public:
  void SetUp() override {
    // The trackbar and progress classes come from these flags; without them the every-kind dialog
    // could not create those two items.
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&init);
    skin::startEngine();
  }
};
// Registering at static initialisation puts the environment in place before the tests run; gtest
// takes ownership of the object.
const testing::Environment* const engineStarted = testing::AddGlobalTestEnvironment(new EngineStarted);

// --- Input.

INPUT keyInput(WORD key, bool up) {
  // Zeroed so that only the virtual key and, for a release, KEYEVENTF_KEYUP are set.
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Presses `key` with the modifiers held (VK_MENU for Alt, VK_CONTROL, VK_SHIFT).
void press(WORD key, std::vector<WORD> modifiers = {}) {
  // All events go to one SendInput, so no other input can fall between them; press(VK_F4,
  // {VK_MENU}) sends Alt down, F4 down, F4 up, Alt up.
  std::vector<INPUT> inputs;
  for (WORD m : modifiers) inputs.push_back(keyInput(m, false));
  inputs.push_back(keyInput(key, false));
  inputs.push_back(keyInput(key, true));
  // Modifiers are released in the reverse of the order they were pressed.
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) inputs.push_back(keyInput(*m, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void clickScreen(POINT p) {
  // The cursor is moved first, so it sits at the same point that is handed to both mouse events.
  SetCursorPos(p.x, p.y);
  INPUT inputs[2] = {testsupport::mouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y),
                     testsupport::mouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y)};
  SendInput(2, inputs, sizeof(INPUT));
}

void clickCentreOf(HWND control) {
  RECT r = {};
  // The click goes to the middle of the control's screen rectangle; a rect from (100,50) to
  // (200,70) is clicked at (150,60).
  GetWindowRect(control, &r);
  clickScreen(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// --- A script run from a thread timer, so that it goes on inside the modal
// loops of MessageBox, DialogBox and PropertySheet. A step runs when the input
// before it has been taken and its condition holds.

struct Step {
  std::function<bool()> ready;  // null: at once
  std::function<void()> act;
};

class Script {
 public:
  // Only one Script may live at a time: the constructor makes itself the one the timer callback
  // drives, and the destructor clears that.
  explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {
    current_ = this;
    // A thread timer with no window fires every 40 ms; its WM_TIMER is dispatched by whatever
    // message loop is running, including the modal loops, which is how the steps run while show()
    // blocks.
    timer_ = SetTimer(nullptr, 0, 40, &Script::tick);
  }
  ~Script() {
    // The timer is killed before current_ is cleared, so no later tick reaches a destroyed script.
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  // True once every step has run; runModal checks it after the modal box has closed.
  bool finished() const { return next_ >= steps_.size(); }

 private:
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    // The callback is static, so it finds the running script through current_; a tick with no
    // script does nothing.
    if (current_) current_->advance();
  }
  void advance() {
    // running_ keeps a tick that arrives while a step's action is still running, for instance
    // while it dispatches messages, from starting the next step inside it.
    if (finished() || running_) return;
    // HIWORD of GetQueueStatus gives the kinds of input now in the thread's queue. The quiet count
    // is not reset here, so the two quiet ticks need not come in a row.
    if (HIWORD(GetQueueStatus(QS_INPUT)) != 0) return;  // the last keys are still on their way
    // A step needs at least two ticks without queued input since the previous step ran, about 80
    // ms at 40 ms a tick.
    if (++quietTicks_ < 2) return;
    Step& step = steps_[next_];
    // A step whose condition fails is tried again on the next tick; quietTicks_ is already 2 or
    // more by then, so it runs on the first tick its condition holds.
    if (step.ready && !step.ready()) return;
    // The counter restarts and next_ moves on before act runs, so the step counts as taken even
    // while its action is still running.
    quietTicks_ = 0;
    ++next_;
    running_ = true;
    step.act();
    running_ = false;
  }

  // The one Script the timer drives; inline static, so it needs no definition outside the class.
  static inline Script* current_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  // Ticks with an empty input queue since the last step ran.
  int quietTicks_ = 0;
  bool running_ = false;
  UINT_PTR timer_ = 0;
};

// --- What the host sees of a dialog.

struct Seen {
  // The value the modal call returned.
  INT_PTR result = 0;
  std::vector<std::string> log;         // notifications and final values, in order
  std::vector<std::wstring> texts;      // class and text of every child, in order
  // Client size, from GetClientRect's right and bottom, and the screen centre of the outer
  // rectangle, noted once the box is shown.
  SIZE client = {};
  POINT centre = {};
  // Whether the engine's registry held the dialog while it was shown.
  bool skinned = false;
  bool drawnCaption = false;  // the caption band on screen is the engine's canvas
};

// The thread's visible top-level dialog box, if any.
BOOL CALLBACK findShownDialog(HWND window, LPARAM found) {
  // Class names are read into 16 characters, which "#32770", the system dialog class, fits.
  TCHAR name[16] = {};
  GetClassName(window, name, 16);
  // Hidden windows and windows of other classes are passed over; TRUE keeps the enumeration going.
  if (!IsWindowVisible(window) || lstrcmp(name, TEXT("#32770")) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  // FALSE ends EnumThreadWindows at the first visible dialog, so with several shown only the first
  // in enumeration order is returned.
  return FALSE;
}

// Returns null while the thread shows no dialog box, which keeps lookAtDialog's step waiting.
HWND shownDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findShownDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

BOOL CALLBACK collectText(HWND child, LPARAM data) {
  // The scroll bars the engine draws over a list are its own, not the host's.
  if (GetPropA(child, skin::prop::kScrolledControl)) return TRUE;
  WCHAR name[64] = {}, text[512] = {};
  GetClassNameW(child, name, 64);
  GetWindowTextW(child, text, 512);
  // Each entry is class and text joined by "|", e.g. L"Button|OK"; comparing the vectors checks
  // both the order of the controls and their texts.
  reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(std::wstring(name) + L"|" + text);
  return TRUE;
}

// Whether the screen shows the engine's caption band where the dialog's top is.
bool captionOnScreenIsCanvas(HWND dialog) {
  // find gives 0 for a window not in the registry; any other value indexes its record.
  const int index = skin::skinRegistry.find(dialog);
  if (!index) return false;
  const skin::SkinRecord& record = skin::skinRegistry[index];
  // Without a canvas, or when the engine does not draw the non-client area, there is nothing on
  // screen to compare with.
  if (!record.frameCanvas || !record.drawsNonClient) return false;
  RECT r = {};
  GetWindowRect(dialog, &r);
  HDC screen = GetDC(nullptr);
  int same = 0, points = 0;
  const int w = r.right - r.left;
  // Nine points: x at 12, a third and a half of the width; y at 2, half, and two short of the
  // caption height. A 420-wide window with a 30-pixel caption is sampled at x 12, 140, 210 and y
  // 2, 15, 28.
  for (int x : {12, w / 3, w / 2}) {
    for (int y : {2, record.captionHeight / 2, record.captionHeight - 2}) {
      ++points;
      // The screen is read at the window's top-left plus the offset, the canvas at the offset
      // itself, so the canvas is compared in window coordinates.
      if (GetPixel(screen, r.left + x, r.top + y) == GetPixel(record.frameCanvas.dc(), x, y)) ++same;
    }
  }
  ReleaseDC(nullptr, screen);
  // Every sampled point must match; a single difference makes the caption count as not the
  // engine's.
  return same == points;
}

// A step that waits for the dialog to show and notes what the host sees of it.
Step lookAtDialog(Seen& seen) {
  // The condition waits until shownDialog finds the box, so the look is taken only after the modal
  // call has shown it.
  return Step{[] { return shownDialog() != nullptr; },
              [&seen] {
                HWND dialog = shownDialog();
                // A full repaint, frame included, runs before the pixels are compared, so
                // drawnCaption reflects what is drawn now and not an earlier screen.
                RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW |
                                                           RDW_ALLCHILDREN);
                RECT client = {}, outer = {};
                GetClientRect(dialog, &client);
                GetWindowRect(dialog, &outer);
                // GetClientRect's left and top are 0, so right and bottom are the client size.
                seen.client = {client.right, client.bottom};
                seen.centre = {(outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2};
                // Appends every descendant in the order EnumChildWindows gives, nested children
                // included.
                EnumChildWindows(dialog, collectText, reinterpret_cast<LPARAM>(&seen.texts));
                seen.skinned = skin::skinRegistry.find(dialog) != 0;
                seen.drawnCaption = captionOnScreenIsCanvas(dialog);
              }};
}

Step keyStep(WORD key, std::vector<WORD> modifiers = {}) {
  // No condition, but the Script still waits for an empty input queue before the key is sent.
  return Step{nullptr, [key, modifiers] { press(key, modifiers); }};
}

// Runs `show` (which opens a modal box) with `steps` after a look at the box;
// plain, or with the thread's dialogs skinned.
Seen runModal(bool skinned, const std::function<INT_PTR(Seen&)>& show, std::vector<Step> steps) {
  Seen seen;
  // Thread skinning is switched on before show, so only boxes made during this run are skinned,
  // with a fixed background colour.
  if (skinned) {
    skin::SkinOptions options;
    options.backgroundColour = RGB(60, 110, 170);
    EXPECT_TRUE(skin::skinThreadWindows(options));
  }
  // The look step goes first, so it runs once the box shows and before any key of the case is
  // sent.
  steps.insert(steps.begin(), lookAtDialog(seen));
  {
    // The script lives only for the modal call; its destructor kills the timer before skinning
    // stops, so no step runs outside the box.
    Script script(std::move(steps));
    // show blocks in its modal loop while the script's timer sends the keys from inside that loop.
    seen.result = show(seen);
    EXPECT_TRUE(script.finished()) << "the box closed before its script ended";
  }
  if (skinned) skin::stopSkinningThreadWindows();
  settle();
  // Once messages are settled, the engine must be making no dialog and its registry must be empty,
  // so every skinned box has left the engine when it closed.
  EXPECT_EQ(skin::detail::dialogsBeingMade(), 0);
  EXPECT_TRUE(skin::skinRegistry.empty());
  return seen;
}

// The skinned run must look the same to the host as the plain one in result, log, child texts and
// client size; only the placement may differ by a pixel.
void expectSameForHost(const Seen& plain, const Seen& skinned) {
  EXPECT_EQ(plain.result, skinned.result);
  EXPECT_EQ(plain.log, skinned.log);
  EXPECT_EQ(plain.texts, skinned.texts);
  EXPECT_EQ(plain.client.cx, skinned.client.cx);
  EXPECT_EQ(plain.client.cy, skinned.client.cy);
  // The centres may differ by at most one pixel on each axis: 400 against 401 passes, 399 against
  // 401 fails.
  EXPECT_LE(std::abs(plain.centre.x - skinned.centre.x), 1);
  EXPECT_LE(std::abs(plain.centre.y - skinned.centre.y), 1);
  // The plain box must not have been in the registry; the skinned one must have been, with the
  // engine's caption on screen.
  EXPECT_FALSE(plain.skinned);
  EXPECT_TRUE(skinned.skinned);
  EXPECT_TRUE(skinned.drawnCaption);
}

// --- Message boxes.

struct BoxCase {
  const char* name;
  UINT type;
  const TCHAR* text;
  // Keys pressed one per step, each with its modifiers.
  std::vector<std::pair<WORD, std::vector<WORD>>> keys;
  int expected;  // 0: whatever the plain run gives
};

TEST(ThreadDialogs, MessageBoxesAnswerAsPlain) {
#ifdef UNICODE
  // Long enough to wrap, with CRLF breaks and characters outside ASCII, so the box lays out
  // several lines.
  const TCHAR* longText =
      L"A long message that runs over several lines, so that the box lays it out in more than one row\r\n"
      L"Second line\r\nThird line: \x4E2D\x6587 text";
#else
  // The ANSI build spells the same text with bytes above 127 in the ANSI code page.
  const TCHAR* longText =
      "A long message that runs over several lines, so that the box lays it out in more than one row\r\n"
      "Second line\r\nThird line: \xd6\xd0\xce\xc4 text";
#endif
  // Where the standard keys fix the answer it is given. On ok/cancel, Tab moves the focus from OK
  // to Cancel and Enter presses the focused button, hence IDCANCEL.
  const std::vector<BoxCase> cases = {
      {"ok, Enter", MB_OK, TEXT("Saved."), {{VK_RETURN, {}}}, IDOK},
      {"ok/cancel, Tab then Enter", MB_OKCANCEL | MB_ICONQUESTION, TEXT("Go on?"), {{VK_TAB, {}}, {VK_RETURN, {}}},
       IDCANCEL},
      {"yes/no/cancel, Escape", MB_YESNOCANCEL | MB_ICONWARNING, TEXT("Save changes?"), {{VK_ESCAPE, {}}}, IDCANCEL},
      {"yes/no/cancel, Tab Tab Space", MB_YESNOCANCEL, TEXT("Save changes?"),
       {{VK_TAB, {}}, {VK_TAB, {}}, {VK_SPACE, {}}}, 0},
      {"abort/retry/ignore, Shift+Tab then Enter", MB_ABORTRETRYIGNORE | MB_ICONERROR, longText,
       {{VK_TAB, {VK_SHIFT}}, {VK_RETURN, {}}}, 0},
      {"ok, long text, Alt+F4", MB_OK | MB_ICONINFORMATION, longText, {{VK_F4, {VK_MENU}}}, 0},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs plain, then skinned; the steps are built afresh for each run because runModal
    // moves them into its script.
    auto run = [&](bool skinned) {
      std::vector<Step> steps;
      for (const auto& [key, modifiers] : c.keys) steps.push_back(keyStep(key, modifiers));
      // MessageBox returns the id of the button that closed the box, widened to INT_PTR for
      // Seen.result.
      return runModal(skinned, [&](Seen&) { return static_cast<INT_PTR>(MessageBox(nullptr, c.text, TEXT("Box"), c.type)); },
                      std::move(steps));
    };
    const Seen plain = run(false);
    const Seen skinned = run(true);
    // A case with expected 0 only requires the skinned run to equal the plain one.
    if (c.expected) {
      EXPECT_EQ(plain.result, c.expected);
    }
    expectSameForHost(plain, skinned);
  }
}

// --- A modal dialog with many kinds of control, from a template in memory.

enum : WORD {
  // The ids count up from 201: kCheck is 202, kApply 208, kProgress 211, clear of IDOK and
  // IDCANCEL. A log line "command 208/0" is thus a BN_CLICKED from Apply.
  kEdit = 201,
  kCheck,
  kRadioA,
  kRadioB,
  kList,
  kCombo,
  kTrackbar,
  kApply,
  kGroup,
  kLabel,
  kProgress,
};

// A dialog template written item by item (DLGTEMPLATE and DLGITEMTEMPLATE, each
// item DWORD-aligned, texts in UTF-16).
class DialogTemplate {
 public:
  // DS_SETFONT is always added, so the header is followed by the point size and face name as well
  // as menu, class and title.
  DialogTemplate(DWORD style, short cx, short cy, const wchar_t* title) {
    DLGTEMPLATE head = {};
    head.style = style | DS_SETFONT;
    head.cx = cx;
    head.cy = cy;
    append(&head, sizeof(head));
    // The offset of the item count in the header; item() increments it in place.
    countAt_ = offsetof(DLGTEMPLATE, cdit);
    word(0);  // no menu
    word(0);  // the dialog class
    text(title);
    // Point size of the dialog font named next.
    word(9);
    text(L"Tahoma");
  }
  void item(WORD id, const wchar_t* windowClass, const wchar_t* title, DWORD style, short x, short y, short cx,
            short cy) {
    // Each DLGITEMTEMPLATE must begin on a DWORD boundary, so zero bytes pad the buffer to a
    // multiple of 4.
    align();
    DLGITEMTEMPLATE item = {};
    // WS_CHILD and WS_VISIBLE are added to every item.
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    append(&item, sizeof(item));
    // Class and title are written as strings, never as ordinals; an empty title is a single zero
    // word.
    text(windowClass);
    text(title);
    word(0);  // no creation data
    WORD count = 0;
    // The count is read and written by offset rather than through a kept pointer, since the vector
    // may have moved in an earlier append.
    std::memcpy(&count, bytes_.data() + countAt_, sizeof(count));
    ++count;
    std::memcpy(bytes_.data() + countAt_, &count, sizeof(count));
  }
  // The pointer stays valid only until the next item(), which may reallocate the buffer.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void append(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void word(WORD value) { append(&value, sizeof(value)); }
  // The terminating null is written too: L"OK" takes 6 bytes.
  void text(const wchar_t* value) { append(value, (wcslen(value) + 1) * sizeof(wchar_t)); }
  void align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  std::vector<unsigned char> bytes_;
  std::size_t countAt_ = 0;
};

// Tab order follows item order. The label has no tab stop, so the edit is the first one. WS_GROUP
// on the first radio starts the radio group, and WS_GROUP on the list ends it.
DialogTemplate everyKindTemplate() {
  DialogTemplate t(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 240, 190, L"Every kind");
  t.item(kLabel, L"Static", L"&Name:", SS_LEFT, 8, 10, 40, 10);
  t.item(kEdit, L"Edit", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 8, 120, 14);
  t.item(kCheck, L"Button", L"&Remember", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 28, 80, 12);
  t.item(kGroup, L"Button", L"Size", BS_GROUPBOX, 8, 44, 110, 42);
  t.item(kRadioA, L"Button", L"Small", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 56, 60, 12);
  t.item(kRadioB, L"Button", L"Large", BS_AUTORADIOBUTTON, 16, 70, 60, 12);
  t.item(kList, L"ListBox", L"", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP | WS_GROUP, 126, 44, 100, 42);
  t.item(kCombo, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 8, 94, 110, 80);
  t.item(kTrackbar, L"msctls_trackbar32", L"", TBS_HORZ | WS_TABSTOP, 126, 94, 100, 18);
  // The progress bar has no tab stop, so keys never reach it; it only shows the position set in
  // WM_INITDIALOG.
  t.item(kProgress, L"msctls_progress32", L"", 0, 8, 116, 218, 10);
  t.item(kApply, L"Button", L"&Apply", BS_PUSHBUTTON | WS_TABSTOP, 8, 168, 50, 14);
  t.item(IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 120, 168, 50, 14);
  t.item(IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 180, 168, 50, 14);
  return t;
}

// With the first script's keys this reads check=0 (Space set it, the click cleared it), radio=2,
// list=1, combo=1, track=2, so both runs must have taken every key alike.
std::string finalValues(HWND dialog) {
  TCHAR text[128] = {};
  GetDlgItemText(dialog, kEdit, text, 128);
  std::string edit;
  // Each TCHAR is narrowed to a char, so only ASCII text survives unchanged; the scripts type only
  // letters.
  for (const TCHAR* p = text; *p; ++p) edit += static_cast<char>(*p);
  return "edit=" + edit + " check=" + std::to_string(IsDlgButtonChecked(dialog, kCheck)) +
         " radio=" + std::to_string(IsDlgButtonChecked(dialog, kRadioB) ? 2 : IsDlgButtonChecked(dialog, kRadioA)) +
         " list=" + std::to_string(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0)) +
         " combo=" + std::to_string(SendDlgItemMessage(dialog, kCombo, CB_GETCURSEL, 0, 0)) +
         " track=" + std::to_string(SendDlgItemMessage(dialog, kTrackbar, TBM_GETPOS, 0, 0));
}

// Returning FALSE hands every message not handled here to the dialog manager.
INT_PTR CALLBACK everyKindProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // DWLP_USER is 0 until WM_INITDIALOG stores the Seen, so messages sent before that find no seen
  // and are not logged.
  Seen* seen = reinterpret_cast<Seen*>(GetWindowLongPtr(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      // lParam here is the Seen* handed to DialogBoxIndirectParam.
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      for (const TCHAR* item : {TEXT("red"), TEXT("green"), TEXT("blue")}) {
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      // Both lists start on the first of the three entries, index 0, so one Down key gives 1.
      SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 0, 0);
      SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 0, 0);
      // The trackbar runs from 0 to 10 and starts at 0, so two Right keys give 2; TRUE redraws it.
      SendDlgItemMessage(dialog, kTrackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
      SendDlgItemMessage(dialog, kProgress, PBM_SETPOS, 40, 0);
      // Only the first radio starts checked, so radio=1 unless a key moves the check.
      CheckDlgButton(dialog, kRadioA, BST_CHECKED);
      // TRUE lets the dialog manager give the focus to the first tab stop, the edit.
      return TRUE;
    case WM_COMMAND:
      if (!seen) break;
      // Each command is logged as id/notification code, e.g. "command 202/0" for a click on the
      // check box.
      seen->log.push_back("command " + std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
      // Enter on the default button, Escape and Alt+F4 all arrive here as IDOK or IDCANCEL. The
      // values are logged before the dialog ends, and the id becomes DialogBoxIndirectParam's
      // result.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        seen->log.push_back(finalValues(dialog));
        EndDialog(dialog, LOWORD(wParam));
      }
      return TRUE;
    case WM_HSCROLL:
      // Only the trackbar's scroll codes are logged; the low word is the code, such as TB_LINEDOWN
      // for a Right key.
      if (seen && reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, kTrackbar))
        seen->log.push_back("track " + std::to_string(LOWORD(wParam)));
      return TRUE;
  }
  return FALSE;
}

INT_PTR showEveryKind(Seen& seen) {
  // Built once and shared by every run, plain and skinned.
  static const DialogTemplate t = everyKindTemplate();
  return DialogBoxIndirectParam(GetModuleHandle(nullptr), t.get(), nullptr, everyKindProc,
                                reinterpret_cast<LPARAM>(&seen));
}

Step clickStep(WORD id) {
  // The dialog and the control are looked up when the step runs, since the box does not exist when
  // the step is made.
  return Step{nullptr, [id] { clickCentreOf(GetDlgItem(shownDialog(), id)); }};
}

TEST(ThreadDialogs, ModalDialogWithEveryKindAnswersAsPlain) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    INT_PTR expected;
  };
  auto script = [] {
    // Focus starts in the edit (the first tab stop).
    return std::vector<Step>{
        keyStep('A'),          keyStep('B'),          keyStep(VK_TAB),  // to the check box
        keyStep(VK_SPACE),     keyStep(VK_TAB),                          // to the radio group
        keyStep(VK_DOWN),      keyStep(VK_TAB),                          // the second radio; to the list
        keyStep(VK_DOWN),      keyStep(VK_TAB),                          // to the combo box
        keyStep(VK_DOWN),      keyStep(VK_TAB),                          // to the trackbar
        keyStep(VK_RIGHT),     keyStep(VK_RIGHT),     clickStep(kCheck),
        keyStep('A', {VK_MENU}),                                         // Alt with the Apply mnemonic
        clickStep(kEdit),      keyStep(VK_RETURN),                       // Enter: the default button
    };
  };
  std::vector<Case> cases;
  // runModal takes the steps by value, so each of a case's two runs gets its own copy.
  cases.push_back({"keys and clicks, Enter", script(), IDOK});
  cases.push_back({"Escape", {keyStep('Z'), keyStep(VK_ESCAPE)}, IDCANCEL});
  cases.push_back({"Alt+F4", {keyStep(VK_TAB), keyStep(VK_F4, {VK_MENU})}, IDCANCEL});
  // From the edit, Shift+Tab wraps to the last tab stop, Cancel, and Enter presses the focused
  // button rather than the default OK.
  cases.push_back({"Enter on a focused button", {keyStep(VK_TAB, {VK_SHIFT}), keyStep(VK_RETURN)}, IDCANCEL});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Seen plain = runModal(false, showEveryKind, c.steps);
    const Seen skinned = runModal(true, showEveryKind, c.steps);
    EXPECT_EQ(plain.result, c.expected);
    expectSameForHost(plain, skinned);
    // Every case ends through WM_COMMAND, so the log holds at least the closing command and the
    // final values.
    EXPECT_FALSE(plain.log.empty());
  }
}

// --- A property sheet of two pages.

INT_PTR CALLBACK sheetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Each page keeps its own DWLP_USER, which is null before its WM_INITDIALOG.
  Seen* seen = reinterpret_cast<Seen*>(GetWindowLongPtr(page, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      // For a page, WM_INITDIALOG's lParam is its PROPSHEETPAGE, whose lParam carries the shared
      // Seen.
      SetWindowLongPtr(page, DWLP_USER, reinterpret_cast<const PROPSHEETPAGE*>(lParam)->lParam);
      return TRUE;
    case WM_COMMAND:
      if (seen) seen->log.push_back("page command " + std::to_string(LOWORD(wParam)) + "/" +
                                    std::to_string(HIWORD(wParam)));
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!seen) break;
      // Notification codes are logged as signed numbers; the PSN_ codes are negative.
      seen->log.push_back("notify " + std::to_string(static_cast<int>(header->code)));
      // On PSN_APPLY each page logs its values through the same finalValues as the every-kind
      // dialog.
      if (header->code == PSN_APPLY) seen->log.push_back(finalValues(page));
      return TRUE;
    }
  }
  return FALSE;
}

INT_PTR showSheet(Seen& seen) {
  // Page templates are built once; the order in which pages are made and notified shapes the log,
  // which must match between runs.
  static DialogTemplate first = [] {
    DialogTemplate t(WS_CHILD | WS_CAPTION, 200, 100, L"General");
    t.item(kLabel, L"Static", L"Name:", SS_LEFT, 8, 10, 40, 10);
    t.item(kEdit, L"Edit", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 8, 120, 14);
    return t;
  }();
  static DialogTemplate second = [] {
    DialogTemplate t(WS_CHILD | WS_CAPTION, 200, 100, L"Options");
    t.item(kCheck, L"Button", L"Remember", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 10, 80, 12);
    t.item(kList, L"ListBox", L"", WS_BORDER | LBS_NOTIFY | WS_TABSTOP, 8, 28, 100, 40);
    return t;
  }();
  PROPSHEETPAGE pages[2] = {};
  const DialogTemplate* templates[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    pages[i].dwSize = sizeof(PROPSHEETPAGE);
    // PSP_DLGINDIRECT makes pResource a template in memory instead of a resource.
    pages[i].dwFlags = PSP_DLGINDIRECT;
    pages[i].pResource = templates[i]->get();
    pages[i].pfnDlgProc = sheetPageProc;
    // Both pages log into the same Seen.
    pages[i].lParam = reinterpret_cast<LPARAM>(&seen);
  }
  PROPSHEETHEADER header = {};
  header.dwSize = sizeof(header);
  // PSH_NOAPPLYNOW leaves the sheet with only its OK and Cancel buttons.
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.pszCaption = TEXT("Settings");
  header.nPages = 2;
  header.ppsp = pages;
  // PropertySheet returns a positive value when closed with OK, which the test checks.
  return PropertySheet(&header);
}

TEST(ThreadDialogs, PropertySheetAnswersAsPlain) {
  auto steps = [] {
    // 'Q' goes into the first page's edit, Ctrl+Tab switches to the second page, and Enter presses
    // OK, which sends PSN_APPLY to the pages.
    return std::vector<Step>{keyStep('Q'),           keyStep(VK_TAB, {VK_CONTROL}),  // the second page
                             keyStep(VK_TAB),        keyStep(VK_TAB),  // about the page's controls
                             keyStep(VK_RETURN)};
  };
  const Seen plain = runModal(false, showSheet, steps());
  const Seen skinned = runModal(true, showSheet, steps());
  EXPECT_GT(plain.result, 0);
  expectSameForHost(plain, skinned);
}

// --- The system's common dialogs.

TEST(ThreadDialogs, CommonDialogsAnswerAsPlain) {
  struct Case {
    const char* name;
    std::function<INT_PTR(Seen&)> show;
    std::vector<WORD> keys;
  };
  // Static, so the lambdas without captures can reach them and they outlive each call.
  static TCHAR file[MAX_PATH];
  static COLORREF custom[16];
  static LOGFONT font;
  const std::vector<Case> cases = {
      {"open file, Escape",
       [](Seen&) {
         // The file name is emptied before each run, so both runs open the dialog alike.
         file[0] = 0;
         OPENFILENAME open = {};
         open.lStructSize = sizeof(open);
         open.lpstrFile = file;
         open.nMaxFile = MAX_PATH;
         open.lpstrFilter = TEXT("Text\0*.txt\0All\0*.*\0");
         open.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
         return static_cast<INT_PTR>(GetOpenFileName(&open));
       },
       {VK_ESCAPE}},
      {"colour, Enter",
       [](Seen& seen) {
         CHOOSECOLOR choose = {};
         choose.lStructSize = sizeof(choose);
         choose.rgbResult = RGB(10, 120, 200);
         // The custom colours are static and zero, the same for both runs.
         choose.lpCustColors = custom;
         // CC_RGBINIT starts the dialog on rgbResult; Enter accepts it, and the logged value lets
         // the two runs compare what came back.
         choose.Flags = CC_RGBINIT;
         INT_PTR result = ChooseColor(&choose);
         seen.log.push_back("colour " + std::to_string(choose.rgbResult));
         return result;
       },
       {VK_RETURN}},
      {"font, Escape",
       [](Seen&) {
         CHOOSEFONT choose = {};
         choose.lStructSize = sizeof(choose);
         choose.lpLogFont = &font;
         choose.Flags = CF_SCREENFONTS;
         return static_cast<INT_PTR>(ChooseFont(&choose));
       },
       {VK_ESCAPE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto steps = [&] {
      std::vector<Step> list;
      // Keys only, with no modifiers.
      for (WORD key : c.keys) list.push_back(keyStep(key));
      return list;
    };
    const Seen plain = runModal(false, c.show, steps());
    const Seen skinned = runModal(true, c.show, steps());
    expectSameForHost(plain, skinned);
  }
}

// --- A window made with the system's caption, skinned with applySkin.

struct HostSeen {
  // The client width and height from each WM_SIZE, in order.
  std::vector<SIZE> sizes;  // WM_SIZE
  int closes = 0;
};
// Global because hostProc has nowhere else to report; tests reset it before the window they watch.
HostSeen hostSeen;

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // LOWORD and HIWORD of lParam are the new client width and height.
      hostSeen.sizes.push_back(SIZE{LOWORD(lParam), HIWORD(lParam)});
      break;
    case WM_CLOSE:
      ++hostSeen.closes;
      // Only counted; DefWindowProc then handles WM_CLOSE, which destroys the window.
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

HWND makeCaptioned(DWORD style, DWORD exStyle, bool skinned) {
  // The class is registered on the first call only.
  static const ATOM atom = [] {
    WNDCLASS wc = {};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = kHostClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    return RegisterClass(&wc);
  }();
  (void)atom;
  // Every host window starts at (100,80), 420 by 320, so plain and skinned windows of one style
  // can be compared.
  HWND window = CreateWindowEx(exStyle, kHostClass, TEXT("Captioned"), style, 100, 80, 420, 320, nullptr, nullptr,
                               GetModuleHandle(nullptr), nullptr);
  // Child 1 sits at the client's top-left corner and child 2 inside it; their client rectangles
  // show whether the skin shifted the client area.
  CreateWindowEx(0, TEXT("Button"), TEXT("Corner"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 80, 24, window,
                 reinterpret_cast<HMENU>(1), nullptr, nullptr);
  CreateWindowEx(0, TEXT("Edit"), TEXT("text"), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 50, 60, 120, 22,
                 window, reinterpret_cast<HMENU>(2), nullptr, nullptr);
  // The skin is applied before the window is first shown.
  if (skinned) skin::applySkin(window, skin::SkinOptions{});
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  settle();
  return window;
}

RECT childInClient(HWND window, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(window, id), &r);
  // The RECT is treated as its two corner POINTs and mapped from screen to the window's client
  // coordinates.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool sameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST(CaptionedWindow, KeepsClientCoordinatesAndGivesTheFrameBack) {
  HWND plain = makeCaptioned(WS_OVERLAPPEDWINDOW, 0, false);
  // Reset after the plain window is made, so the recorded sizes come from the skinned one.
  hostSeen = HostSeen{};
  HWND skinned = makeCaptioned(WS_OVERLAPPEDWINDOW, 0, true);
  const int index = skin::skinRegistry.find(skinned);
  ASSERT_NE(index, 0);
  // drawsNonClient 1: the engine draws the caption and frame itself.
  EXPECT_EQ(skin::skinRegistry[index].drawsNonClient, 1);

  RECT a = {}, b = {};
  GetClientRect(plain, &a);
  GetClientRect(skinned, &b);
  EXPECT_TRUE(sameRect(a, b));
  EXPECT_TRUE(sameRect(childInClient(plain, 1), childInClient(skinned, 1)));
  EXPECT_TRUE(sameRect(childInClient(plain, 2), childInClient(skinned, 2)));
  ASSERT_FALSE(hostSeen.sizes.empty());
  // The last WM_SIZE the host got must report the client size it now has.
  EXPECT_EQ(hostSeen.sizes.back().cx, a.right);
  EXPECT_EQ(hostSeen.sizes.back().cy, a.bottom);
  // The drawn caption and frame lie outside the client area, and the screen shows them.
  RECT outer = {};
  GetWindowRect(skinned, &outer);
  POINT origin = {0, 0};
  ClientToScreen(skinned, &origin);
  // The client area must begin just below the drawn caption, captionHeight pixels under the
  // window's top.
  EXPECT_EQ(origin.y - outer.top, skin::skinRegistry[index].captionHeight);
  RedrawWindow(skinned, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  settle();
  EXPECT_TRUE(captionOnScreenIsCanvas(skinned));

  // The host's own layout: the same window size change gives the same client change.
  for (HWND window : {plain, skinned}) {
    RECT r = {};
    GetWindowRect(window, &r);
    // Both windows grow by 40 by 30 pixels. The skinned one is resized last, so it gives
    // hostSeen's last size.
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left + 40, r.bottom - r.top + 30, SWP_NOMOVE | SWP_NOZORDER);
  }
  settle();
  GetClientRect(plain, &a);
  GetClientRect(skinned, &b);
  EXPECT_TRUE(sameRect(a, b));
  EXPECT_EQ(hostSeen.sizes.back().cx, b.right);

  // Off again: the styles, the frame and the client area are the plain window's.
  const RECT clientBefore = b;
  ASSERT_TRUE(skin::removeSkin(skinned));
  settle();
  // After removeSkin the styles equal the plain window's again, so the caption and frame bits
  // taken by the skin are back.
  EXPECT_EQ(GetWindowLongPtr(skinned, GWL_STYLE), GetWindowLongPtr(plain, GWL_STYLE));
  EXPECT_EQ(GetWindowLongPtr(skinned, GWL_EXSTYLE), GetWindowLongPtr(plain, GWL_EXSTYLE));
  GetClientRect(skinned, &b);
  EXPECT_TRUE(sameRect(clientBefore, b));
  RECT po = {}, so = {};
  GetWindowRect(plain, &po);
  GetWindowRect(skinned, &so);
  // Both windows were grown alike, so their outer sizes must agree again.
  EXPECT_EQ(po.right - po.left, so.right - so.left);
  EXPECT_EQ(po.bottom - po.top, so.bottom - so.top);
  DestroyWindow(plain);
  DestroyWindow(skinned);
  settle();
  // Destroying the last skinned window must leave the registry empty.
  EXPECT_TRUE(skin::skinRegistry.empty());
}

TEST(CaptionedWindow, CaptionButtonsFollowTheStyles) {
  struct Case {
    const char* name;
    DWORD style;
    DWORD exStyle;
    std::vector<int> kinds;  // caption button kinds, left to right
  };
  using namespace skin;
  // Caption buttons come only with WS_SYSMENU: minimize and maximize with the overlapped window's
  // box styles, help with WS_EX_CONTEXTHELP, and close alone for a dialog frame.
  const Case cases[] = {
      {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {kMinimize, kMaximize, kClose}},
      {"dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, {kClose}},
      {"context help", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP, {kHelp, kClose}},
      {"caption without window menu", WS_POPUP | WS_CAPTION, 0, {}},
      {"thick frame only", WS_POPUP | WS_THICKFRAME, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = makeCaptioned(c.style, c.exStyle, true);
    const int index = skin::skinRegistry.find(window);
    ASSERT_NE(index, 0);
    const skin::SkinRecord& record = skin::skinRegistry[index];
    EXPECT_EQ(record.drawsNonClient, 1);
    std::vector<int> kinds;
    for (const skin::CaptionButton& button : record.captionButtons) kinds.push_back(button.kind);
    EXPECT_EQ(kinds, c.kinds);
    // Once skinned, the window keeps neither WS_CAPTION nor WS_THICKFRAME, even when the thick
    // frame was its only frame style.
    EXPECT_EQ(GetWindowLongPtr(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    DestroyWindow(window);
    settle();
  }
}

TEST(CaptionedWindow, MaximisedItFillsTheWorkAreaAndRestores) {
  HWND window = makeCaptioned(WS_OVERLAPPEDWINDOW, 0, true);
  RECT before = {}, clientBefore = {};
  GetWindowRect(window, &before);
  GetClientRect(window, &clientBefore);
  ShowWindow(window, SW_MAXIMIZE);
  settle();
  RECT work = {}, outer = {};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(window, &outer);
  // Maximised, the outer rectangle is exactly the work area.
  EXPECT_TRUE(sameRect(outer, work));
  ShowWindow(window, SW_RESTORE);
  settle();
  RECT after = {}, clientAfter = {};
  GetWindowRect(window, &after);
  GetClientRect(window, &clientAfter);
  // Restoring gives back both the outer and the client rectangle from before.
  EXPECT_TRUE(sameRect(before, after));
  EXPECT_TRUE(sameRect(clientBefore, clientAfter));
  DestroyWindow(window);
  settle();
}

TEST(CaptionedWindow, TheDrawnCloseButtonClosesByARealClick) {
  hostSeen = HostSeen{};
  HWND window = makeCaptioned(WS_OVERLAPPEDWINDOW, 0, true);
  const int index = skin::skinRegistry.find(window);
  ASSERT_NE(index, 0);
  const skin::SkinRecord& record = skin::skinRegistry[index];
  // The button at index count() must be the close button, the last of the three kinds listed for
  // an overlapped window.
  const skin::CaptionButton& close = record.captionButtons[record.captionButtons.count()];
  ASSERT_EQ(close.kind, skin::kClose);
  RECT outer = {};
  GetWindowRect(window, &outer);
  // The window is brought to the front so the click reaches it and not a window above.
  SetForegroundWindow(window);
  // close.rect is in window coordinates, so its centre is offset by the window's screen top-left.
  POINT at = {outer.left + static_cast<int>(close.rect.X + close.rect.Width / 2),
              outer.top + static_cast<int>(close.rect.Y + close.rect.Height / 2)};
  testsupport::moveAndSettle(at.x, at.y);
  clickScreen(at);
  // The host's own WM_CLOSE count shows that the click on the drawn button reached the window
  // procedure.
  EXPECT_TRUE(testsupport::waitFor([] { return hostSeen.closes > 0; }));
  // DefWindowProc has destroyed the window on WM_CLOSE.
  EXPECT_FALSE(IsWindow(window));
  settle();
  EXPECT_TRUE(skin::skinRegistry.empty());
}

}  // namespace
