#!/usr/bin/env bash
# The quick demo: builds only what the demo needs (the module, the platform's stand-ins and
# cadhost, no tests or benchmarks), installs only the Debian packages that build needs, runs
# the scripted demo session, and ends with the command that starts an interactive one.
# Usage: scripts/run-demo.sh [windows]
#
# With "windows" it is the Windows installation's demo: the 32-bit Windows build as it ships
# (preset windows), packed into its ZIP, unpacked in build/windows-demo, and cadhost.exe
# run under Wine in the examples folder of the unpacked installation, as on Windows.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = windows ]; then
  bash scripts/install-deps.sh --windows-demo
  cmake --preset windows >/dev/null
  cmake --build --preset windows
  demo=build/windows-demo
  rm -rf "$demo"
  cpack --config build/windows/CPackConfig.cmake -B "$demo/package" >/dev/null
  mkdir -p "$demo/unpacked"
  (cd "$demo/unpacked" && cmake -E tar xf ../package/*.zip)
  installation=$(echo "$demo"/unpacked/*)
  source scripts/wine-display.sh
  wine_environment build/windows
  cd "$installation/share/torvel/examples"
  wine ../../../bin/cadhost.exe --load-lisp startup.lsp demo.scr
  echo
  echo "The installation is $installation (its ZIP in $demo/package). To type at"
  echo "cadhost.exe yourself, in a console window of Wine's, with the picker dialog (needs a display):"
  echo "  cd \"$PWD\" && WINEPREFIX=\"$WINEPREFIX\" wine wineconsole ../../../bin/cadhost.exe --load-lisp startup.lsp --load-lisp commands.lsp"
  exit 0
fi

bash scripts/install-deps.sh --demo

build=build/demo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVEL_TESTS=OFF -DTORVEL_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target cadhost torvel_arx
cd examples
"../$build/bin/cadhost" --load-lisp startup.lsp demo.scr
echo
echo "To type at cadhost yourself, with TO and the commands of commands.lsp:"
echo "  cd examples && ../$build/bin/cadhost --load-lisp startup.lsp --load-lisp commands.lsp"
