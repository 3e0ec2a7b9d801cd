#!/usr/bin/env bash
# A whole interactive session in a real terminal under tmux: lines typed and edited with
# Readline, TO opening the terminal picker, a filtered choice that runs again, a cancelled
# (torvel), Readline's own history after the picker gave the terminal back, and QUIT.
#
# Usage: interactiveSession.sh CADHOST EXAMPLES_DIR
# Exits 77 when tmux is not installed.

set -u

cadhost=${1:?usage: interactiveSession.sh CADHOST EXAMPLES_DIR}
examples=${2:?usage: interactiveSession.sh CADHOST EXAMPLES_DIR}
cadhost=$(realpath "$cadhost")
examples=$(realpath "$examples")
. "$(dirname "$0")/../support/tmuxHarness.sh" cadhost

cp "$examples/startup.lsp" "$examples/ZUV_DCL.CFG" "$work/"
cat >"$work/run.sh" <<SCRIPT
cd '$work'
export TERM=xterm-256color ${utf8:+LANG=$utf8 LC_ALL=$utf8}
'$cadhost' --load-lisp startup.lsp
echo "cadhost ended with \$?" >'$work/status'
sleep 3600
SCRIPT

tmuxc new-session -d -s session -x 100 -y 30 "bash '$work/run.sh'" || {
    echo "tmux could not start a session"
    exit 1
}

await_line '^ZUV portions created on ' "the module announces itself"
# Each line is typed once the prompt waits for it, after the last one has run.
await_prompt
type_line LINE
await_line '^Command: LINE$' "the line typed"
await_prompt
# Readline edits the line: a wrong letter rubbed out before Enter.
tmuxc send-keys -t session -l -- "circlx"
await_line '^Command: circlx$' "the wrong letter on the line"
tmuxc send-keys -t session BSpace
tmuxc send-keys -t session -l -- "e"
await_line '^Command: circle$' "the line mended"
tmuxc send-keys -t session Enter
await_prompt
type_line "(setq r 5)"
await_line '^5$' "a LISP expression shows its value"
await_prompt

type_line TO
await_line '^History \(3 of 3\)' "TO opens the picker on the whole history"
tmuxc send-keys -t session -l -- "CIR"
await_line '^History \(1 of 3\)' "typing filters the list"
await_line '^> CIRCLE' "the filtered text is selected"
tmuxc send-keys -t session Enter
await_line '^Command: CIRCLE$' "the chosen text runs again as a command"
await_prompt

type_line "(torvel)"
await_line '^> CIRCLE' "the chosen text is now the most recent"
tmuxc send-keys -t session Escape
await_line '^nil$' "a cancelled picker gives nil"
await_prompt

# Readline's own history survives the picker's use of the terminal.
tmuxc send-keys -t session Up
await_line '^Command: \(torvel\)$' "the up arrow recalls the last line typed"
tmuxc send-keys -t session C-u
type_line QUIT
expect_clean_end
echo "interactive session: all steps passed"
