#!/bin/sh
# Under a window manager that draws by the Motif hints (openbox on an X server of its own), the
# fixed dialogs Warning, KEYS and About ask for a title and a border and for moving only (openbox
# then draws no window menu and no minimise, maximise or close button); the main window, which asks
# for nothing of the kind, keeps all that openbox allows it. openbox draws a titled window's buttons
# whatever the hints say: a fixed dialog it minimises (with the main window) comes straight back.
# Usage: dialog_decorations.sh SOURCE WAYLAND_DIALOGS
set -eu
source_dir=$1
dialogs=$2
work=$(mktemp -d)
xvfb= wm= shown=
trap '[ -z "$shown" ] || kill "$shown" 2>/dev/null; [ -z "$wm" ] || kill "$wm" 2>/dev/null;
      [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }
. "$source_dir/scripts/start-xvfb.sh"
. "$source_dir/scripts/start-openbox.sh"
start_xvfb "$work"
export DISPLAY=$display
start_openbox "$work"
QT_QPA_PLATFORM=xcb "$dialogs" --stay >"$work/dialogs.log" 2>&1 &
shown=$!
wait_window() { sh "$source_dir/scripts/wait-window.sh" "$shown" "$1" 60 || { cat "$work/dialogs.log" >&2; exit 1; }; }
# openbox writes the actions it allows once it manages a window.
allowed() {
  tries=0
  until actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null) && echo "$actions" | grep -q MOVE; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || fail "openbox gave no allowed actions to window $1"
    sleep 0.1
  done
  echo "$actions"
}
for title in Warning KEYS About; do
  window=$(wait_window "^$title\$")
  hints=$(xprop -id "$window" _MOTIF_WM_HINTS)
  # flags: functions and decorations; functions: move; decorations: border and title.
  [ "$hints" = "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x4, 0xa, 0x0, 0x0" ] ||
    fail "$title asks for other decorations: $hints"
done
main=$(wait_window '^YAKRO Loader$')
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
for title in Warning KEYS About; do
  window=$(wait_window "^$title\$")
  # --sync returns once openbox has minimised it.
  xdotool windowminimize --sync "$window"
  tries=0
  until viewable "$window" && viewable "$main"; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || fail "$title stayed minimised, and the loader with it"
    sleep 0.1
  done
done
actions=$(allowed "$main")
for action in MINIMIZE MAXIMIZE CLOSE; do
  echo "$actions" | grep -q "_NET_WM_ACTION_$action" || fail "the main window lost $action: $actions"
done
echo "Warning, KEYS and About ask openbox for a title and a border only; the main window keeps its buttons"
