#!/usr/bin/env bash
# Runs every fuzz target of a build, side by side, for a bounded time each, from its seed
# corpus in fuzz/corpus/<name>/ and with its dictionary fuzz/<name>.dict where there is one.
# New inputs go to a temporary folder, so the tree is never written; an input that makes a
# target fail is kept in fuzz-findings/ and the run ends non-zero.
# Usage: fuzz/run-fuzzers.sh [build-folder] [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/sanitize}"
seconds="${2:-25}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
names=()
pids=()
mkdir -p fuzz-findings
# The targets run side by side, each for the time given, so that the whole run takes about
# that time; their reports come in order.
for fuzzer in "$build"/bin/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer" _fuzzer)"
  mkdir -p "$work/$name"
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="fuzz-findings/$name-")
  if [ -f "fuzz/$name.dict" ]; then
    options+=(-dict="fuzz/$name.dict")
  fi
  "$fuzzer" "${options[@]}" "$work/$name" "fuzz/corpus/$name" >"$work/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
for i in "${!names[@]}"; do
  name=${names[$i]}
  echo "-- $name"
  if ! wait "${pids[$i]}"; then
    status=1
    tail -n 40 "$work/$name.log"
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)' \
    "$work/$name.log" || true
done
rmdir fuzz-findings 2>/dev/null || true
if [ "${#names[@]}" = 0 ]; then
  echo "no fuzz targets in $build/bin (configure with TORVEL_FUZZ=ON and clang)" >&2
  exit 1
fi
exit "$status"
