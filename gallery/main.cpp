#include <windows.h>

#include "skin/skin.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  skin::startEngine();
  return 0;
}
