#!/usr/bin/env bash
# Runs every GoogleTest binary of a build on its own, in one process, shuffled and
# repeated, so that a test that passes only in a fresh process fails here. A Windows
# build's binaries (*_tests.exe) run under Wine; start it first, as run-tests.sh does.
# The whole-life sweep (sweep_tests), which CTest has just run at every point in parts side
# by side, runs here at every 16th point only (TORVEL_SWEEP_EVERY, unless the caller sets
# it): still alone, shuffled and repeated, at a sixteenth of the cost of every point again.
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
# Runs one program, shuffled and repeated, its output in the logs.
run_one() {
  local binary=$1 runner=()
  # A Windows build's programs run under Wine, with the caller's WINEPREFIX.
  case "$binary" in
    *.exe) runner=(wine) ;;
  esac
  case "$(basename "$binary")" in
    sweep_tests*) runner=(env "TORVEL_SWEEP_EVERY=${TORVEL_SWEEP_EVERY:-16}" "${runner[@]}") ;;
  esac
  # The tests open files relative to where CTest would start them: the binary's folder.
  (cd "$(dirname "$binary")" && "${runner[@]}" "./$(basename "$binary")" --gtest_shuffle \
    --gtest_repeat="$repeats" --gtest_brief=1 </dev/null >"$logs/$(basename "$binary").log" 2>&1)
}
# The programs run side by side, each in its own process; their results come in order. The
# dialog programs show windows on one display, which take the focus from each other: they
# run one after the other, each waiting for the one before it.
previous_dialog=""
# Those beside the Windows stand-in of the picker's entry are in a folder of their own.
for binary in "$build"/bin/*_tests "$build"/bin/*_tests.exe "$build"/bin/*/*_tests.exe; do
  [ -f "$binary" ] || continue
  case "$(basename "$binary")" in
    *dialog*)
      (if [ -n "$previous_dialog" ]; then
        while kill -0 "$previous_dialog" 2>/dev/null; do sleep 0.2; done
      fi
      run_one "$binary") &
      previous_dialog=$!
      ;;
    *) run_one "$binary" & ;;
  esac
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
