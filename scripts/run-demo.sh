#!/usr/bin/env bash
# The quick demo: builds only what the demo needs (the module, the platform's stand-ins and
# cadhost, no tests or benchmarks), installs only the Debian packages that build needs, runs
# the scripted demo session, and ends with the command that starts an interactive one.
set -euo pipefail
cd "$(dirname "$0")/.."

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
