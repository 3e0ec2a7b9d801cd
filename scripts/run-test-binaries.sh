#!/usr/bin/env bash
# Runs every GoogleTest binary of a build on its own, in one process, shuffled and
# repeated, so that a test that passes only in a fresh process fails here. A Windows
# build's binaries (*_tests.exe) run under Wine; start it first, as run-tests.sh does.
# Usage: scripts/run-test-binaries.sh [build folder] [repeats]
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/default}"
repeats="${2:-3}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
binaries=()
pids=()
# The programs run side by side, each in its own process; their results come in order.
for binary in "$build"/bin/*_tests "$build"/bin/*_tests.exe; do
  [ -f "$binary" ] || continue
  # A Windows build's programs run under Wine, with the caller's WINEPREFIX.
  runner=()
  case "$binary" in
    *.exe) runner=(wine) ;;
  esac
  # The tests open files relative to where CTest would start them: the binary's folder.
  (cd "$(dirname "$binary")" && "${runner[@]}" "./$(basename "$binary")" --gtest_shuffle \
    --gtest_repeat="$repeats" --gtest_brief=1 </dev/null >"$logs/$(basename "$binary").log" 2>&1) &
  binaries+=("$binary")
  pids+=($!)
done
found=${#binaries[@]}
for i in "${!binaries[@]}"; do
  binary=${binaries[$i]}
  if wait "${pids[$i]}"; then
    echo "passed: $binary (shuffled, $repeats rounds)"
  else
    echo "FAILED: $binary (shuffled, $repeats rounds); its output:"
    tail -n 40 "$logs/$(basename "$binary").log"
    status=1
  fi
done
if [ "$found" -eq 0 ]; then
  echo "no test binary in $build/bin"
  exit 1
fi
exit $status
