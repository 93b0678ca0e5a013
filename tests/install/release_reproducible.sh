#!/usr/bin/env bash
# Makes the release artefacts twice, with no variable set, from two fresh clones of the last
# commit in folders of different names and depths, and checks that they are byte for byte the
# same. The second clone's builds are made for another date first, and a file is left beside its
# page, so that what an earlier release left in a build folder shows too.
# Usage: tests/install/release_reproducible.sh [FOLDER] (build/reproducible by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(realpath -m "${1:-build/reproducible}")
source_tree=$PWD

rm -rf "$work"
clones=("$work/one/zemparoline" "$work/two/other/zemparoline-copy")

# release CLONE [DATE]: tools/release in the clone, dated DATE, or else with no variable set.
release() {
  local clone=$1
  (
    unset SOURCE_DATE_EPOCH
    [[ -z ${2-} ]] || export SOURCE_DATE_EPOCH=$2
    "$clone/tools/release" "$clone/build/artefacts"
  ) >> "$clone.log" 2>&1 || {
    cat "$clone.log" >&2
    echo "release_reproducible: FAILED: tools/release in $clone" >&2
    exit 1
  }
}

for clone in "${clones[@]}"; do git clone --quiet --no-hardlinks "$source_tree" "$clone"; done
release "${clones[0]}"
release "${clones[1]}" 1000000000
# A file that an older build left beside the page does not ship.
touch "${clones[1]}/build/web/page/left-by-an-older-build.js"
release "${clones[1]}"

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
# Five artefacts (three Debian packages, the zip, the page) and their sums.
if ((count != 10)); then
  echo "release_reproducible: FAILED: $count files in ${clones[0]}/build/artefacts, not 10" >&2
  exit 1
fi
if ((status != 0)); then
  echo "release_reproducible: FAILED: the artefacts above differ (diffoscope shows how)" >&2
  exit 1
fi
rm -rf "$work"
echo "release_reproducible: the five artefacts of two clones are the same"
