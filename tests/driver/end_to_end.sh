#!/usr/bin/env bash
# The built program through a pipe and on a real terminal (an 80x25 tmux pane): one puzzle
# typed, the final screen read back and compared row by row.
# Usage: end_to_end.sh PROGRAM. Exits 77 (skipped) when tmux is not installed, once the pipe
# run has passed.
set -euo pipefail

program=$1

# The screen of the puzzle below, trailing blanks dropped. Row 20 holds the elapsed time,
# which depends on the machine, so only its form is checked.
bar=$(printf '═%.0s' $(seq 38))
margin=$(printf '%20s' '')
expected=(
  ""
  " 1. BROJ  =     3"
  " 2. BROJ  =     7"
  " 3. BROJ  =     2"
  " 4. BROJ  =     9"
  " 5. BROJ  =     1"
  " 6. BROJ  =     4"
  ""
  " REZULTAT =   347"
  ""
  ""
  " 3 * 9 = 27"
  " 7 * 2 = 14"
  " 14 - 1 = 13"
  " 27 * 13 = 351"
  " 351 - 4 = 347"
  ""
  ""
  ""
  "TIME"
  ""
  "$margin╔$bar╗"
  "$margin║       Zemparoline, verzija 2.1       ║"
  "$margin║ Upiši šest brojeva i traženi rezultat║"
  "$margin╚$bar╝"
)
time_row='^ {34}T = {0,3}[0-9]+\.[0-9]{2} s$'
# 12 is out of range and is asked for again on the same row.
typed=(12 3 7 2 9 1 4 347)

failures=0

# compare NAME FILE: the file must hold the expected 25 rows.
compare() {
  local name=$1 file=$2 row=0 line
  local -a actual=()
  mapfile -t actual < "$file"
  if ((${#actual[@]} != 25)); then
    echo "$name: ${#actual[@]} rows instead of 25"
    failures=$((failures + 1))
  fi
  for ((row = 0; row < 25; row++)); do
    line=${actual[row]-}
    if [[ ${expected[row]} == TIME ]]; then
      [[ $line =~ $time_row ]] && continue
    elif [[ $line == "${expected[row]}" ]]; then
      continue
    fi
    echo "$name: row $((row + 1)) is '$line', expected '${expected[row]}'"
    failures=$((failures + 1))
  done
}

# Runs before tmux_pane.sh is sourced, which skips the whole test when tmux is missing.
through_pipe() {
  local screen status=0
  screen=$(mktemp)
  printf '%s\n' "${typed[@]}" | LANG=C.UTF-8 "$program" > "$screen" || status=$?
  if ((status != 0)); then
    echo "pipe: exit status $status"
    failures=$((failures + 1))
  fi
  compare pipe "$screen"
  rm -f "$screen"
}

through_pipe
# Without tmux, a failed pipe run fails the test instead of being reported as skipped.
if ((failures > 0)) && ! command -v tmux > /dev/null 2>&1; then exit 1; fi

source "$(dirname "$0")/../terminal/tmux_pane.sh" "$program"

report_shown() { grep -q -E '^ {34}T = ' <<< "$(pane)"; }

on_terminal() {
  start_program 80 25
  # Keys typed before the program reads its first entry would be lost.
  wait_for_first_screen
  local key
  for key in "${typed[@]}"; do
    send_text "$key"
    send_keys Enter
  done
  wait_until "the report" report_shown
  # The report is complete once the cursor waits at column 1 of row 19 for a key.
  wait_until "the cursor at column 1 of row 19" cursor_is "1 19"
  pane > "$WORK/terminal.txt"
  compare terminal "$WORK/terminal.txt"
  send_text x
  expect_status 0
}

on_terminal
if ((failures > 0)); then exit 1; fi
echo "both runs show the expected screen"
