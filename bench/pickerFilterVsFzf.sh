#!/usr/bin/env bash
# The picker's filter beside fzf's on the same texts and queries, each on one core: for each
# text set (realistic, and 1,000 long texts) and each query of picker_filter_bench, the time
# of one keystroke of the picker (the list already open) beside fzf's filtering of the same
# texts without its start-up: the wall time of `fzf --filter QUERY --scheme=history` on the
# texts repeated ten times, less its time on empty input, divided by ten (each the median of
# RUNS runs), with the ratio fzf / picker (above 1: the picker is ahead). Beside them, what a
# user of fzf waits for: the whole process on the texts once, start-up included.
#
#   bash bench/pickerFilterVsFzf.sh BUILD_DIR [RUNS]
#
# BUILD_DIR holds bin/picker_filter_bench (an ordinary build with the benchmarks on); RUNS
# is 15 unless told. Needs fzf (apt-get install fzf; Debian's is 0.38) and python3.
set -euo pipefail

build=$(cd "${1:?usage: pickerFilterVsFzf.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-15}
bench=$build/bin/picker_filter_bench
[[ -x $bench ]] || { echo "pickerFilterVsFzf.sh: $bench is missing" >&2; exit 1; }
command -v fzf >/dev/null || { echo "pickerFilterVsFzf.sh: needs fzf (apt-get install fzf)" >&2; exit 1; }
core=${CORE:-0}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-texts "$work"
taskset -c "$core" "$bench" --benchmark_filter='^keystroke/' --benchmark_min_time=0.2 \
  --benchmark_format=json >"$work/picker.json"

python3 - "$work" "$runs" "$core" <<'PYTHON'
import json, statistics, subprocess, sys, time

work, runs, core = sys.argv[1], int(sys.argv[2]), sys.argv[3]
picker = {}
for row in json.load(open(f"{work}/picker.json"))["benchmarks"]:
    _, text_set, query = row["name"].split("/", 2)
    picker[(text_set, query)] = row["real_time"] / 1e6  # ns to ms

def fzf_ms(path, query):
    times = []
    with open(path, "rb") as texts:
        for _ in range(runs):
            texts.seek(0)
            start = time.perf_counter()
            subprocess.run(["taskset", "-c", core, "fzf", "--filter", query, "--scheme=history"],
                           stdin=texts, stdout=subprocess.DEVNULL, check=False)
            times.append((time.perf_counter() - start) * 1e3)
    return statistics.median(times)

open(f"{work}/empty.txt", "wb").close()
for text_set in {text_set for text_set, _ in picker}:
    with open(f"{work}/{text_set}.txt", "rb") as once, open(f"{work}/{text_set}.10.txt", "wb") as ten:
        texts = once.read()
        ten.write(texts * 10)

print("| texts | query | picker, ms | fzf filtering, ms | fzf / picker | fzf whole process, ms | whole / picker |")
print("|---|---|---:|---:|---:|---:|---:|")
behind = 0
for (text_set, query), ms in picker.items():
    started = fzf_ms(f"{work}/empty.txt", query)
    filtering = (fzf_ms(f"{work}/{text_set}.10.txt", query) - started) / 10
    whole = fzf_ms(f"{work}/{text_set}.txt", query)
    behind += ms > filtering
    shown = query.replace("|", "\\|")
    print(f"| {text_set} | `{shown}` | {ms:.3f} | {filtering:.3f} | {filtering / ms:.1f}x "
          f"| {whole:.2f} | {whole / ms:.0f}x |")
print(f"\nqueries where the picker is behind fzf's filtering: {behind} of {len(picker)}")
PYTHON
