#!/bin/sh
# Starts the real loader on an X server of its own, waits for its window, presses Esc and checks
# that the settings file beside the loader was written.
set -eu
loader=$1
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
wait_window=$scripts/wait-window.sh
. "$scripts/start-xvfb.sh"
work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$work"' EXIT
cp "$loader" "$work/yakroload"
printf '[yakroLOAD]\r\nfrate=5\r\njoy=2\r\n' > "$work/yakroload.ini"

cat > "$work/session.sh" <<SESSION
#!/bin/sh
set -eu
# The loader goes on this X server whatever platform the caller's environment names. A client's
# connection to the server fails now and then while the machine is busy (one in some hundreds,
# whatever the client): a loader that could not connect is started again, three times at most.
for try in 1 2 3; do
  QT_QPA_PLATFORM=xcb "$work/yakroload" 2>"$work/loader.err" &
  pid=\$!
  # A loader that shows no window fails within the bound, which leaves room for a busy machine.
  window=\$(sh "$wait_window" \$pid '^YAKRO Loader\$' 45) && break
  kill \$pid 2>/dev/null || true
  wait \$pid || true
  cat "$work/loader.err" >&2
  grep -q 'could not connect to display' "$work/loader.err" && [ \$try -lt 3 ] || exit 1
done
# Only the key press: the loader ends on it, and a release sent afterwards would find no window.
timeout 10 xdotool windowfocus --sync "\$window" keydown Escape
wait \$pid
SESSION
chmod +x "$work/session.sh"

start_xvfb "$work"
DISPLAY=$display timeout 60 "$work/session.sh"

expected=$(printf '[yakroLOAD]\r\nfrate=5\r\njoy=2\r\nyakrodir=\r\nwarnyakro=0\r\nsmcgames=%s\r\ntxtextra=\r\nint=0\r\napu=0\r\napu2=0\r\nefrate=0\r\nfilter=0\r\nromt=0\r\nmode=0\r\nsg=0\r\n' "$work")
actual=$(cat "$work/yakroload.ini")
if [ "$actual" != "$expected" ]; then
  echo "the settings file after Esc is not as expected:" >&2
  od -c "$work/yakroload.ini" >&2
  exit 1
fi
echo "the loader showed its window and Esc wrote its settings"
