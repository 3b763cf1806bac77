#!/bin/sh
# The loader answers --help and --version without a display and without any window system
# (no platform plugin to be found), and refuses an option it does not know in one line.
set -u
loader=$1
run() { env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM_PLUGIN_PATH=/nonexistent "$loader" "$@"; }
fail() { echo "$*" >&2; exit 1; }

out=$(run --help) || fail "--help exited $?"
case $out in "Usage: yakroload [OPTION]"*) ;; *) fail "--help printed: $out" ;; esac
echo "$out" | grep -q -- '--version' || fail "--help does not name --version"

out=$(run --version) || fail "--version exited $?"
[ "$out" = "yakroload (YAKRO Loader) v0.6" ] || fail "--version printed: $out"

err=$(run --bogus 2>&1 >/dev/null)
code=$?
[ "$code" -eq 2 ] || fail "--bogus exited $code"
[ "$err" = "yakroload: unknown option '--bogus' (try 'yakroload --help')" ] || fail "--bogus said: $err"
echo "--help, --version and a wrong option are answered without a display"
