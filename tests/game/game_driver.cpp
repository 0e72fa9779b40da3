/*
 * Drives colourwall.exe entirely from outside its process, through window messages, window queries
 * and screen grabs. Game::start launches the executable beside the test binary and searches until
 * the process's visible main window appears; every later call goes through main_. click and sync
 * send with timeouts and block until the game's thread answers, while postClick returns at once so
 * the caller can poll during the handling. children reads each direct child once into Children,
 * and capture and settledPicture copy the client area off the screen. close ends the process, and
 * the destructor calls it while a process handle is still held.
 */
#include "game_driver.h"

#include <string>

#include "game/colourwall_ids.h"

namespace gametest {
namespace {

// Keeps everything up to and including the last slash or backslash; with no separator, npos + 1
// wraps to 0 and the result is empty.
std::string binDirectory() {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string directory = path;
  return directory.substr(0, directory.find_last_of("\\/") + 1);
}

// Passed through EnumWindows' LPARAM: processId goes in, found comes out and stays null when
// nothing matches.
struct FindMain {
  DWORD processId;
  HWND found;
};

// Returning FALSE stops the enumeration at the first match; requiring visibility skips hidden
// windows of the same class.
BOOL CALLBACK findMainWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<FindMain*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (owner == search->processId && std::string(name) == colourwall::kMainWindowClass &&
      IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// The pointer aims into byId, so it is valid only while this Children object lives.
const Child* Children::find(int id) const {
  auto found = byId.find(id);
  return found == byId.end() ? nullptr : &found->second;
}

// The DIB word is 0x00RRGGBB, but COLORREF keeps red in the low byte, so 0x00FF8000 becomes
// RGB(0xFF, 0x80, 0x00) = 0x000080FF.
COLORREF Picture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  std::uint32_t pixel = pixels_[static_cast<size_t>(y) * width_ + x];  // 0x00RRGGBB
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Grabs from the screen DC at the window's screen position, so whatever is on top there is copied;
// an empty Picture comes back for a zero-sized client area or a failed grab.
Picture capture(HWND window) {
  Picture picture;
  RECT client;
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  int width = client.right, height = client.bottom;
  if (width <= 0 || height <= 0) return picture;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes row y start at index y * width, which Picture::at relies on.
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY)) {
      // Makes sure the blit has finished before the DIB's bits are read.
      GdiFlush();
      picture.width_ = width;
      picture.height_ = height;
      const auto* first = static_cast<const std::uint32_t*>(bits);
      picture.pixels_.assign(first, first + static_cast<size_t>(width) * height);
      // Clears the top byte so Picture equality compares only colour.
      for (auto& pixel : picture.pixels_) pixel &= 0xFFFFFF;
    }
    // The bitmap must be deselected before DeleteObject can free it.
    SelectObject(memory, previous);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

bool Game::start() {
  std::string path = binDirectory() + "colourwall.exe";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process_)) {
    return false;
  }
  // Waits at most 20 s for the process to go idle, then polls for up to 30 s more, since the
  // window may show later.
  WaitForInputIdle(process_.hProcess, 20000);
  FindMain search = {process_.dwProcessId, nullptr};
  pumpUntil([&] {
    EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  }, 30000);
  main_ = search.found;
  if (main_) sync();
  return main_ != nullptr;
}

int Game::close() {
  if (!process_.hProcess) return -1;
  if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
  // Stays -1 when the process has to be terminated.
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process_.hProcess, 20000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process_.hProcess, &code);
  } else {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
  // Cleared so a second close returns -1 and the destructor does nothing.
  process_ = {};
  main_ = nullptr;
  return static_cast<int>(code);
}

Game::~Game() {
  if (process_.hProcess) close();
}

void Game::click(int id) {
  DWORD_PTR result = 0;
  // BM_CLICK is handled synchronously, so this returns after the game's click handler has run, or
  // after 60 s.
  SendMessageTimeoutA(control(id), BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &result);
  sync();
}

void Game::postClick(int id) { PostMessageA(control(id), BM_CLICK, 0, 0); }

// WM_NULL is answered only once the game's thread is back in its message loop; the 60 s timeout
// keeps a hung game from blocking the test.
void Game::sync() {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
}

Children Game::children() const {
  // Each query of another process's window is a round trip to the window
  // server, so ask as little as possible per child.
  Children all;
  POINT origin = {0, 0};
  ClientToScreen(main_, &origin);
  bool mainVisible = IsWindowVisible(main_) != FALSE;
  // GW_CHILD then GW_HWNDNEXT walks the direct children from topmost down.
  for (HWND child = GetWindow(main_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    Child info;
    info.window = child;
    info.id = static_cast<int>(GetWindowLongPtrA(child, GWLP_ID));
    LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    GetWindowRect(child, &info.rect);
    OffsetRect(&info.rect, -origin.x, -origin.y);
    // Read from the style bit instead of IsWindowVisible, saving a query per child.
    info.visible = mainVisible && (style & WS_VISIBLE);
    info.enabled = !(style & WS_DISABLED);
    all.inZOrder.push_back(info);
    // A repeated ID overwrites, so byId keeps the lowest such child in z-order.
    all.byId[info.id] = info;
  }
  return all;
}

std::string Game::caption(HWND window) const {
  wchar_t wide[128] = L"";
  // Reads the text the window manager stores, truncated to 127 characters.
  int length = InternalGetWindowText(window, wide, 128);
  char text[256] = "";
  int size = WideCharToMultiByte(CP_ACP, 0, wide, length, text, sizeof text, nullptr, nullptr);
  return std::string(text, size > 0 ? size : 0);
}

std::string Game::text(HWND window) const {
  char buffer[256] = "";
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                      10000, &copied);
  // On timeout or failure copied stays 0 and the text is empty.
  return std::string(buffer, copied < sizeof buffer ? copied : 0);
}

Picture Game::settledPicture(bool repaintAll) {
  sync();
  if (repaintAll) {
    // RDW_UPDATENOW makes every window repaint before RedrawWindow returns.
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    sync();
  }
  // Wine hands a window's drawing to the screen a little later; wait until
  // two grabs 100 ms apart agree.
  Picture last = capture(main_);
  // At most 50 waits of 100 ms; the last grab is returned if the screen never holds still.
  for (int attempt = 0; attempt < 50; ++attempt) {
    pumpUntil([] { return false; }, 100);
    Picture next = capture(main_);
    if (next == last) return next;
    last = next;
  }
  return last;
}

}  // namespace gametest
