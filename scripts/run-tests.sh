#!/usr/bin/env bash
# Builds and runs every test with one preset (default: "default"; under CI "ci", which
# makes warnings fatal). Usage: scripts/run-tests.sh [preset | windows]
#
# "windows" builds the 32-bit Windows binaries with their unit and lifecycle tests (preset
# windows-test) and runs them under Wine on a virtual display (Xvfb), warnings fatal under
# CI.
#
# It prints a line for each test program and the whole output of each test that failed
# (scripts/ctest-summary.py); CTest's own output is in build/PRESET/Testing/ctest.log. The
# status is CTest's.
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
  python3 scripts/ctest-summary.py "$preset" "build/$preset"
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

# The same Wine prefix as the preset's emulator uses, inside the build folder; the picker
# dialog's tests need a display: a virtual one from Xvfb, for the whole run.
source scripts/wine-display.sh
wine_environment "build/$preset"
# One Wine server for the whole run, with Wine's own services started before CTest: a
# first program started by a test would start them with the test's output pipe, and CTest
# would wait on it for as long as they run. Wine and Xvfb are stopped at the end, also when
# a step fails.
trap stop_display EXIT
start_display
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
python3 scripts/ctest-summary.py "$preset" "build/$preset"
# Each test program alone, shuffled and repeated, as CTest (one test per process) cannot.
bash scripts/run-test-binaries.sh "build/$preset" 3
