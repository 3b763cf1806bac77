#!/bin/sh
# Runs accessibility_bus.py against the real loader on an X server and a session bus of its own
# (the accessibility bus is started by the session bus when asked for). Xvfb chooses a free
# display number itself and tells it through a pipe.
set -eu
loader=$1
sample_games=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
cp "$loader" "$work/yakroload"
"$sample_games" "$work/games"
printf '[yakroLOAD]\r\nsmcgames=%s\r\n' "$work/games" >"$work/yakroload.ini"

mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display" || true
if [ -z "${number:-}" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
# The system's Python, which has the accessibility library's bindings, whatever the caller's PATH.
DISPLAY=:$number HOME=$work XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
  timeout 150 dbus-run-session -- /usr/bin/python3 "$here/accessibility_bus.py" "$work/yakroload" "$work/games"
