#!/usr/bin/env bash
# Builds both presets: win32 (the product) and win64 (what most tests run).
#   tools/build.sh [target...]     only these targets (default: everything)
# CW_PRESETS="win64" builds one preset only.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
targets=()
for t in "$@"; do targets+=(--target "$t"); done
for preset in ${CW_PRESETS:-win32 win64}; do
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" "${targets[@]}"
done
