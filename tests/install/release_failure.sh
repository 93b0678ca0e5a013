#!/usr/bin/env bash
# tools/release when it cannot make an artefact: it names the artefact and the reason, ends with
# status 1 and leaves neither the half-made artefact nor a sum of it (nor the sum of an earlier
# release beside it), and keeps the other files of its folder.
# Usage: tests/install/release_failure.sh (in build/release-failure)
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(realpath -m build/release-failure)
rm -rf "$work"
mkdir -p "$work/bin" "$work/out"

version=$(sed -n 's/^project(zemparoline VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
deb=zemparoline_${version}_amd64.deb

# An mmdebstrap that cannot make the chroot of the packages' build, as without the archive.
cat > "$work/bin/mmdebstrap" << 'EOF'
#!/bin/sh
echo "E: cannot reach the archive" >&2
exit 1
EOF
chmod +x "$work/bin/mmdebstrap"

failures=0
# expect_failure MESSAGE LEFT COMMAND...: the command ends with status 1, saying MESSAGE, in a
# folder that held an earlier package with its sum and a file of its own, and leaves in it the
# files LEFT (in the order of a glob, hidden ones too).
expect_failure() {
  local message=$1 expected=$2 status=0
  shift 2
  printf 'old' > "$work/out/$deb"
  (cd "$work/out" && sha256sum "$deb" > "$deb.sha256")
  echo "kept" > "$work/out/notes.txt"
  "$@" > "$work/log" 2>&1 || status=$?
  local left
  left=$(cd "$work/out" && shopt -s dotglob nullglob && printf '%s ' *)
  if ((status != 1)) || ! grep -qF "tools/release: FAILED: $message" "$work/log" ||
    [[ $left != "$expected " ]]; then
    cat "$work/log" >&2
    echo "release_failure: FAILED: '$*' ended with $status and left '$left';" \
      "expected status 1, '$message' and '$expected'" >&2
    failures=$((failures + 1))
  fi
}

# Before it begins, the earlier release stays whole.
expect_failure "cannot make the artefacts: SOURCE_DATE_EPOCH is not a count of seconds" \
  "notes.txt $deb $deb.sha256" env SOURCE_DATE_EPOCH=yesterday tools/release "$work/out"
expect_failure "cannot make $deb: its build from the Debian source package failed" notes.txt \
  env PATH="$work/bin:$PATH" tools/release "$work/out"

((failures == 0)) || exit 1
rm -rf "$work"
echo "release_failure: each failure is named and leaves no artefact"
