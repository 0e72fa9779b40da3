#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs the tests headless: its
# own Xvfb, the project's Wine prefix, a persistent wineserver. Two lanes run
# side by side, each with its own display, wineserver and Wine prefix (the
# second a copy of the first), so that neither lane's mouse, focus or
# wineserver reaches the other. They take their runs from one queue
# (tools/test-queue.py): the tests of the 64-bit build (win64), then those
# marked ALSO_32 on the 32-bit build (win32, the product) under the 32-bit Wine
# loader, the longest first, so that the lanes end close together. The 64-bit
# tests start as soon as their build is done; the 32-bit build goes on beside
# them and adds its runs to the queue when it is done.
# Exits non-zero if any run fails. Extra arguments go to every ctest run
# (e.g. -R game); with them, everything runs in the one lane, one ctest run per
# build.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
"$here/setup.sh"
echo "== set-up took $SECONDS s"
start=$SECONDS
if [ $# -gt 0 ]; then
  "$here/build.sh"
  echo "== build took $((SECONDS - start)) s"
else
  # The 64-bit build first: its tests start while the 32-bit one builds.
  CW_PRESETS=win64 "$here/build.sh"
  echo "== 64-bit build took $((SECONDS - start)) s"
fi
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
if [ $# -gt 0 ]; then
  run_tests "tests of the 64-bit build" build/win64 "$@" || failed+=("win64")
  run_tests "tests of the 32-bit build" build/win32 "$@" || failed+=("win32")
else
  queue_dir="$(mktemp -d /tmp/cw-queue.XXXXXX)"
  trap 'cw_session_stop; rm -rf "$queue_dir"' EXIT
  python3 "$here/test-queue.py" "$long" build/win64 >"$queue_dir/queue" || {
    echo "test: listing the tests (tools/test-queue.py) failed" >&2
    exit 1
  }
  : >"$queue_dir/failed"

  # The 32-bit build, beside the 64-bit tests; its runs join the queue when
  # it is done ("$queue_dir/build32" holds its exit code then).
  build32_log="$CW_ROOT/build/build-win32.log"
  (
    began=$SECONDS rc=0
    # Niced: the tests beside it wait on timers and the mouse, not on it.
    CW_PRESETS=win32 nice -n 10 "$here/build.sh" >"$build32_log" 2>&1 || rc=$?
    if [ $rc = 0 ]; then
      python3 "$here/test-queue.py" "$long" build/win32 >"$queue_dir/queue32" || {
        echo "test: listing the 32-bit tests (tools/test-queue.py) failed" >>"$build32_log"
        rc=1
      }
    fi
    if [ $rc = 0 ]; then
      (flock 9; cat "$queue_dir/queue32" >>"$queue_dir/queue") 9>"$queue_dir/lock"
    fi
    echo "== 32-bit build took $((SECONDS - began)) s (exit $rc)" >>"$build32_log"
    echo "$rc" >"$queue_dir/build32"
  ) &
  build32_pid=$!

  # next_run: takes the first run off the queue ("TREE REGEX"); false when the
  # queue is empty and the 32-bit build has added its runs (or failed).
  next_run() {
    local line
    while true; do
      line="$(
        (
          flock 9
          IFS= read -r line <"$queue_dir/queue" || exit 1
          tail -n +2 "$queue_dir/queue" >"$queue_dir/queue.rest"
          mv "$queue_dir/queue.rest" "$queue_dir/queue"
          printf '%s\n' "$line"
        ) 9>"$queue_dir/lock"
      )" && { printf '%s\n' "$line"; return 0; }
      [ -e "$queue_dir/build32" ] && return 1
      sleep 2
    done
  }
  # lane N: takes runs until the queue is empty, in a fresh session for each
  # build (every Wine process of a 32-bit run must start from the
  # 32-bit-capable loader). Serial inside a lane on purpose: the tests move the
  # one mouse cursor and take focus.
  lane() {
    local n="$1" tree="" run dir regex began
    while run="$(next_run)"; do
      dir="${run%% *}" regex="${run#* }"
      if [ "$dir" != "$tree" ]; then
        [ -z "$tree" ] || cw_session_stop
        tree="$dir"
        cw_session_start
      fi
      began=$SECONDS
      echo "== lane $n: $dir $regex"
      ctest --test-dir "$dir" --output-on-failure -R "$regex" || echo "$dir $regex" >>"$queue_dir/failed"
      echo "== lane $n: $dir $regex took $((SECONDS - began)) s"
    done
    cw_session_stop
  }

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
  # The prefixes at other DPIs (setup.sh) get their lane-2 copies the same way
  # as they were made: hard links, registry files of their own.
  for dpi_prefix in "$WINEPREFIX"-dpi*; do
    [ -d "$dpi_prefix" ] || continue
    dpi_copy="$lane2_prefix-${dpi_prefix##*-}"
    rm -rf "$dpi_copy"
    { cp -al "$dpi_prefix" "$dpi_copy" && cp --remove-destination "$dpi_prefix"/*.reg "$dpi_copy/"; } || {
      echo "test: copying the Wine prefix $dpi_prefix to $dpi_copy failed" >&2
      exit 1
    }
  done
  lane2_log="$CW_ROOT/build/lane2-tests.log"
  (
    export CW_WINEPREFIX="$lane2_prefix" WINEPREFIX="$lane2_prefix" CW_DISPLAY_FIRST=141
    cw_xvfb_pid=""
    trap cw_session_stop EXIT
    began=$SECONDS
    lane 2
    echo "== lane 2 took $((SECONDS - began)) s"
  ) >"$lane2_log" 2>&1 &
  lane2_pid=$!
  began=$SECONDS
  lane 1
  echo "== lane 1 took $((SECONDS - began)) s"
  wait "$lane2_pid" || failed+=("lane 2")
  wait "$build32_pid" || true
  echo "== lane 2's output (also in $lane2_log):"
  cat "$lane2_log"
  echo "== the 32-bit build's output (also in $build32_log):"
  cat "$build32_log"
  [ "$(cat "$queue_dir/build32" 2>/dev/null)" = 0 ] || failed+=("the 32-bit build")
  while IFS= read -r run; do failed+=("$run"); done <"$queue_dir/failed"
fi
echo "== test.sh took $SECONDS s in all"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test: FAILED in ${failed[*]}" >&2
  exit 1
fi
