#!/usr/bin/env bash
# The program in wine's own console window on a virtual X display, typed with real key presses:
# the keys that only a console window passes on. Ctrl+Break comes as a key record alone and is
# the break; Alt with a key, in the order a console reports it (the key down, Alt up, the key
# up), types nothing and submits nothing; the lock keys, Pause, the menu and Windows keys end the
# wait after the report. Each run starts from console_check, which fails it when the console is
# left changed.
# Usage: windows_window_test.sh WINE_RUN PREFIX CONSOLE_WINDOW CONSOLE_CHECK PROGRAM, with
# WINE_RUN the script that runs a program under wine in the prefix PREFIX.
readonly WINE_RUN=$1 PREFIX=$2 CONSOLE_WINDOW=$3 CONSOLE_CHECK=$4
source "$(dirname "$0")/../terminal/tmux_pane.sh" "$5"
source "$(dirname "$0")/../terminal/solved_screen.sh"

for tool in Xvfb xdotool; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    echo "$tool is not installed: skipped"
    exit "$SKIP"
  fi
done

# The run's name, which names its screen file, and its window.
RUN=
WINDOW=

stop_display() {
  sh "$WINE_RUN" "$PREFIX" --stop || true
  [[ -z ${XVFB_PID:-} ]] || kill "$XVFB_PID" 2> /dev/null || true
  cleanup
}
trap stop_display EXIT

# A run that never showed a window says why through its status and wine's output.
fail() {
  echo "FAIL: ${RUN:+$RUN: }$*" >&2
  if [[ -n $RUN && -e $WORK/$RUN.txt ]]; then
    echo "--- the window:" >&2
    cat "$WORK/$RUN.txt" >&2
  fi
  if [[ -n $RUN && -e $WORK/$RUN.txt.status ]]; then
    echo "--- the status: $(cat "$WORK/$RUN.txt.status")" >&2
  fi
  if [[ -n $RUN && -s $WORK/$RUN.wine.log ]]; then
    echo "--- wine's output:" >&2
    cat "$WORK/$RUN.wine.log" >&2
  fi
  exit 1
}

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$WORK/display" 2> "$WORK/xvfb.log" &
XVFB_PID=$!
wait_until "the X display" test -s "$WORK/display"
DISPLAY=:$(cat "$WORK/display")
export DISPLAY
# The prefix made (the first time, which takes a while) and its server started, before any
# window is waited for.
sh "$WINE_RUN" "$PREFIX" --start

# Wine shows the file system's root as drive Z.
windows_path() { printf 'Z:%s' "$1" | tr / "\\\\"; }

row() { sed -n "${2}p" "$WORK/$1.txt" 2> /dev/null; }
row_is() { [[ $(row "$RUN" "$1") == "$2" ]]; }
window_shows() { grep -qF "$1" "$WORK/$RUN.txt" 2> /dev/null; }
# The time of the search, the report's last row: the target's row, " REZULTAT = ", has "T = "
# long before.
report_shown() { grep -qE '^ {34}T = ' "$WORK/$RUN.txt" 2> /dev/null; }
has_ended() { [[ -s $WORK/$RUN.txt.status ]]; }
# The keys of tmux_pane.sh's helpers, in the window; X names Space in lower case.
send_keys() { xdotool key "${@/#Space/space}"; }

# A console window is named after its program alone, the same in every run; X may give a new
# window the number of one that has gone. So each run starts once the window before is gone, and
# a window counts once it is shown, when it can take the keyboard.
console_window() { xdotool search --onlyvisible --name 'console_window' 2> /dev/null | head -n 1; }
has_window() { WINDOW=$(console_window) && [[ -n $WINDOW ]]; }
has_no_window() { [[ -z $(console_window) ]]; }

# start_window NAME: the program in a new console window, which has the keyboard once the first
# screen is there. Under load wine now and then fails to start the window's program at all
# ("ShellExecuteEx failed: Internal error", its ERROR_INTERNAL_ERROR): nothing has run then, and
# the start is tried again, a few times, each failure said in the test's output.
start_window() {
  wait_until "the window of the run before to close" has_no_window
  RUN=$1
  local attempt
  for attempt in 1 2 3; do
    sh "$WINE_RUN" "$PREFIX" wineconsole "$(windows_path "$CONSOLE_WINDOW")" \
      "$(windows_path "$WORK/$RUN.txt")" "$(windows_path "$CONSOLE_CHECK")" \
      "$(windows_path "$PROGRAM")" > "$WORK/$RUN.wine.log" 2>&1 &
    WINE_PID=$!
    wait_until "the first screen" shown_or_gone
    first_screen_shown && break
    grep -q "Internal error" "$WORK/$RUN.wine.log" ||
      fail "wine ended before the first screen"
    echo "$RUN: wine could not start the window, attempt $attempt: $(cat "$WORK/$RUN.wine.log")"
    sleep 0.5
  done
  first_screen_shown || fail "wine could not start the window in $attempt attempts"
  wait_until "the console window" has_window
  xdotool windowfocus --sync "$WINDOW"
}
first_screen_shown() { window_shows "Zemparoline, verzija 2.1"; }
shown_or_gone() { first_screen_shown || ! kill -0 "$WINE_PID" 2> /dev/null; }

# with_alt KEY: Alt down, the key down, Alt up, the key up.
with_alt() { xdotool keydown alt keydown "$1" keyup alt keyup "$1"; }

enter_line() { xdotool type "$1" && xdotool key Return; }

expect_window_status() {
  wait_until "the end of the program" has_ended
  expect_equal "$(cat "$WORK/$RUN.txt.status")" "$1" "exit status"
}

# solve_then_press KEY: types the puzzle and, once the report is there, presses the key, which
# must end the wait after the report long before its ten seconds are up.
solve_then_press() {
  local number
  for number in 3 7 2 9 1 4; do enter_line "$number"; done
  local sent=$EPOCHSECONDS
  enter_line 347
  wait_until "the report" report_shown
  # Handing the console back at the end moves the window's rows up.
  cp "$WORK/$RUN.txt" "$WORK/$RUN.report.txt"
  xdotool key "$1"
  wait_until "the end after $1" has_ended
  ((EPOCHSECONDS - sent < 10)) || fail "$1 did not end the wait"
  expect_window_status 0
}

# Ctrl+Break: wine's console window gives only its key record.
start_window break
xdotool type 12
wait_until "the typed digits" row_is 2 " 1. BROJ  ?   12"
xdotool key ctrl+Break
wait_until "the break" row_is 3 "Hit any key to return to system"
expect_equal "$(row break 2)" " 1. BROJ  ?   12*Break*" "the row of the break"
wait_until "the end after a key" press_until_ended
expect_window_status 0

# Alt with a key is an Alt key, which the line input refuses with the bell.
start_window alt
xdotool type 12
with_alt a
xdotool type 3
wait_until "the line after Alt+A" row_is 2 " 1. BROJ  ?   123"
with_alt Return
xdotool type 4
wait_until "the line after Alt+Enter" row_is 2 " 1. BROJ  ?   1234"
with_alt BackSpace
with_alt Tab
with_alt 1
xdotool type 5
wait_until "the line after Alt+Backspace, Alt+Tab and Alt+1" row_is 2 " 1. BROJ  ?   12345"
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace
solve_then_press Caps_Lock
shows_solved_screen "$WORK/alt.report.txt" > "$WORK/diff" ||
  fail "the typed puzzle against the POSIX build's screen:"$'\n'"$(cat "$WORK/diff")"

for key in Num_Lock Scroll_Lock Pause Menu Super_L Super_R; do
  start_window "wait-$key"
  solve_then_press "$key"
done
echo "the break, Alt and the keys that end the wait in wine's console window"
