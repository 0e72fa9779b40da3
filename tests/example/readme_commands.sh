#!/usr/bin/env bash
# The README's commands for engine users, run as written: the blocks between
# "<!-- readme-test NAME -->" and "<!-- /readme-test -->" in README.md are
# taken from it and run in a scratch folder, with the names the README asks
# the reader to set (src, arch, tree, prefix).
#   readme_commands.sh build SRC TREE ARCH OUT
#       the "library" block (configure TREE, build the engine, install it into
#       OUT/prefix), then the "programs" block (the examples against the
#       package); checks what was installed and that the programs need no
#       DLL but the system's and skin.dll
#   readme_commands.sh run SRC TREE ARCH OUT PROBE
#       the "run" block in the background, and PROBE (tools/wine-test.sh runs
#       it) finds the program's window, checks it and closes it; the program
#       must exit with status 0
set -euo pipefail
mode="$1" src="$2" tree="$3" arch="$4" out="$5"
prefix="$out/prefix"
export src tree arch prefix

# The lines of one marked block, without the code fences.
block() {
  awk -v name="$1" '
    $0 == "<!-- readme-test " name " -->" { inside = 1; found = 1; next }
    inside && $0 == "<!-- /readme-test -->" { inside = 0; next }
    inside && !/^```/ { print }
    END { if (!found) exit 1 }' "$src/README.md" || { echo "readme: no block \"$1\" in README.md" >&2; exit 1; }
}

# Runs one block in the scratch folder; its output is shown when it fails.
run_block() {
  local name="$1" text
  text="$(block "$name")"
  echo "== README block \"$name\":"
  printf '%s\n' "$text"
  if ! (cd "$out" && bash -euo pipefail -c "$text") >"$out/$name.log" 2>&1; then
    echo "readme: the \"$name\" block failed:" >&2
    cat "$out/$name.log" >&2
    exit 1
  fi
}

# A program's imported DLLs, lower case.
imports() { "$arch-w64-mingw32-objdump" -p "$1" | awk '/DLL Name:/ { print tolower($3) }'; }
system_only() {
  local program="$1" dll
  for dll in $(imports "$program"); do
    case "$dll" in
      kernel32.dll | user32.dll | gdi32.dll | gdiplus.dll | comctl32.dll | msimg32.dll | msvcrt.dll | ole32.dll | \
        advapi32.dll | shell32.dll | skin.dll) ;;
      *) echo "readme: $program needs $dll, which is not the system's" >&2; exit 1 ;;
    esac
  done
}

case "$mode" in
  build)
    rm -rf "$out"
    mkdir -p "$out"
    began=$SECONDS
    run_block library
    echo "== the library block took $((SECONDS - began)) s"
    for f in "bin/$arch/skin.dll" "lib/$arch/libskin.dll.a" "lib/$arch/libskin.a" include/skin/skin.h \
      include/skin/skin_c.h lib/cmake/skin/skinConfig.cmake lib/cmake/skin/toolchain-i686.cmake \
      lib/cmake/skin/toolchain-x86_64.cmake; do
      [ -f "$prefix/$f" ] || { echo "readme: the package has no $f" >&2; exit 1; }
    done
    system_only "$prefix/bin/$arch/skin.dll"
    # Exactly the C interface's names, undecorated on both architectures.
    exports="$("$arch-w64-mingw32-objdump" -p "$prefix/bin/$arch/skin.dll" |
      awk '/Ordinal\/Name Pointer/ { table = 1; next } table && /^[ \t]*\[ *[0-9]+\] / { print $NF; next } { table = 0 }' |
      sort | tr '\n' ' ')"
    [ "$exports" = "SkinApplyA SkinApplyW SkinRemove SkinSetControlOptions SkinSetHoverTracking SkinSetLabelRule SkinStart SkinStopThreadWindows SkinThreadWindowsA SkinThreadWindowsW " ] ||
      { echo "readme: skin.dll exports: $exports" >&2; exit 1; }
    began=$SECONDS
    run_block programs
    echo "== the programs block took $((SECONDS - began)) s"
    for program in minimal/skin_example.exe c_dll/skin_example_c.exe c_dll/skin.dll; do
      [ -f "$out/$program" ] || { echo "readme: no $program built" >&2; exit 1; }
      system_only "$out/$program"
    done
    ;;
  run)
    probe="$6"
    text="$(block run)"
    echo "== README block \"run\":"
    printf '%s\n' "$text"
    (cd "$out" && exec timeout 120 bash -euo pipefail -c "$text") >"$out/run.log" 2>&1 &
    program=$!
    rc=0
    CW_EXAMPLE_ATTACH=1 "$src/tools/wine-test.sh" "$probe" || rc=1
    status=0
    wait "$program" || status=$?
    cat "$out/run.log"
    if [ "$status" -ne 0 ]; then
      echo "readme: the program started by the \"run\" block exited with status $status" >&2
      rc=1
    fi
    exit $rc
    ;;
  *) echo "usage: readme_commands.sh build|run SRC TREE ARCH OUT [PROBE]" >&2; exit 2 ;;
esac
