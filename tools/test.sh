#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs the tests headless: its
# own Xvfb, the project's Wine prefix, a persistent wineserver. First every test
# of the 64-bit build (win64), then the tests marked ALSO_32 on the 32-bit build
# (win32, the product) under the 32-bit Wine loader.
# Exits non-zero if either run fails. Extra arguments go to both ctest runs
# (e.g. -R game).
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

failed=()
for arch in 64 32; do
  echo "== tests of the ${arch}-bit build (build/win$arch)"
  start=$SECONDS
  # Each build gets a fresh display and wineserver, so every Wine process of the
  # 32-bit run starts from the 32-bit-capable loader.
  cw_session_start
  # Serial on purpose: the tests move the one mouse cursor and take focus.
  ctest --test-dir "build/win$arch" --output-on-failure "$@" || failed+=("win$arch")
  cw_session_stop
  echo "== ${arch}-bit tests took $((SECONDS - start)) s"
done
echo "== test.sh took $SECONDS s in all"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test: FAILED in ${failed[*]}" >&2
  exit 1
fi
