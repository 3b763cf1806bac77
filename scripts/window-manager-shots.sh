#!/usr/bin/env bash
# Shows the loader under a real window manager (openbox on an X server of its own), saves
# pictures of the main window and the directory picker with their frames in docs/screenshots,
# and prints where each outer window stands against the middle of the screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh openbox x11-utils xvfb xdotool imagemagick
cmake --build build --target yakroload --parallel "$(nproc)" >/dev/null

work=$(mktemp -d)
xvfb= wm= loader=
trap '[ -z "$loader" ] || kill "$loader" 2>/dev/null; [ -z "$wm" ] || kill "$wm" 2>/dev/null;
      [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$work"' EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display"
export DISPLAY=:$number
openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1
cp build/src/ui/yakroload "$work/yakroload"
(cd "$work" && QT_QPA_PLATFORM=xcb ./yakroload) &
loader=$!

# The outer rectangle of a window: its client area and the frame the window manager put around
# it (_NET_FRAME_EXTENTS: left, right, top, bottom).
outer() {
  local info x y w h left right top bottom
  info=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  w=$(awk '/Width:/ {print $2}' <<<"$info")
  h=$(awk '/Height:/ {print $2}' <<<"$info")
  IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
report() {
  local name=$1 x y w h
  read -r x y w h <<<"$2"
  echo "$name: outer window ${w}x${h} at $x,$y; its middle at $((x + w / 2)),$((y + h / 2)); the screen's at 512,384"
}
shot() {
  local x y w h
  read -r x y w h <<<"$2"
  import -window root -crop "${w}x${h}+${x}+${y}" "docs/screenshots/$1"
}

main=$(scripts/wait-window.sh "$loader" '^YAKRO Loader$' 30)
sleep 1
geometry=$(outer "$main")
report "main window" "$geometry"
shot frmmain-framed.png "$geometry"

# The picker: a click on the first "<<<" of the main window.
xdotool mousemove --window "$main" 155 306 click 1
picker=$(scripts/wait-window.sh "$loader" '^Directory Picker$' 30)
sleep 1
geometry=$(outer "$picker")
report "directory picker" "$geometry"
shot frmpick-framed.png "$geometry"
