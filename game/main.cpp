// Process entry: global state, exit routine, skin engine, main window, loop.
#include <windows.h>

#include <cstdlib>

#include "game/game.h"
#include "skin/skin.h"

namespace {

// The game's cells are 32 screen pixels: the program is DPI-unaware (its
// manifest says so, and Windows scales the window as a whole). Wine does not
// read that from the manifest; the same setting made for the thread that
// makes the windows gives them 96 DPI there too, and changes nothing where
// the manifest was read.
void stayDpiUnaware() {
  using SetThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  auto setThreadContext = user32 ? reinterpret_cast<SetThreadContext>(reinterpret_cast<void*>(
                                       GetProcAddress(user32, "SetThreadDpiAwarenessContext")))
                                 : nullptr;
  if (setThreadContext) setThreadContext(DPI_AWARENESS_CONTEXT_UNAWARE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  stayDpiUnaware();
  game::createGlobalState();
  std::atexit(game::exitRoutine);
  skin::startEngine();
  HWND window = game::createMainWindow(instance);
  if (!window) return 0;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return game::runMessageLoop();
}
