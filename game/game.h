// The colour-wall game: its process-wide state, the main window and the click
// handlers of the three buttons. WinMain (main.cpp) drives these; the
// benchmark calls the handlers directly.
#pragma once

#include <windows.h>

namespace game {

// Creates the two walls of 4000 empty slots (1-based) and seeds the random
// generator once for the first build of the run.
void createGlobalState();

// Registered with atexit; the game itself holds nothing that needs freeing.
void exitRoutine();

// Registers the main window class and creates the main window, which lays out
// the board in its "created" handler. The window is not shown yet.
HWND createMainWindow(HINSTANCE instance);

// Runs the message loop until the main window is closed; returns 0.
int runMessageLoop();

// Click handlers of "生成魔方墙", "替换" and "找不到 看提示".
void buildWalls(HWND window);
void replaceOneCell(HWND window);
void showHint(HWND window);

// The replacement in its parts: the curtain goes up, the wait runs, then
// finishReplacement recolours one random cell, lowers the curtain and passes
// the turn to the hint.
void showCurtain(HWND window);
void finishReplacement(HWND window);

// The cell a wall holds in `slot` (1..4000), or nullptr.
HWND leftCell(long slot);
HWND rightCell(long slot);

// Empties the walls and forgets the old window's controls, so a new main
// window starts with a first build again (after the old one is destroyed).
void resetState();

}  // namespace game
