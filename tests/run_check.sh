#!/usr/bin/env bash
# A new user's first run on a machine without the test framework: scripts/run.sh, in a fresh copy
# of the tracked files, with GoogleTest's headers, libraries and CMake files hidden (in a private
# mount namespace) and without a display, builds the loader alone, starts it on an X server of its
# own and shows its window in a picture.
# Usage: run_check.sh SOURCE
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
run=
trap '[ -z "$run" ] || kill "$run" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }
mkdir "$work/source"
(cd "$source_dir" && git ls-files -z | xargs -0 cp --parents -t "$work/source")

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
hidden=()
for path in /usr/include/gtest /usr/include/gmock /usr/src/googletest "/usr/lib/$multiarch/cmake/GTest" \
  "/usr/lib/$multiarch"/libgtest* "/usr/lib/$multiarch"/libgmock*; do
  [ -e "$path" ] && hidden+=("$path")
done
# Folders are covered by empty ones, files by /dev/null; nothing outside this namespace sees it.
hide='for path in "$@"; do
  if [ -d "$path" ]; then mount -t tmpfs none "$path"; else mount --bind /dev/null "$path"; fi
done
[ ! -s /usr/include/gtest/gtest.h ] || exit 99
cd "$YAKRO_SOURCE" && exec bash scripts/run.sh'

# root has a mount namespace of its own; another user maps itself to root in a user namespace.
namespace=(--mount)
[ "$(id -u)" -eq 0 ] || namespace=(--map-root-user --mount)
picture=$work/first-run.png
log=$work/first-run.log
env -u DISPLAY -u WAYLAND_DISPLAY YAKRO_PICTURE="$picture" YAKRO_SOURCE="$work/source" \
  unshare "${namespace[@]}" bash -c "$hide" hide "${hidden[@]}" >"$log" 2>&1 &
run=$!
waited=0
until grep -q 'Ctrl+C ends it' "$log"; do
  if ! kill -0 "$run" 2>/dev/null || [ "$waited" -ge 900 ]; then
    cat "$log" >&2
    fail "run.sh showed no window (${waited} s)"
  fi
  sleep 1
  waited=$((waited + 1))
done
kill "$run"
wait "$run" || true
run=
! grep -qi 'gtest' "$work/source/build/CMakeCache.txt" || fail "run.sh looked for the test framework"
size=$(identify -format '%w %h' "$picture")
width=${size% *}
height=${size#* }
[ "$width" -ge 633 ] && [ "$height" -ge 395 ] || fail "run.sh pictured a window of ${width}x${height}"
# The histogram is read whole first: grep -q ending early would end convert by SIGPIPE.
colours=$(convert "$picture" -format %c histogram:info:-)
grep -qi '#008080' <<<"$colours" || fail "run.sh pictured no window in the loader's teal"
echo "run.sh built and showed the loader without a display and without the test framework (${width}x${height})"
