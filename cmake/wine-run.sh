#!/bin/sh
# Runs a Windows program under wine in the given prefix, which the first run creates: a start
# in a prefix that is still being created would fail, so the creation is done once, under a lock.
# Usage: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
set -eu
WINEPREFIX=$1
shift
export WINEPREFIX
# Wine's own diagnostics off, and no offer to install its .NET and HTML engines.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  flock "$WINEPREFIX.lock" sh -c '[ -e "$WINEPREFIX/system.reg" ] || wineboot --init' \
    > /dev/null 2>&1 < /dev/null
fi
exec wine "$@"
