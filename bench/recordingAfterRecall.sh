#!/usr/bin/env bash
# What one recording after a recall costs through cadhost, in instructions (callgrind): a
# session of 1,000 texts, then ROUNDS rounds of `(torvel)` answered `#cancel` and a text
# recorded (one of the 1,000, moved to the head, or a new one), against the same session
# without the recorded texts. The difference of CHistoryRecorder::addEntry's inclusive
# instructions between the two, over ROUNDS, is one recording after a recall, the index's
# catching up with the lent list included.
#
#   bash bench/recordingAfterRecall.sh BUILD_DIR [ROUNDS]
#
# BUILD_DIR holds bin/cadhost and bin/TORVEL.ARX; ROUNDS is 1500 unless told. Needs valgrind.
set -euo pipefail

build=$(cd "${1:?usage: recordingAfterRecall.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-1500}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
command -v valgrind >/dev/null || { echo "recordingAfterRecall.sh: needs valgrind" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$source_dir/tests/session/cases/to.lsp" .

# session KIND: the script, KIND "none" without the recorded texts, "moved" with texts of the
# history, "new" with texts never recorded before.
session() {
    awk -v rounds="$rounds" -v kind="$1" 'BEGIN {
        for (i = 0; i < 1000; i++) printf "(setq v%d %d)\n", i, i
        for (i = 0; i < rounds; i++) {
            print "(torvel)"
            print "#cancel"
            if (kind == "moved") printf "(setq v%d %d)\n", (i * 7) % 1000, (i * 7) % 1000
            if (kind == "new") printf "(setq w%d %d)\n", i, i
        }
    }' > "$1.scr"
}

# Inclusive instructions of CHistoryRecorder::addEntry in the session of KIND.
recorder_cost() {
    valgrind --tool=callgrind --callgrind-out-file="$1.out" "$build/bin/cadhost" --encoding UTF-8 \
        --raw --load-lisp to.lsp "$1.scr" > /dev/null 2> "$1.log"
    callgrind_annotate --inclusive=yes --threshold=100 "$1.out" 2>> annotate.log |
        awk '!found && index($0, ":CHistoryRecorder::addEntry(") { gsub(",", "", $1); print $1; found = 1 }'
}

for kind in none moved new; do
    session "$kind"
done
base=$(recorder_cost none)
for kind in moved new; do
    cost=$(recorder_cost "$kind")
    awk -v kind="$kind" -v cost="$cost" -v base="$base" -v n="$rounds" 'BEGIN {
        printf "a recording after a recall, the text %s: %.0f instructions\n", kind, (cost - base) / n
    }'
done
