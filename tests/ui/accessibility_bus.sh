#!/bin/sh
# Runs accessibility_bus.py against the real loader on an X server and a session bus of its own
# (the accessibility bus is started by the session bus when asked for).
set -eu
loader=$1
sample_games=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/start-xvfb.sh"
work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
cp "$loader" "$work/yakroload"
"$sample_games" "$work/games"
printf '[yakroLOAD]\r\nsmcgames=%s\r\n' "$work/games" >"$work/yakroload.ini"

start_xvfb "$work"
# The system's Python, which has the accessibility library's bindings, whatever the caller's PATH.
DISPLAY=$display HOME=$work XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
  timeout 150 dbus-run-session -- /usr/bin/python3 "$here/accessibility_bus.py" "$work/yakroload" "$work/games"
