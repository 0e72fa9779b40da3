#!/usr/bin/env bash
# ctest's crosscompiling emulator: runs one Windows test program under wine64.
#   wine-test.sh prog.exe [args...]
# With WINE_DESKTOP=WxH the program runs inside a Wine virtual desktop of that
# size. explorer exits 0 whatever the program returns, so the program writes its
# output to CW_LOG_FILE and its exit code to CW_RESULT_FILE (tests/support).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

to_windows_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }

if [ -z "${WINE_DESKTOP:-}" ]; then
  exec "$CW_WINE" "$@"
fi

work="$(mktemp -d /tmp/cw-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT
export CW_LOG_FILE="$(to_windows_path "$work/log.txt")"
export CW_RESULT_FILE="$(to_windows_path "$work/result.txt")"
"$CW_WINE" explorer "/desktop=cw$$,$WINE_DESKTOP" "$@" >/dev/null 2>&1
cat "$work/log.txt" 2>/dev/null
if [ ! -s "$work/result.txt" ]; then
  echo "wine-test: $1 wrote no result inside the $WINE_DESKTOP desktop" >&2
  exit 1
fi
exit "$(tr -dc '0-9' < "$work/result.txt")"
