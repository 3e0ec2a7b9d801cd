#!/bin/sh
# Runs the demo session of the examples folder under valgrind, which must report no memory
# error and no leak. Exit status 77 tells CTest that valgrind is missing or cannot start
# here (some containers and CPUs refuse it).
# Usage: runUnderValgrind.sh WORK_DIR CADHOST EXAMPLES_DIR
work=$1
cadhost=$2
examples=$3
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind is not installed; skipped"
    exit 77
fi
if ! valgrind --quiet true >/dev/null 2>&1; then
    echo "valgrind cannot start on this machine; skipped"
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$examples/startup.lsp" "$examples/ZUV_DCL.CFG" "$work/" || exit 1
cd "$work" || exit 1
exec valgrind --quiet --error-exitcode=1 --leak-check=full \
    --suppressions="$here/valgrind.supp" \
    "$cadhost" --encoding UTF-8 --load-lisp startup.lsp "$examples/demo.scr" >transcript.out
