#!/usr/bin/env bash
# The system refuses what the program needs: a call made to fail by a preloaded library
# (failing_calls.cpp). Each refusal is said, ends with status 1, and leaves the terminal as it
# was. Usage: terminal_failures_test.sh PROGRAM FAILING_CALLS_LIBRARY
source "$(dirname "$0")/tmux_pane.sh" "$1"
FAILING_CALLS=$(realpath "$2")
readonly FAILING_CALLS

# start_failing NAME:N: the program in a fresh pane, with the N-th call of NAME failing. The
# sanitizers' runtime would otherwise insist on being loaded first.
start_failing() {
  LAUNCHER="env LD_PRELOAD=$FAILING_CALLS FAILING_CALL=$1 \
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" start_program 80 25
}

# expect_refused DESCRIPTION MESSAGE: status 1, the message, and the terminal's modes as before.
expect_refused() {
  expect_status 1
  expect_modes_restored
  grep -qF "$2" "$WORK/stderr" || fail "$1: no message '$2': $(cat "$WORK/stderr")"
}

# No pipe for the signals: the handlers could not wake the loop, and SIGTERM would be lost. The
# program does not start, and draws nothing.
start_failing pipe:1
expect_refused "no signal pipe" "could not create the pipe for the signals"
[[ $(pane) != *Zemparoline* ]] || fail "no signal pipe: the program started"

# The terminal refuses raw mode at the start: nothing is drawn.
start_failing tcsetattr:1
expect_refused "no raw mode" "could not set the terminal's modes"
[[ $(pane) != *Zemparoline* ]] || fail "no raw mode: the program started"

# It refuses raw mode when the program takes it again after a stop (the first change is raw mode,
# the second hands it back before the stop, the third is raw mode again).
start_failing tcsetattr:3
wait_for_first_screen
kill -TSTP "$(program_pid)"
wait_until "the stop" is_stopped
touch "$WORK/continue"
expect_refused "no raw mode after a stop" "could not set the terminal's modes"
