#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs the tests headless: its
# own Xvfb, the project's Wine prefix, a persistent wineserver. The tests of the
# 64-bit build (win64) and then those marked ALSO_32 on the 32-bit build (win32,
# the product) under the 32-bit Wine loader run in one lane; the long 64-bit
# runs (random messages, storms, soak, the largest game screen) run beside them
# in a second lane, with its own display and a copy of the prefix, so that
# neither lane's mouse, focus or wineserver reaches the other.
# Exits non-zero if any run fails. Extra arguments go to every ctest run
# (e.g. -R game); with them, everything runs in the one lane.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
"$here/setup.sh"
echo "== set-up took $SECONDS s"
start=$SECONDS
"$here/build.sh"
echo "== build took $((SECONDS - start)) s"
source "$here/env.sh"
source "$here/xsession.sh"
trap cw_session_stop EXIT
cd "$CW_ROOT"

long='_random$|_storm$|^soak$|^game_5120x2880$'

# One ctest run in a fresh session (display and wineserver): every Wine process
# of the 32-bit run must start from the 32-bit-capable loader. Serial inside a
# session on purpose: the tests move the one mouse cursor and take focus.
run_tests() {
  local label="$1" dir="$2"
  shift 2
  echo "== $label ($dir)"
  local began=$SECONDS rc=0
  cw_session_start
  ctest --test-dir "$dir" --output-on-failure "$@" || rc=1
  cw_session_stop
  echo "== $label took $((SECONDS - began)) s"
  return $rc
}

failed=()
lane2_pid=""
lane2_log="$CW_ROOT/build/long-tests.log"
if [ $# -eq 0 ]; then
  lane2_prefix="${WINEPREFIX%/}-long"
  if [ -e "$lane2_prefix" ] && [ ! -e "$lane2_prefix/.cw-prefix" ]; then
    echo "test: $lane2_prefix exists and is no copy of this project's prefix; remove it" >&2
    exit 1
  fi
  rm -rf "$lane2_prefix"
  cp -a --reflink=auto "$WINEPREFIX" "$lane2_prefix" || {
    echo "test: copying the Wine prefix to $lane2_prefix failed" >&2
    exit 1
  }
  (
    export CW_WINEPREFIX="$lane2_prefix" WINEPREFIX="$lane2_prefix" CW_DISPLAY_FIRST=141
    cw_xvfb_pid=""
    trap cw_session_stop EXIT
    run_tests "long tests of the 64-bit build" build/win64 -R "$long"
  ) >"$lane2_log" 2>&1 &
  lane2_pid=$!
  run_tests "tests of the 64-bit build" build/win64 -E "$long" || failed+=("win64")
else
  run_tests "tests of the 64-bit build" build/win64 "$@" || failed+=("win64")
fi
run_tests "tests of the 32-bit build" build/win32 "$@" || failed+=("win32")

if [ -n "$lane2_pid" ]; then
  wait "$lane2_pid" || failed+=("win64 long runs")
  echo "== the long runs' output (also in $lane2_log):"
  cat "$lane2_log"
fi
echo "== test.sh took $SECONDS s in all"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test: FAILED in ${failed[*]}" >&2
  exit 1
fi
