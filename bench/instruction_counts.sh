#!/usr/bin/env bash
# Counts the instructions that the benchmark's complete searches execute, under qemu's user mode
# emulation, where time says nothing: each puzzle in the exhaustive search and in the fast
# search on the kernels of each instruction set that runs there. qemu logs each block of guest
# code that it translates (-d in_asm) and every block that it runs (-d exec, with -d nochain
# so that none runs unlogged); a run of three searches less a run of one, halved, leaves out
# the program's start and end. The same as counting one block per instruction (-singlestep),
# several times faster. These are instructions, not cycles: a division counts as one add
# does, and nothing of the caches or the pipeline shows.
#
# Usage: bench/instruction_counts.sh [PROGRAM [EMULATOR...]]
# PROGRAM is zemparoline_search_runs, by default that of build/arm64-bench:
#   cmake --preset arm64 -B build/arm64-bench -DCMAKE_BUILD_TYPE=Release \
#     -DZEMPAROLINE_TESTS=OFF -DZEMPAROLINE_BENCH=ON
#   cmake --build build/arm64-bench --target zemparoline_search_runs
# EMULATOR is qemu-aarch64 -L /usr/aarch64-linux-gnu by default.
set -euo pipefail
# A failed run inside a command substitution ends the script, not only the substitution.
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
program=${1:-build/arm64-bench/bench/zemparoline_search_runs}
emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
if (($# > 1)); then emulator=("${@:2}"); fi

fail() {
  echo "bench/instruction_counts.sh: $*" >&2
  exit 1
}
[[ -x $program ]] || fail "no program $program (build it as above)"
command -v "${emulator[0]}" > /dev/null || fail "no emulator ${emulator[0]} (tools/setup arm64)"

# Engine, numbers and target of the benchmark's puzzles.
readonly puzzles=(
  "narrow 2 2 4 4 8 8 103"
  "wide 10 10 10 10 10 10 104"
  "narrow 1 3 10 10 10 10 232"
)

# instructions ENGINE SEARCH TIMES NUMBERS... TARGET: the guest instructions of a run, as the
# sum over the blocks it executed of each block's length when it was translated.
instructions() {
  "${emulator[@]}" -d in_asm,exec,nochain -D /dev/stdout "$program" "$@" | awk '
    function address(text) { sub(/^(0x)?0*/, "", text); return text }
    /^IN:/ { block = ""; next }
    /^0x[0-9a-f]+:/ {
      if (block == "") { block = address(substr($1, 1, length($1) - 1)); length_of[block] = 0 }
      ++length_of[block]
      next
    }
    /^Trace / { split($4, field, "/"); total += length_of[address(field[2])] }
    END { printf "%.0f\n", total }'
}

# per_search ENGINE SEARCH NUMBERS... TARGET
per_search() {
  local engine=$1 search=$2 one three
  shift 2
  one=$(instructions "$engine" "$search" 1 "$@")
  three=$(instructions "$engine" "$search" 3 "$@")
  # None counted: not the search program, or a log of another qemu's that this does not read.
  ((three > one)) || fail "no instructions counted for $engine $search $*"
  echo $(((three - one) / 2))
}

sets_here=$("${emulator[@]}" "$program" --sets) || fail "$program --sets failed"
[[ -n $sets_here ]] || fail "$program lists no instruction set"
mapfile -t sets <<< "$sets_here"
printf '%-32s %-12s %14s %10s\n' puzzle search instructions exhaustive
for puzzle in "${puzzles[@]}"; do
  read -r engine numbers <<<"$puzzle"
  read -ra entries <<<"$numbers"
  exhaustive=$(per_search "$engine" exhaustive "${entries[@]}")
  printf '%-32s %-12s %14d %10s\n' "$engine ${numbers// /_}" exhaustive "$exhaustive" 1
  for set in "${sets[@]}"; do
    fast=$(per_search "$engine" "$set" "${entries[@]}")
    ratio=$(awk -v fast="$fast" -v exhaustive="$exhaustive" \
      'BEGIN { printf "%.3f", fast / exhaustive }')
    printf '%-32s %-12s %14d %10s\n' "$engine ${numbers// /_}" "fast/$set" "$fast" "$ratio"
  done
done
