// Process entry: global state, exit routine, skin engine, main window, loop.
#include <windows.h>

#include <cstdlib>

#include "game/game.h"
#include "skin/skin.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  game::createGlobalState();
  std::atexit(game::exitRoutine);
  skin::startEngine();
  HWND window = game::createMainWindow(instance);
  if (!window) return 0;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  return game::runMessageLoop();
}
