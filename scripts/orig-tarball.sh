#!/bin/sh
# Writes the upstream tarball of the tree, yakroload_VERSION.orig.tar.xz, into OUT (default: the
# folder above the tree, where dpkg-source looks for it): every file of the tree but debian/ (in a
# git checkout, the files git tracks and the new ones it does not ignore), under
# yakroload-VERSION/, made the same byte for byte from the same files: names in order, one owner,
# the changelog's date on every file, xz on one thread.
# Usage: orig-tarball.sh [OUT]
set -eu
tree=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "${1:-$tree/..}" && pwd)
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version | sed 's/^[0-9]*://; s/-[^-]*$//')
date=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Timestamp)}
list=$(mktemp)
trap 'rm -f "$list" "${tarball:-}.tar" "${tarball:-}.tmp"' EXIT
cd "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | tr '\0' '\n'
else
  find . -path ./.git -prune -o -path './build*' -prune -o -path './obj-*' -prune -o -type f -print | sed 's|^\./||'
fi | grep -v '^debian/' | while IFS= read -r file; do [ -e "$file" ] && printf '%s\n' "$file"; done | LC_ALL=C sort >"$list"
tarball=$out/yakroload_$version.orig.tar.xz
tar --create --file="$tarball.tar" --no-recursion --verbatim-files-from --transform="s|^|yakroload-$version/|" \
  --sort=name --format=posix --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
  --mtime="@$date" --owner=0 --group=0 --numeric-owner --mode='u+rw,go-w,a+rX' --files-from="$list"
xz -6 -T1 -c "$tarball.tar" >"$tarball.tmp"
rm "$tarball.tar"
mv "$tarball.tmp" "$tarball"
echo "$tarball"
