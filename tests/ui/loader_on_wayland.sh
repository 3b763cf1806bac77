#!/bin/sh
# Starts the real loader on a headless Wayland compositor of its own and reads, from the client's
# protocol log, that its window comes with the desktop entry's id and its title; then shows every
# dialog beside the main window (WAYLAND_DIALOGS) and reads that each names it as its parent.
# Usage: loader_on_wayland.sh YAKROLOAD WAYLAND_DIALOGS
set -eu
loader=$1
dialogs=$2
work=$(mktemp -d)
weston=
trap '[ -z "$weston" ] || { kill "$weston" 2>/dev/null; wait "$weston" 2>/dev/null; }; rm -rf "$work"' EXIT
fail() { echo "$*" >&2; [ ! -f "$work/weston.log" ] || tail -n 5 "$work/weston.log" >&2; exit 1; }
mkdir -m 700 "$work/runtime"
cp "$loader" "$work/yakroload"
XDG_RUNTIME_DIR=$work/runtime weston --backend=headless-backend.so --socket=yakro --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston=$!
tries=0
until [ -S "$work/runtime/yakro" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || fail "weston did not start within 30 seconds"
  kill -0 "$weston" 2>/dev/null || fail "weston ended"
  sleep 0.1
done
# Widgets draw into shared memory: the GL buffer integration is left out, so that no GL driver is
# loaded (Mesa's keeps an allocation for the life of the process, which the leak checker reports).
export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=yakro QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  "$work/yakroload" >"$work/client.log" 2>&1 &
client=$!
tries=0
until grep -q 'xdg_toplevel@[0-9]*\.set_app_id' "$work/client.log" && grep -q 'xdg_toplevel@[0-9]*\.set_title' "$work/client.log"; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || { kill "$client" 2>/dev/null; fail "the loader made no window within a minute"; }
  kill -0 "$client" 2>/dev/null || fail "the loader ended: $(tail -n 3 "$work/client.log")"
  sleep 0.1
done
kill "$client" 2>/dev/null || true
wait "$client" 2>/dev/null || true
grep -q 'set_app_id("org.example.yakroloader")' "$work/client.log" ||
  fail "the window's app id is not the desktop entry's: $(grep -o 'set_app_id("[^"]*")' "$work/client.log")"
grep -q 'set_title("YAKRO Loader")' "$work/client.log" || fail "the window's title is not YAKRO Loader"

XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=yakro QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  timeout 90 "$dialogs" >"$work/dialogs.log" 2>&1 || fail "the dialogs were not all shown: $(tail -n 3 "$work/dialogs.log")"
main=$(grep -o '\-> xdg_toplevel@[0-9]*\.set_title("YAKRO Loader")' "$work/dialogs.log" | grep -o 'xdg_toplevel@[0-9]*' | head -n 1)
[ -n "$main" ] || fail "the main window made no toplevel"
for dialog in Warning "Directory Picker" "SNES Listing" KEYS About; do
  toplevel=$(grep -o "\-> xdg_toplevel@[0-9]*\.set_title(\"$dialog\")" "$work/dialogs.log" | grep -o 'xdg_toplevel@[0-9]*' | head -n 1)
  [ -n "$toplevel" ] || fail "the dialog $dialog made no toplevel"
  parent=$(sed -n "s/.*-> $toplevel\.set_parent(\(xdg_toplevel@[0-9]*\))/\1/p" "$work/dialogs.log" | tail -n 1)
  [ "$parent" = "$main" ] || fail "the dialog $dialog is not transient for the main window (its parent: ${parent:-none})"
done
echo "the loader's window came on Wayland as org.example.yakroloader, titled YAKRO Loader; every dialog is transient for it"
