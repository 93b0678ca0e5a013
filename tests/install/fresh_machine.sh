#!/usr/bin/env bash
# The README's promise on a fresh machine: a minimal Debian (mmdebstrap's minbase with git and
# ca-certificates, the host's apt and npm configuration and CA certificates copied in, as a
# user's own machine has its own) gets a clone of the project, and there `tools/run` with a
# puzzle's keys on a pipe prints the chain, then `tools/test` and `tools/test web` pass, each
# doing its own set-up. Says how long each command took and how many packages it installed
# (listed in FOLDER/installed-by-NAME.txt).
# Runs as root. Usage: tests/install/fresh_machine.sh [FOLDER] (build/fresh-machine unless
# given); the system is made afresh in FOLDER/root on every run, unless
# ZEMPAROLINE_FRESH_REUSE=1 takes an earlier one's base system (FOLDER/base.tar) to save
# its minute.
set -euo pipefail
cd "$(dirname "$0")/../.."
folder=$(realpath -m "${1:-build/fresh-machine}")
root=$folder/root
repository=$PWD

fail() {
  echo "fresh_machine: FAILED: $1" >&2
  exit 1
}

[[ $(id -u) -eq 0 ]] || fail "making and entering a system needs root"
tools/setup fresh || fail "tools/setup fresh"

# What is mounted under the system, deepest first.
mounted() {
  awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts |
    sort -r
}

unmount_all() {
  local point
  for point in $(mounted); do umount "$point" 2> /dev/null || umount -l "$point"; done
}

# A system is only ever removed with nothing of the host's mounted in it.
remove_root() {
  unmount_all
  [[ -z $(mounted) ]] || fail "still mounted under $root: $(mounted | tr '\n' ' ')"
  rm -rf "$root"
}

# The host's apt sources as mmdebstrap takes them: one file each.
host_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources; do
    [[ -s $file ]] && echo "$file"
  done
  return 0
}

make_base() {
  local suite sources
  suite=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
  mapfile -t sources < <(host_sources)
  mkdir -p "$folder"
  mmdebstrap --quiet --mode=root --variant=minbase --include=git,ca-certificates \
    "$suite" "$folder/base.tar" "${sources[@]}" || fail "mmdebstrap"
}

# What a user's machine has of its own: the apt and npm configuration and the CA certificates.
copy_host_configuration() {
  local file
  cp -a /etc/apt/apt.conf.d/. "$root/etc/apt/apt.conf.d/"
  for file in /etc/npmrc /usr/etc/npmrc /root/.npmrc; do
    if [[ -e $file ]]; then
      mkdir -p "$root${file%/*}"
      cp -a "$file" "$root$file"
    fi
  done
  if [[ -d /usr/local/share/ca-certificates ]]; then
    cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
  fi
  cp -a /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"
}

mount_all() {
  local point
  for point in /proc /sys /dev /dev/pts /dev/shm; do
    mkdir -p "$root$point"
    mount --bind "$point" "$root$point"
  done
}

trap unmount_all EXIT
remove_root
start=$SECONDS
[[ ${ZEMPAROLINE_FRESH_REUSE-} == 1 && -s $folder/base.tar ]] || make_base
echo "fresh_machine: the system took $((SECONDS - start)) s"
mkdir -p "$root"
tar -C "$root" -xf "$folder/base.tar"
copy_host_configuration
mount_all
git clone --quiet "$repository" "$root/root/zemparoline"

# inside COMMAND: runs it in the project's clone as a bare root login would.
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/zemparoline && $1"
}

packages() { inside "dpkg-query -W -f '\${binary:Package}\n' | sort"; }

report=()
# timed NAME COMMAND: runs the command inside and notes its time and the packages it installed,
# which it lists in a file.
timed() {
  local name=$1 before start status=0 list
  list=$folder/installed-by-${1//[^a-z]/-}.txt
  before=$(packages)
  start=$SECONDS
  inside "$2" || status=$?
  LC_ALL=C comm -13 <(echo "$before") <(packages) > "$list"
  report+=("$name: $((SECONDS - start)) s, $(wc -l < "$list") packages installed")
  echo "fresh_machine: ${report[-1]} (in ${list#"$repository"/})"
  return "$status"
}

# The chain of the puzzle, on rows 12 to 16 of the final screen.
chain=(" 3 * 9 = 27" " 7 * 2 = 14" " 14 - 1 = 13" " 27 * 13 = 351" " 351 - 4 = 347")
keys='3\n7\n2\n9\n1\n4\n347\n'
timed "tools/run" "printf '$keys' | tools/run > /root/screen.txt" || fail "tools/run: status $?"
mapfile -t rows < "$root/root/screen.txt"
((${#rows[@]} == 25)) || fail "tools/run printed ${#rows[@]} lines, not the screen's 25"
[[ ${rows[*]:11:5} == "${chain[*]}" ]] ||
  fail "not the chain on rows 12 to 16 of the screen:"$'\n'"$(cat "$root/root/screen.txt")"
timed "tools/test" "tools/test" || fail "tools/test: status $?"
timed "tools/test web" "tools/test web" || fail "tools/test web: status $?"
echo "fresh_machine: the README's commands work on a fresh system:"
printf '  %s\n' "${report[@]}"
