#!/bin/sh
# The build takes whatever Debian version heads the changelog, as long as its upstream part is the
# project's: a Debian revision, a binNMU, a backport and a stable update alike; another upstream
# version stops it, saying why. The release date is the changelog's, or SOURCE_DATE_EPOCH's. Each
# version goes through the changelog's reading as a script; the tree as it stands (its files
# tracked or not) is configured once, to see the real build take the changelog and date its page.
# Usage: changelog_release_check.sh SOURCE
set -eu
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }
reader=$source_dir/cmake/changelog_release.cmake
changelog=$source_dir/debian/changelog
upstream=$(sed -n '1s/^yakroload (\([0-9.]*\)\([-+~][^)]*\)\{0,1\}) .*/\1/p' "$changelog")
[ -n "$upstream" ] || fail "the changelog's top entry has no plain upstream version"
project=$(sed -n 's/^project(yakroload VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ "$upstream" = "$project" ] || fail "the changelog's upstream version $upstream is not the project's $project"
date=$(grep -m1 '^ -- ' "$changelog" | sed 's/.*, \([0-9]*\) \([A-Z][a-z][a-z]\) \([0-9]*\) .*/\1 \2 \3/')
expected_month=$(LC_ALL=C date -u -d "$date" '+%B %Y')

# The month the changelog headed by version $1 dates the release, as the build reads it.
release_month() {
  sed "1s/^yakroload ([^)]*)/yakroload ($1)/" "$changelog" >"$work/changelog"
  cmake -DCHANGELOG="$work/changelog" -DVERSION="$upstream" -P "$reader" >"$work/log" 2>&1 || return 1
  sed -n 's/^[0-9-]* \([A-Za-z]*\)$/\1/p' "$work/log" | tr '\n' ' '
  sed -n 's/^\([0-9]*\)-.*/\1/p' "$work/log"
}

for version in "$upstream-1" "$upstream+b1" "$upstream~bpo12+1" "$upstream+deb12u1" "1:$upstream-2"; do
  month=$(release_month "$version") || { cat "$work/log" >&2; fail "the build does not take $version"; }
  [ "$month" = "$expected_month" ] || fail "with $version the release is dated $month"
done
for version in "${upstream}0" "9.$upstream-1"; do
  if release_month "$version" >/dev/null; then fail "the build takes $version, not $upstream"; fi
  grep -q "begins with version" "$work/log" || { cat "$work/log" >&2; fail "$version is refused without saying why"; }
done
month=$(SOURCE_DATE_EPOCH=86400 release_month "$upstream-1") || { cat "$work/log" >&2; fail "SOURCE_DATE_EPOCH stops the build"; }
[ "$month" = "January 1970" ] || fail "SOURCE_DATE_EPOCH dates the release $month"

# The real build, from a copy of the tree as it stands, new files included.
mkdir "$work/source"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$work/source" -xf -
cmake -S "$work/source" -B "$work/build" -DYAKRO_BUILD_UI=OFF -DBUILD_TESTING=OFF >"$work/log" 2>&1 ||
  { cat "$work/log" >&2; fail "the tree does not configure with its changelog"; }
page=$(sed -n '1s/^\.TH YAKROTOOL 1 "\([^"]*\)".*/\1/p' "$work/build/man/yakrotool.1")
[ "$page" = "$expected_month" ] || fail "the manual page is dated $page"
echo "the build takes every Debian form of $upstream and dates the release as it should"
