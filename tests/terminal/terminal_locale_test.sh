#!/usr/bin/env bash
# Without UTF-8 in the locale the frame and the Croatian letters have plain stand-ins, and typed
# letters are read in the locale's own encoding.
source "$(dirname "$0")/tmux_pane.sh" "$1"

start_program 80 25 LANG=C LC_ALL=C
wait_until "the title panel" pane_shows "Zemparoline, verzija 2.1"
expected_panel="                    +--------------------------------------+
                    |       Zemparoline, verzija 2.1       |
                    | Upisi sest brojeva i trazeni rezultat|
                    +--------------------------------------+"
expect_equal "$(pane | sed -n 22,25p)" "$expected_panel" "the title panel"

# Typed letters in the locale's own encoding: the bytes of š, č and ž in front of Ctrl+C, and
# the line as the final screen (written as UTF-8 to a file) shows it. Where UTF-8 is not the
# encoding, a single-byte set (Latin-2) has its own bytes for them, and the C locale has none
# (each rings the bell, and so does each byte of a letter typed in UTF-8).
cat > "$WORK/to-file" << END
exec "\$@" > "$WORK/screen.txt"
END
is_raw() { [[ $(stty -g -F "$(pane_tty)") != "$(cat "$WORK/modes-before")" ]]; }
# expect_typed LOCALE BYTES LINE [VARIABLE=VALUE...]: BYTES (hexadecimal) typed in LOCALE give
# LINE in the first entry.
expect_typed() {
  local locale=$1 bytes=$2 line=$3
  shift 3
  LAUNCHER="sh $WORK/to-file" start_program 80 25 "LANG=$locale" "LC_ALL=$locale" "$@"
  wait_until "the shell" has_pid
  wait_until "raw mode" is_raw
  # shellcheck disable=SC2086
  send_keys -H $bytes
  send_keys C-c
  wait_until "the end after a key ($locale)" press_until_ended
  expect_equal "$(cat "$WORK/status")" 0 "exit status ($locale)"
  expect_equal "$(sed -n 2p "$WORK/screen.txt")" " 1. BROJ  ?   $line*Break*" "typed in $locale"
}

expect_typed C.UTF-8 "c5 a1 c4 8d c5 be" "ščž"
expect_typed C "b9 e8 be" ""
expect_typed C "c4 8d c5 a1" ""

# Under an emulator the program has the C library of the cross compiler, which comes without
# the modules of the character sets that are not built in (gconv), Latin-2 among them.
if [[ -n ${ZEMPAROLINE_EMULATOR-} ]]; then
  echo "Latin-2 skipped: under $ZEMPAROLINE_EMULATOR the C library has no module for it"
  exit "$SKIP"
fi
locales=$WORK/locales
mkdir -p "$locales"
localedef -i hr_HR -f ISO-8859-2 "$locales/hr_HR.ISO-8859-2" > /dev/null 2>&1 || true
if [[ ! -e $locales/hr_HR.ISO-8859-2/LC_CTYPE ]]; then
  echo "localedef cannot make hr_HR.ISO-8859-2: skipped"
  exit "$SKIP"
fi
expect_typed hr_HR.ISO-8859-2 "b9 e8 be" "ščž" "LOCPATH=$locales"
