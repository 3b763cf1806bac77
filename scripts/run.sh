#!/usr/bin/env bash
# Builds the loader alone and starts it. Without a display it starts an X server of its own,
# saves a picture of the window (YAKRO_PICTURE, default build/yakroload-window.png) and runs until
# Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh g++ cmake make qt6-base-dev libxcb1-dev xvfb xdotool imagemagick fonts-liberation fonts-dejavu-core \
  zlib1g-dev libssl-dev libarchive-dev liblzma-dev libexpat1-dev libisal-dev nlohmann-json3-dev
# A build tree that exists keeps its settings, so that the test command still builds everything;
# a new one builds the loader alone, without the tests and what they need.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target yakroload --parallel "$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/src/ui/yakroload
fi

picture=$(realpath -m "${YAKRO_PICTURE:-build/yakroload-window.png}")
work=$(mktemp -d)
xvfb=
loader=
trap '[ -z "$loader" ] || kill "$loader" 2>/dev/null; [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display number itself and tells it through the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number

# On this X server whatever platform the caller's environment names.
QT_QPA_PLATFORM=xcb build/src/ui/yakroload &
loader=$!
window=$(scripts/wait-window.sh "$loader" '^YAKRO Loader$' 60)
# A window is mapped before it is painted: the picture is taken again until it shows more than
# one colour, for ten seconds at most.
for _ in $(seq 50); do
  import -window "$window" "$picture"
  [ "$(identify -format %k "$picture")" -le 1 ] || break
  sleep 0.2
done
echo "YAKRO Loader runs on display :$number; a picture of its window is in $picture; Ctrl+C ends it."
wait "$loader"
