#!/usr/bin/env bash
# Installs the skin library of a build tree into a fresh prefix and builds the
# example program against the installed package.
#   build_example.sh BUILD_TREE EXAMPLE_SOURCE TOOLCHAIN_FILE OUT
set -euo pipefail
tree="$1" source="$2" toolchain="$3" out="$4"
rm -rf "$out"
mkdir -p "$out"
step() {
  local what="$1"; shift
  if ! "$@" >"$out/step.log" 2>&1; then
    echo "example: $what failed:" >&2
    cat "$out/step.log" >&2
    exit 1
  fi
}
step "installing the library" cmake --install "$tree" --prefix "$out/prefix"
test -f "$out/prefix/include/skin/skin.h" || { echo "example: no skin/skin.h installed" >&2; exit 1; }
step "configuring the example" cmake -S "$source" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$out/prefix"
step "building the example" cmake --build "$out/build"
test -f "$out/build/skin_example.exe" || { echo "example: no skin_example.exe built" >&2; exit 1; }
echo "example: built $out/build/skin_example.exe against $out/prefix"
