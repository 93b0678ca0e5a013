#!/usr/bin/env bash
# On a machine without apt and dpkg, outside any container: a PATH that has every command of
# this one but apt's, dpkg's and tmux. There `tools/setup tests` passes and names what will skip,
# the build has no release_package test, and the tests build and pass, those on a terminal
# skipping themselves. Usage: tests/install/without_apt.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/without-apt}
bin=$(mktemp -d "${TMPDIR:-/tmp}/zemparoline-path.XXXXXX")
trap 'rm -rf "$bin"' EXIT

fail() {
  echo "without_apt: FAILED: $1" >&2
  exit 1
}

# shellcheck source=tests/support/path_without.sh
source tests/support/path_without.sh
link_path_without "$bin" 'apt*' 'dpkg*' tmux
export PATH=$bin

setup=$(tools/setup tests 2>&1) || fail "tools/setup tests: $setup"
echo "$setup"
for expected in "without tmux, the tests on a terminal" \
  "without dpkg-deb and dpkg-shlibdeps, the build has no release_package test"; do
  grep -qF "$expected" <<< "$setup" || fail "tools/setup does not say: $expected"
done

rm -rf "$build"
cmake --preset dev -B "$build" > /dev/null
cmake --build "$build"
listing=$(ctest --test-dir "$build" -N)
if grep -q release_package <<< "$listing"; then fail "release_package is a test here"; fi
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure || fail "the tests"
echo "without_apt: the setup passes and the tests run without apt and dpkg"
