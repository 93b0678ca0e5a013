# shellcheck shell=bash
# Sourced by the tests that run the program on a pipe: a work folder of the test's own (NAME in
# its name), removed when the test ends, the solved screen to compare with, and fail.
# Usage in a test: source pipe_work.sh NAME
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zemparoline-$1.XXXXXX")
readonly WORK
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/solved_screen.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
