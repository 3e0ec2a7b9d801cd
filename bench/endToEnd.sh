#!/usr/bin/env bash
# cadhost replaying a long recording session with TORVEL.ARX loaded: the wall time per line,
# and the module's share of it, by instructions (callgrind) and by time (perf, when the
# machine lets it sample).
#
#   bash bench/endToEnd.sh BUILD_DIR [LINES]
#
# BUILD_DIR holds bin/cadhost, bin/TORVEL.ARX and bin/session_long_generator (an ordinary
# build with the tests on); LINES is 10000 unless told. The session is the long-replay
# session test's: written by session_long_generator together with the transcript that
# cadhost must give, which is checked first.
# Needs valgrind (apt-get install valgrind); perf (apt-get install linux-perf) is optional.
set -euo pipefail

build=$(cd "${1:?usage: endToEnd.sh BUILD_DIR [LINES]}" && pwd)
lines=${2:-10000}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
bin=$build/bin
for program in cadhost TORVEL.ARX session_long_generator; do
    [[ -e $bin/$program ]] || { echo "endToEnd.sh: $bin/$program is missing" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "endToEnd.sh: needs valgrind (apt-get install valgrind)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$source_dir/tests/session/cases/to.lsp" .
"$bin/session_long_generator" "$bin/TORVEL.ARX" "$lines" session.scr session.out
replay=("$bin/cadhost" --encoding UTF-8 --raw --load-lisp to.lsp session.scr)

"${replay[@]}" > actual.out
cmp -s actual.out session.out || { echo "endToEnd.sh: the transcript differs from the generator's" >&2; exit 1; }

# The best of five runs, as other work on the machine only ever adds time.
best=""
for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "${replay[@]}" > /dev/null
    end=$(date +%s%N)
    elapsed=$((end - start))
    if [[ -z $best || $elapsed -lt $best ]]; then best=$elapsed; fi
done
echo "lines replayed: $lines"
awk -v ns="$best" -v n="$lines" 'BEGIN { printf "wall time: %.1f ms, %.2f us per line (best of 5)\n", ns / 1e6, ns / 1e3 / n }'

valgrind --tool=callgrind --callgrind-out-file=callgrind.out "${replay[@]}" > /dev/null 2> callgrind.log
callgrind_annotate --inclusive=yes --threshold=100 callgrind.out > inclusive.txt 2>> annotate.log
callgrind_annotate --threshold=100 callgrind.out > exclusive.txt 2>> annotate.log
# Inclusive instructions of a function, by its name as callgrind_annotate prints it.
inclusive() { awk -v name="$1" 'index($0, name) { gsub(",", "", $1); print $1; exit }' inclusive.txt; }
total=$(awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }' inclusive.txt)
entry=$(inclusive ":acrxEntryPoint ")
picker=$(inclusive ":QamDlgAppTorvel ")
recorder=$(inclusive ":CHistoryRecorder::addEntry(")
own=$(awk '/TORVEL\.ARX\]/ { gsub(",", "", $1); sum += $1 } END { print sum + 0 }' exclusive.txt)
# The recorder's calls and their inclusive instructions, from callgrind's own records: each
# call of a function is a cfn= line that names it (by number once its name was given), then
# calls=COUNT and the line of the call's cost.
read -r recordings recorded < <(awk '
    function named(line,    number, rest) {
        if (match(line, /^\([0-9]+\)/)) {
            number = substr(line, RSTART, RLENGTH)
            rest = substr(line, RLENGTH + 2)
            if (rest != "") { names[number] = rest }
            return names[number]
        }
        return line
    }
    /^fn=/ { named(substr($0, 4)) }
    /^cfn=/ { target = index(named(substr($0, 5)), "CHistoryRecorder::addEntry(") > 0 }
    /^calls=/ && target { split(substr($0, 7), count, " "); calls += count[1]; getline; cost += $2 }
    END { printf "%.0f %.0f\n", calls, cost }' callgrind.out)
awk -v total="$total" -v entry="${entry:-0}" -v picker="${picker:-0}" -v recorder="${recorder:-0}" \
    -v own="$own" -v recordings="${recordings:-0}" -v recorded="${recorded:-0}" -v n="$lines" 'BEGIN {
    share = entry - picker + recorder
    printf "instructions (callgrind): %.0f in all, %.0f per line\n", total, total / n
    printf "  the module, its calls into the platform included, the picker left out: %.0f per line, %.1f%%\n", share / n, 100 * share / total
    printf "    of which the recorder (addEntry): %.0f per line, %.1f%%\n", recorder / n, 100 * recorder / total
    if (recordings > 0) {
        printf "      %.0f recordings, %.0f instructions each on average\n", recordings, recorded / recordings
    }
    printf "  the module'"'"'s own code alone: %.0f per line, %.1f%%\n", own / n, 100 * own / total
    printf "  the picker stand-in (QamDlgAppTorvel and the answer of the script): %.0f per line, %.1f%%\n", picker / n, 100 * picker / total
}'

if command -v perf >/dev/null && perf record -q -e cpu-clock -F 20000 -o perf.data -- "${replay[@]}" > /dev/null 2> perf.log; then
    echo "time by library (perf, cpu-clock samples, each library's own code):"
    perf report -i perf.data --sort dso --stdio 2> /dev/null | awk '!/^#/ && NF == 2 { printf "  %-28s %s\n", $2, $1 }' | head -8
else
    echo "perf could not sample here; the callgrind figures stand alone"
fi
