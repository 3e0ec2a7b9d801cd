#!/usr/bin/env bash
# The terminal picker opened again and again under valgrind holds on to nothing more: a
# session that opens it a hundred times (by TO and by Ctrl-R, inline and on the whole
# screen, with a filter typed and the terminal resized while it is open) ends with no
# memory error, and holds as many bytes at its end, and has lost as many, as a session that
# opens it twice. What a first opening leaves for the rest of the process (the terminal
# library's cache of parsed capability strings, once per string) is the same in both.
#
# Usage: pickerValgrindTest.sh CADHOST EXAMPLES_DIR [OPENINGS]
# Exits 77 when tmux or valgrind is missing or cannot start.

set -u

cadhost=${1:?usage: pickerValgrindTest.sh CADHOST EXAMPLES_DIR [OPENINGS]}
examples=${2:?usage: pickerValgrindTest.sh CADHOST EXAMPLES_DIR [OPENINGS]}
openings=${3:-100}
cadhost=$(realpath "$cadhost")
examples=$(realpath "$examples")
if ! command -v valgrind >/dev/null 2>&1 || ! valgrind --quiet true >/dev/null 2>&1; then
    echo "SKIP: valgrind is missing or cannot start here"
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/tmuxHarness.sh" picker-valgrind
keep_server
cp "$examples/startup.lsp" "$examples/ZUV_DCL.CFG" "$work/"

send() { tmuxc send-keys -t "$session" "$@"; }
picker_open() { screen_has_line '^Filter:'; }
picker_closed() { ! screen_has_line '^Filter:'; }

# lost HEIGHT OPENINGS: runs the session and prints the bytes in use at its end and those
# lost, definitely and possibly; fails on a memory error or a block definitely lost.
lost() {
    local height=$1 count=$2 log="$work/$session.log" i
    {
        echo "cd '$work'"
        echo "export CADHOST_PICKER_HEIGHT=$height"
        printf '%q ' valgrind --error-exitcode=1 --leak-check=full \
            --show-leak-kinds=definite,possible --errors-for-leak-kinds=definite \
            --suppressions="$here/../session/valgrind.supp" --log-file="$log" \
            "$cadhost" --load-lisp startup.lsp
        echo
        echo "echo \"cadhost ended with \$?\" >'$work/$session.status'"
        echo "exec sleep 600"
    } >"$work/$session.sh"
    tmuxc new-session -d -s "$session" -x 80 -y 24 \
        "env -u LINES -u COLUMNS TERM=xterm-256color LANG=$utf8 LC_ALL=$utf8 bash '$work/$session.sh'" ||
        fail "tmux could not start a session"
    await_prompt
    type_line LINE
    await_prompt
    for ((i = 0; i < count; i++)); do
        if ((i % 2 == 0)); then
            type_line TO
        else
            send C-r
        fi
        await picker_open || fail "expected the picker, opening $((i + 1))"
        tmuxc send-keys -t "$session" -l -- "li"
        if ((i % 4 < 2)); then
            tmuxc resize-window -t "$session" -x 70 -y 20
        else
            tmuxc resize-window -t "$session" -x 80 -y 24
        fi
        send Escape
        await picker_closed || fail "expected the picker closed, opening $((i + 1))"
        # Back at Readline's prompt before the next key: a terminal still in its own line
        # mode would take Ctrl-U and Ctrl-R as its kill and reprint characters.
        await_prompt
        send C-u
    done
    await_prompt
    type_line QUIT
    await test -s "$work/$session.status" || fail "cadhost did not end"
    if ! grep -q "ended with 0" "$work/$session.status"; then
        sed 's/^/  | /' "$log" | head -n 60
        fail "valgrind found a memory error, or cadhost failed: $(cat "$work/$session.status")"
    fi
    # No summary line means nothing was lost at all.
    local held definitely possibly
    held=$(sed -n 's/.*in use at exit: \([0-9,]*\) bytes.*/\1/p' "$log")
    definitely=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$log")
    possibly=$(sed -n 's/.*possibly lost: \([0-9,]*\) bytes.*/\1/p' "$log")
    echo "in use at exit ${held:-0}, definitely lost ${definitely:-0}, possibly ${possibly:-0}"
}

compare() {  # compare HEIGHT NAME: two openings and many leave the same lost
    local height=$1 few many
    session="few-$2"
    few=$(lost "$height" 2) || { echo "$few"; exit 1; }
    session="many-$2"
    many=$(lost "$height" "$openings") || { echo "$many"; exit 1; }
    if [ "$few" != "$many" ]; then
        echo "FAIL ($height): after 2 openings: $few; after $openings: $many"
        exit 1
    fi
    echo "ok   $openings openings ($height) hold what 2 do: $many"
}
compare 40% inline
compare 100% whole
