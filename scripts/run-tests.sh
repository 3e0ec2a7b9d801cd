#!/usr/bin/env bash
# Builds and runs every test with one preset (default: "default"; under CI "ci", which
# makes warnings fatal). Usage: scripts/run-tests.sh [preset | windows]
#
# "windows" builds the 32-bit Windows binaries with their unit and lifecycle tests (preset
# windows-test) and runs them under Wine on a virtual display (Xvfb), warnings fatal under
# CI.
set -euo pipefail
cd "$(dirname "$0")/.."

default_preset=default
if [ "${CI:-}" = "true" ]; then
  default_preset=ci
fi
preset="${1:-$default_preset}"

if [ "$preset" != windows ]; then
  bash scripts/install-deps.sh
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  exit 0
fi

preset=windows-test
werror=OFF
if [ "${CI:-}" = "true" ]; then
  werror=ON
fi
bash scripts/install-deps.sh --windows-test
cmake --preset "$preset" -DTORVEL_WERROR="$werror"
cmake --build --preset "$preset"

# The same Wine prefix as the preset's emulator uses, inside the build folder. No Mono and
# no Gecko: the tests need neither, and asking for them would slow the prefix's creation.
export WINEPREFIX="$PWD/build/$preset/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The picker dialog's tests need a display: a virtual one from Xvfb, on a display number
# it picks itself, for the whole run.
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
    exit 1
  fi
  export DISPLAY=":$(cat "$number_file")"
  rm -f "$number_file"
}
# One Wine server for the whole run, with Wine's own services started before CTest: a
# first program started by a test would start them with the test's output pipe, and CTest
# would wait on it for as long as they run. Wine and Xvfb are stopped at the end, also when
# a step fails.
xvfb_pid=""
stop_wine() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop_wine EXIT
start_display
# start_wine: a persistent server and Wine's services. A server still ending from an
# earlier run may fail the first program; it is tried again.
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
  exit 1
}
mkdir -p "$WINEPREFIX"
start_wine
# Windows in a desktop of Wine's own: with no window manager on the display, Wine would wait
# for one for up to two seconds at every window it hides, each dialog closed among them.
# The desktop is made as the first program of a server starts, so the server starts again.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f \
  </dev/null >/dev/null 2>&1
wineserver -k
wineserver -w
start_wine
ctest --preset "$preset"
# Each test program alone, shuffled and repeated, as CTest (one test per process) cannot.
bash scripts/run-test-binaries.sh "build/$preset" 3
