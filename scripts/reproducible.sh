#!/usr/bin/env bash
# Builds the Debian packages of the working tree twice, in different folders, at different times,
# under different umasks, locales and time zones, and checks that both builds give the same
# bytes; names each package that differs and, where diffoscope is installed, shows how.
# Takes two package builds (about ten minutes on two cores); not part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh debhelper lintian devscripts
scripts/install-locale.sh fr_FR.UTF-8
first=$(mktemp -d /tmp/yakro-first.XXXXXX)
second=$(mktemp -d /var/tmp/yakro-second-build-in-a-longer-folder.XXXXXX)
# Both builds are kept where they differ, to be looked at.
keep=0
trap '[ "$keep" = 1 ] && echo "the builds are in $first and $second" >&2 || rm -rf "$first" "$second"' EXIT
# Both builds are of one snapshot of the tracked files, whatever changes in the tree meanwhile.
snapshot=$(mktemp -d)
git ls-files -z | xargs -0 cp --parents -t "$snapshot"
git -C "$snapshot" init -q && git -C "$snapshot" add -A
(umask 022 && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC sh tests/package_check.sh "$snapshot" "$first") >/dev/null
(umask 002 && env LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 TZ=Pacific/Auckland \
  sh tests/package_check.sh "$snapshot" "$second") >/dev/null
rm -rf "$snapshot"
differ=0
for deb in "$first"/*.deb; do
  name=$(basename "$deb")
  if cmp -s "$deb" "$second/$name"; then
    echo "same bytes: $name ($(sha256sum <"$deb" | cut -c1-16))"
  else
    echo "differs: $name" >&2
    differ=1
    keep=1
    if command -v diffoscope >/dev/null; then diffoscope "$deb" "$second/$name" >&2 || true; fi
  fi
done
exit "$differ"
