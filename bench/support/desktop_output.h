// Inside a Wine virtual desktop (tools/wine-test.sh with WINE_DESKTOP) the
// program's output goes to the file CW_LOG_FILE names and its exit code to
// CW_RESULT_FILE; elsewhere both stay as they are.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace bench {

// Call first in main.
inline void outputToDesktopLog() {
  if (const char* log = std::getenv("CW_LOG_FILE"); log && *log) std::freopen(log, "w", stdout);
}

// Call as main returns: return bench::finish(code).
inline int finish(int code) {
  std::fflush(stdout);
  if (const char* result = std::getenv("CW_RESULT_FILE"); result && *result) {
    if (FILE* file = std::fopen(result, "w")) {
      std::fprintf(file, "%d\n", code);
      std::fclose(file);
    }
  }
  return code;
}

}  // namespace bench
