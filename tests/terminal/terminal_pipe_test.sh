#!/usr/bin/env bash
# Keys on a pipe, the screen as text: a puzzle solved from a script, and the end of the input
# before a line.
set -euo pipefail
# The program's command: in a cross build, under the emulator that runs it.
read -ra PROGRAM <<< "${ZEMPAROLINE_EMULATOR-}"
PROGRAM+=("$1")
readonly PROGRAM
source "$(dirname "$0")/pipe_work.sh" pipe

# fail_run NAME MESSAGE: fails with the status and the errors of the run NAME, which tell why
# its screen is missing or wrong (a program that did not start at all leaves no output).
fail_run() {
  fail "$1: $2"$'\n'"status $(cat "$WORK/$1.status"), errors: $(cat "$WORK/$1.err")"
}

# run NAME INPUT: the program with INPUT on standard input, output and errors kept as files.
run() {
  local status=0
  printf '%b' "$2" | "${PROGRAM[@]}" > "$WORK/$1.out" 2> "$WORK/$1.err" || status=$?
  echo "$status" > "$WORK/$1.status"
  [[ $(wc -l < "$WORK/$1.out") -eq 25 ]] || fail_run "$1" "not 25 lines: $(cat "$WORK/$1.out")"
  ! grep -q ' $' "$WORK/$1.out" || fail_run "$1" "trailing blanks"
}

# expect_solved NAME DESCRIPTION: the run ended with status 0, without errors, on the solved
# screen.
expect_solved() {
  [[ $(cat "$WORK/$1.status") == 0 ]] ||
    fail "$2: status $(cat "$WORK/$1.status"), errors: $(cat "$WORK/$1.err")"
  [[ ! -s $WORK/$1.err ]] || fail "$2: errors: $(cat "$WORK/$1.err")"
  shows_solved_screen "$WORK/$1.out" > "$WORK/diff" || fail "$2:"$'\n'"$(cat "$WORK/diff")"
}

# Line feeds, or carriage returns and line feeds, end the lines; the wait for a key ends with the
# input. A last line without a line end, as editors save files (Notepad with carriage returns and
# line feeds), is entered all the same.
for ending in '\n' '\r\n'; do
  run solved "3${ending}7${ending}2${ending}9${ending}1${ending}4${ending}347${ending}"
  expect_solved solved "the solved puzzle with line ends $ending"
  run unended "3${ending}7${ending}2${ending}9${ending}1${ending}4${ending}347"
  expect_solved unended "the solved puzzle with line ends $ending but none after the target"
done

# 12 is out of range and asked for again on the same row, which keeps no trace of it.
run refused '12\n3\n7\n2\n9\n1\n4\n347\n'
expect_solved refused "the solved puzzle after a refused number"

# The input ends after the third entry, before anything of the fourth is typed: status 1, a
# message, and the screen as it stood.
run cut_short '3\n7\n2'
[[ $(cat "$WORK/cut_short.status") == 1 ]] ||
  fail "cut short: status $(cat "$WORK/cut_short.status"), errors: $(cat "$WORK/cut_short.err")"
grep -q "the input ended" "$WORK/cut_short.err" || fail "cut short: $(cat "$WORK/cut_short.err")"
[[ $(sed -n 2,5p "$WORK/cut_short.out") == " 1. BROJ  =     3
 2. BROJ  =     7
 3. BROJ  =     2
 4. BROJ  ?" ]] || fail "cut short: $(cat "$WORK/cut_short.out")"

# A writer that never stops: the wait after the report ends at its next key, and the emptying
# of the queue takes what has come and ends.
status=0
timeout 60 "${PROGRAM[@]}" < <(printf '3\n7\n2\n9\n1\n4\n347\n' && yes x 2> /dev/null) \
  > "$WORK/endless.out" 2> "$WORK/endless.err" || status=$?
echo "$status" > "$WORK/endless.status"
expect_solved endless "the solved puzzle with an endless writer behind it"

# A file with much more behind the puzzle: what is left of a file is not queued keys, so the
# wait's start does not read it all in (memory would grow with the file). The file's offset,
# shared with the shell, shows how far the program read.
{ printf '3\n7\n2\n9\n1\n4\n347\n' && head -c 4000000 /dev/zero | tr '\0' '5'; } > "$WORK/long.in"
status=0
{
  "${PROGRAM[@]}" > "$WORK/long.out" 2> "$WORK/long.err" || status=$?
  wc -c > "$WORK/long.unread"
} < "$WORK/long.in"
echo "$status" > "$WORK/long.status"
expect_solved long "the solved puzzle from a long file"
(($(cat "$WORK/long.unread") > 3000000)) ||
  fail "a long file: $(cat "$WORK/long.unread") of 4000000 bytes left unread"

# Started with standard input closed, the program sees no input at all, not a file of its own.
status=0
timeout 20 "${PROGRAM[@]}" <&- > "$WORK/closed.out" 2> "$WORK/closed.err" || status=$?
[[ $status == 1 ]] || fail "closed input: status $status, errors: $(cat "$WORK/closed.err")"
[[ $(wc -l < "$WORK/closed.out") -eq 25 ]] ||
  fail "closed input: $(cat "$WORK/closed.out")"$'\n'"errors: $(cat "$WORK/closed.err")"

# A reader that has gone away (a pipe whose reading end is closed before the program starts):
# the screen cannot be written, and the end says so instead of reporting success.
status=0
printf '3\n7\n2\n9\n1\n4\n347\n' |
  perl -e 'pipe(my $reader, my $writer) or die; close $reader;
           open(STDOUT, ">&", $writer) or die; exec @ARGV or die' "${PROGRAM[@]}" \
    2> "$WORK/gone.err" || status=$?
[[ $status == 1 ]] || fail "reader gone: status $status, errors: $(cat "$WORK/gone.err")"
grep -q "could not be written" "$WORK/gone.err" || fail "reader gone: $(cat "$WORK/gone.err")"

# Started with standard output closed, the program has nowhere to write the final screen: it
# says so and fails, as when the screen cannot be written. A closed standard error only loses
# the messages.
status=0
printf '3\n7\n2\n9\n1\n4\n347\n' | "${PROGRAM[@]}" >&- 2> "$WORK/no-output.err" || status=$?
[[ $status == 1 ]] || fail "closed output: status $status, errors: $(cat "$WORK/no-output.err")"
grep -q "could not be written" "$WORK/no-output.err" ||
  fail "closed output: $(cat "$WORK/no-output.err")"
status=0
printf '3\n7\n2\n9\n1\n4\n347\n' | "${PROGRAM[@]}" > "$WORK/no-errors.out" 2>&- || status=$?
[[ $status == 0 ]] || fail "closed error stream: status $status"
shows_solved_screen "$WORK/no-errors.out" > "$WORK/diff" ||
  fail "closed error stream:"$'\n'"$(cat "$WORK/diff")"
