#!/bin/sh
# Runs test functions of a window test on a real X server of its own, under openbox, as a user
# of a desktop meets them: real popups, keyboard focus given by a window manager, pixels as the
# server shows them.
# Usage: window_tests_on_x.sh SOURCE TEST_BINARY FUNCTION...
set -eu
source_dir=$1
binary=$2
shift 2
work=$(mktemp -d)
xvfb= wm=
trap '[ -z "$wm" ] || kill "$wm" 2>/dev/null;
      [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$work"' EXIT
. "$source_dir/scripts/start-xvfb.sh"
start_xvfb "$work"
export DISPLAY=$display
openbox --sm-disable --config-file /dev/null >"$work/openbox.log" 2>&1 &
wm=$!
# openbox names itself on the root window once it manages the screen.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || { cat "$work/openbox.log" >&2; echo "openbox did not start within 30 seconds" >&2; exit 1; }
  sleep 0.1
done
QT_QPA_PLATFORM=xcb timeout 100 "$binary" "$@"
