#!/bin/sh
# Runs a Windows program under Wine as CI does: no display, no standard input, possibly as root.
# The Wine prefix is WINEPREFIX when set, otherwise wine-prefix/ in the build folder (the folder
# with CMakeCache.txt above the program); it is made on first use, once, under a lock, with Mono
# and Gecko left out so that no installer dialog can appear. The Wine server stays up 30 s after
# the last program so that a run of many tests starts it once.
# Usage: platforms/wine-run.sh PROGRAM.exe [ARGUMENTS...]
#        platforms/wine-run.sh --init BUILD_DIR    (only make the prefix: about 20 s)
set -eu
if [ "$1" = --init ]; then
  start=$2
else
  start=$(dirname "$1")
fi
if [ -z "${WINEPREFIX:-}" ]; then
  dir=$(cd "$start" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" != / ] || { echo "wine-run.sh: no build folder above $start; set WINEPREFIX" >&2; exit 2; }
  WINEPREFIX=$dir/wine-prefix
fi
export WINEPREFIX
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init && wineserver --wait; }' \
    </dev/null >/dev/null 2>&1
fi
[ "$1" != --init ] || exit 0
# Wine's server and the helper processes it starts with the first program outlive that
# program: holding CTest's output pipe they would keep every test from ending. So the server is
# started here with its output elsewhere (one already running is fine), and the program writes
# to files that are passed on once it has ended.
wineserver -p30 </dev/null >/dev/null 2>&1 || true
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
wine "$@" </dev/null >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
exit "$status"
