# Shared set-up of the tests that drive a program in a real terminal under tmux. Source it
# with the name of the test: it exits 77 when tmux is missing, and otherwise gives a work
# folder $work, a private tmux server reached with tmuxc, and a trap that ends both.
# Usage: . tmuxHarness.sh NAME

if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed, so $1 cannot be tried in a terminal"
    exit 77
fi

work=$(mktemp -d)
socket="$1-$$"
echo "set -g status off" >"$work/tmux.conf"
# A tmux client started without TERM refuses to run.
export TERM=${TERM:-xterm-256color}

tmuxc() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
    tmux -L "$socket" kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
