#!/usr/bin/env bash
# Takes the picture of a Windows console session that the README shows: cadhost.exe in a
# console window (Wine's wineconsole) with the examples' start-up file, a few lines typed,
# then TO, with the picker dialog open over the console on the history. Under
# Wine, in a Wine desktop on a virtual display (Xvfb), typed with xdotool and captured
# with ImageMagick.
# Usage: scripts/windows-console-screenshot.sh [output.png [build folder]]
#
# The picture goes to docs/windows-console.png unless told otherwise. Without a build
# folder it builds the Windows test build (preset windows-test) when that has no
# cadhost.exe. The build's own Wine prefix is used.
set -euo pipefail
cd "$(dirname "$0")/.."

output="${1:-docs/windows-console.png}"
build="${2:-}"
desktop_size=960x620

bash scripts/install-deps.sh --windows-screenshot
if [ -z "$build" ]; then
  build=build/windows-test
  if [ ! -f "$build/bin/cadhost.exe" ]; then
    cmake --preset windows-test
    cmake --build --preset windows-test --target cadhost torvel_arx
  fi
fi
if [ ! -f "$build/bin/cadhost.exe" ]; then
  echo "$build/bin has no cadhost.exe" >&2
  exit 1
fi

source scripts/wine-display.sh
wine_environment "$build"
work=$(mktemp -d)
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "$0: failed at line $LINENO" >&2' ERR
start_display
start_wine
install_wine_fonts
cp examples/startup.lsp examples/ZUV_DCL.CFG "$work/"
# A console of 110 columns and 36 rows (the size's high word the rows, its low the columns).
wine reg add 'HKCU\Console' /v WindowSize /t REG_DWORD /d $(((36 << 16) | 110)) /f \
  </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Console' /v ScreenBufferSize /t REG_DWORD /d $(((300 << 16) | 110)) /f \
  </dev/null >/dev/null 2>&1

# window_named PATTERN SECONDS: the first window whose name matches, once there is one.
window_named() {
  local tenths=$(($2 * 10)) id
  for _ in $(seq "$tenths"); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

program=$(winepath -w "$PWD/$build/bin/cadhost.exe")
(cd "$work" && wine explorer /desktop=TorvelConsole,$desktop_size wineconsole "$program" \
  --load-lisp startup.lsp >"$work/output" 2>&1) &
session=$!
desktop=$(window_named '^TorvelConsole - Wine desktop' 60) || {
  echo "the console did not open; Wine said:" >&2
  cat "$work/output" >&2
  exit 1
}
window_named 'cadhost.exe$' 60 >/dev/null || {
  echo "the console did not open; Wine said:" >&2
  cat "$work/output" >&2
  exit 1
}
sleep 1
# The keys go to the window that has the focus: the console, once clicked.
xdotool windowfocus --sync "$desktop" 2>/dev/null || true
xdotool mousemove --window "$desktop" 200 150 click 1
sleep 0.5
for line in "LINE" "CIRCLE" "(setq radius 25)" '(strcat "Torvel" " " "demo")' "ZOOM E" "TO"; do
  xdotool type --delay 20 "$line"
  xdotool key Return
  sleep 0.5
done
window_named '^History' 30 >/dev/null || {
  import -window root -crop "$desktop_size+0+0" +repage "$work/failed.png"
  cp "$work/failed.png" /tmp/console-screenshot-failed.png
  echo "the picker dialog did not open (the screen: /tmp/console-screenshot-failed.png)" >&2
  exit 1
}
sleep 1
mkdir -p "$(dirname "$output")"
# The desktop is the display's top left corner.
import -window root -crop "$desktop_size+0+0" +repage "$output"
xdotool key Escape
sleep 0.5
xdotool type --delay 20 "QUIT"
xdotool key Return
wait "$session" || true
echo "wrote $output"
