#!/bin/sh
# Starts the real loader on an X server (Xvfb when there is no display), waits for its window,
# presses Esc and checks that the settings file beside the loader was written.
set -eu
loader=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$loader" "$work/yakroload"
printf '[yakroLOAD]\r\nfrate=5\r\njoy=2\r\n' > "$work/yakroload.ini"

cat > "$work/session.sh" <<SESSION
#!/bin/sh
set -eu
"$work/yakroload" &
pid=\$!
xdotool search --sync --onlyvisible --name '^YAKRO Loader\$' windowfocus --sync %1 key Escape
wait \$pid
SESSION
chmod +x "$work/session.sh"

if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  timeout 60 "$work/session.sh"
else
  timeout 60 xvfb-run -a "$work/session.sh"
fi

expected=$(printf '[yakroLOAD]\r\nfrate=5\r\njoy=2\r\nyakrodir=\r\nwarnyakro=0\r\nsmcgames=%s\r\ntxtextra=\r\nint=0\r\napu=0\r\napu2=0\r\nefrate=0\r\nfilter=0\r\nromt=0\r\nmode=0\r\nsg=0\r\n' "$work")
actual=$(cat "$work/yakroload.ini")
if [ "$actual" != "$expected" ]; then
  echo "the settings file after Esc is not as expected:" >&2
  od -c "$work/yakroload.ini" >&2
  exit 1
fi
echo "the loader showed its window and Esc wrote its settings"
