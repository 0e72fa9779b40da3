#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game under Wine on your display
# (`tools/run.sh gallery` starts the skin gallery). Without a display it uses a
# private Xvfb. On Windows, just start build/win32/bin/colourwall.exe.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
"$here/setup.sh"
"$here/build.sh"
source "$here/env.sh"
case "${1:-game}" in
  game) exe=colourwall.exe ;;
  gallery) exe=skingallery.exe ;;
  *) echo "usage: tools/run.sh [game|gallery]" >&2; exit 2 ;;
esac
if [ -z "${DISPLAY:-}" ]; then
  source "$here/xsession.sh"
  trap cw_session_stop EXIT
  cw_session_start
  echo "run: no display; running on a private Xvfb ($DISPLAY)"
fi
"$CW_WINE" "$CW_ROOT/build/win64/bin/$exe"
