#!/usr/bin/env bash
# Ctrl+C in the line input: the break notice, a key to leave, status 0 and the terminal as it was.
source "$(dirname "$0")/tmux_pane.sh" "$1"

start_program 80 25
wait_for_first_screen
send_text 12
send_keys C-c
wait_until "the break notice" pane_is_row 2 " 1. BROJ  ?   12*Break*"
wait_until "the prompt for a key" pane_is_row 3 "Hit any key to return to system"

# Keys typed during the short pause are dropped: keep pressing one until the program ends.
wait_until "the end after a key" press_until_ended
expect_status 0
expect_modes_restored
# Handing the terminal back under the 25 rows moved the screen up by one.
expect_equal "$(pane_row 1)" " 1. BROJ  ?   12*Break*" "the final screen"
expect_equal "$(pane_row 2)" "Hit any key to return to system" "the final screen"
