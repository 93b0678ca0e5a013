#!/usr/bin/env bash
# Makes the release artefacts twice, with no variable set, from two fresh clones of the last
# commit in folders of different names and depths, and checks that they are byte for byte the
# same. Usage: tests/install/release_reproducible.sh [FOLDER] (build/reproducible by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(realpath -m "${1:-build/reproducible}")
source_tree=$PWD

rm -rf "$work"
clones=("$work/one/zemparoline" "$work/two/other/zemparoline-copy")
for clone in "${clones[@]}"; do
  git clone --quiet --no-hardlinks "$source_tree" "$clone"
  (unset SOURCE_DATE_EPOCH && "$clone/tools/release" "$clone/build/artefacts") > "$clone.log" 2>&1 || {
    cat "$clone.log" >&2
    echo "release_reproducible: FAILED: tools/release in $clone" >&2
    exit 1
  }
done

status=0
count=0
for artefact in "${clones[0]}"/build/artefacts/*; do
  name=${artefact##*/}
  count=$((count + 1))
  if ! cmp "$artefact" "${clones[1]}/build/artefacts/$name"; then
    echo "release_reproducible: $name differs between the two clones" >&2
    status=1
  fi
done
# Three artefacts and their sums.
if ((count != 6)); then
  echo "release_reproducible: FAILED: $count files in ${clones[0]}/build/artefacts, not 6" >&2
  exit 1
fi
if ((status != 0)); then
  echo "release_reproducible: FAILED: the artefacts above differ (diffoscope shows how)" >&2
  exit 1
fi
rm -rf "$work"
echo "release_reproducible: the three artefacts of two clones are the same"
