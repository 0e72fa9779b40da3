/*
 * Starts the gallery executable as a child process, finds its windows by enumerating the top-level
 * windows its process owns, and feeds it mouse input through SendInput. Gallery::start must
 * succeed before the other Gallery members are useful: they all work from the stored
 * PROCESS_INFORMATION and window handle, which close releases and resets. Pictures come from
 * grabbing the union of the process's visible top-level windows, and waitForChange and
 * settledPicture poll that grab while pumpFor keeps this thread's messages flowing. Mouse moves
 * wait until the reported cursor position matches before returning.
 */
#include "gallery_driver.h"

#include <cstdlib>
#include <vector>

namespace reftest {
namespace {

const char kGalleryClass[] = "SkinGalleryWindow";

bool hasClass(HWND window, const char* name) {
  // Zero-initialised so a failed GetClassNameA leaves an empty name; class names longer than 63
  // characters are cut before comparing.
  char found[64] = "";
  GetClassNameA(window, found, sizeof found);
  return lstrcmpiA(found, name) == 0;
}

struct TopLevelSearch {
  DWORD processId;
  const char* className;  // nullptr: every visible window of the process
  std::vector<HWND> found;
};

// EnumWindows callback that keeps the searched process's visible windows, filtered by class when
// one is given; returning TRUE continues over every top-level window.
BOOL CALLBACK collectTopLevel(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TopLevelSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && IsWindowVisible(window) &&
      (!search->className || hasClass(window, search->className)))
    search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> topLevelWindows(DWORD processId, const char* className) {
  TopLevelSearch search{processId, className, {}};
  // EnumWindows walks top-level windows in Z order, so the result lists the topmost first.
  EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Absolute mouse coordinates that map back to exactly (x, y): the window
// system scales them by the screen size over 65536, rounding down.
LONG absolute(int value, int size) {
  // Adding size - 1 rounds the scaled value up, so scaling back down lands exactly on value: for
  // 100 on a 1000-pixel screen, 6554599 / 1000 = 6554, and 6554 * 1000 / 65536 = 100; without the
  // rounding, 6553 would map back to 99.
  return static_cast<LONG>((static_cast<long long>(value) * 65536 + size - 1) / size);
}

void sendMove(POINT screen) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input.mi.dx = absolute(screen.x, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = absolute(screen.y, GetSystemMetrics(SM_CYSCREEN));
  SendInput(1, &input, sizeof input);
}

// Polls the cursor every 5 ms while pumping messages, until it equals screen (true) or ms pass
// (false); the unsigned tick difference stays correct across a tick-count wrap.
bool cursorAt(POINT screen, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    POINT now = {};
    GetCursorPos(&now);
    if (now.x == screen.x && now.y == screen.y) return true;
    if (GetTickCount() - start > ms) return false;
    pumpFor(5);
  }
}

}  // namespace

std::string windowsPath(const std::string& path) {
  // Only paths starting with '/' are rewritten, so "/tmp/out" becomes "Z:\tmp\out"; relative and
  // drive paths come back unchanged.
  if (path.empty() || path[0] != '/') return path;
  std::string result = "Z:" + path;
  for (char& c : result)
    if (c == '/') c = '\\';
  return result;
}

std::string binDirectory() {
  std::string directory;
  // An unset or empty CW_BIN_DIR falls back to this executable's folder.
  if (const char* bin = std::getenv("CW_BIN_DIR"); bin && *bin) {
    directory = windowsPath(bin);
  } else {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    directory = path;
    // Keeps everything up to and including the last separator; with none, npos + 1 wraps to 0 and
    // leaves the string empty.
    directory.resize(directory.find_last_of("\\/") + 1);
  }
  // An empty directory stays empty, so the result then joins with a bare file name.
  if (!directory.empty() && directory.back() != '\\' && directory.back() != '/') directory += '\\';
  return directory;
}

std::string utf8(const std::string& ansi) {
  // Converts ANSI to UTF-16 and then to UTF-8, each direction as a size query followed by the
  // conversion; the explicit lengths carry no terminator, and empty input gives an empty result.
  int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), size);
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(length, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, result.data(), length, nullptr, nullptr);
  return result;
}

// Drains every queued message, then sleeps until new input arrives or the remaining time runs out,
// so it returns no earlier than ms after the start; with ms 0 it drains the queue once.
void pumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    DWORD passed = GetTickCount() - start;
    if (passed >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - passed, QS_ALLINPUT);
  }
}

// Closing here ends the child process whenever a Gallery leaves scope, including after an early
// return from a test.
Gallery::~Gallery() { close(); }

bool Gallery::start(int page, bool opaque, bool dark, std::string& error) {
  std::string path = binDirectory() + "skingallery.exe";
  // The path is quoted as the first argument so a folder with spaces still parses as one.
  std::string commandLine = "\"" + path + "\" --still --page " + std::to_string(page) + (opaque ? " --opaque" : "") +
                            (dark ? " --dark" : "");
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process_)) {
    error = "cannot start " + path + " (error " + std::to_string(GetLastError()) + ")";
    // Reset so close() and the destructor find no process to end.
    process_ = {};
    return false;
  }
  // Idle means the gallery's first posted messages (the image-button window's
  // showing) have been handled too.
  WaitForInputIdle(process_.hProcess, 30000);
  DWORD begin = GetTickCount();
  // Polls for up to 30 seconds for the first visible SkinGalleryWindow; the 20 ms wait on the
  // process handle paces the loop and ends it early once the process has exited.
  while (!window_ && GetTickCount() - begin < 30000) {
    std::vector<HWND> found = topLevelWindows(process_.dwProcessId, kGalleryClass);
    if (!found.empty()) {
      window_ = found.front();
    } else {
      if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) break;
    }
  }
  if (!window_) {
    error = "skingallery.exe showed no " + std::string(kGalleryClass) + " window";
    return false;
  }
  DWORD_PTR result = 0;
  // SendMessageTimeout returns only after the gallery's thread has processed WM_NULL, or after 30
  // seconds when it is hung.
  SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
  return true;
}

void Gallery::close() {
  // Without a started process there is nothing to do, so repeated calls and the destructor after a
  // failed start do nothing.
  if (!process_.hProcess) return;
  if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
  // WM_CLOSE asks for an orderly exit; if the process has not ended after 20 seconds, it is
  // terminated with exit code 1.
  if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
  // Cleared so a later close() or start() begins with no process or window.
  process_ = {};
  window_ = nullptr;
}

HWND Gallery::find(const Target& target) const {
  // Only the first (topmost) matching top-level window is searched, and only its direct children
  // in GW_HWNDNEXT order. With text set, the index is ignored and the first exact text match wins,
  // with texts cut at 255 bytes; otherwise index 2 means the third child of that class.
  std::vector<HWND> windows = topLevelWindows(process_.dwProcessId, target.window);
  if (windows.empty()) return nullptr;
  int index = 0;
  for (HWND child = GetWindow(windows.front(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!hasClass(child, target.className)) continue;
    if (target.text) {
      char text[256] = "";
      GetWindowTextA(child, text, sizeof text);
      if (target.text == std::string(text)) return child;
    } else if (index++ == target.index) {
      return child;
    }
  }
  return nullptr;
}

std::vector<HWND> Gallery::windows() const { return topLevelWindows(process_.dwProcessId, nullptr); }

// UnionRect ignores the empty starting rectangle, so the result is the bounding box of all visible
// windows clipped to the primary screen, and it is empty when none show.
RECT Gallery::area() const {
  RECT all = {};
  for (HWND window : windows()) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    UnionRect(&all, &all, &rect);
  }
  RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&all, &all, &screen);
  return all;
}

Picture Gallery::grab() const {
  RECT where = area();
  Picture picture = grabScreen(where);
  // The caret blinks on its own timer: its cell is masked wherever it is.
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof thread;
  // The caret rectangle is in its window's client coordinates: MapWindowPoints maps both corners
  // to the screen, and the offset moves them into the picture, so a caret at screen (130, 90) in
  // an area starting at (100, 50) lands at (30, 40).
  if (!picture.empty() && GetGUIThreadInfo(process_.dwThreadId, &thread) && thread.hwndCaret) {
    RECT caret = thread.rcCaret;
    MapWindowPoints(thread.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
    OffsetRect(&caret, -where.left, -where.top);
    picture.fill(caret, kMaskColour);
  }
  return picture;
}

// Grabs at least once even with ms 0, then again after each 10 ms pump.
bool Gallery::waitForChange(const Picture& before, DWORD ms) const {
  DWORD start = GetTickCount();
  do {
    if (grab() != before) return true;
    pumpFor(10);
  } while (GetTickCount() - start < ms);
  return false;
}

// stillSince resets at every change, so the returned picture matched every grab, taken about 25 ms
// apart, for at least stillMs; when changes keep coming for ms, the result is empty.
Picture Gallery::settledPicture(DWORD stillMs, DWORD ms) const {
  DWORD start = GetTickCount();
  Picture last = grab();
  DWORD stillSince = GetTickCount();
  while (GetTickCount() - start < ms) {
    pumpFor(25);
    Picture next = grab();
    if (next != last) {
      last = std::move(next);
      stillSince = GetTickCount();
    } else if (GetTickCount() - stillSince >= stillMs) {
      return last;
    }
  }
  return Picture();
}

std::string Gallery::describeWindowAt(POINT screen) const {
  // Climbs to the root and descends again with ChildWindowFromPointEx, skipping invisible
  // children, until no child lies at the point or the window returns itself, which finds the
  // innermost visible window.
  HWND window = WindowFromPoint(screen);
  if (!window) return "no window";
  HWND root = GetAncestor(window, GA_ROOT);
  window = root;
  for (;;) {
    POINT client = screen;
    ScreenToClient(window, &client);
    HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE);
    if (!child || child == window) break;
    window = child;
  }
  char className[64] = "", text[256] = "", rootClass[64] = "";
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, text, sizeof text);
  GetClassNameA(root, rootClass, sizeof rootClass);
  // The text goes through utf8 for the log, and the root's class is added only when the innermost
  // window is a different one.
  std::string description = std::string(className) + " \"" + utf8(text) + "\"";
  if (window != root) description += " in " + std::string(rootClass);
  return description;
}

void moveMouse(POINT screen) {
  // Two steps a pixel apart: inside a Wine virtual desktop the cursor position
  // trails the input, and a control arms its mouse-leave notice only when that
  // position already lies inside it; the second move finds the first one's.
  for (int step = 1; step >= 0; --step) {
    // Step 1 then step 0: first one pixel left of the target, then exactly on it, each move
    // waiting up to a second for the cursor.
    POINT point = {screen.x - step, screen.y};
    sendMove(point);
    cursorAt(point, 1000);
  }
  pumpFor(100);  // the pointer's own motion events may trail as well
}

// Two pixels in from the screen's bottom-right corner.
void parkMouse() { moveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2}); }

// Presses and releases the left button wherever the cursor is, sent as one SendInput batch so no
// other input lands between the two.
void click() {
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

POINT centreOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  // Halves round towards zero, so a window spanning x 10..21 (right exclusive) has its centre at x
  // 15.
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace reftest
