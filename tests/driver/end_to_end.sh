#!/usr/bin/env bash
# The built program on a real terminal (an 80x25 tmux pane) and through a pipe: one puzzle
# typed, the final screen read back and compared row by row.
# Usage: end_to_end.sh PROGRAM. Exits 77 (skipped) when tmux is not installed.
set -euo pipefail

program=$1
work=$(mktemp -d)
socket="$work/tmux.socket"
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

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
  mapfile -t actual <"$file"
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

# wait_for SECONDS COMMAND...: polls the command until it succeeds.
wait_for() {
  local tries=$(($1 * 10))
  shift
  until "$@"; do
    tries=$((tries - 1))
    ((tries > 0)) || return 1
    sleep 0.1
  done
}

through_pipe() {
  local status=0
  printf '%s\n' "${typed[@]}" | LANG=C.UTF-8 "$program" >"$work/pipe.txt" || status=$?
  if ((status != 0)); then
    echo "pipe: exit status $status"
    failures=$((failures + 1))
  fi
  compare pipe "$work/pipe.txt"
}

pane_shows() {
  tmux -S "$socket" capture-pane -p -t e2e >"$work/pane.txt" && grep -q -E "$1" "$work/pane.txt"
}

status_written() {
  [[ -s $work/status ]]
}

on_terminal() {
  if ! command -v tmux >/dev/null; then
    echo "tmux is not installed; the terminal run is skipped"
    return 77
  fi
  printf 'set -g status off\n' >"$work/tmux.conf"
  unset TMUX
  tmux -S "$socket" -f "$work/tmux.conf" new-session -d -s e2e -x 80 -y 25 -e LANG=C.UTF-8 \
    "sh -c '\"$program\"; echo \$? > \"$work/status\"; exec sleep 600'"
  # Keys typed before the program has its terminal in raw mode would be lost.
  if ! wait_for 20 pane_shows 'Zemparoline, verzija'; then
    echo "terminal: the title panel never appeared"
    return 1
  fi
  local key
  for key in "${typed[@]}"; do
    tmux -S "$socket" send-keys -t e2e -l "$key"
    tmux -S "$socket" send-keys -t e2e Enter
  done
  if ! wait_for 60 pane_shows '^ {34}T = '; then
    echo "terminal: no report; the pane shows:"
    cat "$work/pane.txt"
    return 1
  fi
  # The report is on screen while the program waits for a key.
  tmux -S "$socket" capture-pane -p -t e2e >"$work/terminal.txt"
  compare terminal "$work/terminal.txt"
  local cursor
  cursor=$(tmux -S "$socket" display -p -t e2e '#{cursor_x} #{cursor_y}')
  if [[ $cursor != "0 18" ]]; then
    echo "terminal: cursor at '$cursor' (column, row from 0), expected '0 18'"
    failures=$((failures + 1))
  fi
  tmux -S "$socket" send-keys -t e2e -l x
  if ! wait_for 30 status_written; then
    echo "terminal: the program did not end"
    return 1
  fi
  if [[ $(cat "$work/status") != 0 ]]; then
    echo "terminal: exit status $(cat "$work/status")"
    failures=$((failures + 1))
  fi
}

through_pipe
terminal_status=0
on_terminal || terminal_status=$?
if ((failures > 0)); then exit 1; fi
if ((terminal_status != 0)); then exit "$terminal_status"; fi
echo "both runs show the expected screen"
