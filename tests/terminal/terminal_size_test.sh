#!/usr/bin/env bash
# A terminal smaller than 80 x 25 is refused before anything is drawn; a larger one gets the
# screen in its top-left corner. The refusal names what it refuses: ZEMPAROLINE_DISPLAY, by
# default "terminal".
source "$(dirname "$0")/tmux_pane.sh" "$1"
readonly DISPLAY_NAME=${ZEMPAROLINE_DISPLAY:-terminal}

for size in "80 24" "79 25"; do
  read -r columns rows <<< "$size"
  start_program "$columns" "$rows"
  expect_status 1
  expect_modes_restored
  grep -qF "needs a $DISPLAY_NAME of at least 80 x 25" "$WORK/stderr" ||
    fail "$size: no $DISPLAY_NAME of the size needed in: $(cat "$WORK/stderr")"
  grep -qF "this one is $columns x $rows" "$WORK/stderr" ||
    fail "$size: no size found in: $(cat "$WORK/stderr")"
  expect_equal "$(pane | tr -d ' \n')" "" "$size: what was drawn"
done

start_program 100 30
wait_for_first_screen
expect_equal "$(pane_row 22)" "                    ╔══════════════════════════════════════╗" "the frame's top"
expect_equal "$(pane | sed -n '26,$p' | tr -d ' \n')" "" "the rows under the screen"
