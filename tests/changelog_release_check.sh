#!/bin/sh
# The build configures whatever Debian version heads the changelog, as long as its upstream part
# is the project's: a Debian revision, a binNMU, a backport and a stable update alike; another
# upstream version stops it. The release date is the changelog's, or SOURCE_DATE_EPOCH's.
# Usage: changelog_release_check.sh SOURCE
set -eu
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }
mkdir "$work/source"
(cd "$source_dir" && git ls-files -z | xargs -0 cp --parents -t "$work/source")
changelog=$work/source/debian/changelog
cp "$changelog" "$work/changelog"
upstream=$(sed -n '1s/^yakroload (\([0-9.]*\)) .*/\1/p' "$work/changelog")
[ -n "$upstream" ] || fail "the changelog's top entry has no plain upstream version"
date=$(grep -m1 '^ -- ' "$work/changelog" | sed 's/.*, \([0-9]*\) \([A-Z][a-z][a-z]\) \([0-9]*\) .*/\1 \2 \3/')
expected_month=$(LC_ALL=C date -u -d "$date" '+%B %Y')

# Configures the tree with the version given at the head of the changelog, the tool alone.
configure() {
  sed "1s/^yakroload ([^)]*)/yakroload ($1)/" "$work/changelog" >"$changelog"
  rm -rf "$work/build"
  cmake -S "$work/source" -B "$work/build" -DYAKRO_BUILD_UI=OFF -DBUILD_TESTING=OFF >"$work/log" 2>&1
}
# The month the manual page is dated, made from the release date.
release_month() { sed -n '1s/^\.TH YAKROTOOL 1 "\([^"]*\)".*/\1/p' "$work/build/man/yakrotool.1"; }

for version in "$upstream-1" "$upstream+b1" "$upstream~bpo12+1" "$upstream+deb12u1" "1:$upstream-2"; do
  configure "$version" || { cat "$work/log" >&2; fail "the build does not configure with $version"; }
  [ "$(release_month)" = "$expected_month" ] || fail "with $version the release is dated $(release_month)"
done
for version in "${upstream}0" "9.$upstream-1"; do
  if configure "$version"; then fail "the build configures with $version, not $upstream"; fi
  grep -q "begins with version" "$work/log" || { cat "$work/log" >&2; fail "$version is refused without saying why"; }
done
SOURCE_DATE_EPOCH=86400 configure "$upstream-1" || { cat "$work/log" >&2; fail "SOURCE_DATE_EPOCH stops the build"; }
[ "$(release_month)" = "January 1970" ] || fail "SOURCE_DATE_EPOCH dates the release $(release_month)"
echo "the build configures with every Debian form of $upstream and dates the release as it should"
