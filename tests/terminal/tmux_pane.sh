# shellcheck shell=bash
# Sourced by the end-to-end tests: runs the program in a detached tmux pane on a server and a
# socket of its own, and reads the pane back. Usage in a test: source tmux_pane.sh PROGRAM
set -euo pipefail

readonly SKIP=77
if ! command -v tmux > /dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit "$SKIP"
fi

readonly PROGRAM=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zemparoline-pane.XXXXXX")
readonly WORK
# The socket lives in the work folder, so that nothing of a test outlives it.
readonly SOCKET=$WORK/tmux.socket
readonly PANE=zemparoline
export LC_ALL=C.UTF-8
# The tests may themselves run inside tmux; their server is a separate one.
unset TMUX

tmux_() { tmux -S "$SOCKET" -f "$WORK/tmux.conf" "$@"; }
cleanup() {
  tmux_ kill-server > /dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
# The server stays when a test ends its session to start the next one: it would otherwise exit
# then, and the next command could reach it while it goes ("server exited unexpectedly").
printf 'set -g status off\nset -s exit-empty off\n' > "$WORK/tmux.conf"

fail() {
  echo "FAIL: $*" >&2
  echo "--- the pane:" >&2
  tmux_ capture-pane -p -t "$PANE" >&2 || true
  if [[ -s $WORK/stderr ]]; then
    echo "--- the program's standard error:" >&2
    cat "$WORK/stderr" >&2
  fi
  exit 1
}

# start_program COLUMNS ROWS [VARIABLE=VALUE...]: the program in a fresh pane of that size, in a
# UTF-8 locale unless told otherwise. A job-control shell runs it, as a user's would: it records
# the terminal's modes before and after, the exit status, and the modes while the program is
# stopped (by SIGTSTP or SIGSTOP); `fg` follows once the test creates $WORK/continue. START_DELAY seconds pass between
# the shell's start and the program's; LAUNCHER, a command that execs its arguments, may stand
# in front of the program, and in a cross build the emulator that runs the program
# (ZEMPAROLINE_EMULATOR) stands right in front of it.
start_program() {
  local columns=$1 rows=$2
  shift 2
  tmux_ kill-session -t "$PANE" > /dev/null 2>&1 || true
  rm -f "$WORK"/{modes-before,modes-after,modes-stopped,status,pid,stderr,continue}
  cat > "$WORK/run.sh" << EOF
set -m
ulimit -c 0
stty -g > "$WORK/modes-before"
sh -c 'echo \$\$ > "$WORK/pid"; sleep ${START_DELAY:-0}; exec ${LAUNCHER:-} ${ZEMPAROLINE_EMULATOR:-} "\$0"' "$PROGRAM" 2> "$WORK/stderr"
status=\$?
while [ "\$status" -eq 148 ] || [ "\$status" -eq 147 ]; do
  stty -g > "$WORK/modes-stopped"
  while [ ! -e "$WORK/continue" ]; do sleep 0.1; done
  rm -f "$WORK/continue" "$WORK/modes-stopped"
  fg > /dev/null
  status=\$?
done
# What the program started in its job may hand the terminal back after it: wine's console host
# restores the modes once the program has gone. So the modes count once the job is empty.
tries=0
while kill -0 "-\$(cat "$WORK/pid")" 2> /dev/null && [ "\$tries" -lt 100 ]; do
  sleep 0.05
  tries=\$((tries + 1))
done
echo "\$status" > "$WORK/status"
stty -g > "$WORK/modes-after"
exec sleep 600
EOF
  local environment=(-e LANG=C.UTF-8 -e LC_ALL=C.UTF-8)
  local setting
  for setting in "$@"; do environment+=(-e "$setting"); done
  tmux_ new-session -d -s "$PANE" -x "$columns" -y "$rows" "${environment[@]}" \
    "sh '$WORK/run.sh'"
}

# wait_until DESCRIPTION COMMAND...: polls the command for at most 30 seconds.
wait_until() {
  local what=$1
  shift
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    ((tries < 300)) || fail "timed out waiting for $what"
    sleep 0.1
  done
}

pane() { tmux_ capture-pane -p -t "$PANE"; }
pane_history() { tmux_ capture-pane -p -S - -t "$PANE"; }
pane_row() { pane | sed -n "${1}p"; }
pane_is_row() { [[ $(pane_row "$1") == "$2" ]]; }
pane_row_matches() { [[ $(pane_row "$1") =~ $2 ]]; }
pane_shows() { [[ $(pane) == *"$1"* ]]; }
pane_is() { [[ $(pane) == "$1" ]]; }
# The cursor as "column row", both from 1.
cursor() { tmux_ display -p -t "$PANE" '#{e|+:#{cursor_x},1} #{e|+:#{cursor_y},1}'; }
cursor_is() { [[ $(cursor) == "$1" ]]; }
pane_tty() { tmux_ display -p -t "$PANE" '#{pane_tty}'; }
program_pid() { cat "$WORK/pid"; }
has_pid() { [[ -s $WORK/pid ]]; }
has_ended() { [[ -s $WORK/modes-after ]]; }
is_stopped() { [[ -s $WORK/modes-stopped ]]; }
send_text() { tmux_ send-keys -t "$PANE" -l "$1"; }
send_keys() { tmux_ send-keys -t "$PANE" "$@"; }

# For wait_until: a key (Space), then whether the program has ended. After the break the keys
# typed during its short pause are dropped, so the key is pressed until one ends the program.
press_until_ended() {
  send_keys Space
  sleep 0.2
  has_ended
}

# The first screen: the title panel drawn and the cursor behind the first prompt.
wait_for_first_screen() {
  wait_until "the title panel" pane_shows "Zemparoline, verzija 2.1"
  wait_until "the cursor behind the first prompt" cursor_is "15 2"
}

expect_equal() {
  [[ $1 == "$2" ]] || fail "$3: expected '$2', got '$1'"
}

expect_status() {
  wait_until "the end of the program" has_ended
  expect_equal "$(cat "$WORK/status")" "$1" "exit status"
}

expect_modes_restored() {
  expect_equal "$(cat "$WORK/modes-after")" "$(cat "$WORK/modes-before")" "terminal modes after the end"
}
