#!/usr/bin/env bash
# Takes LOADER on the fixed tour of scripts/screen-reader-tour.keys with the Orca screen reader
# listening, and writes what Orca said to TRANSCRIPT: each key Orca was given as a line in
# brackets, then each utterance on a line of its own. Orca, the loader and openbox run on an X
# server and a session bus of their own, in a fresh folder; the speech goes to Orca's debug log,
# and speech-dispatcher gets a synthesiser that says nothing into libao's null device, so no sound
# device is needed. Orca keeps its defaults but three: it says positions in lists and groups
# ("4 of 8", off by default; the positions are part of what the loader gives), and key echo and
# braille are off. TRANSCRIPT is written only when Orca spoke the first window and heard every key;
# otherwise the reason goes to standard error, the folder is kept for a look, and the exit is 1.
# Every process the tour started is ended, whatever the outcome.
# Usage: screen-reader-tour.sh LOADER SAMPLE_GAMES TRANSCRIPT
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 LOADER SAMPLE_GAMES TRANSCRIPT" >&2; exit 2; }
loader=$(realpath "$1")
sample_games=$(realpath "$2")
transcript=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# The paths Orca says are written with this folder in place of the run's own, so that runs compare.
told_folder=/tmp/yakro-screen-reader

work=$(mktemp -d "${TMPDIR:-/tmp}/yakro-screen-reader.XXXXXX")
mkdir -p "$work/home/.config/speech-dispatcher/modules" "$work/speech-dispatcher" "$work/prefs" "$work/runtime"
chmod 700 "$work/runtime"
xvfb=
kept=
# Every process of the tour carries this mark in its environment, those that detach from their
# parent (speech-dispatcher, the accessibility bus) too.
export YAKRO_SCREEN_READER_TOUR=$work
marked_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    if [ "$pid" != $$ ] && grep -qszx "YAKRO_SCREEN_READER_TOUR=$work" "$environ"; then echo "$pid"; fi
  done
}
end_processes() {
  local signal pids
  for signal in TERM TERM TERM TERM TERM KILL; do
    pids=$(marked_processes)
    [ -n "$pids" ] || break
    kill -s $signal $pids 2>/dev/null || true
    sleep 1
  done
  [ -z "$xvfb" ] || wait "$xvfb" 2>/dev/null || true
}
trap 'end_processes; [ -n "$kept" ] || rm -rf "$work"' EXIT
fail() {
  kept=1
  echo "screen reader tour: $*; its files are in $work" >&2
  exit 1
}

"$sample_games" "$work/games"
cp "$loader" "$work/yakroload"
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
printf 'default_driver=null\n' >"$work/home/.libao"
cat >"$work/home/.config/speech-dispatcher/speechd.conf" <<SPEECHD
AudioOutputMethod "libao"
LogDir "$work/speech-dispatcher"
LogLevel 4
AddModule "dummy" "sd_dummy" ""
DefaultModule "dummy"
SPEECHD

. "$source_dir/scripts/start-xvfb.sh"
start_xvfb "$work"

cat >"$work/tour.sh" <<'TOUR'
#!/usr/bin/env bash
set -euo pipefail
work=$1
log=$work/orca.debug
openbox >"$work/openbox.log" 2>&1 &
orca --user-prefs "$work/prefs" --debug-file "$log" >"$work/orca.out" 2>&1 &
orca=$!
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
    echo "$key" >>"$work/pressed"
    sleep 0.5
    settle
  done
}
# Orca's own log reaches its file in blocks; speech-dispatcher's tells at once that Orca spoke.
for _ in $(seq 600); do
  grep -qs "Module speak" "$work/speech-dispatcher/speech-dispatcher.log" && break
  kill -0 $orca 2>/dev/null || { echo "Orca ended before it spoke" >"$work/reason"; exit 1; }
  sleep 0.1
done
grep -qs "Module speak" "$work/speech-dispatcher/speech-dispatcher.log" ||
  { echo "Orca said nothing within 60 seconds" >"$work/reason"; exit 1; }
(cd "$work" && exec ./yakroload >"$work/loader.log" 2>&1) &
loader=$!
sleep 2
settle
TOUR
cat "$source_dir/scripts/screen-reader-tour.keys" >>"$work/tour.sh"
cat >>"$work/tour.sh" <<'TOUR'
for _ in $(seq 100); do kill -0 $loader 2>/dev/null || break; sleep 0.1; done
kill -0 $loader 2>/dev/null && { echo "the loader did not end at the tour's last key" >"$work/reason"; exit 1; }
# Orca writes out the rest of its log as it ends.
kill $orca
wait $orca || true
TOUR
chmod +x "$work/tour.sh"

DISPLAY=$display HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
  timeout 900 dbus-run-session -- "$work/tour.sh" "$work" >"$work/session.log" 2>&1 ||
  fail "$(cat "$work/reason" 2>/dev/null || echo "the tour ended early: see session.log")"

# Orca's log in its own order: each key it was given, then what it said. The loader ends at the
# tour's last key and takes it along, so Orca hears every key but that one.
python3 - "$work" "$told_folder" >"$work/transcript" 2>"$work/reason" <<'PARSE' || fail "$(cat "$work/reason")"
import re, sys
work, told_folder = sys.argv[1], sys.argv[2]
text = open(work + "/orca.debug", encoding="utf-8", errors="replace").read()
entry = re.compile(r"^KEYBOARD_EVENT:\s+type=ATSPI_KEY_PRESSED_EVENT.*?modifiers=(\d+).*?keyval_name=\((.*?)\)"
                   r"|^\S+ - SPEECH OUTPUT: '(.*?)'\s*(?:\{[^}]*\})?\s*$", re.S | re.M)
names = {"ISO_Left_Tab": "Tab"}
held = ((1, "Shift+"), (4, "Ctrl+"), (8, "Alt+"))
lines = []
for modifiers, key, utterance in entry.findall(text):
    if key:
        if not key.startswith(("Shift", "Control", "Alt")):
            lines.append("[%s%s]" % ("".join(n for bit, n in held if int(modifiers) & bit), names.get(key, key)))
    else:
        lines.append(" ".join(utterance.replace(work, told_folder).split()))

def as_heard(pressed):
    *modifiers, key = pressed.split("+")
    return "[%s]" % "+".join([{"shift": "Shift", "ctrl": "Ctrl", "alt": "Alt"}[m] for m in modifiers] + [key])

heard = [line for line in lines if line.startswith("[")]
pressed = [as_heard(key) for key in open(work + "/pressed").read().split()][:-1]
if lines[:1] != ["Screen reader on."] or len(lines) < 2 or lines[1].startswith("["):
    sys.exit("Orca did not speak the loader's first window")
if heard != pressed:
    sys.exit("Orca heard %d keys where the tour pressed %d before its last" % (len(heard), len(pressed)))
print("\n".join(lines))
PARSE
mkdir -p "$(dirname "$transcript")"
mv "$work/transcript" "$transcript.new"
mv "$transcript.new" "$transcript"
echo "wrote $transcript ($(wc -l <"$transcript") lines)"
