#!/usr/bin/env bash
# Drawings at a real terminal under tmux: Ctrl-C where OPEN asks for a name cancels the
# command (the reactors hear commandCancelled) and gives the command prompt back, a name
# typed at that prompt opens the drawing, and the history holds the one text OPEN.
#
# Usage: interactiveDrawings.sh CADHOST
# Exits 77 when tmux is not installed.

set -u

cadhost=${1:?usage: interactiveDrawings.sh CADHOST}
cadhost=$(realpath "$cadhost")
. "$(dirname "$0")/../support/tmuxHarness.sh" cadhost-drawings

cat >"$work/run.sh" <<SCRIPT
cd '$work'
export TERM=xterm-256color ${utf8:+LANG=$utf8 LC_ALL=$utf8}
'$cadhost' --trace-messages
echo "cadhost ended with \$?" >'$work/status'
sleep 3600
SCRIPT

tmuxc new-session -d -s session -x 100 -y 40 "bash '$work/run.sh'" || {
    echo "tmux could not start a session"
    exit 1
}

await_line '^Trace: kLoadDwgMsg to TORVEL.ARX in Drawing1: kRetOK$' "the module hears the first drawing"
await_prompt
type_line OPEN
await_line '^Drawing to open:' "OPEN asks for a name"
tmuxc send-keys -t session C-c
await_line '^Trace: commandCancelled\("OPEN"\)$' "Ctrl-C cancels the command the reactors see"
await_prompt
type_line OPEN
await_line '^Drawing to open:' "OPEN asks again"
type_line plan
await_line '^Trace: kLoadDwgMsg to TORVEL.ARX in plan: kRetOK$' "the name typed opens the drawing"
await_line '^plan is the current drawing\.$' "and makes it current"
await_prompt
type_line "(torvel)"
await_line '^History \(1 of 1\)' "the history holds OPEN once, though it started twice"
await_line '^> OPEN$' "OPEN is the text it holds"
tmuxc send-keys -t session Escape
await_line '^nil$' "a cancelled picker gives nil"
await_prompt
type_line QUIT
await_line '^Trace: kQuitMsg to TORVEL.ARX: kRetOK$' "QUIT tells the module"
expect_clean_end
echo "interactive drawings: all steps passed"
