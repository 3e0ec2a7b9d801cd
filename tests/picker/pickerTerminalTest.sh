#!/usr/bin/env bash
# Drives the picker's terminal front end in detached tmux sessions of 80 by 24: keys in
# with send-keys, screen out with capture-pane, and the driver's answer printed once the
# terminal is back.
#
# Usage: pickerTerminalTest.sh PICKER_DRIVER
# Exits 77 when tmux is not installed.

set -u

driver=${1:?usage: pickerTerminalTest.sh PICKER_DRIVER}
. "$(dirname "$0")/../support/tmuxHarness.sh" picker
keep_server

session=""

# --- steps; each one ends its scenario's subshell on failure -------------------------

# start TERM TEXT...: opens the picker on the texts, most recent first, with its standard
# input a pipe that gives nothing, and waits for it to draw.
start_with_term() {
    local term=$1
    shift
    {
        echo "stty -g >'$work/$session.before'"
        printf '%q ' "$driver" "$@"
        echo "</dev/null"
        echo "status=\$?"
        echo "stty -g >'$work/$session.after'"
        echo "echo \"exit=\$status\""
        # The pane stays so that its screen can be read; a pane left to die can lose the
        # lines printed just before.
        echo "exec sleep 600"
    } >"$work/$session.sh"
    local type="TERM=$term"
    if [ "$term" = "-" ]; then
        type="-u TERM"
    fi
    tmuxc new-session -d -s "$session" -x 80 -y 24 \
        "env -u LINES -u COLUMNS $type LANG=$utf8 LC_ALL=$utf8 bash '$work/$session.sh'" ||
        fail "tmux could not start a session"
}
start() {
    start_with_term "$term" "$@"
    await has_line '^History \(' || fail "the picker did not draw"
}

has_line() { screen | grep -q -E -- "$1"; }
has_joined_line() { joined_screen | grep -q -E -- "$1"; }

rows_are() {
    local expected actual
    expected=$(printf '%s\n' "$@")
    actual=$(screen | sed -n "3,24p" | sed '/^$/,$d')
    [ "$actual" = "$expected" ]
}

# expect_rows ROW...: the list shows exactly these rows, "> " marking the selected one.
expect_rows() {
    await rows_are "$@" || fail "expected the rows:" "$(printf '\n    %s' "$@")"
}

expect_line() {  # expect_line N TEXT: screen line N (from 1) is TEXT
    local n=$1 text=$2
    line_is() { [ "$(screen | sed -n "${n}p")" = "$text" ]; }
    await line_is || fail "expected line $n to be: $text"
}

send() { tmuxc send-keys -t "$session" "$@"; }
type_text() { tmuxc send-keys -t "$session" -l -- "$1"; }

answered() { screen | grep -q '^exit='; }

# expect_answer LINE: the driver printed LINE after the picker, and the terminal's modes
# are the ones it had before.
expect_answer() {
    await answered || fail "the driver did not finish"
    local printed
    printed=$(joined_screen | grep -E '^result=' | tail -n 1)
    [ "$printed" = "$1" ] || fail "expected the answer: $1" "printed: $printed"
    screen | grep -q -x 'exit=0' || fail "the driver did not exit with 0"
    cmp -s "$work/$session.before" "$work/$session.after" ||
        fail "the terminal's modes changed: $(cat "$work/$session.before") -> $(cat "$work/$session.after")"
}

# --- scenarios ------------------------------------------------------------------------

most_recent_first() {
    start "LINE" "(setq a 1)" "ZOOM"
    expect_line 1 "History (3 of 3)       Enter choose  Esc cancel  Del remove  ^_ undo  ^R history"
    expect_line 2 "Filter:"
    expect_rows "> LINE" "  (setq a 1)" "  ZOOM"
    send Enter
    expect_answer "result=1 text=LINE"
}

filter_narrows_and_widens() {
    start "CIRCLE" "line" "Copy" "(command \"LINE\")" "ARC"
    type_text "l"
    expect_rows "> line" "  (command \"LINE\")" "  CIRCLE"
    type_text "i"
    expect_line 2 "Filter: li"
    expect_line 1 "History (2 of 5)       Enter choose  Esc cancel  Del remove  ^_ undo  ^R history"
    expect_rows "> line" "  (command \"LINE\")"
    send Down
    expect_rows "  line" "> (command \"LINE\")"
    send BSpace
    expect_rows "> line" "  (command \"LINE\")" "  CIRCLE"
    send BSpace
    expect_rows "> CIRCLE" "  line" "  Copy" "  (command \"LINE\")" "  ARC"
    type_text "LIN"
    expect_rows "> (command \"LINE\")"
    send Enter
    expect_answer 'result=1 text=(command "LINE")'
}

# filter TEXT ROW...: the filter typed over the texts below leaves exactly these rows, the
# best matches first and equal ones in the history's order, and Enter chooses the first.
filter_texts=("(setq radius 25)" "ZOOM" "(setq r 5)" "Zoom extents" "(princ radius)" "LINE")
filtered() {
    local typed=$1
    shift
    start "${filter_texts[@]}"
    type_text "$typed"
    expect_rows "$@"
    send Enter
    expect_answer "result=1 text=${1#> }"
}
filters=(
    "radius setq|> (setq radius 25)"
    "rd|> (setq radius 25)|  (princ radius)"
    "zm|> ZOOM|  Zoom extents"
    "Zm|> Zoom extents"
    "ZOOM|> ZOOM"
    "'se|> (setq radius 25)|  (setq r 5)"
    "'nt|> Zoom extents"
    "sr|> (setq radius 25)|  (setq r 5)"
    "setq 'r 5|> (setq r 5)|  (setq radius 25)"
    "^ZOOM\$|> ZOOM"
    "!setq|> ZOOM|  Zoom extents|  (princ radius)|  LINE"
    "^(setq|> (setq radius 25)|  (setq r 5)"
    "s\$|> Zoom extents"
)

# The matched characters are drawn bold and underlined, the others not.
matches_are_highlighted() {
    start "(setq radius 25)" "LINE"
    type_text "sr"
    expect_rows "> (setq radius 25)"
    await row_highlights 3 s r || fail "expected s and r highlighted in: $(printf '%q' "$line")"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# row_highlights ROW RUN...: each run of characters is drawn bold and underlined in screen row
# ROW (from 1), which is left in $line.
row_highlights() {
    local row=$1 character
    shift
    line=$(tmuxc capture-pane -p -e -t "$session" | sed -n "${row}p")
    for character in "$@"; do
        # tmux writes bold and underline as the one sequence \e[1m\e[4m or as \e[1;4m.
        [[ "$line" == *$'\e[1m\e[4m'"$character"* || "$line" == *$'\e[1;4m'"$character"* ]] ||
            return 1
    done
}

# Either of two words: the better match first.
either_word() {
    start "(setq radius 25)" "ZOOM" "Zoom extents" "LINE"
    type_text "line | zoom\$"
    expect_rows "> ZOOM" "  LINE"
    send Enter
    expect_answer "result=1 text=ZOOM"
}

# title_line TITLE LEGEND: the title line of an 80-column picker.
title_line() { printf '%s%*s' "$1" $((80 - ${#1})) "$2"; }

# The highlight is the match that was scored: the run "ab", not the first a and b.
the_scored_match_is_highlighted() {
    start "xaxbab" "LINE"
    type_text "ab"
    expect_rows "> xaxbab"
    await row_highlights 3 ab || fail "expected the run ab highlighted in: $(printf '%q' "$line")"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# An obvious match goes above an older scattered one; Ctrl-R shows the history's order, the
# legend says what it switches to, and the selection stays on its text.
best_match_first() {
    start '(defun C:ROOM0 () (command "LINE") (princ))' "CIRCLE"
    type_text "cir"
    expect_rows "> CIRCLE" '  (defun C:ROOM0 () (command "LINE") (princ))'
    send C-r
    expect_rows '  (defun C:ROOM0 () (command "LINE") (princ))' "> CIRCLE"
    expect_line 1 "$(title_line "History (2 of 2)" "Enter choose  Esc cancel  Del remove  ^_ undo  ^R rank")"
    send C-r
    expect_rows "> CIRCLE" '  (defun C:ROOM0 () (command "LINE") (princ))'
    send Enter
    expect_answer "result=1 text=CIRCLE"
}

# Delete before a character of the filter deletes it and leaves the history whole; on an
# empty filter it removes the selected text, and Ctrl-_ puts removed texts back, the last
# first, so that the caller hears only of the removals left.
delete_edits_the_filter_and_undo_puts_back() {
    start "LINE" "ZOOM" "CIRCLE" "ARC"
    type_text "abc"
    send Home DC
    expect_line 2 "Filter: bc"
    expect_line 1 "$(title_line "History (0 of 4)" "Enter choose  Esc cancel  Del remove  ^_ undo  ^R history")"
    send C-d
    expect_line 2 "Filter: c"
    send End C-u DC
    expect_rows "> ZOOM" "  CIRCLE" "  ARC"
    send C-_
    expect_rows "> LINE" "  ZOOM" "  CIRCLE" "  ARC"
    send Down DC Down DC
    expect_rows "  LINE" "> CIRCLE"
    send C-_
    expect_rows "  LINE" "  CIRCLE" "> ARC"
    send Enter
    expect_answer "result=1 text=ARC"
    joined_screen | grep -q -x 'list=LINE|CIRCLE|ARC' || fail "expected the list LINE|CIRCLE|ARC"
}

# At 40 by 10 the preview shows four lines of a long text, the last ending with how much
# more the text holds: bytes, or lines when the rest has line breaks.
preview_marks_a_cut() {
    local long lines
    long=$(printf 'P%.0s' $(seq 1 200))
    lines=$(printf 'line %s\\x0a' $(seq 1 9))
    start "$long" "${lines}end"
    tmuxc resize-window -t "$session" -x 40 -y 10 || fail "tmux could not resize"
    expect_line 6 "$(printf -- '-%.0s' $(seq 1 40))"
    expect_line 7 "$(printf 'P%.0s' $(seq 1 40))"
    expect_line 10 "$(printf 'P%.0s' $(seq 1 25))… 55 more bytes"
    send Down
    expect_line 7 "line 1"
    expect_line 10 "line 4… 6 more lines"
    tmuxc resize-window -t "$session" -x 80 -y 24 || fail "tmux could not resize"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# Ctrl-Z stops the picker's process as the shell's suspend key does; fg brings the picker
# back as it was, filter and selection, and it still answers.
ctrl_z_stops_and_fg_redraws() {
    echo "PS1='shell> '" >"$work/$session.rc"
    tmuxc new-session -d -s "$session" -x 80 -y 24 \
        "env -u LINES -u COLUMNS TERM=$term LANG=$utf8 LC_ALL=$utf8 bash --rcfile '$work/$session.rc' -i" ||
        fail "tmux could not start a session"
    await has_line '^shell>' || fail "the shell did not start"
    type_text "$(printf '%q' "$driver") LINE ZOOM CIRCLE </dev/null"
    send Enter
    await has_line '^History \(' || fail "the picker did not draw"
    type_text "i"
    send Down
    expect_rows "  LINE" "> CIRCLE"
    send C-z
    await has_joined_line 'Stopped' || fail "expected the job stopped"
    type_text "fg"
    send Enter
    expect_line 2 "Filter: i"
    expect_rows "  LINE" "> CIRCLE"
    send Enter
    await has_joined_line '^result=1 text=CIRCLE$' || fail "expected CIRCLE chosen"
}

# A row too long for the terminal scrolls so that its last match shows.
long_row_shows_its_match() {
    local long
    long="(setq a \"$(printf 'x%.0s' $(seq 1 120))END\")"
    start "$long"
    type_text "END"
    await has_line "^> …x+END…$" || fail "expected the row scrolled to END"
    await row_highlights 3 END || fail "expected END highlighted in: $(printf '%q' "$line")"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# The whole selected text shows below the list when it does not fit its row.
preview_shows_the_whole_text() {
    local long
    long="$(printf 'P%.0s' $(seq 1 100))"
    start "LINE" "$long"
    await has_line '^  P+…$' || fail "expected the long text cut in its row"
    ! has_line '^-----' || fail "a preview for a text that fits"
    send Down
    expect_line 22 "$(printf -- '-%.0s' $(seq 1 80))"
    expect_line 23 "$(printf 'P%.0s' $(seq 1 80))"
    expect_line 24 "$(printf 'P%.0s' $(seq 1 20))"
    send Up
    await has_line '^> LINE' || fail "expected LINE selected"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# A text with line breaks shows them in the preview, one line of the text a row.
preview_keeps_line_breaks() {
    start '(princ "a")\x0a(princ "b")' "LINE"
    expect_line 22 "$(printf -- '-%.0s' $(seq 1 80))"
    expect_line 23 '(princ "a")'
    expect_line 24 '(princ "b")'
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# send_keys_of KEYS...: each key as tmux names it, bytes:HEX,... as those bytes, text:TEXT
# as typed text.
send_keys_of() {
    local key
    for key in "$@"; do
        if [[ "$key" == text:* ]]; then
            type_text "${key#text:}"
        elif [[ "$key" == bytes:* ]]; then
            local bytes=${key#bytes:}
            # shellcheck disable=SC2086
            send -H ${bytes//,/ }
        else
            send "$key"
        fi
    done
}

# keys KEYS... | CHOSEN: keys of the filter line and of the list.
edit_keys() {
    local chosen=${!#}
    start "(setq radius 25)" "ZOOM" "LINE" "CIRCLE"
    send_keys_of "${@:1:$(($# - 1))}"
    send Enter
    expect_answer "result=1 text=$chosen"
}
edits=(
    "C-j C-j|LINE"
    "C-n C-n C-k|ZOOM"
    "C-j C-p|(setq radius 25)"
    "text:zoom C-w text:line|LINE"
    "text:zoom Space C-w text:line|LINE"
    "text:ine Home text:l|LINE"
    "text:cicle Left Left Left text:r|CIRCLE"
    "text:lx Left Right BSpace|LINE"
    "text:zm Home End BSpace BSpace text:ci|CIRCLE"
    "text:ine M-b text:l|LINE"
    "text:cir M-b M-f text:cle|CIRCLE"
    "text:zoom Space text:line M-BSpace BSpace M-b M-d text:line|LINE"
    "text:radius M-b M-d text:zoom|ZOOM"
    "text:xline Home C-d|LINE"
    "text:line C-d|LINE"
    "text:li bytes:1b,5b,39,39,7e text:ne|LINE"
    "text:li bytes:1b,5b,32,30,30,7e text:ne bytes:1b,5b,32,30,31,7e|LINE"
    "text:li bytes:1b,4f,5a text:ne|LINE"
    "text:cle C-Left text:cir|CIRCLE"
    "text:cle S-Left text:cir|CIRCLE"
    "text:cir Home C-Right text:cle|CIRCLE"
    "text:cir Home S-Right text:cle|CIRCLE"
    "text:line C-w C-y|LINE"
    "text:zoomline Left Left Left Left C-u|LINE"
)

# Ctrl-L draws the whole screen anew, over what another program wrote on the terminal.
ctrl_l_repaints() {
    start "LINE" "CIRCLE"
    local tty
    tty=$(tmuxc display-message -p -t "$session" '#{pane_tty}') || fail "no pane terminal"
    printf '\033[5;1HSTRAY OUTPUT' >"$tty"
    await has_line '^STRAY OUTPUT' || fail "expected the stray output on the screen"
    send C-l
    await_not() { ! has_line 'STRAY OUTPUT'; }
    await await_not || fail "expected Ctrl-L to draw over the stray output"
    expect_rows "> LINE" "  CIRCLE"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# Delete takes the selected text out of the list, which the module keeps as its history,
# and the title says which and how to have it back; the driver prints the list as it is
# afterwards.
delete_removes() {
    start "LINE" "ZOOM" "CIRCLE" "ARC"
    send Down
    send DC
    expect_rows "  LINE" "> CIRCLE" "  ARC"
    expect_line 1 "$(title_line "History (3 of 3)" "Removed ZOOM  ^_ undo")"
    type_text "a"
    expect_line 1 "History (1 of 3)       Enter choose  Esc cancel  Del remove  ^_ undo  ^R history"
    expect_rows "> ARC"
    send DC
    expect_rows "  (no match)"
    send BSpace
    expect_rows "> LINE" "  CIRCLE"
    send Enter
    expect_answer "result=1 text=LINE"
    joined_screen | grep -q -x 'list=LINE|CIRCLE' || fail "expected the list LINE|CIRCLE"
}

# Ctrl-D on an empty filter closes the picker as Esc does, and removes nothing.
ctrl_d_closes() {
    start "LINE" "ZOOM"
    send Down C-d
    expect_answer "result=0 text=(untouched)"
    joined_screen | grep -q -x 'list=LINE|ZOOM' || fail "expected the list LINE|ZOOM"
}

# A byte that is no character of UTF-8 (what a Latin-1 terminal sends for an e acute) is
# refused, and the keys after it work: Backspace, typing, Enter, Esc.
bytes_of_no_character() {
    start "LINE" "ZOOM" "ZOO"
    type_text "z"
    send -H e9
    send BSpace
    type_text "o"
    expect_line 2 "Filter: o"
    expect_rows "> ZOOM" "  ZOO"
    send C-u
    send -H e9
    send Enter
    expect_answer "result=1 text=LINE"
}
bytes_then_escape() {
    start "LINE" "ZOOM"
    send -H e9 c3
    send Escape
    expect_answer "result=0 text=(untouched)"
}

mouse_flags() {
    tmuxc display-message -p -t "$session" '#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}'
}
mouse_on() { [ "$(mouse_flags)" != "000" ]; }
mouse_off() { [ "$(mouse_flags)" = "000" ]; }
mouse_sgr() { [ "$(tmuxc display-message -p -t "$session" '#{mouse_sgr_flag}')" = 1 ]; }

# mouse_report BUTTON ROW...: the reports of a press and a release of the button (0 the
# first, 64 and 65 the wheel, which has no release) on each list ROW (from 1), in the form
# of $mouse_form: SGR, at column $mouse_column, or X10 as a terminal without SGR sends them.
mouse_form=sgr
mouse_column=5
mouse_report() {
    local button=$1 row y bytes=()
    shift
    for row in "$@"; do
        y=$((2 + row))
        if [ "$mouse_form" = sgr ]; then
            # shellcheck disable=SC2207
            bytes+=($(printf '\e[<%d;%d;%dM' "$button" "$mouse_column" "$y" | od -An -tx1))
            # shellcheck disable=SC2207
            [ "$button" -lt 64 ] && bytes+=($(printf '\e[<%d;%d;%dm' "$button" "$mouse_column" "$y" | od -An -tx1))
        else
            bytes+=(1b 5b 4d "$(printf '%x' $((32 + button)))" 25 "$(printf '%x' $((32 + y)))")
            [ "$button" -lt 64 ] && bytes+=(1b 5b 4d 23 25 "$(printf '%x' $((32 + y)))")
        fi
    done
    send -H "${bytes[@]}"
}

# The mouse is reported while the picker is open, in SGR's form, and no longer after: a
# click selects a row, the wheel moves the selection, a double click chooses; the reports
# are read in SGR's form (at any column) and in X10's, which a terminal without SGR sends.
mouse_selects_and_chooses() {
    mouse_form=$1
    mouse_column=$2
    start "LINE" "ZOOM" "CIRCLE" "ARC"
    await mouse_on || fail "expected mouse reporting on"
    await mouse_sgr || fail "expected the mouse asked for in SGR's form"
    mouse_report 0 3
    expect_rows "  LINE" "  ZOOM" "> CIRCLE" "  ARC"
    mouse_report 65 1
    expect_rows "  LINE" "  ZOOM" "  CIRCLE" "> ARC"
    mouse_report 64 1 1
    expect_rows "  LINE" "> ZOOM" "  CIRCLE" "  ARC"
    send Enter
    expect_answer "result=1 text=ZOOM"
    await mouse_off || fail "expected mouse reporting off after the picker"
}
mouse_double_click_chooses() {
    mouse_form=$1
    start "LINE" "ZOOM" "CIRCLE"
    mouse_report 0 2 2
    expect_answer "result=1 text=ZOOM"
    await mouse_off || fail "expected mouse reporting off after the picker"
}

# A mouse report cut short, as a slow link delivers it, or one of a form the picker does not
# read, is dropped: the keys after it do what they always do, and none of its bytes, nor
# those of the key after it, are typed into the filter. Each row: the bytes of the report,
# whether to wait before the keys or send them at once, the keys (bytes:HEX,... for bytes,
# text:TEXT for text), the key that ends the picker, and the answer.
broken_mouse_report() {
    local report=$1 pause=$2 keys=$3 last=$4 answer=$5
    start "LINE" "ZOOM" "CIRCLE"
    # shellcheck disable=SC2086
    send -H ${report//,/ }
    if [ "$pause" = wait ]; then
        sleep 0.3
        filter_empty() { [[ "$(screen | sed -n 2p)" =~ ^Filter:\ ?$ ]]; }
        await filter_empty || fail "expected nothing typed into the filter"
    fi
    # shellcheck disable=SC2086
    [ "$keys" = - ] || send_keys_of $keys
    send_keys_of "$last"
    expect_answer "$answer"
}
broken_reports=(
    "1b,5b,3c,30,3b,35|wait|-|Escape|result=0 text=(untouched)"
    "1b,5b,3c,30,3b,35|wait|-|C-c|result=0 text=(untouched)"
    "1b,5b,3c,30,3b,35|wait|-|C-g|result=0 text=(untouched)"
    "1b,5b,3c,30,3b,35|wait|-|Enter|result=1 text=LINE"
    "1b,5b,3c,30,3b,35|wait|Down|Enter|result=1 text=ZOOM"
    "1b,5b,3c,30,3b,35|wait|text:m|Enter|result=1 text=ZOOM"
    "1b,5b,3c,30,3b,35|now|bytes:1b,5b,42|Enter|result=1 text=ZOOM"
    "1b,5b,3c,30,3b,35|now|-|bytes:0d|result=1 text=LINE"
    "1b,5b,3c,30,3b,35|now|-|bytes:03|result=0 text=(untouched)"
    "1b,5b,4d,20|wait|Down|Enter|result=1 text=ZOOM"
    "1b,5b,3c,30,3b,35,3b,34,3b,39,4d|wait|Down|Enter|result=1 text=ZOOM"
    "1b,5b,3c,32,3b,35,3b,34,4d|wait|Down|Enter|result=1 text=ZOOM"
)

# A paste of 2,000 characters over 1,000 texts is one edit: the picker follows it, and a
# Ctrl-C after it cancels.
long_paste() {
    local texts=() i
    for i in $(seq 1 1000); do texts+=("(command \"_LINE\" '($i 0) '(0 $i))"); done
    start "${texts[@]}"
    type_text "$(printf 'zq%.0s' $(seq 1 1000))"
    send C-c
    await answered || fail "the driver did not finish"
    tmuxc capture-pane -p -J -S - -t "$session" | grep -q -x 'result=0 text=(untouched)' ||
        fail "expected the paste cancelled"
}

# An ending signal that comes while the picker is stopped (the shell's kill sends it with a
# continue) ends the process with the terminal as it was and the mouse no longer reported.
terminated_while_stopped() {
    echo "PS1='shell> '" >"$work/$session.rc"
    tmuxc new-session -d -s "$session" -x 80 -y 24 \
        "env -u LINES -u COLUMNS TERM=$term LANG=$utf8 LC_ALL=$utf8 bash --rcfile '$work/$session.rc' -i" ||
        fail "tmux could not start a session"
    await has_line '^shell>' || fail "the shell did not start"
    type_text "stty -g >'$work/$session.before'; $(printf '%q' "$driver") LINE ZOOM </dev/null"
    send Enter
    await has_line '^History \(' || fail "the picker did not draw"
    send C-z
    await has_joined_line 'Stopped' || fail "expected the job stopped"
    type_text "kill %1; sleep 1; jobs; echo jobs-done; stty -g >'$work/$session.after'"
    send Enter
    await has_joined_line '^jobs-done' || fail "the shell did not go on"
    has_joined_line 'Terminated' || fail "expected the job terminated"
    joined_screen | grep -q 'Stopped.*kill' && fail "the job is still stopped"
    await mouse_off || fail "expected mouse reporting off"
    cmp -s "$work/$session.before" "$work/$session.after" ||
        fail "the terminal's modes changed"
}

enter_on_no_match() {
    start "LINE" "ZOOM"
    type_text "qx"
    expect_rows "  (no match)"
    send Enter
    expect_answer "result=0 text=(untouched)"
}

empty_history() {
    start
    expect_rows "  (history is empty)"
    send Enter
    expect_answer "result=0 text=(untouched)"
}

escape_cancels() {
    start "LINE" "ZOOM"
    send Down
    expect_rows "  LINE" "> ZOOM"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# Forty texts, CMD01 the most recent; the 24 rows leave 22 for the list.
numbered() { seq -f 'CMD%02g' 1 40; }

# move KEYS CHOSEN: after the keys, Enter chooses CHOSEN.
move() {
    local keys=$1 chosen=$2
    # shellcheck disable=SC2046
    start $(numbered)
    # shellcheck disable=SC2086
    send $keys
    send Enter
    expect_answer "result=1 text=$chosen"
}

moves=(
    "Down|CMD02"
    "Down Down Up|CMD02"
    "Up|CMD01"
    "PageDown|CMD23"
    "PageDown PageDown PageDown|CMD40"
    "PageDown PageDown PageDown Down|CMD40"
    "PageDown PageUp|CMD01"
    "PageDown PageDown PageDown PageUp|CMD18"
)

scrolls_to_the_selection() {
    # shellcheck disable=SC2046
    start $(numbered)
    send PageDown PageDown PageDown
    expect_line 24 "> CMD40"
    expect_line 3 "  CMD19"
    send PageUp PageUp PageUp
    expect_line 3 "> CMD01"
    expect_line 24 "  CMD22"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

long_text_is_cut() {
    local long
    long=$(printf 'X%.0s' $(seq 1 200))
    start "$long" "LINE"
    expect_line 3 "> $(printf 'X%.0s' $(seq 1 77))…"
    send Enter
    expect_answer "result=1 text=$long"
}

resize_redraws() {
    local long
    long=$(printf 'Y%.0s' $(seq 1 200))
    start "$long"
    tmuxc resize-window -t "$session" -x 40 -y 10 || fail "tmux could not resize"
    expect_line 3 "> $(printf 'Y%.0s' $(seq 1 37))…"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# Code page 949: \xc7\xd1\xb1\xdb is "한글", \xb0\xa1 is "가", and \x81\x41 is "갂", whose
# trail byte is the letter 'A'.
korean_texts() {
    start '\xc7\xd1\xb1\xdb TEXT' '\x81\x41' '\xb0\xa1 ABC'
    expect_rows "> 한글 TEXT" "  갂" "  가 ABC"
    type_text "a"
    expect_rows "> 가 ABC"
    send BSpace
    type_text "글"
    expect_rows "> 한글 TEXT"
    send Enter
    expect_answer 'result=1 text=\xc7\xd1\xb1\xdb TEXT'
}

wide_text_is_cut() {
    local wide='' shown='' i
    for ((i = 0; i < 50; i++)); do wide+='\xc7\xd1'; done
    for ((i = 0; i < 38; i++)); do shown+='한'; done
    start "$wide"
    expect_line 3 "> $shown…"
    send Escape
    expect_answer "result=0 text=(untouched)"
}

# A text longer than the choice buffer is shown but not chosen: Enter says why and the
# picker stays open for another choice.
over_long_text_is_not_chosen() {
    local long
    long=$(printf 'Z%.0s' $(seq 1 1500))
    start "$long" "LINE"
    send Enter
    expect_line 1 "History (2 of 2)                    Too long to choose: 1500 bytes, at most 1023"
    send Down
    expect_line 1 "History (2 of 2)       Enter choose  Esc cancel  Del remove  ^_ undo  ^R history"
    send Enter
    expect_answer "result=1 text=LINE"
}

# numbered TERM WHY: a terminal without cursor control gets a numbered list that says why,
# and a number, a text of the list or a text that narrows it answers.
numbered_list() {
    local long
    long=$(printf 'Z%.0s' $(seq 1 1500))
    start_with_term "$1" "LINE" "(setq radius 25)" "$long" "CIRCLE"
    await has_joined_line "^The picker shows a numbered list, since $2\.$" ||
        fail "expected the reason: $2"
    await has_line "^   3  $(printf 'Z%.0s' $(seq 1 72))~$" || fail "expected a long text cut"
    await has_line '^   4  CIRCLE$' || fail "expected the numbered list"
    type_text "3"
    send Enter
    await has_joined_line '^Text 3 cannot be chosen: that text is 1500 bytes long; at most 1023 can be chosen\.$' ||
        fail "expected the over-long text refused"
    type_text "i"
    send Enter
    await has_line '^   4  CIRCLE$' || fail "expected the list narrowed"
    type_text "(setq radius 25)"
    send Enter
    expect_answer "result=1 text=(setq radius 25)"
}

numbered_list_cancels() {
    start_with_term "$1" "LINE"
    await has_line '^   1  LINE$' || fail "expected the numbered list"
    send Enter
    expect_answer "result=0 text=(untouched)"
}

# --- the table ------------------------------------------------------------------------

for term in screen xterm-256color; do
    echo "# TERM=$term"
    run "most recent first" most_recent_first
    run "typing filters, Backspace widens" filter_narrows_and_widens
    run "Enter with no match chooses nothing" enter_on_no_match
    run "empty history" empty_history
    run "Esc cancels" escape_cancels
    for row in "${filters[@]}"; do
        IFS='|' read -r -a fields <<<"$row"
        run "filter \"${fields[0]}\" leaves ${fields[*]:1}" filtered "${fields[@]}"
    done
    for row in "${edits[@]}"; do
        # shellcheck disable=SC2086
        run "keys ${row%|*} choose ${row#*|}" edit_keys ${row%|*} "${row#*|}"
    done
    run "matches are highlighted" matches_are_highlighted
    run "the scored match is highlighted" the_scored_match_is_highlighted
    run "either of two words" either_word
    run "the best match first, Ctrl-R the history's order" best_match_first
    run "Delete edits the filter before the cursor, Ctrl-_ undoes removals" delete_edits_the_filter_and_undo_puts_back
    run "the preview marks a cut text with how much more" preview_marks_a_cut
    run "Ctrl-Z stops the picker and fg brings it back" ctrl_z_stops_and_fg_redraws
    run "a long row scrolls to show its match" long_row_shows_its_match
    run "a preview shows the whole selected text" preview_shows_the_whole_text
    run "Delete removes the selected text and says so" delete_removes
    run "Ctrl-D on an empty filter closes the picker" ctrl_d_closes
    run "Ctrl-L repaints over another program's output" ctrl_l_repaints
    run "the mouse selects, scrolls and chooses (SGR)" mouse_selects_and_chooses sgr 5
    run "the mouse selects, scrolls and chooses (SGR, column 300)" mouse_selects_and_chooses sgr 300
    run "the mouse selects, scrolls and chooses (X10)" mouse_selects_and_chooses x10 5
    run "a double click chooses (SGR)" mouse_double_click_chooses sgr
    run "a double click chooses (X10)" mouse_double_click_chooses x10
    for row in "${broken_reports[@]}"; do
        IFS='|' read -r -a fields <<<"$row"
        run "mouse report ${fields[0]}, ${fields[1]} ${fields[2]} ${fields[3]}: ${fields[4]}" broken_mouse_report "${fields[@]}"
    done
    run "SIGTERM while stopped ends it with the terminal restored" terminated_while_stopped
    run "the preview keeps a text's line breaks" preview_keeps_line_breaks
    for row in "${moves[@]}"; do
        run "moves: ${row%|*} chooses ${row#*|}" move "${row%|*}" "${row#*|}"
    done
    run "the list scrolls to the selection" scrolls_to_the_selection
    run "a long text is cut at the width" long_text_is_cut
    run "a resize redraws at the new width" resize_redraws
done

term=screen
if [ -n "$utf8" ]; then
    echo "# code page 949 texts on a UTF-8 terminal ($utf8)"
    run "Korean texts show, filter and choose" korean_texts
    run "a text of wide characters is cut at the width" wide_text_is_cut
    run "a byte of no character is refused and the keys after it work" bytes_of_no_character
    run "Esc after bytes of no character closes the picker" bytes_then_escape
    run "a long paste is one edit, and Ctrl-C cancels after it" long_paste
else
    echo "# no UTF-8 locale: the code page 949 scenarios do not run"
fi
run "a text longer than the choice buffer is not chosen" over_long_text_is_not_chosen
terminals=(
    'dumb|the terminal type "dumb" has no cursor control'
    'no-such-terminal|the terminal type "no-such-terminal" is unknown'
    '-|TERM is not set'
)
for row in "${terminals[@]}"; do
    run "TERM=${row%%|*}: a numbered list, a number, a narrowing text and a text" numbered_list "${row%%|*}" "${row#*|}"
done
run "the numbered list cancels on an empty line" numbered_list_cancels dumb

echo "$((count - failures)) of $count scenarios passed"
[ "$failures" -eq 0 ]
