// GoogleTest entry for tests that run under Wine.
//
// Inside a Wine virtual desktop (`explorer /desktop=...`) the explorer process
// exits 0 whatever the test returns and the console may not reach ctest, so
// tools/wine-test.sh passes CW_LOG_FILE and CW_RESULT_FILE: the output goes to
// the log and the exit code to the result file, which the script reports.
#include <gtest/gtest.h>

#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "where_report.h"

int main(int argc, char** argv) {
  const char* log = std::getenv("CW_LOG_FILE");
  if (log && *log) {
    // stderr shares stdout's file, so neither overwrites the other.
    std::freopen(log, "w", stdout);
    _dup2(_fileno(stdout), _fileno(stderr));
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
  }
  // A crash inside the desktop ends the program with no word: say where.
  SetUnhandledExceptionFilter(&testsupport::printUnhandledException);
  testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  const char* result = std::getenv("CW_RESULT_FILE");
  if (result && *result) {
    if (FILE* f = std::fopen(result, "w")) {
      std::fprintf(f, "%d\n", rc);
      std::fclose(f);
    }
  }
  std::fflush(stdout);
  return rc;
}
