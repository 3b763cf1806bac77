#!/bin/sh
# The screen reader's tour fails loudly when Orca says nothing: with an "orca" that ends at once,
# leaving behind a process that detached from it as speech-dispatcher does, the tour exits 1
# naming the reason and the folder it kept, writes no transcript, and ends the detached process.
# Usage: screen_reader_tour.sh SOURCE LOADER SAMPLE_GAMES
set -eu
source_dir=$1
loader=$2
sample_games=$3
work=$(mktemp -d)
trap '[ ! -s "$work/bin/detached.pid" ] || kill "$(cat "$work/bin/detached.pid")" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }
mkdir "$work/bin" "$work/tmp"
cat >"$work/bin/orca" <<'STUB'
#!/bin/sh
setsid sleep 300 </dev/null >/dev/null 2>&1 &
echo $! >"$(dirname "$0")/detached.pid"
STUB
chmod +x "$work/bin/orca"

status=0
PATH=$work/bin:$PATH TMPDIR=$work/tmp timeout 120 \
  "$source_dir/scripts/screen-reader-tour.sh" "$loader" "$sample_games" "$work/transcript.txt" 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || { cat "$work/stderr" >&2; fail "the tour exited $status, not 1"; }
grep -q "^screen reader tour: Orca ended before it spoke; its files are in $work/tmp/yakro-screen-reader\." "$work/stderr" ||
  { cat "$work/stderr" >&2; fail "the tour did not name the reason and its folder"; }
[ ! -e "$work/transcript.txt" ] || fail "the tour wrote a transcript"
[ -s "$work/bin/detached.pid" ] || fail "the stub did not start"
# Ended and not yet reaped by its new parent counts as ended.
case $(ps -o stat= -p "$(cat "$work/bin/detached.pid")" || true) in
  "" | Z*) ;;
  *) fail "the tour left a process of its own running" ;;
esac
echo "a silent screen reader fails the tour, which ends its processes"
