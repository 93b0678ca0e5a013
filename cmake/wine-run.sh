#!/bin/sh
# Runs Windows programs under wine in a prefix of the build's own.
# Usage: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]   runs the program
#        wine-run.sh PREFIX --start                 readies the prefix and starts its server
#                                                   for good, so that the programs of a test
#                                                   run share one server
#        wine-run.sh PREFIX --stop                  stops that server and all its programs
# The prefix counts as ready only once wineboot has finished and its server has gone: wine
# writes system.reg long before, and a program started in a prefix still being made fails at
# once and says nothing. The making is done once, under a lock.
set -eu
WINEPREFIX=$1
shift
export WINEPREFIX
# Wine's own diagnostics off, and no offer to install its .NET and HTML engines.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
ready=$WINEPREFIX/.ready
log=$WINEPREFIX.log

# Makes the prefix afresh unless it is ready; what is left of an interrupted making goes first.
make_prefix() {
  [ ! -e "$ready" ] || return 0
  wineserver --kill 2> /dev/null || true
  rm -rf "$WINEPREFIX"
  if wineboot --init && timeout 300 wineserver --wait; then
    touch "$ready"
  else
    return 1
  fi
}

ensure_ready() {
  [ ! -e "$ready" ] || return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  if ! (flock 9 && make_prefix > "$log" 2>&1 < /dev/null) 9> "$WINEPREFIX.lock"; then
    echo "wine-run.sh: could not make the wine prefix $WINEPREFIX:" >&2
    cat "$log" >&2
    exit 1
  fi
}

case ${1-} in
  --start)
    ensure_ready
    wineserver --persistent > /dev/null 2>&1 < /dev/null
    # Wine's services start with the first program of a new server; started here, they hold
    # no test's output open.
    wine wineboot > /dev/null 2>&1 < /dev/null
    ;;
  --stop)
    wineserver --kill 2> /dev/null || true
    ;;
  *)
    ensure_ready
    exec wine "$@"
    ;;
esac
