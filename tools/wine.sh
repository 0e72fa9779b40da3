#!/usr/bin/env bash
# Runs a Windows program of your own under the project's Wine set-up: the
# project's prefix (build/wineprefix, or CW_WINEPREFIX) and the loader that
# matches the program, wine64 for an x86_64 program and the 32-bit-capable
# loader that tools/setup.sh prepares for an i686 one.
#   tools/wine.sh program.exe [args...]
# Needs the set-up done once (tools/setup.sh) and a display (DISPLAY); exits
# with the program's exit status.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
[ $# -ge 1 ] || { echo "usage: tools/wine.sh program.exe [args...]" >&2; exit 2; }
program="$1"
shift
[ -f "$program" ] || { echo "wine.sh: no program $program" >&2; exit 2; }
[ -f "$WINEPREFIX/system.reg" ] || { echo "wine.sh: no Wine prefix in $WINEPREFIX; run tools/setup.sh first" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "wine.sh: no DISPLAY; on a headless machine: xvfb-run -a tools/wine.sh $program" >&2; exit 2; }

# The machine field of the PE header: 014c i686, 8664 x86_64.
pe="$(od -An -tu4 -j60 -N4 "$program" | tr -d ' ')"
machine="$(od -An -tx2 -j$((pe + 4)) -N2 "$program" | tr -d ' ')"
case "$machine" in
  8664) wine="$CW_WINE" ;;
  014c)
    wine="$CW_WINE32"
    [ -x "$(dirname "$wine")/wine" ] || { echo "wine.sh: no 32-bit Wine loader beside $wine; run tools/setup.sh" >&2; exit 2; }
    ;;
  *) echo "wine.sh: $program is no x86_64 or i686 Windows program (machine '$machine')" >&2; exit 2 ;;
esac
exec "$wine" "$program" "$@"
