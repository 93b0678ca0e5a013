#!/usr/bin/env bash
# The README's pictures in doc/pictures/ are those of the program today: the screen they were
# drawn from is the one the program prints for their keys now (the search time aside), the SVG
# is what tools/screen_svg.py draws from it, and the page's rows beside its PNG are that screen
# too. When this fails, tools/pictures remakes them.
# Usage: pictures_test.sh PROGRAM PYTHON
set -euo pipefail
# The program's command: in a cross build, under the emulator that runs it.
read -ra program <<< "${ZEMPAROLINE_EMULATOR-}"
program+=("$1")
python=$2
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
pictures=$source_tree/doc/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "pictures_test: FAILED: $1; tools/pictures remakes the pictures" >&2
  exit 1
}

# The time line, the only row that changes from run to run, with the time left out.
without_time() { sed -E 's/^( {34}T =)[ 0-9.%-]+ s$/\1 <time> s/' "$1"; }

"${program[@]}" < "$pictures/keys.txt" > "$work/today.txt" 2> "$work/today.err" ||
  fail "the program on a pipe: status $?: $(cat "$work/today.err")"
for recorded in solved-screen.txt solved-page.txt; do
  diff -u <(without_time "$pictures/$recorded") <(without_time "$work/today.txt") > "$work/diff" ||
    fail "$recorded is not the screen of today's program:"$'\n'"$(cat "$work/diff")"
done
"$python" "$source_tree/tools/screen_svg.py" "$pictures/solved-screen.txt" "$work/drawn.svg"
cmp -s "$work/drawn.svg" "$pictures/solved-terminal.svg" ||
  fail "solved-terminal.svg is not the drawing of solved-screen.txt"
[[ $(head -c 8 "$pictures/solved-page.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  fail "solved-page.png is not a PNG"
# The README opens with both.
for picture in solved-terminal.svg solved-page.png; do
  head -n 12 "$source_tree/README.md" | grep -q "doc/pictures/$picture" ||
    fail "the README does not open with $picture"
done
echo "pictures_test: the pictures show today's screen"
