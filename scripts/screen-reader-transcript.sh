#!/usr/bin/env bash
# Takes the loader on a fixed tour of every window by keys (scripts/screen-reader-tour.keys) with
# the Orca screen reader listening, and writes what Orca said to docs/screen-reader/transcript.txt:
# each key Orca was given as a line in brackets, then each utterance on a line of its own. Orca,
# the loader and openbox run on an X server and a session bus of their own; the speech goes to
# Orca's debug log, not to a sound device. Orca keeps its defaults but three: it says positions
# in lists and groups ("4 of 8", off by default; the positions are part of what the loader
# gives), and key echo and braille are off.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh g++ cmake make qt6-base-dev xvfb xdotool openbox orca at-spi2-core dbus \
  zlib1g-dev libssl-dev libarchive-dev liblzma-dev libexpat1-dev libisal-dev libgtest-dev
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target yakroload sample_games --parallel "$(nproc)" >/dev/null

transcript=docs/screen-reader/transcript.txt
# A fixed folder, so that the paths Orca says are the same at every run.
work=/tmp/yakro-screen-reader
rm -rf "$work"
mkdir -p "$work/home" "$work/prefs" "$work/runtime"
chmod 700 "$work/runtime"
xvfb=
trap '[ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$work"' EXIT

build/tests/ui/sample_games "$work/games"
cp build/src/ui/yakroload "$work/yakroload"
# No emulator folder, and its warning on: the tour starts at the warning window.
printf '[yakroLOAD]\r\nsmcgames=%s\r\nwarnyakro=1\r\n' "$work/games" >"$work/yakroload.ini"
cat >"$work/prefs/user-settings.conf" <<'SETTINGS'
{
    "general": {"enablePositionSpeaking": true, "enableKeyEcho": false, "enableBraille": false},
    "pronunciations": {},
    "keybindings": {},
    "profiles": {"default": {"profile": ["Default", "default"]}}
}
SETTINGS

. scripts/start-xvfb.sh
start_xvfb "$work"

cat >"$work/tour.sh" <<'TOUR'
#!/usr/bin/env bash
set -euo pipefail
work=$1
log=$work/orca.debug
openbox >"$work/openbox.log" 2>&1 &
orca --user-prefs "$work/prefs" --debug-file "$log" >"$work/orca.out" 2>&1 &
orca=$!
trap 'kill $orca 2>/dev/null || true' EXIT

# Orca writes its log in pieces: a step is over when the log has not grown for a second.
settle() {
  local size=-1 still=0 now
  for _ in $(seq 100); do
    now=$(stat -c %s "$log" 2>/dev/null || echo 0)
    if [ "$now" = "$size" ]; then still=$((still + 1)); else still=0; size=$now; fi
    [ $still -ge 10 ] && return
    sleep 0.1
  done
}
press() {
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.5
    settle
  done
}
for _ in $(seq 100); do grep -q "SPEECH OUTPUT: 'Screen reader on" "$log" 2>/dev/null && break; sleep 0.1; done
(cd "$work" && exec ./yakroload >"$work/loader.log" 2>&1) &
sleep 2
settle
TOUR
cat scripts/screen-reader-tour.keys >>"$work/tour.sh"
chmod +x "$work/tour.sh"

mkdir -p "$(dirname "$transcript")"
DISPLAY=$display HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
  timeout 900 dbus-run-session -- "$work/tour.sh" "$work" 2>"$work/session.log" || {
  cat "$work/session.log" >&2
  exit 1
}
# Orca's log in its own order: each key it was given, then what it said.
python3 - "$work/orca.debug" >"$transcript" <<'PARSE'
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
entry = re.compile(r"^KEYBOARD_EVENT:\s+type=ATSPI_KEY_PRESSED_EVENT.*?modifiers=(\d+).*?keyval_name=\((.*?)\)"
                   r"|^\S+ - SPEECH OUTPUT: '(.*?)'\s*(?:\{[^}]*\})?\s*$", re.S | re.M)
names = {"ISO_Left_Tab": "Tab"}
held = ((1, "Shift+"), (4, "Ctrl+"), (8, "Alt+"))
for modifiers, key, utterance in entry.findall(text):
    if key:
        if not key.startswith(("Shift", "Control", "Alt")):
            print("[%s%s]" % ("".join(n for bit, n in held if int(modifiers) & bit), names.get(key, key)))
    else:
        print(" ".join(utterance.split()))
PARSE
echo "wrote $transcript ($(wc -l <"$transcript") lines)"
