#!/usr/bin/env bash
# Signals from outside: SIGTSTP hands the terminal back before the stop, SIGCONT takes it again
# and redraws; SIGTERM, SIGHUP and SIGQUIT restore it and end the program by that signal, and so
# do crash signals.
source "$(dirname "$0")/tmux_pane.sh" "$1"

start_program 80 25
wait_for_first_screen
send_text 5
wait_until "the typed digit" pane_is_row 2 " 1. BROJ  ?   5"
first_screen=$(pane)

kill -TSTP "$(program_pid)"
wait_until "the stop" is_stopped
expect_equal "$(cat "$WORK/modes-stopped")" "$(cat "$WORK/modes-before")" "terminal modes while stopped"

# The shell's own output while stopped is drawn over once the program continues.
touch "$WORK/continue"
wait_until "the redrawn screen" pane_is "$first_screen"
wait_until "the cursor back at the edit position" cursor_is "16 2"
raw_again() { [[ $(stty -g -F "$(pane_tty)") != "$(cat "$WORK/modes-before")" ]]; }
wait_until "raw mode again" raw_again
send_keys BSpace
send_text 7
wait_until "editing after the stop" pane_is_row 2 " 1. BROJ  ?   7"

kill -TERM "$(program_pid)"
expect_status 143
expect_modes_restored
# The shell's job messages scroll the pane, so the screen is looked for in the history too.
[[ $(pane_history) == *$'\n 1. BROJ  ?   7\n'* ]] || fail "the screen was not left on the terminal"

# SIGTERM sent while the program is stopped takes effect once it continues.
start_program 80 25
wait_for_first_screen
kill -TSTP "$(program_pid)"
wait_until "the stop" is_stopped
kill -TERM "$(program_pid)"
touch "$WORK/continue"
expect_status 143
expect_modes_restored

# A bare SIGSTOP leaves the modes raw: keys typed while stopped are read as typed once the
# program continues, and a line feed among them stays Ctrl+J, which does nothing in the line.
# The keys must be in the terminal's queue before the continue: the test waits until they are.
queued_bytes() {
  perl -e 'use Fcntl; sysopen(my $tty, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or die;
           my $count = pack("L", 0); ioctl($tty, 0x541B, $count) or die;  # FIONREAD
           print unpack("L", $count)' "$(pane_tty)"
}
three_bytes_queued() { [[ $(queued_bytes) -ge 3 ]]; }
start_program 80 25
wait_for_first_screen
kill -STOP "$(program_pid)"
wait_until "the stop" is_stopped
send_text 5
send_keys C-j
send_text 6
wait_until "the keys in the terminal's queue" three_bytes_queued
touch "$WORK/continue"
wait_until "the keys typed while stopped" pane_is_row 2 " 1. BROJ  ?   56"
kill -TERM "$(program_pid)"
expect_status 143
expect_modes_restored

# SIGHUP, SIGQUIT and every other signal whose default ends the process (the program does not use
# SIGUSR1, SIGALRM or the real-time ones) hand the terminal back and end the program by that
# signal. A crash signal may reach a sanitizer's handler after the terminal is restored, so of a
# crash only a failure is expected.
signals=(HUP:129 QUIT:131 USR1:138 ALRM:142 XFSZ:153)
# qemu's user mode keeps the host's first two real-time signals for itself and hands the others
# on to the program two lower: there the test's real-time signals are not the program's.
if [[ -n ${ZEMPAROLINE_EMULATOR-} ]]; then
  echo "SIGRTMIN and SIGRTMAX skipped: under $ZEMPAROLINE_EMULATOR they are not the program's"
else
  signals+=("RTMIN:$((128 + $(kill -l RTMIN)))" "RTMAX:$((128 + $(kill -l RTMAX)))")
fi
for signal in "${signals[@]}" SEGV:failure ABRT:failure; do
  name=${signal%:*}
  expected=${signal#*:}
  start_program 80 25
  wait_for_first_screen
  kill "-$name" "$(program_pid)"
  wait_until "the end by SIG$name" has_ended
  status=$(cat "$WORK/status")
  if [[ $expected == failure ]]; then
    [[ $status != 0 ]] || fail "SIG$name: status 0"
  else
    expect_equal "$status" "$expected" "SIG$name: exit status"
  fi
  expect_modes_restored
done

# Standard output a pipe whose reader has gone, standard input the terminal: the final screen
# cannot be written, and the terminal is handed back all the same.
cat > "$WORK/reader-gone" << 'END'
exec perl -e 'pipe(my $reader, my $writer) or die; close $reader;
              open(STDOUT, ">&", $writer) or die; exec @ARGV or die' "$@"
END
LAUNCHER="sh $WORK/reader-gone" start_program 80 25
wait_until "the shell" has_pid
for entry in 3 7 2 9 1 4 347; do
  send_text "$entry"
  send_keys Enter
done
send_keys Space
expect_status 1
expect_modes_restored
grep -q "could not be written" "$WORK/stderr" || fail "no message: $(cat "$WORK/stderr")"

# A crash signal that the parent left ignored stays ignored: the program keeps the terminal.
cat > "$WORK/ignore-fpe" << 'END'
trap '' FPE
exec "$@"
END
# The sanitizer build would otherwise take SIGFPE for itself.
LAUNCHER="sh $WORK/ignore-fpe" start_program 80 25 \
  "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_sigfpe=0"
wait_for_first_screen
kill -FPE "$(program_pid)"
send_text 5
wait_until "the typed digit" pane_is_row 2 " 1. BROJ  ?   5"
raw_again || fail "the terminal was handed back while the program goes on"
kill -TERM "$(program_pid)"
expect_status 143
expect_modes_restored

# A stop and a continue that reach the program together count in the order they came. They
# arrive together when its output is blocked: the tmux server is stopped, and a storm of
# resizes fills the terminal with redraws. A continue after the stop cancels it: the program
# keeps running. A stop after a continue stands.
tmux_server=
resume_server() { [[ -z $tmux_server ]] || kill -CONT "$tmux_server" 2> /dev/null || true; }
trap 'resume_server; cleanup' EXIT
# send_while_blocked SIGNAL...: each signal 50 ms after the one before, while output is blocked.
send_while_blocked() {
  tmux_server=$(tmux_ display -p '#{pid}')
  kill -STOP "$tmux_server"
  local signal
  for _ in $(seq 60); do kill -WINCH "$(program_pid)" || true; done
  for signal in "$@"; do
    sleep 0.05
    kill "-$signal" "$(program_pid)" || true
  done
  resume_server
  tmux_server=
}

start_program 80 25
wait_for_first_screen
send_while_blocked TSTP CONT
send_text 5
typed_or_stopped() { is_stopped || pane_is_row 2 " 1. BROJ  ?   5"; }
wait_until "the typed digit" typed_or_stopped
! is_stopped || fail "stopped by a stop that a continue had cancelled"
kill -TERM "$(program_pid)"
expect_status 143
expect_modes_restored

start_program 80 25
wait_for_first_screen
send_while_blocked CONT TSTP
wait_until "the stop after the continue" is_stopped
touch "$WORK/continue"
wait_until "raw mode again" raw_again
send_text 5
wait_until "the typed digit" pane_is_row 2 " 1. BROJ  ?   5"
kill -TERM "$(program_pid)"
expect_status 143
expect_modes_restored

# Keys typed as the program continues, while the terminal may still be in its own mode, come at
# once and before the keys after them. Whether they beat the program to the terminal is timing:
# three rounds.
for round in 1 2 3; do
  start_program 80 25
  wait_for_first_screen
  kill -TSTP "$(program_pid)"
  wait_until "the stop" is_stopped
  touch "$WORK/continue"
  send_text 5
  wait_until "the key typed at the continue (round $round)" pane_is_row 2 " 1. BROJ  ?   5"
  send_text 6
  wait_until "the key after it" pane_is_row 2 " 1. BROJ  ?   56"
  kill -TERM "$(program_pid)"
  expect_status 143
done
