#!/usr/bin/env bash
# A whole puzzle typed on the terminal: a refused number, the line editing seen on the screen,
# the whole final screen, and the terminal handed back as it was, with the final screen kept
# above the shell's next line.
source "$(dirname "$0")/tmux_pane.sh" "$1"
source "$(dirname "$0")/solved_screen.sh"

start_program 80 25
wait_for_first_screen

# 12 is out of range: the number is asked for again on the same row.
send_text 12
wait_until "the typed number" pane_is_row 2 " 1. BROJ  ?   12"
send_keys Enter
wait_until "the number asked for again" pane_is_row 2 " 1. BROJ  ?"
wait_until "the cursor behind the prompt again" cursor_is "15 2"

# 8, Backspace, 93, Home, Del leaves 3, with the edit position back at the line's start.
send_text 8
send_keys BSpace
send_text 93
send_keys Home DC
wait_until "the edited line" pane_is_row 2 " 1. BROJ  ?   3"
wait_until "the cursor at the edit position" cursor_is "15 2"
send_keys Enter
wait_until "the accepted number" pane_is_row 2 " 1. BROJ  =     3"

for line in 7 2 9 1 4; do
  send_text "$line"
  send_keys Enter
done
# 47, Home, Ins, 3 inserts: 347.
send_text 47
send_keys Home IC
send_text 3
wait_until "the inserted digit" pane_is_row 9 " REZULTAT ?   347"
send_keys Enter
wait_until "the elapsed time" pane_row_matches 20 '^ {34}T = +[0-9]+\.[0-9]{2} s$'
# The report is complete once the cursor waits at column 1 of row 19 for a key.
wait_until "the cursor at column 1 of row 19" cursor_is "1 19"
pane > "$WORK/solved"
shows_solved_screen "$WORK/solved" > "$WORK/diff" || fail "the final screen:"$'\n'"$(cat "$WORK/diff")"

# Any key ends the wait for a key.
send_keys Space
expect_status 0
expect_modes_restored
# The pane has 25 rows: the final screen moved up by one, the cursor in column 1 below it.
expect_equal "$(pane_row 24)" "                    ╚══════════════════════════════════════╝" "the last row of the screen"
expect_equal "$(pane_row 25)" "" "the shell's line"
expect_equal "$(cursor)" "1 25" "the cursor handed back"

# Keys typed before the program has taken the terminal count as typing.
START_DELAY=1 start_program 80 25
wait_until "the shell" has_pid
send_text 7
send_keys Enter
wait_until "the typed-ahead entry" pane_is_row 2 " 1. BROJ  =     7"
