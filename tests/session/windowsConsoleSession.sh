#!/usr/bin/env bash
# A whole session typed at cadhost.exe's console under Wine (Wine's console on a tmux
# terminal): cadhost's line editor with its input history and Tab's completion, Ctrl-C
# cancelling a line, a running expression and the picker dialog, Korean texts in the
# console's code page drawn after their prompt, and the picker dialog, owned by the
# console's window on the virtual display, chosen from with the keyboard, its text then
# edited at RE's prompt, and opened by Ctrl-R on the line typed with its text put back on
# the line; the input history kept for the next session in the local application data
# folder, where Tab completes Korean drawing names, a pasted block runs at Enter (Ctrl-C in
# it dropping its rest), Alt-R searches the history and a line that scrolls the screen is
# edited; and a console in EUC-KR, whose history file CADHOST_HISTFILE names.
# Usage: windowsConsoleSession.sh CADHOST.EXE EXAMPLES [WINE...]
# Needs a display (DISPLAY, as scripts/run-tests.sh windows gives one) and xdotool to type
# at the dialog; exits 77 without them.
set -u
cadhost="$1"
examples="$2"
shift 2
wine=("$@")
[ ${#wine[@]} -gt 0 ] || wine=(wine)

. "$(dirname "$0")/../support/tmuxHarness.sh" windows_console_session
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null 2>&1; then
    echo "SKIP: the picker dialog needs a display and xdotool to be typed at"
    exit 77
fi

# The picker dialog whose title matches the pattern, its window in $dialog; false while
# there is none.
dialog_titled() {
    dialog=$(xdotool search --name "$1" 2>/dev/null | head -1)
    [ -n "$dialog" ]
}
no_dialog_titled() { ! xdotool search --name "$1" >/dev/null 2>&1; }
circle_ran_twice() { [ "$(joined_screen | grep -c '^Command: CIRCLE$')" -ge 2 ]; }
# The line typed last has been read: the console's cursor has left it for the next line.
line_read() {
    last_screen_line_is "$1" && [ "$(tmuxc display -p -t "${session:-session}" '#{cursor_x}')" = 0 ]
}

cp "$examples/startup.lsp" "$examples/commands.lsp" "$examples/ZUV_DCL.CFG" "$work/"
# The input history file where cadhost.exe keeps it, in the Wine prefix's local application
# data folder: removed first, so that the first session starts without one.
local_data=$("${wine[@]}" cmd /c echo %LOCALAPPDATA% </dev/null 2>/dev/null | tr -d '\r')
history_file=$("${wine[@]}" winepath -u "$local_data\\cadhost\\history" </dev/null 2>/dev/null)
[ -n "$local_data" ] && [ -n "$history_file" ] || fail "Wine names no local application data folder"
rm -f "$history_file"
keep_server
tmuxc new-session -d -s session -x 110 -y 40 -c "$work" \
    "env LANG=${utf8:-C.UTF-8} DISPLAY=$DISPLAY $(printf '%q ' "${wine[@]}") $(printf '%q' "$cadhost") --load-lisp startup.lsp --load-lisp commands.lsp; echo \"cadhost ended: \$?\"; sleep 3600"

await_line '^Command: *$' "cadhost shows no prompt"
type_line "LINE"
type_line "CIRCLE"
type_line "(setq radius 25)"
await_line '^25$' "the LISP value of a typed line is not shown"

# Up brings back the line typed last, from cadhost's own input history; Ctrl-C drops it,
# and the next line runs as typed.
tmuxc send-keys -t session Up
await_line '^Command: \(setq radius 25\)$' "Up does not bring back the last line"
tmuxc send-keys -t session C-c
await_line '^\*Cancel\*$' "Ctrl-C does not cancel the line"
type_line '(strcat "도면" "1")'
await_line '^"도면1"$' "a Korean text does not come back in the console's code page"
# The line stays where it was typed, after the prompt, whatever cells the console gives a
# Hangul syllable.
screen_has_line '^Command: \(strcat "도면" "1"\)$' || fail "the Korean line is not drawn after its prompt"

# TO opens the dialog on the four texts; a filter typed there and Enter choose CIRCLE,
# which runs again.
type_line "TO"
await dialog_titled '^History \(4 of 4\)' || fail "no picker dialog with the four texts opens"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool type --delay 50 "cir"
await dialog_titled '^History \(1 of 4\)'
xdotool key Return
# CIRCLE runs a second time, once the dialog is gone.
await circle_ran_twice || fail "the text chosen in the dialog does not run"

# Ctrl-C at the console while the dialog is open cancels the pick, as Esc does, and nothing
# after it: the next line runs.
type_line "TO"
await dialog_titled '^History \(' || fail "TO opens no picker dialog"
tmuxc send-keys -t session C-c
await no_dialog_titled '^History \(' || fail "Ctrl-C does not cancel the picker dialog"
type_line "(+ 4 5)"
await_line '^9$' "the line after a dialog cancelled by Ctrl-C does not run"
screen_has_line '^; error: Function cancelled$' && fail "Ctrl-C at the dialog cancels what follows"

# Ctrl-R at the prompt opens the dialog with the line typed so far as its filter; the text
# chosen there comes back on the line unrun, and is edited before Enter runs it.
tmuxc send-keys -t session -l -- 'strc'
tmuxc send-keys -t session C-r
await dialog_titled '^History \(1 of ' || fail "Ctrl-R opens no picker dialog filtered by the line"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key Return
await_line '^Command: \(strcat "도면" "1"\)$' "Ctrl-R does not put the chosen text on the line"
tmuxc send-keys -t session Left Left BSpace
tmuxc send-keys -t session -l -- '2'
tmuxc send-keys -t session Enter
await_line '^"도면2"$' "the text that Ctrl-R put on the line is not edited before it runs"
screen_has_line '^Command: \(strcat "도면" "2"\)$' || fail "the edited Korean line is not drawn after its prompt"

# Tab lists the LISP functions that it cannot choose between, completes a name as far as
# the names agree (strcat, strcase), and a command's name whole, with a blank after it.
tmuxc send-keys -t session -l -- '(str'
tmuxc send-keys -t session Tab
await_line '^strcase  strcat  strlen$' "Tab does not list the names that it cannot choose between"
tmuxc send-keys -t session -l -- 'c'
tmuxc send-keys -t session Tab
await_line '^Command: \(strca$' "Tab does not complete a LISP function's name"
tmuxc send-keys -t session -l -- 't "a" "b")'
tmuxc send-keys -t session Enter
await_line '^"ab"$' "the completed line does not run"
tmuxc send-keys -t session -l -- 'draw'
tmuxc send-keys -t session Tab
tmuxc send-keys -t session Enter
await_line '^Open drawings: Drawing1 \(current\)$' "Tab does not complete a command's name"

# RE: the text chosen in the dialog is on the line at Up, to be edited, and the edited text
# runs.
type_line "RE"
await dialog_titled '^History \(' || fail "RE opens no picker dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool type --delay 50 "radius"
await dialog_titled '^History \(1 of '
xdotool key Return
await_line '^Edited text \(Up to edit it, Enter keeps it\): *$' "RE does not ask for the edited text"
tmuxc send-keys -t session Up
await_line '^Edited text \(Up to edit it, Enter keeps it\): \(setq radius 25\)$' \
    "Up at RE's prompt does not bring the recalled text"
tmuxc send-keys -t session Left BSpace BSpace
tmuxc send-keys -t session -l -- '30'
tmuxc send-keys -t session Enter
await_line '^30$' "the edited text does not run"

# Ctrl-C cancels a LISP expression that would never end, and the session goes on.
type_line "(while T)"
await line_read 'Command: (while T)' || fail "the endless expression is not read"
tmuxc send-keys -t session C-c
await_line '^; error: Function cancelled$' "Ctrl-C does not cancel a running expression"
type_line "(+ 1 2)"
await_line '^3$' "the session does not go on after a cancelled expression"
type_line "QUIT"
await_line '^cadhost ended: 0$' "QUIT does not end the session with status 0"

# The session's lines are in the history file, in UTF-8, and Up at a new session brings
# them back, the newest first.
grep -qxF '(strcat "도면" "1")' "$history_file" 2>/dev/null ||
    fail "the history file $history_file does not hold the session's lines in UTF-8"
session=again
tmuxc new-session -d -s again -x 110 -y 20 -c "$work" \
    "env LANG=${utf8:-C.UTF-8} DISPLAY=$DISPLAY $(printf '%q ' "${wine[@]}") $(printf '%q' "$cadhost") --no-module; echo \"cadhost ended: \$?\"; sleep 3600"
await_line '^Command: *$' "the second session shows no prompt"
tmuxc send-keys -t again Up
await_line '^Command: QUIT$' "Up at a new session does not bring back the last session's last line"
tmuxc send-keys -t again Up
await_line '^Command: \(\+ 1 2\)$' "Up again does not bring back the line before it"
tmuxc send-keys -t again Enter
await_line '^3$' "the line brought back from the last session does not run"
# Tab completes a drawing's name outside ASCII in the console's encoding, which is not the
# host's code page: as far as two names agree, and lists them when it cannot choose.
type_line "OPEN 도면2"
await_line '^도면2 is the current drawing\.$' "a Korean name opens no drawing"
type_line "OPEN 도면3"
await_line '^도면3 is the current drawing\.$' "a second Korean name opens no drawing"
tmuxc send-keys -t again -l -- 'SWITCH 도'
tmuxc send-keys -t again Tab
await_line '^Command: SWITCH 도면$' "Tab does not complete a Korean name as far as the names agree"
tmuxc send-keys -t again Tab
await_line '^도면2  도면3$' "Tab does not list the Korean names in the console's encoding"
tmuxc send-keys -t again -l -- '2'
tmuxc send-keys -t again Enter
await_line '^도면2 is the current drawing\.$' "the completed Korean name does not switch"
# A line that runs past the screen's last row scrolls the screen, and an edit at its start
# is drawn there.
for n in 1 2 3 4 5 6 7 8 9 10 11 12; do
    type_line "(+ $n 100)"
done
await_line '^112$' "the lines before the long line do not run"
long=$(printf 'A%.0s' $(seq 130))
tmuxc send-keys -t again -l -- "(strle \"$long\")"
await_line 'AAAA"\)$' "the long line is not drawn"
# Left back to the start of the line: "AA...A")" and the quote before it.
tmuxc send-keys -t again -N 134 Left
tmuxc send-keys -t again -l -- 'n'
tmuxc send-keys -t again Enter
await_line '^130$' "the long line does not run as edited"
screen_has_line '^Command: \(strlen "A+$' || fail "the long line is not drawn as edited where it scrolled"
# A pasted block stands on the line whole, and runs line by line at Enter, each line shown at
# its prompt as it starts and brought back by Up, as with Readline's bracketed paste. At the
# screen's last row its line ends scroll the screen, and an edit after them is drawn where
# it belongs.
tmuxc set-buffer -b block -- "$(printf '(setq a 40)\n(setq b (+ a 1))\n(+ a b)')"
tmuxc paste-buffer -d -b block -t again
await_line '^\(\+ a b\)$' "the pasted block is not on the line"
screen_has_line '^Command: \(setq b \(\+ a 1\)\)$' && fail "the pasted block runs before Enter"
tmuxc send-keys -t again BSpace BSpace
tmuxc send-keys -t again -l -- 'a)'
await_line '^\(\+ a a\)$' "the edit of the pasted block is not drawn on its last line"
tmuxc send-keys -t again Enter
await_line '^Command: \(setq b \(\+ a 1\)\)$' "the pasted block's third line is not run at its prompt"
await_line '^80$' "the pasted block's last line does not run as edited"
tmuxc send-keys -t again Up
await_line '^Command: \(\+ a a\)$' "Up does not bring back the pasted block's last line"
tmuxc send-keys -t again Escape
# Alt-R searches the input history for the line typed, where Readline's Alt-R does on Linux;
# again, it goes on to older lines.
tmuxc send-keys -t again -l -- 'setq'
tmuxc send-keys -t again M-r
await last_screen_line_is 'Command: (setq b (+ a 1))' ||
    fail "Alt-R does not bring back the newest line that holds the text typed"
tmuxc send-keys -t again M-r
await last_screen_line_is 'Command: (setq a 40)' || fail "Alt-R again does not go on to an older line"
tmuxc send-keys -t again Escape
# Ctrl-C while a line of a pasted block runs cancels it and the rest of the block, as on
# Linux, and the next line typed runs alone; a NUL in the block is dropped, and only it.
printf '(princ "a\0b")\n(while T)\n(princ "rest")\n(princ "more")' >"$work/block"
tmuxc load-buffer -b cancelled "$work/block"
tmuxc paste-buffer -d -b cancelled -t again
await_line '^\(princ "more"\)$' "the block to cancel is not on the line"
tmuxc send-keys -t again Enter
await_line '^ab"ab"$' "the block's first line does not run whole without its NUL"
await line_read 'Command: (while T)' || fail "the block's endless line does not run"
tmuxc send-keys -t again C-c
await_line '^; error: Function cancelled$' "Ctrl-C does not cancel the block's running line"
type_line '(princ "next")'
await_line '^next"next"$' "the line typed after the cancelled block does not run"
screen_has_line '^Command: \(princ "(rest|more)"\)$|^(rest|more)"' && fail "the rest of the block runs after Ctrl-C"
type_line "QUIT"
await_line '^cadhost ended: 0$' "QUIT does not end the second session with status 0"

# A console in EUC-KR, which Windows converts as code page 949: Korean in and out.
session=euc_kr
tmuxc new-session -d -s euc_kr -x 110 -y 20 -c "$work" \
    "env LANG=${utf8:-C.UTF-8} DISPLAY=$DISPLAY CADHOST_HISTFILE=ιστορικό $(printf '%q ' "${wine[@]}") $(printf '%q' "$cadhost") --no-module --encoding EUC-KR; echo \"cadhost ended: \$?\"; sleep 3600"
await_line '^Command: *$' "cadhost in EUC-KR shows no prompt"
type_line '(strcat "도면" "1")'
await_line '^"도면1"$' "a Korean text does not come back at an EUC-KR console"
type_line "QUIT"
await_line '^cadhost ended: 0$' "QUIT does not end the EUC-KR session with status 0"
[ "$(cat "$work/ιστορικό" 2>/dev/null)" = '(strcat "도면" "1")
QUIT' ] || fail "the history file that CADHOST_HISTFILE names does not hold the EUC-KR console's lines in UTF-8"
echo "PASS: a session typed at the Windows console, with the picker dialog"
