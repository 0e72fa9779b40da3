#!/usr/bin/env bash
# Builds both presets: win32 (the product) and win64 (what the tests run).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
for preset in ${CW_PRESETS:-win32 win64}; do
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
