#!/usr/bin/env bash
# The terminal going away (its tmux server killed) ends the run as a hang-up, with status 129:
# whether the program sees SIGHUP or the end of its input first, and when whoever started it
# ignores SIGHUP. In the final wait, in the wait after Ctrl+C, and in a line entry.
source "$(dirname "$0")/tmux_pane.sh" "$1"

# start_recorded DISPOSITION: the program in a fresh pane, under a shell that ignores the hang-up
# so that it outlives the terminal and records the status; the program itself gets SIGHUP with
# its default action ("default") or ignored ("ignored").
start_recorded() {
  rm -f "$WORK"/{status,stderr}
  # Perl's code, not the shell's.
  # shellcheck disable=SC2016
  local reset='$SIG{HUP} = "DEFAULT";'
  [[ $1 == ignored ]] && reset=''
  cat > "$WORK/recorder.sh" << EOF
trap '' HUP
perl -e '$reset exec @ARGV or die' ${ZEMPAROLINE_EMULATOR:-} "$PROGRAM" 2> "$WORK/stderr"
echo \$? > "$WORK/status"
EOF
  tmux_ new-session -d -s "$PANE" -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 \
    "sh '$WORK/recorder.sh'"
}

# reach STAGE: the final wait after a solved puzzle, the wait for a key after Ctrl+C, or the
# first line entry.
reach() {
  wait_for_first_screen
  case $1 in
    final)
      for entry in 3 7 2 9 1 4 347; do
        send_text "$entry"
        send_keys Enter
      done
      wait_until "the final wait" pane_row_matches 20 'T = +[0-9.]+ s'
      ;;
    break)
      send_text 12
      send_keys C-c
      wait_until "the prompt for a key" pane_is_row 3 "Hit any key to return to system"
      ;;
  esac
}

has_status() { [[ -s $WORK/status ]]; }

# expect_hangup STAGE DISPOSITION
expect_hangup() {
  start_recorded "$2"
  reach "$1"
  tmux_ kill-server
  wait_until "the recorded status" has_status
  expect_equal "$(cat "$WORK/status")" 129 "the hang-up in the $1 stage, SIGHUP $2"
}

# Which of the two the program sees first is a matter of timing: ten rounds.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  for disposition in default ignored; do
    expect_hangup final "$disposition"
  done
done
for stage in break entry; do
  for disposition in default ignored; do
    expect_hangup "$stage" "$disposition"
  done
done
