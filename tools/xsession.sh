# Sourced: starts a private Xvfb (unless CW_KEEP_DISPLAY is set and DISPLAY
# works) and a persistent wineserver; cw_session_stop ends both by their ids.
cw_xvfb_pid=""
cw_session_start() {
  local n
  # Displays from CW_DISPLAY_FIRST on (91 unless set): sessions that start at
  # the same time look in different ranges.
  local first="${CW_DISPLAY_FIRST:-91}"
  for n in $(seq "$first" $((first + 49))); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then break; fi
  done
  Xvfb ":$n" -screen 0 "${CW_SCREEN:-1920x1080x24}" -nolisten tcp >/dev/null 2>&1 &
  cw_xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  # A persistent wineserver keeps every Wine start after the first cheap.
  "$CW_WINESERVER" -p 2>/dev/null || true
}
cw_session_stop() {
  "$CW_WINESERVER" -k >/dev/null 2>&1 || true
  timeout 30 "$CW_WINESERVER" -w >/dev/null 2>&1 || true
  # Tests at another DPI ran in a copy of the prefix (env.sh): its Wine goes too.
  local other
  for other in "$WINEPREFIX"-dpi*; do
    [ -d "$other" ] || continue
    WINEPREFIX="$other" "$CW_WINESERVER" -k >/dev/null 2>&1 || true
    WINEPREFIX="$other" timeout 30 "$CW_WINESERVER" -w >/dev/null 2>&1 || true
  done
  if [ -n "$cw_xvfb_pid" ]; then
    kill "$cw_xvfb_pid" 2>/dev/null || true
    wait "$cw_xvfb_pid" 2>/dev/null || true
    cw_xvfb_pid=""
  fi
}
