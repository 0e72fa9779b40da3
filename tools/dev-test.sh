#!/usr/bin/env bash
# For working on one area without disturbing other builds: a private build tree
# (build/dev-NAME, 64-bit), a private Wine prefix and a private Xvfb.
#   tools/dev-test.sh NAME [ctest args...]     e.g. tools/dev-test.sh game -R game
# CW_DEV_ARCH=i686 builds build/dev-NAME-32 instead and runs its ALSO_32 tests
# under the 32-bit Wine loader.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
name="$1"; shift
root="$(cd "$here/.." && pwd)"
export CW_WINEPREFIX="$root/build/wineprefix-$name"
"$here/setup.sh"
if [ "${CW_DEV_ARCH:-x86_64}" = i686 ]; then
  dir="$root/build/dev-$name-32"
  toolchain="$root/cmake/toolchain-i686.cmake"
else
  dir="$root/build/dev-$name"
  toolchain="$root/cmake/toolchain-x86_64.cmake"
fi
[ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir"
source "$here/env.sh"
source "$here/xsession.sh"
trap cw_session_stop EXIT
cw_session_start
ctest --test-dir "$dir" --output-on-failure "$@"
