#!/usr/bin/env bash
# Takes the picture of the Windows picker dialog that the README shows: dialog_showcase (a
# host window and the dialog over a realistic history, a filter typed and a text selected)
# under Wine, in a Wine desktop on a virtual display (Xvfb), captured with ImageMagick.
# Usage: scripts/windows-picker-screenshot.sh [output.png [build folder]]
#
# The picture goes to docs/windows-picker.png unless told otherwise. Without a build folder
# it builds the Windows test build (preset windows-test) when that has no dialog_showcase;
# a build folder given must have it. The build's own Wine prefix is used.
set -euo pipefail
cd "$(dirname "$0")/.."

output="${1:-docs/windows-picker.png}"
build="${2:-}"
desktop_size=1000x640

bash scripts/install-deps.sh --windows-screenshot
if [ -z "$build" ]; then
  build=build/windows-test
  if [ ! -f "$build/bin/dialog_showcase.exe" ]; then
    cmake --preset windows-test
    cmake --build --preset windows-test --target dialog_showcase
  fi
fi
if [ ! -f "$build/bin/dialog_showcase.exe" ]; then
  echo "$build/bin has no dialog_showcase.exe" >&2
  exit 1
fi

source scripts/wine-display.sh
wine_environment "$build"
work=$(mktemp -d)
cleanup() {
  exec 7>&- 2>/dev/null || true
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "$0: failed at line $LINENO" >&2' ERR

# waits_for FILE TEXT SECONDS: whether FILE says TEXT within SECONDS.
waits_for() {
  local tenths=$(($3 * 10))
  for _ in $(seq "$tenths"); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

start_display
# Wine's services, started apart from the showcase; a server still ending from an earlier
# run may fail this first program, and the showcase then starts them itself.
start_wine || true
install_wine_fonts

# The showcase prints "ready" once the dialog is drawn as it should be pictured, and
# cancels it at a line of its standard input, which stays open until the picture is taken.
mkfifo "$work/input"
(cd "$build/bin" && wine explorer /desktop=TorvelPicker,$desktop_size dialog_showcase.exe \
  <"$work/input" >"$work/output" 2>&1) &
showcase=$!
exec 7>"$work/input"
if ! waits_for "$work/output" ready 60; then
  echo "the dialog did not open; the showcase said:" >&2
  cat "$work/output" >&2
  exit 1
fi
mkdir -p "$(dirname "$output")"
# The desktop is the display's top left corner.
import -window root -crop "$desktop_size+0+0" +repage "$output"
echo >&7
exec 7>&-
wait "$showcase" || true
echo "wrote $output"
