# Sourced by the tools: paths and the environment for running the programs under Wine.
CW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CW_ROOT
export WINEPREFIX="${CW_WINEPREFIX:-$CW_ROOT/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# No Mono/Gecko install prompts and no desktop menu entries in the project prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# ANSI code page 936 for the program's Chinese texts.
export LANG=zh_CN.UTF-8
export LC_ALL=zh_CN.UTF-8
CW_WINE=/usr/lib/wine/wine64
[ -x "$CW_WINE" ] || CW_WINE="$(command -v wine64 || command -v wine || echo wine64)"
CW_WINESERVER=/usr/lib/wine/wineserver
[ -x "$CW_WINESERVER" ] || CW_WINESERVER="$(command -v wineserver || echo wineserver)"
export CW_WINE CW_WINESERVER
