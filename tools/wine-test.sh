#!/usr/bin/env bash
# ctest's crosscompiling emulator: runs one Windows test program under Wine.
#   wine-test.sh prog.exe [args...]
# With CW_WINE_ARCH=32 (set by the 32-bit tree's registrations) the program is
# an i686 build and starts through the 32-bit Wine loader (tools/setup.sh).
# With WINE_DESKTOP=WxH the program runs inside a Wine virtual desktop of that
# size. explorer exits 0 whatever the program returns, so the program writes its
# output to CW_LOG_FILE and its exit code to CW_RESULT_FILE (tests/support).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

wine="$CW_WINE"
if [ "${CW_WINE_ARCH:-64}" = 32 ]; then
  wine="$CW_WINE32"
  if [ ! -x "$(dirname "$wine")/wine" ]; then
    echo "wine-test: no 32-bit Wine loader beside $wine; run tools/setup.sh" >&2
    exit 1
  fi
fi

to_windows_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }

work="$(mktemp -d /tmp/cw-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Wine's helper processes (services, the desktop's explorer) outlive the test
# and inherit its output: with ctest's pipe as output ctest would wait for them
# until its timeout. So the output goes through a file.
if [ -z "${WINE_DESKTOP:-}" ]; then
  "$wine" "$@" >"$work/out.txt" 2>&1 </dev/null
  rc=$?
  cat "$work/out.txt"
  exit $rc
fi

export CW_LOG_FILE="$(to_windows_path "$work/log.txt")"
export CW_RESULT_FILE="$(to_windows_path "$work/result.txt")"
"$wine" explorer "/desktop=cw$$,$WINE_DESKTOP" "$@" >/dev/null 2>&1 </dev/null
cat "$work/log.txt" 2>/dev/null
if [ ! -s "$work/result.txt" ]; then
  echo "wine-test: $1 wrote no result inside the $WINE_DESKTOP desktop" >&2
  exit 1
fi
exit "$(tr -dc '0-9' < "$work/result.txt")"
