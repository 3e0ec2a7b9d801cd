# What the scripts that run the Windows build under Wine share; sourced, not run.
#   wine_environment BUILD   the build's own Wine prefix, without Mono and Gecko, quiet
#   start_display            a virtual display (Xvfb) on a number it picks itself: DISPLAY
#   stop_display             ends it, and Wine's server with it
#   start_wine               a persistent Wine server and Wine's services
#   install_wine_fonts       the dialog's fonts where Wine looks for a prefix's fonts

wine_environment() {
  export WINEPREFIX="$PWD/$1/wine"
  export WINEDEBUG=-all
  # No Mono and no Gecko: nothing here needs them, and asking for them would slow the
  # prefix's creation.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
}

xvfb_pid=""
start_display() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$number_file" ]; then
    echo "Xvfb did not start" >&2
    rm -f "$number_file"
    return 1
  fi
  export DISPLAY=":$(cat "$number_file")"
  rm -f "$number_file"
}

stop_display() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# Debian's Wine does not find its own fonts, so the dialog font (Tahoma) and the one of the
# caption's buttons (Marlett) are put where Wine looks for a prefix's fonts.
install_wine_fonts() {
  local font
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  for font in tahoma.ttf tahomabd.ttf marlett.ttf; do
    if [ -f "/usr/share/wine/fonts/$font" ] && [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/$font" ]; then
      cp "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
  done
}

# A server still ending from an earlier run may fail the first program; it is tried again.
start_wine() {
  local attempt
  for attempt in 1 2 3; do
    wineserver -p
    if wine cmd /c exit </dev/null >/dev/null 2>&1; then
      return 0
    fi
    sleep 1
  done
  echo "Wine does not start in $WINEPREFIX" >&2
  return 1
}
