# Shared set-up of the tests that drive a program in a real terminal under tmux. Source it
# with the name of the test: it exits 77 when tmux is missing, and otherwise gives a work
# folder $work, a private tmux server reached with tmuxc, a trap that ends both, a UTF-8
# locale in $utf8 (empty when the machine has none), and the steps below, which act on the
# tmux session named by $session ("session" unless the test sets it).
# Usage: . tmuxHarness.sh NAME

if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed, so $1 cannot be tried in a terminal"
    exit 77
fi

work=$(mktemp -d)
socket="$1-$$"
# cadhost keeps its input history in the user's state folder: here the work folder's, never
# the user's own. The tmux server started below passes it on to every session.
export XDG_STATE_HOME="$work/state"
echo "set -g status off" >"$work/tmux.conf"
# A tmux client started without TERM refuses to run.
export TERM=${TERM:-xterm-256color}

tmuxc() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
    tmux -L "$socket" kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

utf8=$(locale -a 2>/dev/null | grep -i -x -m1 -E 'C\.utf-?8')
if [ -z "$utf8" ]; then
    utf8=$(locale -a 2>/dev/null | grep -i -m1 -E '\.utf-?8$')
fi

# Starts an idle session that keeps the server up between scenarios: a server that exits
# with its last session races the next scenario's start.
keep_server() {
    tmuxc new-session -d -s keep "sleep 3600" || {
        echo "tmux could not start a server"
        exit 1
    }
}

# fail WHY: ends a scenario's subshell with the reason and the screen.
fail() {
    echo "  $*"
    echo "  screen:"
    tmuxc capture-pane -p -t "${session:-session}" 2>/dev/null | sed 's/^/  | /'
    exit 1
}

screen() { tmuxc capture-pane -p -t "${session:-session}" | sed 's/[[:space:]]*$//'; }
# The screen with lines that the terminal wrapped joined again.
joined_screen() { tmuxc capture-pane -p -J -t "${session:-session}" | sed 's/[[:space:]]*$//'; }

# How long a step waits for the screen state it needs: 20 s, since a loaded machine may be
# slow; TORVEL_TERMINAL_WAIT=SECONDS shortens it where a state that never comes must cost
# little (the mutation run).
wait_tenths=$((${TORVEL_TERMINAL_WAIT:-20} * 10))

# Waits for a check to pass, trying every 0.1 s, for as long as a step waits.
await() {
    local i
    for ((i = 0; i < wait_tenths; i++)); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

screen_has_line() { joined_screen | grep -q -E -- "$1"; }

# await_line PATTERN WHAT: waits for a line of the screen to match PATTERN, or ends the
# test with WHAT and the screen.
await_line() {
    if ! await screen_has_line "$1"; then
        echo "FAIL: $2"
        echo "screen:"
        joined_screen | sed 's/^/  | /'
        exit 1
    fi
}

# The last line of the screen that is not empty is the text.
last_screen_line_is() { [ "$(joined_screen | sed '/^$/d' | tail -n 1)" = "$1" ]; }

# await_prompt [PROMPT]: waits for the prompt (cadhost's "Command:" unless given) to wait
# for a line with nothing typed, as the screen's last line, or ends the test with the
# screen. A line typed before it would race what runs before it.
await_prompt() {
    local prompt=${1:-Command:}
    if ! await last_screen_line_is "$prompt"; then
        echo "FAIL: expected the prompt \"$prompt\" to wait for a line"
        echo "screen:"
        joined_screen | sed 's/^/  | /'
        exit 1
    fi
}

type_line() {
    tmuxc send-keys -t "${session:-session}" -l -- "$1"
    tmuxc send-keys -t "${session:-session}" Enter
}

# run NAME FUNCTION [ARGS...]: one scenario, in a subshell on a tmux session of its own
# ($session), counted in $count and, when it fails, in $failures.
count=0
failures=0
run() {
    local name=$1
    shift
    count=$((count + 1))
    session="s$count"
    if ("$@"); then
        echo "ok   $name"
    else
        echo "FAIL $name"
        failures=$((failures + 1))
    fi
    tmuxc kill-session -t "$session" >/dev/null 2>&1
}

# expect_clean_end: waits up to half a step's wait (10 s) for the session's script to write
# $work/status, and ends the test unless cadhost ended with 0.
expect_clean_end() {
    local i status
    for ((i = 0; i < wait_tenths / 2; i++)); do
        [ -f "$work/status" ] && break
        sleep 0.1
    done
    status=$(cat "$work/status" 2>/dev/null)
    if [ "$status" != "cadhost ended with 0" ]; then
        echo "FAIL: the session should end cleanly, got: ${status:-no end}"
        screen | sed 's/^/  | /'
        exit 1
    fi
}
