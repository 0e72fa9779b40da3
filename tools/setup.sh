#!/usr/bin/env bash
# Installs what the build and the tests need (Debian/Ubuntu), prepares a Wine
# that runs the 32-bit build, and makes the project's own Wine prefix.
# Idempotent: on a ready machine it takes about a second. Every step that fails
# says which it was and shows its output.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
unset CW_DPI  # the set-up makes the project's prefix and, from it, the one at 144 DPI
source "$here/env.sh"

work="$(mktemp -d /tmp/cw-setup.XXXXXX)"
trap 'rm -rf "$work"' EXIT
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

fail() {
  echo "setup: FAILED: $*" >&2
  exit 1
}
# step WHAT CMD...: runs CMD with its output kept aside; shown only on failure.
step() {
  local what="$1" rc=0
  shift
  "$@" >"$work/step.log" 2>&1 </dev/null || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "setup: FAILED: $what (exit status $rc)" >&2
    echo "setup: the command was: $*" >&2
    echo "----- its output (last 60 lines) -----" >&2
    tail -n 60 "$work/step.log" >&2
    echo "-----" >&2
    exit 1
  fi
}
# retry N WHAT CMD...: like step, tried up to N times a second apart.
retry() {
  local n="$1" what="$2" i
  shift 2
  for i in $(seq 1 "$n"); do
    "$@" >"$work/step.log" 2>&1 </dev/null && return 0
    [ "$i" -lt "$n" ] && sleep 1
  done
  step "$what (tried $n times)" "$@"
}
# installed NAME: package NAME was installed when the set-up started (or since).
installed_now=""
read_installed() {
  installed_now="$(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null |
    awk '/ install ok installed$/ { print $1 }' || true)"
}
installed() { printf '%s\n' "$installed_now" | grep -qx -- "${1%:*}"; }
apt_updated=""
apt_update() {
  [ -n "$apt_updated" ] && return 0
  step "apt-get update" $SUDO apt-get update -q
  apt_updated=1
}
apt_install() {
  apt_update
  step "apt-get install $*" $SUDO env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$@"
}

# --- Build and test tools -------------------------------------------------
# mingw-w64 builds both architectures; wine64 runs them; Xvfb and xauth give the
# tests a private display; ImageMagick takes screenshots; Wine's own fonts
# (Marlett draws the glyphs of system caption buttons, Tahoma is the dialog
# font); the WenQuanYi font stands in for "宋体"; zh_CN.UTF-8 gives Wine the
# ANSI code page 936. The engine links zlib statically (its PNG decoder), from
# libz-mingw-w64-dev for both architectures.
packages=(cmake ninja-build python3
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine64 fonts-wine xvfb xauth imagemagick fonts-wqy-zenhei locales)
read_installed "${packages[@]}" wine32:i386
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
[ -d /usr/src/googletest ] || missing+=(googletest)
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_install "${missing[@]}"
fi

for arch in i686 x86_64; do
  for file in lib/libz.a include/zlib.h; do
    [ -f "/usr/$arch-w64-mingw32/$file" ] ||
      fail "libz-mingw-w64-dev is installed but has no /usr/$arch-w64-mingw32/$file: no static zlib for $arch (the engine's PNG decoder needs it)"
  done
done

if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  echo "setup: generating the zh_CN.UTF-8 locale"
  step "enabling zh_CN.UTF-8 in /etc/locale.gen" $SUDO sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  if ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null || fail "adding zh_CN.UTF-8 to /etc/locale.gen"
  fi
  step "locale-gen" $SUDO locale-gen
  cw_env_locale
fi

# Now that Wine is installed, find it again.
cw_find_wine
[ -x "$CW_WINE" ] || fail "no wine64 loader at /usr/lib/wine/wine64 nor on PATH after installing wine64"
[ -x "$CW_WINESERVER" ] || fail "no wineserver at /usr/lib/wine/wineserver nor on PATH after installing wine64"

# --- A Wine for the 32-bit build ----------------------------------------
# The product is the i686 build. wine64 starts a 32-bit program through the
# 32-bit loader beside it (package wine32:i386), which needs a kernel that runs
# 32-bit Linux programs. Where the kernel cannot, the loader runs under qemu's
# user-mode emulator, from a private folder of loaders (build/wine32) so that no
# other Wine on the machine changes.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture to dpkg (for wine32)"
  step "dpkg --add-architecture i386" $SUDO dpkg --add-architecture i386
  apt_updated=""
fi
if ! installed wine32:i386; then
  echo "setup: installing wine32:i386 (the 32-bit Wine loader)"
  apt_install wine32:i386
fi
[ -x /usr/lib/wine/wine ] || fail "no 32-bit Wine loader at /usr/lib/wine/wine after installing wine32:i386"

if timeout 60 /usr/lib/wine/wine --version >/dev/null 2>&1; then
  # The kernel runs 32-bit programs: the system's wine64 finds wine32 beside it.
  if [ -e "$CW_WINE32_DIR" ]; then
    rm -rf "$CW_WINE32_DIR"
    cw_find_wine
  fi
else
  # qemu 7 takes more than a minute to start each Wine process; qemu 9 and
  # later about a second. Debian bookworm has qemu 10 in its backports suite.
  qemu_major() { "$1" --version 2>/dev/null | sed -n 's/.*version \([0-9]*\)\..*/\1/p' | head -n 1; }
  # The first of qemu-i386 and qemu-i386-static that is recent, else the first found.
  find_qemu() {
    local q first=""
    for q in qemu-i386 qemu-i386-static; do
      q="$(command -v "$q")" || continue
      [ -n "$first" ] || first="$q"
      [ "$(qemu_major "$q")" -ge 9 ] 2>/dev/null && { echo "$q"; return; }
    done
    echo "$first"
  }
  qemu="$(find_qemu)"
  major="$( [ -z "$qemu" ] || qemu_major "$qemu")"
  if [ "${major:-0}" -lt 9 ]; then
    . /etc/os-release
    suite="${VERSION_CODENAME:-}-backports"
    if [ "${ID:-}" = debian ] && [ -n "${VERSION_CODENAME:-}" ]; then
      if ! grep -rqs -- "$suite" /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "setup: adding Debian's $suite suite (for qemu-user >= 9)"
        # The same archive as the machine's own Debian source.
        uris="$(awk -v codename="$VERSION_CODENAME" '
          function stanza_end() { if (found && u != "" && !printed) { print u; printed = 1; exit } found = 0; u = "" }
          FNR == 1 { stanza_end() }
          /^URIs:/ { u = $0; sub(/^URIs:[ \t]*/, "", u) }
          /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == codename) found = 1 }
          /^[ \t]*$/ { stanza_end() }
          END { stanza_end() }' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)"
        if [ -z "$uris" ] && [ -f /etc/apt/sources.list ]; then
          uris="$(awk -v codename="$VERSION_CODENAME" '$1 == "deb" && $0 !~ /security/ {
            for (i = 2; i <= NF; i++) if ($i == codename) { print $(i - 1); exit } }' /etc/apt/sources.list)"
        fi
        [ -n "$uris" ] || fail "found no Debian source for $VERSION_CODENAME in /etc/apt to take the archive address from"
        keyring=/usr/share/keyrings/debian-archive-keyring.gpg
        {
          echo "Types: deb"
          echo "URIs: $uris"
          echo "Suites: $suite"
          echo "Components: main"
          [ -f "$keyring" ] && echo "Signed-By: $keyring"
        } >"$work/backports.sources"
        step "writing /etc/apt/sources.list.d/cw-backports.sources" \
          $SUDO cp "$work/backports.sources" /etc/apt/sources.list.d/cw-backports.sources
        apt_updated=""
      fi
      # qemu-user: the static emulators, without qemu-user-static's dependency
      # qemu-user-binfmt, which would hand every 32-bit program on the machine
      # to qemu wherever binfmt_misc is available.
      echo "setup: installing qemu-user from $suite (runs the 32-bit Wine loader)"
      apt_install -t "$suite" qemu-user
    else
      echo "setup: installing qemu-user (runs the 32-bit Wine loader)"
      apt_install qemu-user
    fi
    qemu="$(find_qemu)"
    [ -n "$qemu" ] || fail "no qemu-i386 nor qemu-i386-static on PATH after installing qemu-user"
    major="$(qemu_major "$qemu")"
    if [ "${major:-0}" -lt 9 ]; then
      echo "setup: warning: $qemu is version ${major:-unknown}; every 32-bit Wine process will take a minute or more to start" >&2
    fi
  fi

  # The private loader folder: wine64 finds the 32-bit loader "wine" beside
  # itself, which here runs the real one under qemu. Wine finds its libraries
  # and data relative to the loader, hence the links.
  lib="$CW_WINE32_DIR/lib"
  changed=""
  mkdir -p "$lib/wine" || fail "creating $lib/wine"
  for pair in "/usr/lib/wine/wine64:wine64" "/usr/lib/wine/wine:wine32.elf"; do
    src="${pair%%:*}" dst="$lib/wine/${pair#*:}"
    if ! cmp -s "$src" "$dst"; then
      cp "$src" "$dst.tmp" && mv -f "$dst.tmp" "$dst" || fail "copying $src to $dst"
      changed=1
    fi
  done
  printf '#!/bin/sh\nexec "%s" -0 "%s" "%s" "$@"\n' "$qemu" "$lib/wine/wine" "$lib/wine/wine32.elf" >"$work/wine"
  if ! cmp -s "$work/wine" "$lib/wine/wine"; then
    cp "$work/wine" "$lib/wine/wine.tmp" && chmod 755 "$lib/wine/wine.tmp" &&
      mv -f "$lib/wine/wine.tmp" "$lib/wine/wine" || fail "writing $lib/wine/wine"
    changed=1
  fi
  for pair in "/usr/lib/x86_64-linux-gnu:x86_64-linux-gnu" "/usr/lib/i386-linux-gnu:i386-linux-gnu" \
              "/usr/share:../share" "/usr/lib/wine/wineserver:wine/wineserver"; do
    src="${pair%%:*}" dst="$lib/${pair#*:}"
    [ "$(readlink "$dst" 2>/dev/null)" = "$src" ] || ln -sfn "$src" "$dst" || fail "linking $dst to $src"
  done
  cw_find_wine
  if [ -n "$changed" ]; then
    echo "setup: made the emulated 32-bit Wine loader in $CW_WINE32_DIR"
    step "starting the 32-bit Wine loader under $qemu" timeout 300 "$lib/wine/wine" --version
  fi
fi

# --- The project's Wine prefix -------------------------------------------
# 64-bit, made by a wine64 whose 32-bit loader works (or syswow64 stays empty
# and no 32-bit program starts), with "宋体"/"SimSun" mapped to an installed
# CJK font (without it GDI+ finds no "宋体" and draws no text), and no window
# managed by Wine: headless X has no window manager, and Wine-managed windows
# would not resize on maximise and stall on every tooltip hide.
# reg_has SECTION LINE: the prefix's saved user registry holds LINE in SECTION.
reg_has() {
  CW_SECTION="[$1]" CW_LINE="$2" awk '
    index($0, "[") == 1 { in_section = (index($0, ENVIRON["CW_SECTION"] " ") == 1 || $0 == ENVIRON["CW_SECTION"]) }
    in_section && $0 == ENVIRON["CW_LINE"] { found = 1 }
    END { exit !found }' "$WINEPREFIX/user.reg" 2>/dev/null
}
fonts_key='Software\\Wine\\Fonts\\Replacements'
x11_key='Software\\Wine\\X11 Driver'
prefix_settings_ok() {
  reg_has "$fonts_key" '"SimSun"="WenQuanYi Zen Hei"' &&
    reg_has "$fonts_key" '"\x5b8b\x4f53"="WenQuanYi Zen Hei"' &&
    reg_has "$x11_key" '"Managed"="N"'
}
write_prefix_settings() {
  local name
  for name in "宋体" "SimSun"; do
    retry 3 "setting the font replacement $name -> WenQuanYi Zen Hei in the prefix" \
      env -u DISPLAY "$CW_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /t REG_SZ /d "WenQuanYi Zen Hei" /f
  done
  retry 3 "setting X11 Driver Managed=N in the prefix" \
    env -u DISPLAY "$CW_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
  # The registry reaches user.reg when the wineserver exits.
  step "waiting for the wineserver to save the registry (wineserver -w; a persistent wineserver of a running test session would hold it)" \
    timeout 120 "$CW_WINESERVER" -w
}

# Wine's own fonts (package fonts-wine) in the prefix's Fonts folder, where this
# Wine looks for them: Marlett draws the minimise, maximise and close glyphs of
# a system caption, Tahoma is the dialog font, System the stock one. Links, so
# that they follow the package.
wine_fonts=/usr/share/wine/fonts
prefix_fonts_ok() {
  local f
  for f in "$wine_fonts"/*; do
    [ "$(readlink "$WINEPREFIX/drive_c/windows/Fonts/${f##*/}")" = "$f" ] || return 1
  done
}
link_wine_fonts() {
  local f fonts="$WINEPREFIX/drive_c/windows/Fonts"
  [ -f "$wine_fonts/marlett.ttf" ] || fail "no $wine_fonts/marlett.ttf after installing fonts-wine"
  mkdir -p "$fonts" || fail "creating $fonts"
  for f in "$wine_fonts"/*; do
    ln -sfn "$f" "$fonts/${f##*/}" || fail "linking $fonts/${f##*/} to $f"
  done
}

stamp="$WINEPREFIX/.cw-ready-3"
if [ ! -f "$stamp" ]; then
  if [ -d "$WINEPREFIX" ] && [ -n "$(ls -A "$WINEPREFIX")" ]; then
    # Older prefixes were made without the 32-bit loader; half-made ones are
    # left by a failed set-up. Only a prefix this project made is removed.
    case "$WINEPREFIX/" in
      "$CW_ROOT/build/"*) ours=1 ;;
      *) ours="$(ls -A "$WINEPREFIX" | grep -q '^\.cw-' && echo 1 || true)" ;;
    esac
    [ -n "$ours" ] || fail "$WINEPREFIX is not a Wine prefix made by this project; remove it or set CW_WINEPREFIX to a new folder"
    echo "setup: re-making the Wine prefix $WINEPREFIX (made by an older or failed set-up)"
    "$CW_WINESERVER" -k >/dev/null 2>&1 || true
    "$CW_WINESERVER" -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX" || fail "removing $WINEPREFIX"
  fi
  echo "setup: preparing the Wine prefix in $WINEPREFIX"
  mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/.cw-prefix" || fail "creating $WINEPREFIX"
  step "making the Wine prefix (wineboot -i)" env -u DISPLAY "$CW_WINE32" wineboot -i
  step "waiting for wineboot to finish (wineserver -w)" timeout 600 "$CW_WINESERVER" -w
  [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] ||
    fail "wineboot left $WINEPREFIX/drive_c/windows/syswow64 empty: the 32-bit Wine loader did not run"
  [ -f "$WINEPREFIX/user.reg" ] || fail "wineboot wrote no $WINEPREFIX/user.reg"
  write_prefix_settings
  prefix_settings_ok || fail "the font replacements or X11 Driver Managed=N are not in $WINEPREFIX/user.reg after writing them"
  touch "$stamp"
elif ! prefix_settings_ok; then
  echo "setup: restoring the font replacements and window settings in $WINEPREFIX"
  write_prefix_settings
  prefix_settings_ok || fail "the font replacements or X11 Driver Managed=N are not in $WINEPREFIX/user.reg after writing them"
fi
if ! prefix_fonts_ok; then
  echo "setup: linking Wine's own fonts into $WINEPREFIX/drive_c/windows/Fonts"
  link_wine_fonts
  prefix_fonts_ok || fail "Wine's fonts from $wine_fonts are not all linked in $WINEPREFIX/drive_c/windows/Fonts after linking them"
fi

# --- The prefix at 144 DPI ------------------------------------------------
# The same prefix with its display at 144 DPI (150 %), for the pictures of the
# skin at that scale (CW_DPI=144 selects it; see env.sh). Made from the
# project's prefix with hard links, so it costs no second 1.3 GB; the registry
# files, which Wine rewrites, are copies of their own.
dpi_prefix="${WINEPREFIX}-dpi144"
dpi_stamp="$dpi_prefix/.cw-dpi-ready"
if [ ! -f "$dpi_stamp" ] || [ "$stamp" -nt "$dpi_stamp" ] || ! WINEPREFIX="$dpi_prefix" prefix_fonts_ok; then
  echo "setup: preparing the 144-DPI Wine prefix in $dpi_prefix"
  "$CW_WINESERVER" -k >/dev/null 2>&1 || true
  "$CW_WINESERVER" -w >/dev/null 2>&1 || true
  rm -rf "$dpi_prefix" || fail "removing the old $dpi_prefix"
  cp -al "$WINEPREFIX" "$dpi_prefix" || fail "linking $WINEPREFIX into $dpi_prefix"
  for reg in "$WINEPREFIX"/*.reg; do
    cp --remove-destination "$reg" "$dpi_prefix/" || fail "copying $reg into $dpi_prefix"
  done
  rm -f "$dpi_prefix/.cw-dpi-ready"
  retry 3 "setting LogPixels=144 in $dpi_prefix" \
    env -u DISPLAY WINEPREFIX="$dpi_prefix" "$CW_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f
  step "waiting for the wineserver of $dpi_prefix to save the registry" \
    env WINEPREFIX="$dpi_prefix" timeout 120 "$CW_WINESERVER" -w
  WINEPREFIX="$dpi_prefix" reg_has 'Control Panel\\Desktop' '"LogPixels"=dword:00000090' ||
    fail "LogPixels=144 is not in $dpi_prefix/user.reg after writing it"
  touch "$dpi_stamp"
fi
