#!/usr/bin/env bash
# The program under wine in an 80 x 25 tmux pane, typed with the keys that wine's console passes
# on from a terminal: digits, Enter, Backspace, Left and Esc. The final screen is that of the
# same puzzle given on a pipe and the POSIX build's, row by row, and a key ends the run with
# status 0. Ctrl+C is the break key.
# Usage: windows_keys_test.sh PROGRAM, a command that runs the program under wine.
source "$(dirname "$0")/../terminal/tmux_pane.sh" "$1"
source "$(dirname "$0")/../terminal/solved_screen.sh"

# The same puzzle from a pipe; this also makes wine's prefix before the pane needs it.
printf '3\n7\n2\n9\n1\n4\n347\n' | "$PROGRAM" > "$WORK/pipe.txt" 2> "$WORK/pipe.err" ||
  fail "the pipe run: status $?: $(cat "$WORK/pipe.err")"
[[ $(wc -l < "$WORK/pipe.txt") -eq 25 ]] || fail "the pipe run: $(cat "$WORK/pipe.txt")"

# type KEYS...: each tmux key on its own, with a pause that lets Esc stand alone.
type_keys() {
  local key
  for key in "$@"; do
    send_keys "$key"
    sleep 0.1
  done
}

report_shown() { grep -q -E '^ {34}T = ' <<< "$(pane)"; }

start_program 80 25
wait_for_first_screen
# 12 is out of range and asked for again; 8 is taken back; 5 is erased; 4 is typed over.
type_keys 1 2 Enter 8 BSpace 3 Enter 5 Escape 7 Enter 4 Left 2 Enter
type_keys 9 Enter 1 Enter 4 Enter 3 4 7 Enter
wait_until "the report" report_shown
wait_until "the cursor at column 1 of row 19" cursor_is "1 19"
pane > "$WORK/pane.txt"
# The time of the search differs between the runs.
diff -u <(without_time "$WORK/pipe.txt") <(without_time "$WORK/pane.txt") > "$WORK/diff" ||
  fail "the typed puzzle against the piped one:"$'\n'"$(cat "$WORK/diff")"
# And both are the screen that the POSIX build shows, cell for cell.
shows_solved_screen "$WORK/pane.txt" > "$WORK/diff" ||
  fail "the typed puzzle against the POSIX build's screen:"$'\n'"$(cat "$WORK/diff")"
send_keys x
expect_status 0
expect_modes_restored

# Wine's console sends Ctrl+C as a control event, which overtakes keys it has not yet read from
# the terminal: the break follows a key already on the screen.
start_program 80 25
wait_for_first_screen
send_keys 5
wait_until "the typed key" pane_is_row 2 " 1. BROJ  ?   5"
send_keys C-c
wait_until "the break" pane_is_row 3 "Hit any key to return to system"
expect_equal "$(pane_row 2)" " 1. BROJ  ?   5*Break*" "the row of the break"
# Keys typed during the short pause after the notice are dropped: a key until the end.
wait_until "the end after a key" press_until_ended
expect_status 0
expect_modes_restored
# Handing the console back under the 25 rows moved the screen up by one.
expect_equal "$(pane_row 1)" " 1. BROJ  ?   5*Break*" "the final screen"
echo "the typed puzzle and the break under wine"
