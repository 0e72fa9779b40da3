#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game under Wine on your display.
#   tools/run.sh [--32] [game|gallery]
# gallery starts the skin gallery; --32 starts the 32-bit build (the product)
# through the 32-bit Wine loader instead of the 64-bit build. Without a display
# the program runs on a private Xvfb, and a screenshot taken after start-up
# shows it. On Windows, just start build/win32/bin/colourwall.exe.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
usage() { echo "usage: tools/run.sh [--32] [game|gallery]" >&2; exit 2; }
arch=64 what=game
for arg in "$@"; do
  case "$arg" in
    --32) arch=32 ;;
    --64) arch=64 ;;
    game|gallery) what="$arg" ;;
    *) usage ;;
  esac
done
case "$what" in
  game) exe=colourwall.exe target=colourwall ;;
  gallery) exe=skingallery.exe target=skingallery ;;
esac
"$here/setup.sh"
CW_PRESETS="win$arch" "$here/build.sh" "$target"
source "$here/env.sh"
wine="$CW_WINE"
[ "$arch" = 64 ] || wine="$CW_WINE32"
program="$CW_ROOT/build/win$arch/bin/$exe"

if [ -n "${DISPLAY:-}" ]; then
  exec "$wine" "$program"
fi

source "$here/xsession.sh"
trap cw_session_stop EXIT
trap 'exit 130' INT TERM
cw_session_start
shot="$CW_ROOT/build/run-$what-$arch.png"
delay="${CW_SHOT_DELAY:-15}"
echo "run: no display here, so $exe ($arch-bit) runs on a private Xvfb, DISPLAY=$DISPLAY (${CW_SCREEN:-1920x1080x24})."
echo "run: a screenshot of it goes to $shot ${delay} s after start-up;"
echo "run: take another at any time with: DISPLAY=$DISPLAY import -window root shot.png"
echo "run: Ctrl-C ends the program and the display."
rm -f "$shot"
"$wine" "$program" &
program_pid=$!
for _ in $(seq 1 "$delay"); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 1
done
if kill -0 "$program_pid" 2>/dev/null; then
  if import -display "$DISPLAY" -window root "$shot" 2>/dev/null; then
    echo "run: screenshot written: $shot"
  else
    echo "run: could not take a screenshot (ImageMagick import failed)" >&2
  fi
fi
rc=0
wait "$program_pid" || rc=$?
echo "run: $exe exited with status $rc"
exit "$rc"
