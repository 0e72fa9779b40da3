# Sourced by the tools: paths and the environment for running the programs under Wine.
CW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CW_ROOT
export WINEPREFIX="${CW_WINEPREFIX:-$CW_ROOT/build/wineprefix}"
# CW_DPI=144 (or another DPI than 96) selects the copy of the prefix whose
# display runs at that DPI (HKCU\Control Panel\Desktop LogPixels), made by
# setup.sh.
if [ -n "${CW_DPI:-}" ] && [ "$CW_DPI" != 96 ]; then
  export CW_BASE_WINEPREFIX="$WINEPREFIX"
  export WINEPREFIX="$WINEPREFIX-dpi$CW_DPI"
fi
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# No Mono/Gecko install prompts and no desktop menu entries in the project prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The emulated 32-bit Wine loader that setup.sh makes where the machine cannot
# run 32-bit Linux programs itself.
CW_WINE32_DIR="$CW_ROOT/build/wine32"

# ANSI code page 936 for the program's Chinese texts. Until setup.sh has
# generated zh_CN.UTF-8, naming it would only make bash and perl warn.
cw_env_locale() {
  if locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
    # A shell that was running when set-up generated the locale cannot switch
    # to it itself and says so; the programs it starts can.
    { export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8; } 2>/dev/null
  elif [ "${LC_ALL:-}" = zh_CN.UTF-8 ] || [ "${LANG:-}" = zh_CN.UTF-8 ]; then
    export LANG=C.UTF-8
    unset LC_ALL
  fi
}

# The Wine programs, looked up again by setup.sh once it has installed them.
#   CW_WINE        64-bit loader, starts the x86_64 build
#   CW_WINE32      a wine64 with a working 32-bit loader beside it: starts the
#                  i686 build and makes the prefix (so that syswow64 is filled)
#   CW_WINESERVER  the wineserver
cw_find_wine() {
  CW_WINE=/usr/lib/wine/wine64
  [ -x "$CW_WINE" ] || CW_WINE="$(command -v wine64 || echo /usr/lib/wine/wine64)"
  CW_WINESERVER=/usr/lib/wine/wineserver
  [ -x "$CW_WINESERVER" ] || CW_WINESERVER="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
  if [ -x "$CW_WINE32_DIR/lib/wine/wine64" ]; then
    CW_WINE32="$CW_WINE32_DIR/lib/wine/wine64"
  else
    CW_WINE32="$CW_WINE"
  fi
  export CW_WINE CW_WINE32 CW_WINESERVER
}

cw_env_locale
cw_find_wine
