#!/usr/bin/env bash
# cadhost as a person uses it in a real terminal under tmux, one scenario a session: the
# picker after and during a resize, Ctrl-Z and fg, terminals the picker cannot draw on,
# texts the choice cannot take, the exit status, signals at the prompt and in the picker,
# and bad input at the prompt (pastes without their end, NUL bytes, a limit on the history
# file's size). Keys in with send-keys, screen out with capture-pane; every wait is bounded.
#
# Usage: terminalSessionTest.sh CADHOST EXAMPLES_DIR
# Exits 77 when tmux is not installed.

set -u

cadhost=${1:?usage: terminalSessionTest.sh CADHOST EXAMPLES_DIR}
examples=${2:?usage: terminalSessionTest.sh CADHOST EXAMPLES_DIR}
cadhost=$(realpath "$cadhost")
examples=$(realpath "$examples")
# The picker takes the whole screen, where the scenarios find its lines by their numbers;
# the scenarios of the inline picker unset this (in $prelude) for cadhost's default.
export CADHOST_PICKER_HEIGHT=100%
. "$(dirname "$0")/../support/tmuxHarness.sh" cadhost-terminal
keep_server
cp "$examples/startup.lsp" "$examples/commands.lsp" "$examples/ZUV_DCL.CFG" "$work/"

session=""

expect() {  # expect PATTERN WHAT: a line of the screen matches PATTERN
    await screen_has_line "$1" || fail "expected $2 (a line matching: $1)"
}
last_line_is() { [ "$(screen | sed '/^$/d' | tail -n 1)" = "$1" ]; }
line_is() { [ "$(screen | sed -n "$1p")" = "$2" ]; }
expect_line() {  # expect_line N TEXT: screen line N (from 1) is TEXT
    await line_is "$1" "$2" || fail "expected line $1 to be: $2"
}
send() { tmuxc send-keys -t "$session" "$@"; }
type_text() { tmuxc send-keys -t "$session" -l -- "$1"; }

# launch WIDTH HEIGHT TERM [ARGS...]: starts cadhost at the prompt in a terminal of that
# size and type, with startup.lsp loaded, and records the terminal's modes before it and
# after, and its exit status, in $work/$session.*. $prelude, when set, is a line of shell
# run before cadhost (a variable of the environment set or unset).
launch() {
    local width=$1 height=$2 term=$3
    shift 3
    {
        echo "cd '$work'"
        echo "ulimit -c 0"
        echo "${prelude:-}"
        echo "stty -g >'$work/$session.before'"
        printf '%q ' "$cadhost" --load-lisp startup.lsp "$@"
        echo
        echo "status=\$?"
        echo "stty -g >'$work/$session.after'"
        echo "echo \"cadhost ended with \$status\""
        echo "echo \$status >'$work/$session.status'"
        echo "exec sleep 600"
    } >"$work/$session.sh"
    local environment="LANG=$utf8 LC_ALL=$utf8"
    if [ "$term" = "-" ]; then
        environment="-u TERM $environment"
    else
        environment="TERM=$term $environment"
    fi
    tmuxc new-session -d -s "$session" -x "$width" -y "$height" \
        "env -u LINES -u COLUMNS $environment bash '$work/$session.sh'" ||
        fail "tmux could not start a session"
}
start() {  # start WIDTH HEIGHT [ARGS...]
    local width=$1 height=$2
    shift 2
    launch "$width" "$height" xterm-256color "$@"
    expect '^ZUV portions created on ' "the module's announcement"
    expect '^Command:$' "the prompt"
}
# enter LINE: types the line once cadhost's prompt waits for it with nothing typed.
enter() {
    await last_line_is "Command:" || fail "expected the prompt to wait for a line before: $1"
    type_line "$1"
}
resize() { tmuxc resize-window -t "$session" -x "$1" -y "$2" || fail "tmux could not resize"; }

ended() { [ -s "$work/$session.status" ]; }
# expect_end STATUS: cadhost ended with STATUS and left the terminal's modes as it found them.
expect_end() {
    await ended || fail "cadhost did not end"
    local status
    status=$(cat "$work/$session.status")
    [ "$status" = "$1" ] || fail "expected exit status $1, got $status"
    cmp -s "$work/$session.before" "$work/$session.after" ||
        fail "the terminal's modes changed: $(cat "$work/$session.before") -> $(cat "$work/$session.after")"
}
quit() {
    send C-u
    enter QUIT
    expect_end 0
}

# cadhost_pid SHELL: sets pid to the cadhost that the shell's script runs.
cadhost_pid() {
    local script
    script=$(pgrep -P "$1" -x bash) || return 1
    pid=$(pgrep -P "$script" -x cadhost)
}
stopped() { [ "$(sed 's/^.*) \(.\).*$/\1/' "/proc/$1/stat" 2>/dev/null)" = T ]; }

# --- scenarios ------------------------------------------------------------------------

# The picker draws at the terminal's size when it opens, after a resize at the prompt.
resize_before_the_picker() {
    start 100 30
    enter LINE
    resize 70 20
    enter TO
    expect_line 1 "History (1 of 1)                  Enter choose  Esc cancel  Del remove"
    expect_line 2 "Filter:"
    expect_line 3 "> LINE"
    send Escape
    expect '^Command:$' "the prompt after the picker"
    quit
}

# A resize while the picker is open redraws it whole at the new size, in the session's
# first picker and in a later one (PICKS: how many pickers were opened and left before).
resize_in_the_picker() {
    local picks=$1 i
    start 100 30
    enter LINE
    enter CIRCLE
    for ((i = 0; i < picks; i++)); do
        enter "(torvel)"
        expect '^> CIRCLE$' "the picker"
        send Escape
        expect '^nil$' "the cancelled picker"
    done
    enter TO
    expect_line 1 "History (2 of 2)               ^N/^P move  Enter choose  Esc cancel  Del remove  ^_ undo  ^R history"
    resize 60 15
    expect_line 1 "History (2 of 2)        Enter choose  Esc cancel  Del remove"
    expect_line 3 "> CIRCLE"
    resize 90 25
    expect_line 1 "History (2 of 2)     ^N/^P move  Enter choose  Esc cancel  Del remove  ^_ undo  ^R history"
    expect_line 4 "  LINE"
    send Down Enter
    expect '^Command: LINE$' "the chosen text running again"
    quit
}

# Readline edits the line at the terminal's new size after a resize at the prompt, and
# after one while a picker was open: a line longer than the terminal is wide wraps, and
# Ctrl-A then puts the cursor at its start.
resize_at_the_prompt() {
    local long
    long="(strcat \"$(printf 'a%.0s' {1..64})\" \"b\")"
    start 100 30
    resize 60 20
    type_text "$long"
    send C-a
    type_text X
    expect "^Command: X\\(strcat \"a{64}\" \"b\"\\)$" "X at the start of the wrapped line"
    send C-a C-k
    enter TO
    expect '^Filter:$' "the picker"
    resize 50 20
    send Escape
    expect '^Command:$' "the prompt after the picker"
    type_text "$long"
    send C-a
    type_text Y
    expect "^Command: Y\\(strcat \"a{64}\" \"b\"\\)$" "Y at the start of the wrapped line"
    send C-a C-k
    quit
}

# Ctrl-C at getstring's prompt cancels the LISP expression that asked: what follows the
# prompt in it does not run.
cancel_at_getstring() {
    start 80 24
    enter '(progn (getstring "Edit: ") (princ "ran on"))'
    expect '^Edit:$' "getstring's prompt"
    send C-c
    expect '^; error: Function cancelled$' "the cancelled expression"
    ! screen_has_line 'ran on"?$' || fail "the expression went on after the cancel"
    quit
}

# Ctrl-C while a LISP expression runs for ever cancels it as the host does, and the prompt
# takes the next line.
cancel_an_endless_loop() {
    start 80 24
    enter '(while T)'
    expect '^Command: \(while T\)$' "the endless line"
    send C-c
    expect '^; error: Function cancelled$' "the cancelled expression"
    enter '(princ "still here")'
    expect '^still here"still here"$' "the next line's value"
    quit
}

# The text chosen in the picker is in the input history: at RE's prompt Up brings it back
# to edit before it runs.
edit_the_recalled_text() {
    start 80 24 --load-lisp commands.lsp
    enter "(setq radius 25)"
    enter RE
    expect '^Filter:$' "the picker"
    type_text "radius"
    send Enter
    expect '^Edited text \(Up to edit it, Enter keeps it\):$' "RE's prompt"
    send Up
    expect '^Edited text \(Up to edit it, Enter keeps it\): \(setq radius 25\)$' "the recalled text"
    send BSpace BSpace BSpace
    type_line "30)"
    expect '^Command: \(setq radius 30\)$' "the edited text running"
    expect '^30$' "its value"
    quit
}

# Ctrl-Z at the prompt stops cadhost under a shell with job control; after fg the prompt
# shows again with the line as it was, and Readline has the keys again.
# launch_under_a_shell TERM: starts an interactive shell with job control, and cadhost in
# it at the prompt; sets shell and pid to the shell's and cadhost's processes.
launch_under_a_shell() {
    {
        echo "cd '$work'"
        echo "${prelude:-}"
        echo "stty -g >'$work/$session.before'"
        printf '%q ' "$cadhost" --load-lisp startup.lsp
        echo
        echo "status=\$?"
        echo "stty -g >'$work/$session.after'"
        echo "echo \$status >'$work/$session.status'"
    } >"$work/$session.sh"
    tmuxc new-session -d -s "$session" -x 80 -y 24 \
        "env -u LINES -u COLUMNS TERM=$1 LANG=$utf8 LC_ALL=$utf8 PS1='shell$ ' bash --norc --noprofile -i" ||
        fail "tmux could not start a session"
    expect '^shell\$' "the shell's prompt"
    type_line "bash $work/$session.sh"
    expect '^Command:' "cadhost's prompt"
    shell=$(tmuxc list-panes -t "$session" -F '#{pane_pid}')
    await cadhost_pid "$shell" || fail "cadhost's process not found"
}

# stop_and_fg: Ctrl-Z stops cadhost, and fg continues it.
stop_and_fg() {
    send C-z
    expect 'Stopped' "the shell telling that cadhost stopped"
    # The shell tells of the stop of the script that runs cadhost; cadhost stops once it
    # has given the terminal back.
    await stopped "$pid" || fail "cadhost did not stop"
    type_line fg
}

stop_and_continue() {
    local shell pid
    launch_under_a_shell xterm-256color
    enter LINE
    type_text "(setq a"
    stop_and_fg
    await last_line_is "Command: (setq a" || fail "expected the prompt again with the line typed so far"
    type_line " 5)"
    expect '^5$' "the line finished after fg running"
    send Up Up
    await last_line_is "Command: LINE" || fail "expected Readline's history on the up arrow"
    quit
}

# Ctrl-Z and fg at the numbered list of a terminal without cursor control show its prompt
# again, and the list still takes a number.
stop_and_continue_in_the_numbered_list() {
    local shell pid
    launch_under_a_shell dumb
    enter LINE
    enter "(torvel)"
    expect '^   1  LINE$' "the numbered list"
    stop_and_fg
    await last_line_is "Number or text to choose, text to narrow, Enter alone to cancel:" ||
        fail "expected the list's prompt again"
    type_line 1
    expect '^"LINE"$' "the text chosen by its number"
    quit
}

# On a terminal without cursor control (TERM=dumb) the picker is a numbered list that a
# number answers, and the prompt works as before.
numbered_list_on_a_dumb_terminal() {
    launch 80 24 dumb
    expect '^Command:' "the prompt"
    enter LINE
    enter "(setq r 5)"
    enter "(torvel)"
    expect '^The picker shows a numbered list, since the terminal type "dumb" has no cursor control\.$' \
        "the reason for the numbered list"
    expect '^   2  LINE$' "the numbered list"
    type_line 7
    expect '^No text is numbered 7; the texts are numbered 1 to 2\.$' "the number out of range"
    type_line 2
    expect '^"LINE"$' "the text chosen by its number"
    quit
}

# On a terminal without cursor control, Ctrl-R's numbered list starts narrowed by the line
# typed, as the picker's filter starts with it.
numbered_list_starts_with_the_line() {
    launch 80 24 dumb
    expect '^Command:' "the prompt"
    enter LINE
    enter CIRCLE
    enter "(setq r 5)"
    type_text "CIRC"
    send C-r
    await last_line_is "Number or text to choose, text to narrow, Enter alone to cancel:" ||
        fail "expected the numbered list's prompt"
    expect '^   2  CIRCLE$' "CIRCLE in the numbered list"
    ! screen_has_line '^   (1|3)  ' || fail "expected only the texts that CIRC matches"
    type_line 2
    await last_line_is "Command: CIRCLE" || fail "expected CIRCLE on the line"
    quit
}

# Lines that fail at a terminal are shown and typed again; the session still ends with 0,
# by QUIT or by Ctrl-D, and lists no failed lines.
failed_lines_end_well() {
    start 80 24
    enter NOSUCH
    expect '^Unknown command' "the unknown command's message"
    enter "(car)"
    expect '; error: ' "the LISP error"
    if [ "$1" = QUIT ]; then
        enter QUIT
    else
        send C-d
    fi
    expect_end 0
    ! screen_has_line 'failed' || fail "failed lines were listed"
}

# signal_ends NAME PLACE: the signal, sent at the prompt, while the picker is open, or while
# Ctrl-R's picker is (inside Readline's handling of a key), ends cadhost by its usual
# course, with the terminal's modes back as they were.
signal_ends() {
    local name=$1 place=$2
    start 80 24
    enter LINE
    case "$place" in
        picker)
            enter TO
            expect '^History \(1 of 1\)' "the picker"
            ;;
        "Ctrl-R picker")
            type_text "li"
            send C-r
            expect '^Filter: li$' "Ctrl-R's picker"
            ;;
        *) type_text "(setq" ;;
    esac
    local shell pid
    shell=$(tmuxc list-panes -t "$session" -F '#{pane_pid}')
    pid=$(pgrep -P "$shell" -x cadhost) || fail "cadhost's process not found"
    kill -s "$name" "$pid"
    expect_end "$((128 + $(kill -l "$name")))"
}

# Tab after "(" completes a function that takes no arguments to its whole call, and one
# that takes some to its name and a space; the start-up line tells what (_> is.
tab_completes_whole_calls() {
    start 100 30
    expect 'goes on at the \(_> prompt until its parentheses close; Ctrl-C leaves it\.' \
        "the start-up line about the continuation prompt"
    enter "(defun twice (x) (strcat x x))"
    type_text "(tor"
    send Tab
    await last_line_is "Command: (torvel)" || fail "expected (torvel) completed whole"
    send C-u
    type_text "(twi"
    send Tab
    type_text '"ab")'
    send Enter
    expect '^"abab"$' "(twice \"ab\") completed to its name and run"
    type_text "(c:t"
    send Tab
    await last_line_is "Command: (c:to)" || fail "expected (c:to) completed whole"
    send C-u
    # Before a closing parenthesis typed already, the call gets no second one.
    type_text "(tor)"
    send Left Tab
    await last_line_is "Command: (torvel)" || fail "expected (torvel) with one parenthesis"
    send C-e C-u
    quit
}

# Delete in the picker takes the text out of TORVEL.ARX's history for good.
delete_leaves_the_history() {
    start 80 24
    enter LINE
    enter CIRCLE
    enter ZOOM
    enter "(torvel)"
    expect '^History \(3 of 3\)' "the picker on the whole history"
    send Down DC
    expect '^History \(2 of 2\)' "the picker without the removed text"
    send Escape
    expect '^nil$' "the cancelled picker"
    enter "(torvel)"
    await line_is 3 "> ZOOM" || fail "expected ZOOM first"
    await line_is 4 "  LINE" || fail "expected LINE after it, CIRCLE gone"
    send Escape
    quit
}

# Up at a new session's prompt brings back the lines of the last one, from the history
# file in the user's state folder; without that file (--no-history-file, or
# CADHOST_HISTFILE empty) a session's lines stay its own.
history_across_sessions() {
    local first=$session kept=$1 state="export XDG_STATE_HOME='$work/$session.state'"
    local args=()
    prelude=$state
    case "$kept" in
        option) args=(--no-history-file) ;;
        empty) prelude="$state; export CADHOST_HISTFILE=" ;;
    esac
    start 100 30 "${args[@]}"
    enter "(setq kept 7)"
    expect '^7$' "the line's value"
    quit
    session="$first-again"
    prelude=$state
    start 100 30
    send Up
    if [ "$kept" = file ]; then
        # QUIT, then the line before it.
        send Up
        await last_line_is "Command: (setq kept 7)" || fail "expected the last session's line"
        [ -s "$work/$first.state/cadhost/history" ] || fail "no history file in the state folder"
    else
        # What follows Up on the line shows that Up brought nothing back.
        type_text "#"
        await last_line_is "Command: #" || fail "expected no line of the last session"
        send BSpace
        [ ! -e "$work/$first.state/cadhost/history" ] || fail "a history file was written"
    fi
    quit
}

# Tab completes drawing names after SWITCH (the open ones) and OPEN (those opened in the
# session, a closed one among them), blanks and all.
tab_completes_drawing_names() {
    start 100 30
    enter "OPEN site plan"
    expect '^site plan is the current drawing\.$' "the drawing opened"
    type_text "SWITCH dr"
    send Tab
    await last_line_is "Command: SWITCH Drawing1" || fail "expected SWITCH Drawing1 completed"
    send Enter
    expect '^Drawing1 is the current drawing\.$' "the switch"
    enter "SWITCH site plan"
    enter "CLOSE"
    type_text "SWITCH si"
    send Tab
    type_text "#"
    await last_line_is "Command: SWITCH si#" || fail "expected no closed drawing after SWITCH"
    send C-u
    type_text "OPEN site p"
    send Tab
    await last_line_is "Command: OPEN site plan" || fail "expected OPEN site plan completed"
    send C-u
    # A name outside ASCII, which the host holds in its code page, completes and is listed in
    # the terminal's encoding.
    enter "OPEN 도면2"
    enter "OPEN 도면3"
    expect '^도면3 is the current drawing\.$' "the Korean drawings opened"
    type_text "SWITCH 도"
    send Tab
    await last_line_is "Command: SWITCH 도면" || fail "expected SWITCH 도면 completed as far as the names agree"
    send Tab Tab
    expect '^도면2 +도면3$' "the Korean names listed"
    type_text "2"
    send Enter
    expect '^도면2 is the current drawing\.$' "the switch to the completed Korean name"
    quit
}

# LISP's file names, which LISP holds in the host's code page, are opened in the locale's
# encoding: UTF-8 in a UTF-8 locale, and in a locale of plain ASCII (C), where the terminal
# is taken as UTF-8 too; a name that is not there is named as typed.
load_names_outside_ascii() {
    printf '(setq loaded "한국어.lsp")\n' >"$work/한국어.lsp"
    [ "$1" = C ] && prelude="export LANG=C LC_ALL=C"
    start 100 30
    enter '(load "한국어")'
    expect '^"한국어\.lsp"$' "the file loaded by its Korean name"
    enter '(load "없는")'
    expect '^; error: load failed: cannot read 없는\.lsp: No such file or directory$' \
        "the missing file named as typed"
    quit
}

# A block pasted at the prompt (a bracketed paste) runs line by line after Enter, each line
# shown at the prompt as it starts, and each in TORVEL.ARX's history and in the input
# history as if typed; a LISP expression over several lines of it runs as one.
paste_runs_each_line() {
    start 100 30
    tmuxc set-buffer -b block -- "$(printf 'PLINE\nARC\n(setq pasted 3)\n(setq two\n (+ 1 1))')"
    tmuxc paste-buffer -p -d -b block -t "$session"
    expect '^ \(\+ 1 1\)\)$' "the whole block on the line"
    send Enter
    expect '^Command: ARC$' "ARC run as a line of its own"
    expect '^Command: \(setq pasted 3\)$' "the third line run"
    expect '^3$' "its value"
    expect '^\(_>  \(\+ 1 1\)\)$' "the expression's second line at the continuation prompt"
    expect '^2$' "the expression over two lines run as one"
    enter "(torvel)"
    expect '^History \(4 of 4\)' "the picker on every line of the block"
    expect_line 3 "> (setq two"
    expect_line 4 "  (setq pasted 3)"
    expect_line 5 "  ARC"
    expect_line 6 "  PLINE"
    send Escape
    expect '^nil$' "the cancelled picker"
    local recalled
    for recalled in "(torvel)" " (+ 1 1))" "(setq two" "(setq pasted 3)" ARC PLINE; do
        send Up
        await last_line_is "Command: $recalled" || fail "expected Up to bring back: $recalled"
    done
    quit
}

# history_file_refused KIND: an input history file that is a FIFO, a device or in a folder
# that is not there is named with the reason before the banner; the session takes lines,
# and Up brings them back for the session.
history_file_refused() {
    local path why
    case "$1" in
        fifo)
            path="$work/$session.fifo"
            mkfifo "$path"
            why="it is a FIFO, not a regular file"
            ;;
        device)
            path=/dev/null
            why="it is a device, not a regular file"
            ;;
        folder)
            path="$work/$session.nowhere/history"
            why="its folder $work/$session.nowhere does not exist"
            ;;
    esac
    prelude="export CADHOST_HISTFILE='$path'"
    start 100 30
    expect "^cadhost: the input history file $path is not used: $why; the input history is kept for this session only\$" \
        "the file refused with its reason"
    enter "(setq typed 1)"
    expect '^1$' "the line run"
    send Up
    await last_line_is "Command: (setq typed 1)" || fail "expected Up to bring the line back"
    quit
    [ "$1" != fifo ] || [ -p "$path" ] || fail "the FIFO was replaced"
    [ "$1" != folder ] || [ ! -e "$work/$session.nowhere" ] || fail "the folder was made"
}

# A line typed again just after itself is kept once, in the input history (Up passes it
# once) and in its file.
history_keeps_no_run() {
    local file="$work/$session.history"
    prelude="export CADHOST_HISTFILE='$file'"
    start 100 30
    enter LINE
    local i
    for i in 1 2; do
        enter TO
        expect '^Filter:$' "the picker"
        send Escape
        await last_line_is "Command:" || fail "expected the prompt after the picker"
    done
    send Up
    await last_line_is "Command: TO" || fail "expected TO on the first Up"
    send Up
    await last_line_is "Command: LINE" || fail "expected LINE on the second Up, TO only once"
    quit
    [ "$(cat "$file")" = "$(printf 'LINE\nTO\nQUIT')" ] ||
        fail "expected LINE, TO and QUIT once each, got: $(cat "$file")"
}

# refused_line_is_not_kept KIND: a line that Enter refuses, as its text cannot be the host's
# (BYTE: one from the history file holding 0xFF, no character of UTF-8, brought back by Up
# from before the file's last line;
# CHARACTER: one typed with a character that code page 949 has not), is said and left out
# of the history file; the next line is kept.
refused_line_is_not_kept() {
    local file="$work/$session.history" why
    if [ "$1" = byte ]; then
        printf '(princ "\377")\n(setq a 1)\n' >"$file"
        why='the byte 0xFF, which is no character of UTF-8'
    else
        : >"$file"
        why='the character U\+0E01, which code page 949 has not'
    fi
    local before
    before=$(cat "$file")
    prelude="export CADHOST_HISTFILE='$file'"
    start 100 30
    if [ "$1" = byte ]; then
        send Up Up
        send Enter
    else
        enter '(princ "ก")'
    fi
    expect "^The line holds $why; the line is left out\.\$" "the line refused"
    enter '(setq b 2)'
    expect '^2$' "the next line's value"
    quit
    local kept
    kept=$(printf '%s\n(setq b 2)\nQUIT' "$before")
    [ "$(cat "$file")" = "${kept#$'\n'}" ] || fail "expected the refused line left out, got: $(cat -v "$file")"
}

# Ctrl-R at the prompt opens TORVEL.ARX's picker with the line typed so far as its filter,
# through the host's line loop as (torvel), which the module does not record. Enter puts
# the text chosen on the line unrun, for editing; Enter then runs it, and it is in both
# histories as a typed line. Esc gives the line back as it was, its cursor too. Alt-R is
# Readline's own search of the input history.
ctrl_r_puts_the_text_on_the_line() {
    start 100 30
    enter CIRCLE
    enter LINE
    enter "(setq a 1)"
    type_text "cir"
    send C-r
    expect_line 2 "Filter: cir"
    expect_line 3 "> CIRCLE"
    send Enter
    await last_line_is "Command: CIRCLE" || fail "expected CIRCLE on the line"
    # What is typed now goes on the same line: CIRCLE did not run.
    type_text "#"
    await last_line_is "Command: CIRCLE#" || fail "expected CIRCLE still being edited"
    send BSpace Enter
    await last_line_is "Command:" || fail "expected CIRCLE to run and the prompt after it"
    enter "(torvel)"
    expect '^History \(3 of 3\)' "the picker on three texts, (torvel) among none"
    expect_line 3 "> CIRCLE"
    send Escape
    expect '^nil$' "the cancelled picker"
    local recalled
    for recalled in "(torvel)" CIRCLE "(setq a 1)"; do
        send Up
        await last_line_is "Command: $recalled" || fail "expected Up to bring back: $recalled"
    done
    send C-u
    type_text "li"
    send C-a C-r
    expect_line 2 "Filter: li"
    send Escape
    await last_line_is "Command: li" || fail "expected the line as it was after Esc"
    type_text "#"
    await last_line_is "Command: #li" || fail "expected the cursor where it was"
    send C-e C-u M-r
    type_text "LIN"
    expect '^\(reverse-i-search\)`LIN.: LINE$' "Readline's own search on Alt-R"
    send C-g
    quit
}

# enter_many COUNT: types the lines (setq a1 1) to (setq aCOUNT COUNT) at once, and waits
# for the last one's value.
enter_many() {
    local i
    await last_line_is "Command:" || fail "expected the prompt before the lines"
    for ((i = 1; i <= $1; i++)); do
        type_text "(setq a$i $i)"
        send Enter
    done
    expect "^$1\$" "the last line's value"
    await last_line_is "Command:" || fail "expected the prompt after the lines"
}
list_rows() { screen | grep -c -E '^[> ] \(setq a[0-9]+ [0-9]+\)$'; }
list_rows_are() { [ "$(list_rows)" = "$1" ]; }
open_picker() {  # open_picker TO|Ctrl-R: the picker, by TO or by Ctrl-R on the line "a"
    if [ "$1" = TO ]; then
        enter TO
    else
        type_text "a"
        send C-r
    fi
    expect '^Filter: ?a?$' "the picker"
}

# The picker follows the terminal's size whether TO or Ctrl-R opened it: grown from 30 to
# 40 rows, it shows ten texts more, on the whole screen and inline.
picker_grows_with_the_terminal() {
    local opener=$1 height=$2
    prelude="export CADHOST_PICKER_HEIGHT=$height"
    start 80 30
    enter_many 45
    open_picker "$opener"
    local before=28 after=38
    if [ "$height" != 100% ]; then
        before=10 after=14  # 40% of the rows less the filter and the title
    fi
    await list_rows_are "$before" || fail "expected $before texts, not $(list_rows)"
    resize 80 40
    await list_rows_are "$after" || fail "expected $after texts after the resize, not $(list_rows)"
    send Escape
    await last_line_is "Command:$([ "$opener" = TO ] || echo " a")" || fail "expected the prompt"
    quit
}

# By default the picker is inline, as fzf's Ctrl-R widget draws: in 40% of the rows below
# the prompt, the transcript above it still in view. When it closes it leaves nothing, on
# the screen or in the scrollback, and the prompt comes on the picker's first line, after
# the lines that were there before, also when the terminal was resized while it was open.
inline_picker_leaves_nothing() {
    local opener=$1 size=$2
    prelude="unset CADHOST_PICKER_HEIGHT"
    start 80 30
    enter_many 16
    open_picker "$opener"
    await list_rows_are 10 || fail "expected the 10 texts of 12 rows, not $(list_rows)"
    expect '^16$' "the transcript above the picker"
    [ "$(screen | grep -n '' | grep -m1 ':Filter:' | cut -d: -f1)" -gt 3 ] ||
        fail "expected the picker below the transcript"
    if [ "$size" != same ]; then
        resize 80 "$size"
        # 40% of the rows, at least 10, less the filter line and the title
        await list_rows_are "$([ "$size" -gt 30 ] && echo 14 || echo 8)" ||
            fail "expected the picker at its height for $size rows, not $(list_rows) texts"
    fi
    send Escape
    local prompt="Command: a"
    [ "$opener" = TO ] && prompt="Command:"
    await last_line_is "$prompt" || fail "expected the prompt after the picker"
    local seen
    seen=$(tmuxc capture-pane -p -S - -t "$session" | grep -c -E '^(Filter:|History \()')
    [ "$seen" = 0 ] || fail "expected nothing of the picker left, found $seen of its lines"
    if [ "$opener" != TO ]; then
        [ "$(screen | grep -c -x 'Command: a')" = 2 ] ||
            fail "expected the line typed above the prompt that came back"
    else
        expect '^Type to filter, arrows, Enter, or Esc\.$' "the lines before the picker"
    fi
    quit
}

# A key typed right after the Esc that closes the picker (within its wait for the rest of a
# sequence) is not lost: the prompt reads it, a named key as well, whether TO or Ctrl-R
# opened the picker.
esc_then_a_key_is_kept() {
    start 100 30
    enter LINE
    enter TO
    expect '^Filter:$' "the picker"
    send Escape ARC
    await last_line_is "Command: ARC" || fail "expected ARC typed after the Esc on the line"
    send C-r
    expect '^Filter: ARC$' "the picker on the line"
    send Escape Up
    await last_line_is "Command: TO" || fail "expected Up after the Esc to bring back TO"
    # Esc Esc in one burst: the second Esc is the picker's too, and never makes an Alt key
    # of the next key at the prompt (Alt-B there would put Z before the line).
    send C-u
    type_text "ab"
    send C-r
    expect '^Filter: ab$' "the picker on the line"
    send -H 1b 1b
    await last_line_is "Command: ab" || fail "expected the line as it was after Esc Esc"
    type_text "bZ"
    await last_line_is "Command: abbZ" || fail "expected bZ typed after the line"
    quit
}

# send_bytes TEXT: the bytes of TEXT (printf's escapes, \\0 among them) to cadhost as the
# terminal would send them, at once.
send_bytes() {
    local hex
    hex=$(printf "$1" | od -An -v -tx1)
    # shellcheck disable=SC2086 # one argument a byte
    send -H $hex
}

# Whether cadhost has read every byte sent to its terminal: none waits in its input queue.
input_read() {
    python3 - "$(tmuxc display -p -t "$session" '#{pane_tty}')" <<'PY'
import fcntl, os, struct, sys, termios
terminal = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
waiting = struct.unpack("i", fcntl.ioctl(terminal, termios.FIONREAD, b"\0\0\0\0"))[0]
sys.exit(0 if waiting == 0 else 1)
PY
}

# A paste whose end never comes (a terminal cut off in the middle of one): Ctrl-C cancels
# the line, pasted text and all, and the next line typed runs alone; or, when no byte comes
# for a while, the paste is taken as ended, its text on the line to run.
paste_without_its_end() {
    start 100 30
    send_bytes '\033[200~(princ "one")\r(princ "'
    if [ "$1" = C-c ]; then
        # Ctrl-C once the paste is read, as a terminal's comes after it; what is typed right
        # after Ctrl-C is a line of its own.
        await input_read || fail "cadhost did not read the paste"
        send C-c
        type_line '(princ "two")'
        expect '^\*Cancel\*$' "the line cancelled"
        expect '^two"two"$' "the line typed after the cancel running alone"
        ! screen_has_line '^one' || fail "the pasted text ran"
    else
        await last_line_is '(princ "' || fail "expected the paste on the line"
        type_text 'x")'
        send Enter
        expect '^one"one"$' "the first pasted line run"
        expect '^x"x"$' "the second pasted line, finished by what was typed after it, run"
    fi
    quit
}

# Ctrl-C while a line of a pasted block runs cancels it and every line after it in the
# block; the next line typed runs.
cancel_in_a_pasted_block() {
    start 100 30
    tmuxc set-buffer -b block -- "$(printf '(princ "first")\n(while T)\n(princ "rest")\n(princ "more")')"
    tmuxc paste-buffer -p -d -b block -t "$session"
    expect '^\(princ "more"\)$' "the whole block on the line"
    send Enter
    expect '^Command: \(while T\)$' "the endless line of the block"
    send C-c
    expect '^; error: Function cancelled$' "the cancelled line"
    enter '(princ "next")'
    expect '^next"next"$' "the next line typed"
    ! screen_has_line '^Command: \(princ "(rest|more)"\)$|^(rest|more)"' || fail "the rest of the block ran"
    quit
}

# A NUL byte in a pasted line is dropped, and only it: the line runs whole, and so does the
# line after it.
nul_in_a_pasted_line() {
    start 100 30
    send_bytes '\033[200~(princ "a\0b")\r(princ "c")\033[201~'
    await last_line_is '(princ "c")' || fail "expected the block on the line"
    send Enter
    expect '^ab"ab"$' "the first line without the NUL"
    expect '^c"c"$' "the second line"
    enter '(princ "d")'
    expect '^d"d"$' "the next line typed, alone"
    quit
}

# Ctrl-Z at the prompt, then the shell's kill of the stopped job with the signal (which the
# shell follows with SIGCONT): cadhost, the job's only process, ends at once, without fg.
kill_while_stopped() {
    local shell pid
    tmuxc new-session -d -s "$session" -x 80 -y 24 \
        "env -u LINES -u COLUMNS TERM=xterm-256color LANG=$utf8 LC_ALL=$utf8 PS1='shell$ ' bash --norc --noprofile -i" ||
        fail "tmux could not start a session"
    expect '^shell\$' "the shell's prompt"
    type_line "cd '$work'; $(printf '%q' "$cadhost") --load-lisp startup.lsp"
    expect '^Command:' "cadhost's prompt"
    shell=$(tmuxc list-panes -t "$session" -F '#{pane_pid}')
    await eval 'pid=$(pgrep -P "$shell" -x cadhost)' || fail "cadhost's process not found"
    send C-z
    expect 'Stopped' "the shell telling that cadhost stopped"
    await stopped "$pid" || fail "cadhost did not stop"
    type_line "kill -s $1 %1"
    gone() { ! kill -0 "$pid" 2>/dev/null || [ "$(sed 's/^.*) \(.\).*$/\1/' "/proc/$pid/stat" 2>/dev/null)" = Z ]; }
    await gone || fail "cadhost did not end (state $(sed 's/^.*) \(.\).*$/\1/' "/proc/$pid/stat"))"
}

# A limit on a file's size (ulimit -f 4: 4096 bytes) that a line's write would cross fails
# the write as a full disk does: said once, the session goes on and ends with 0, the file as
# it was, no temporary left. APPEND: the file holds 4,092 bytes, and each line is appended;
# FULL: the file holds its thousand lines, so that a line rewrites it.
history_past_the_size_limit() {
    local folder="$work/$session.state" i lines=409
    [ "$1" = full ] && lines=1000
    mkdir -p "$folder"
    {
        for ((i = 0; i < lines; i++)); do
            printf '%09d\n' "$i"
        done
        echo x
    } >"$folder/history"
    cp "$folder/history" "$work/$session.before-history"
    prelude="ulimit -f 4; export CADHOST_HISTFILE='$folder/history'"
    start 100 30
    enter '(setq a 1)'
    expect "^cadhost: cannot write the input history file $folder/history: File too large\$" \
        "the write's error"
    enter '(setq b 2)'
    expect '^2$' "the next line's value"
    quit
    [ "$(grep -c 'File too large' <(screen))" = 1 ] || fail "expected the error said once"
    cmp -s "$folder/history" "$work/$session.before-history" || fail "the history file changed"
    [ -z "$(find "$folder" -name '*.tmp')" ] || fail "a temporary was left: $(ls "$folder")"
}

# Ctrl-R without the module: the prompt says that no picker opens, and the line typed stays.
ctrl_r_without_a_picker() {
    launch 100 30 xterm-256color --no-module
    expect '^Command:$' "the prompt"
    type_text "li"
    send C-r
    expect '^Ctrl-R opens no picker: no application defines \(torvel\)\.$' "the reason"
    ! screen_has_line 'no function definition' || fail "the call of (torvel) failed"
    await last_line_is "Command: li" || fail "expected the line as it was"
    quit
}

# --- the table ------------------------------------------------------------------------

run "the picker opens at the size of a terminal resized at the prompt" resize_before_the_picker
run "the picker redraws when the terminal is resized while it is open" resize_in_the_picker 0
run "a later picker of the session redraws at a resize as well" resize_in_the_picker 2
run "Readline edits at the new size after a resize" resize_at_the_prompt

run "TERM=dumb: the picker is a numbered list" numbered_list_on_a_dumb_terminal
run "TERM=dumb: Ctrl-R's numbered list starts with the line typed" numbered_list_starts_with_the_line
for opener in TO Ctrl-R; do
    for height in 100% 40%; do
        run "the $opener picker ($height) grows with the terminal" \
            picker_grows_with_the_terminal "$opener" "$height"
    done
    for size in same 40 20; do
        run "the inline $opener picker leaves nothing behind (resized: $size)" \
            inline_picker_leaves_nothing "$opener" "$size"
    done
done
run "failed lines at a terminal, then QUIT: exit status 0" failed_lines_end_well QUIT
run "failed lines at a terminal, then Ctrl-D: exit status 0" failed_lines_end_well C-d
for name in TERM HUP QUIT; do
    for place in prompt picker "Ctrl-R picker"; do
        run "SIG$name at the $place gives the terminal back" signal_ends "$name" "$place"
    done
done
run "Tab completes whole calls of functions without arguments" tab_completes_whole_calls
run "Tab completes drawing names after SWITCH and OPEN" tab_completes_drawing_names
run "Up at a new session's prompt brings back the last session's lines" history_across_sessions file
run "--no-history-file keeps a session's lines its own" history_across_sessions option
run "CADHOST_HISTFILE empty keeps a session's lines its own" history_across_sessions empty
for locale in UTF-8 C; do
    run "(load) opens a file named outside ASCII in the $locale locale's encoding" \
        load_names_outside_ascii "$locale"
done
run "A pasted block runs line by line, each line in both histories" paste_runs_each_line
for kind in fifo device folder; do
    run "An input history file that cannot be used ($kind) is said, and the session goes on" \
        history_file_refused "$kind"
done
run "A line typed again after itself is kept once, at Up and in the history file" history_keeps_no_run
for kind in byte character; do
    run "A line refused for its $kind is left out of the history file" \
        refused_line_is_not_kept "$kind"
done
run "Delete in the picker removes the text from the history" delete_leaves_the_history
run "Ctrl-C at getstring's prompt cancels the expression" cancel_at_getstring
run "Ctrl-C cancels an endless LISP loop, and the session goes on" cancel_an_endless_loop
run "Up at RE's prompt brings back the text chosen, to edit" edit_the_recalled_text
run "Ctrl-R opens the picker on the line typed and puts the text chosen on it" \
    ctrl_r_puts_the_text_on_the_line
run "A key typed right after the Esc that closes the picker reaches the prompt" \
    esc_then_a_key_is_kept
run "Ctrl-Z and fg at the prompt give the prompt and the line back" stop_and_continue
run "Ctrl-Z and fg at the numbered list give its prompt back" stop_and_continue_in_the_numbered_list

run "Ctrl-C ends a paste that never ends, and cancels its line" paste_without_its_end C-c
run "A paste that never ends is taken as ended after a pause" paste_without_its_end pause
run "Ctrl-C in a pasted block cancels the rest of the block" cancel_in_a_pasted_block
run "A NUL in a pasted line is dropped, and only it" nul_in_a_pasted_line
for name in TERM HUP; do
    run "Ctrl-Z, then SIG$name to the stopped job ends cadhost" kill_while_stopped "$name"
done
run "A line that would cross the size limit fails its write once" history_past_the_size_limit append
run "A full history file over the size limit fails its rewrite once" \
    history_past_the_size_limit full
run "Ctrl-R without the module says that no picker opens" ctrl_r_without_a_picker

echo "$((count - failures)) of $count scenarios passed"
[ "$failures" -eq 0 ]
