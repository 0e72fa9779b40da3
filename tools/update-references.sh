#!/usr/bin/env bash
# Rewrites the gallery's reference pictures (tests/reference/pictures/ and,
# at 144 DPI, pictures-144/) after a
# change of look that is meant: builds the gallery and the reference test,
# runs the test in update mode (changed states are written, unchanged files
# stay as they are, pictures of states no longer listed are deleted) and shows
# what changed. Look at the changed pictures before committing them.
#   tools/update-references.sh          build/win64 and the project's Wine prefix
#   tools/update-references.sh NAME     build/dev-NAME and its own prefix, as dev-test.sh
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
root="$(cd "$here/.." && pwd)"
if [ $# -gt 0 ]; then
  dir="$root/build/dev-$1"
  export CW_WINEPREFIX="$root/build/wineprefix-$1"
else
  dir="$root/build/win64"
fi
"$here/setup.sh"
[ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --target reference_tests
source "$here/env.sh"
source "$here/xsession.sh"
trap cw_session_stop EXIT
cw_session_start
CW_REFERENCE_UPDATE=1 ctest --test-dir "$dir" --output-on-failure -R '^reference(_144)?$'
git -C "$root" status --short -- tests/reference/pictures tests/reference/pictures-144
