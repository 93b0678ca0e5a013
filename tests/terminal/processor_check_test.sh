#!/usr/bin/env bash
# The 32-bit x86 program on processors without SSE2 and with it, as qemu's user mode emulates
# them: without, it refuses in one line with status 1 before drawing anything; with, it solves a
# puzzle on a pipe. (qemu runs SSE2 instructions whatever the model, so only the check itself
# can refuse there; a real Pentium III would end on an illegal instruction without it.)
# Usage: processor_check_test.sh PROGRAM QEMU [SYSROOT]
set -euo pipefail
readonly PROGRAM=$1 QEMU=$2 SYSROOT=${3-}
source "$(dirname "$0")/pipe_work.sh" processor

# run MODEL: the puzzle's keys on a pipe to the program on that processor model.
run() {
  local status=0
  printf '3\n7\n2\n9\n1\n4\n347\n' |
    "$QEMU" -cpu "$1" ${SYSROOT:+-L "$SYSROOT"} "$PROGRAM" > "$WORK/$1.out" 2> "$WORK/$1.err" ||
    status=$?
  echo "$status" > "$WORK/$1.status"
}

# The Pentium III has SSE but not SSE2.
run pentium3
[[ $(cat "$WORK/pentium3.status") == 1 ]] || fail "pentium3: status $(cat "$WORK/pentium3.status")"
expected="zemparoline: the program needs a processor with SSE2 (a Pentium 4 or newer)"
[[ $(cat "$WORK/pentium3.err") == "$expected" ]] || fail "pentium3: errors: $(cat "$WORK/pentium3.err")"
[[ ! -s $WORK/pentium3.out ]] || fail "pentium3: output: $(cat "$WORK/pentium3.out")"

# The Core Duo has SSE2 (and SSE3).
run coreduo
[[ $(cat "$WORK/coreduo.status") == 0 ]] ||
  fail "coreduo: status $(cat "$WORK/coreduo.status"), errors: $(cat "$WORK/coreduo.err")"
[[ ! -s $WORK/coreduo.err ]] || fail "coreduo: errors: $(cat "$WORK/coreduo.err")"
shows_solved_screen "$WORK/coreduo.out" > "$WORK/diff" || fail "coreduo:"$'\n'"$(cat "$WORK/diff")"
echo "processor_check_test: passed"
