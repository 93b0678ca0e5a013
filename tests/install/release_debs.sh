#!/usr/bin/env bash
# The Debian packages of a release, as their users get them: each one's control fields (its
# architecture that of its name), its files, and its program solving a puzzle from a pipe and
# ending on the terminal tests' solved screen with status 0. The x86 programs run natively (the
# i386 one with the i386 C library of an x86-64 Debian), the arm64 one under qemu-aarch64 with
# the C library of the aarch64 cross compiler; and the i386 one refuses a processor without
# SSE2. Run it on an x86-64 machine, after tools/release.
# Usage: tests/install/release_debs.sh [FOLDER] (build/release-artefacts by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
artefacts=$(realpath -m "${1:-build/release-artefacts}")
work=$(realpath -m build/release-debs)

tools/setup release_test

version=$(sed -n 's/^project(zemparoline VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
debian_version=$(dpkg-parsechangelog -l debian/changelog -S Version)

# What runs each architecture's program here, before the program.
declare -A runners=([amd64]="" [i386]="" [arm64]="qemu-aarch64 -L /usr/aarch64-linux-gnu")

# The files of every package, the folders aside.
expected_files="usr/bin/zemparoline
usr/share/doc/zemparoline/changelog.Debian.gz
usr/share/doc/zemparoline/changelog.gz
usr/share/doc/zemparoline/copyright
usr/share/lintian/overrides/zemparoline
usr/share/man/man1/zemparoline.1.gz"

# The pipe and terminal tests' puzzle and the screen it ends on.
# shellcheck source=tests/terminal/solved_screen.sh
source tests/terminal/solved_screen.sh
keys='3\n7\n2\n9\n1\n4\n347\n'

failures=0
failed() {
  echo "release_debs: FAILED: $*" >&2
  failures=$((failures + 1))
}

# check DEB ARCHITECTURE: the package's fields, its files and its program.
check() {
  local deb=$1 architecture=$2 field expected value
  for field in Package=zemparoline Version="$debian_version" Architecture="$architecture" \
    Multi-Arch=foreign; do
    expected=${field#*=}
    value=$(dpkg-deb --field "$deb" "${field%%=*}")
    [[ $value == "$expected" ]] || failed "${deb##*/}: ${field%%=*} is '$value', not '$expected'"
  done

  local unpacked=$work/$architecture files
  dpkg-deb -x "$deb" "$unpacked"
  files=$(cd "$unpacked" && find . -type f | sed 's,^\./,,' | LC_ALL=C sort)
  [[ $files == "$expected_files" ]] ||
    failed "${deb##*/} holds"$'\n'"$files"$'\n'"not"$'\n'"$expected_files"

  local runner status=0 differences screen=$work/$architecture.txt
  read -ra runner <<< "${runners[$architecture]}"
  printf '%b' "$keys" | "${runner[@]}" "$unpacked/usr/bin/zemparoline" > "$screen" || status=$?
  if ((status != 0)) || ! differences=$(shows_solved_screen "$screen"); then
    failed "${deb##*/}'s program${runner[*]:+ under ${runner[*]}} ended with status $status;" \
      "its screen differs from the solved one:"$'\n'"$differences"
  fi
}

# refuses_old_processor: the i386 program, on a Pentium III (SSE but not SSE2) as qemu emulates
# one, refuses in one line with status 1, built with Debian's flags as with the project's.
refuses_old_processor() {
  local status=0 expected
  expected="zemparoline: the program needs a processor with SSE2 (a Pentium 4 or newer)"
  printf '%b' "$keys" | qemu-i386 -cpu pentium3 "$work/i386/usr/bin/zemparoline" \
    > "$work/pentium3.txt" 2>&1 || status=$?
  if ((status != 1)) || [[ $(< "$work/pentium3.txt") != "$expected" ]]; then
    failed "the i386 program on a Pentium III ended with status $status, saying:" \
      "$(cat "$work/pentium3.txt")"
  fi
}

rm -rf "$work"
mkdir -p "$work"
for architecture in amd64 arm64 i386; do
  deb=$artefacts/zemparoline_${version}_$architecture.deb
  if [[ -f $deb ]]; then
    check "$deb" "$architecture"
  else
    failed "no $deb"
  fi
done
[[ ! -d $work/i386 ]] || refuses_old_processor
((failures == 0)) || exit 1
rm -rf "$work"
echo "release_debs: the packages for amd64, arm64 and i386 install what they should, each" \
  "one's program solves a puzzle, and the i386 one refuses a processor without SSE2"
