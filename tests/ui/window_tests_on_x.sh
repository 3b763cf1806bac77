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
. "$source_dir/scripts/start-openbox.sh"
start_xvfb "$work"
export DISPLAY=$display
start_openbox "$work"
QT_QPA_PLATFORM=xcb timeout 100 "$binary" "$@"
