#!/usr/bin/env bash
# The whole program on a pipe for the heaviest puzzle (2 2 4 4 8 8 to 103, the longest search
# of all), against an empty run of true made the same way, so that start-up and search show as
# a ratio. Run by hand on a release build; it needs hyperfine (apt-get install hyperfine).
#
#   bench/whole_program.sh [PROGRAM] [ROUNDS] [RUNS]
#
# PROGRAM defaults to the bench preset's build. Each round times both commands in one call of
# hyperfine, RUNS runs each, so that the two see the same load; the medians of the round and
# their ratio are printed, and at the end the median of the rounds' ratios. Put taskset -c N in
# front to keep it on one core. The program ends by itself once its input is used up.
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "${1:-build/bench/src/driver/zemparoline}")
rounds=${2:-5}
runs=${3:-200}
# The executable, not the shell's builtin.
true_program=$(type -P true)

if ! command -v hyperfine >/dev/null; then
  echo "hyperfine is missing: apt-get install hyperfine" >&2
  exit 1
fi
[[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }

input="printf '2\\n2\\n4\\n4\\n8\\n8\\n103\\n'"
json=$(mktemp)
trap 'rm -f "$json"' EXIT

ratios=()
for ((round = 1; round <= rounds; round++)); do
  # Its warnings (commands below 5 ms, outliers) are expected here.
  hyperfine --style none --warmup 20 --runs "$runs" --export-json "$json" \
    "$input | $program > /dev/null" "$input | $true_program > /dev/null" > /dev/null 2>&1
  read -r program_ms true_ms ratio < <(python3 -c '
import json, sys
results = json.load(open(sys.argv[1]))["results"]
program, empty = (1000 * result["median"] for result in results)
# hyperfine takes the shell'"'"'s own start off each time, which can leave the empty run at 0.
ratio = f"{program / empty:.2f}" if empty > 0 else "-"
print(f"{program:.3f} {empty:.3f} {ratio}")' "$json")
  echo "round $round: program $program_ms ms, true $true_ms ms, ratio $ratio"
  [[ $ratio == - ]] || ratios+=("$ratio")
done
if ((${#ratios[@]} == 0)); then
  echo "no ratio: the empty run took no measurable time in any round" >&2
  exit 1
fi
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END {
  m = (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  printf "median ratio over %d rounds: %.2f\n", NR, m }'
