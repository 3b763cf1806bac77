#!/bin/sh
# No program carries a library search path, and run from a folder full of libraries named as the
# ones the programs load (each of which leaves a mark when it is loaded), both programs do their
# work with the system's libraries and none of that folder's runs.
# Usage: library_search_check.sh YAKROTOOL YAKROLOAD
set -eu
tool=$1
loader=$2
fail() { echo "$*" >&2; exit 1; }

for program in "$tool" "$loader"; do
  if LC_ALL=C readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)'; then
    fail "$program carries a library search path"
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mark=$work/loaded
decoys=$work/downloads
mkdir "$decoys"
# What the programs link, and what they open when they first need it.
sonames=$( (LC_ALL=C readelf -d "$tool" "$loader" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
  echo libz.so.1 libisal.so.2 libarchive.so.13 libexpat.so.1 libcrypto.so.3 liblzma.so.5) |
  tr ' ' '\n' | grep -v -E '^(libc\.so|ld-linux)' | sort -u)
for soname in $sonames; do
  cat >"$work/decoy.c" <<C
#include <stdio.h>
__attribute__((constructor)) static void leave_mark(void) {
    FILE* f = fopen("$mark", "a");
    if (f) { fputs("$soname\n", f); fclose(f); }
}
C
  cc -shared -fPIC -Wl,-soname,"$soname" -o "$decoys/$soname" "$work/decoy.c"
done

cd "$decoys"
head -c 32768 /dev/zero | tr '\000' '\377' >game.sfc
sha1=$(sha1sum game.sfc | cut -c1-40)
crc=$(gzip -c game.sfc | tail -c8 | head -c4 | od -An -tx4 | tr -d ' \n')
cat >list.dat <<DAT
clrmamepro ( name "Decoys" )
game ( name "Game" rom ( name "game.sfc" size 32768 crc $crc sha1 $sha1 ) )
DAT
cat >list.xml <<XML
<?xml version="1.0"?>
<datafile><game name="Game"><rom name="game.sfc" size="32768" crc="$crc" sha1="$sha1"/></game></datafile>
XML
cmake -E tar cf game.zip --format=zip game.sfc

run() { env -i PATH=/usr/bin:/bin HOME="$work" "$@"; }
for list in list.dat list.xml; do
  out=$(run "$tool" verify --dat "$list" game.sfc game.zip) || fail "verify --dat $list exited $?"
  [ "$(printf '%s\n' "$out" | grep -c '^verified')" -eq 2 ] || fail "verify --dat $list printed: $out"
done
out=$(run "$tool" info game.zip) || fail "info exited $?"
printf '%s\n' "$out" | grep -q '^file: game.zip:game.sfc$' || fail "info printed: $out"
out=$(run "$loader" --version) || fail "the loader exited $?"
[ -n "$out" ] || fail "the loader printed nothing"
[ ! -e "$mark" ] || fail "libraries of the current folder were loaded: $(cat "$mark")"
echo "no search path; $(echo $sonames | wc -w) decoy libraries in the current folder, none loaded"
