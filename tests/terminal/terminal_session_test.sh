#!/usr/bin/env bash
# A whole puzzle typed on the terminal: the line editing seen on the screen, the solution, and
# the terminal handed back as it was, with the final screen kept above the shell's next line.
source "$(dirname "$0")/tmux_pane.sh" "$1"

start_program 80 25
wait_for_first_screen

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
expect_equal "$(pane_row 9)" " REZULTAT =   347" "the target"
expect_equal "$(pane | sed -n 12,16p)" " 3 * 9 = 27
 7 * 2 = 14
 14 - 1 = 13
 27 * 13 = 351
 351 - 4 = 347" "the chain"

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
