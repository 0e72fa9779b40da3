#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs every test headless:
# its own Xvfb, the project's Wine prefix, a persistent wineserver.
# Exits non-zero on any failure. Extra arguments go to ctest (e.g. -R game).
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
"$here/setup.sh"
"$here/build.sh"
source "$here/env.sh"
source "$here/xsession.sh"
trap cw_session_stop EXIT
cw_session_start
cd "$CW_ROOT"
# Serial on purpose: the tests move the one mouse cursor and take focus.
ctest --test-dir build/win64 --output-on-failure "$@"
