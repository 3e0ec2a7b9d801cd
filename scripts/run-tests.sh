#!/usr/bin/env bash
# Builds and runs every test with one preset (default: "default"; under CI "ci", which
# makes warnings fatal). Usage: scripts/run-tests.sh [preset | windows]
#
# "windows" builds the 32-bit Windows binaries with their unit and lifecycle tests (preset
# windows-test) and runs them under Wine, warnings fatal under CI.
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
# One Wine server for the whole run, with Wine's own services started before CTest: a
# first program started by a test would start them with the test's output pipe, and CTest
# would wait on it for as long as they run. Stopped at the end, also when a step fails.
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
ctest --preset "$preset"
# Each test program alone, shuffled and repeated, as CTest (one test per process) cannot.
bash scripts/run-test-binaries.sh "build/$preset" 3
