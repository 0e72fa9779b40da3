// The skin gallery program.
//
// Command line (for tests and screenshots): --page N shows page N (0-based)
// first; --still keeps everything still (no timers); --opaque starts with
// opaque controls instead of see-through ones; --dark starts with the dark skin.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "gallery.h"
#include "skin/skin.h"

namespace {

gallery::Settings readCommandLine() {
  gallery::Settings settings;
  for (int i = 1; i < __argc; ++i) {
    std::string argument = __argv[i];
    if (argument == "--still") settings.still = true;
    if (argument == "--opaque") settings.seeThrough = false;
    if (argument == "--dark") settings.dark = true;
    if (argument == "--page" && i + 1 < __argc) settings.page = std::atoi(__argv[++i]);
  }
  return settings;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  skin::startEngine();
  if (!gallery::createGallery(readCommandLine(), CW_USEDEFAULT, CW_USEDEFAULT,
                              show == SW_SHOWDEFAULT ? SW_SHOWNORMAL : show))
    return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
