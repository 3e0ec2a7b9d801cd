#!/usr/bin/env bash
# Builds the module and the host program, then runs the demo session: the module loads,
# announces itself, records commands and LISP expressions, and TO re-runs a recalled text.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
cd examples
exec ../build/default/bin/cadhost --load-lisp startup.lsp demo.scr
