#!/usr/bin/env bash
# Google Benchmark for the i686 benchmark build: Debian's i386 packages of it, fetched with apt
# from the configured mirror and unpacked into a folder of the build tree, without adding the
# i386 architecture to the system. Usage: bench/i386_libraries.sh [FOLDER]
# (build/i386-libraries by default; the preset i686-bench finds it there).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-build/i386-libraries}")
readonly packages=(libbenchmark-dev:i386 libbenchmark1debian:i386)

state=$folder/apt
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/debs"
# apt's lists of both architectures, kept in the folder.
apt_=(apt-get -qq -o APT::Architectures::=amd64 -o APT::Architectures::=i386
  -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache"
  -o APT::Sandbox::User=root)
"${apt_[@]}" update
(cd "$state/debs" && rm -f ./*.deb && "${apt_[@]}" download "${packages[@]}")
for package in "$state"/debs/*.deb; do dpkg-deb -x "$package" "$folder"; done
echo "bench/i386_libraries.sh: Google Benchmark for i386 in $folder"
