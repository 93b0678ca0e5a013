#!/usr/bin/env bash
# A paste of the puzzle with much more behind it than the lines take: everything typed before
# the final wait is waiting when it begins, so none of it ends the wait; a key pressed then
# does. The paste stays within what a terminal's input queue holds (4 KB on Linux): what the
# terminal program has not yet handed over is not typed yet.
source "$(dirname "$0")/tmux_pane.sh" "$1"
source "$(dirname "$0")/solved_screen.sh"

start_program 80 25
wait_for_first_screen

printf '3\n7\n2\n9\n1\n4\n347\n%s' "$(printf '5%.0s' {1..2000})" > "$WORK/paste"
tmux_ load-buffer -b typed "$WORK/paste"
tmux_ paste-buffer -b typed -d -t "$PANE"
wait_until "the elapsed time" pane_row_matches 20 '^ {34}T = +[0-9]+\.[0-9]{2} s$'
wait_until "the cursor at column 1 of row 19" cursor_is "1 19"
pane > "$WORK/solved"
shows_solved_screen "$WORK/solved" > "$WORK/diff" || fail "the final screen:"$'\n'"$(cat "$WORK/diff")"

# The wait lasts ten seconds: two of them pass without an end.
sleep 2
! has_ended || fail "the typed-ahead keys ended the wait for a key"
send_keys Space
expect_status 0
expect_modes_restored
