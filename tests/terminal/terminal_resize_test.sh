#!/usr/bin/env bash
# A resize redraws the whole screen from the model: what else was written to the terminal is
# gone, a terminal too small for a while gets what fits, and the program goes on.
source "$(dirname "$0")/tmux_pane.sh" "$1"

start_program 80 25
wait_for_first_screen
send_text 4
wait_until "the typed digit" pane_is_row 2 " 1. BROJ  ?   4"
first_screen=$(pane)

printf 'written by someone else' > "$(pane_tty)"
wait_until "the foreign text" pane_shows "written by someone else"

resize() { tmux_ resize-window -t "$PANE" -x "$1" -y "$2"; }
resize 100 30
wait_until "the screen redrawn on a larger terminal" pane_is "$first_screen"

resize 60 20
clipped=$(head -n 20 <<< "$first_screen" | cut -c 1-60 | sed 's/ *$//')
wait_until "what fits on a small terminal" pane_is "$clipped"

resize 80 25
wait_until "the screen redrawn at 80 x 25" pane_is "$first_screen"
wait_until "the cursor back at the edit position" cursor_is "16 2"
send_keys BSpace
send_text 9
wait_until "editing after the resizes" pane_is_row 2 " 1. BROJ  ?   9"
