#!/bin/sh
# Builds the source package and both binary packages as a distribution's builder does, with
# dpkg-buildpackage in a clean tree of the tree's files (and the upstream tarball made from it),
# running the core's tests, then judges them: lintian finds no error and no warning in the source or the binaries, each package installs
# what it should, every library a program opens is one its package depends on or recommends, the
# tool needs no Qt library, hardening-check passes and no program carries a library search path.
# The binary packages are built once more with nocheck, to the same contents. The packages are
# left in OUT for autopkgtest.
# Usage: package_check.sh SOURCE OUT
set -eu
source_dir=$(cd "$1" && pwd)
out=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

jobs=$(nproc)
mkdir "$work/yakroload"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$work/yakroload")
mkdir "$work/nocheck"
cp -a "$work/yakroload" "$work/nocheck/yakroload"
# The source package is not native: its upstream tarball, made from the same tree, lies beside it.
sh "$work/yakroload/scripts/orig-tarball.sh" "$work" >/dev/null
(cd "$work/yakroload" && dpkg-buildpackage -us -uc -j"$jobs" >"$work/build.log" 2>&1) || {
  tail -n 60 "$work/build.log" >&2
  fail "dpkg-buildpackage failed"
}
grep -q '^100% tests passed, 0 tests failed out of [1-9]' "$work/build.log" || fail "the package build ran no test"
(cd "$work/nocheck/yakroload" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b -Pnocheck \
  >"$work/nocheck.log" 2>&1) || {
  tail -n 60 "$work/nocheck.log" >&2
  fail "dpkg-buildpackage with nocheck failed"
}
! grep -q 'tests passed' "$work/nocheck.log" || fail "the package build with nocheck ran the tests"
changes=$(ls "$work"/yakroload_*.changes)
# Debian's own judge; its words are read, so it speaks in the C locale. This machine's lintian may
# be older than the policy the package follows (scripts/clean-build.sh has each suite's judge it).
if ! LC_ALL=C lintian --fail-on error,warning --suppress-tags newer-standards-version --tag-display-limit 0 \
  "$changes" >"$work/lintian" 2>&1; then
  cat "$work/lintian" >&2
  fail "lintian found errors or warnings"
fi

contents() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort; }
expect() {
  deb=$(ls "$work"/"$1"_*.deb)
  contents "$deb" >"$work/$1.contents"
  diff -u "$work/$1.expected" "$work/$1.contents" || fail "the package $1 does not install what it should"
}
cat >"$work/yakrotool.expected" <<LIST
/usr/bin/yakrotool
/usr/share/bash-completion/completions/yakrotool
/usr/share/doc/yakrotool/changelog.Debian.gz
/usr/share/doc/yakrotool/copyright
/usr/share/lintian/overrides/yakrotool
/usr/share/man/man1/yakrotool.1.gz
LIST
cat >"$work/yakroload.expected" <<LIST
/usr/bin/yakroload
/usr/share/applications/org.example.yakroloader.desktop
/usr/share/doc/yakroload/changelog.Debian.gz
/usr/share/doc/yakroload/copyright
/usr/share/icons/hicolor/128x128/apps/org.example.yakroloader.png
/usr/share/icons/hicolor/256x256/apps/org.example.yakroloader.png
/usr/share/icons/hicolor/48x48/apps/org.example.yakroloader.png
/usr/share/icons/hicolor/scalable/apps/org.example.yakroloader.svg
/usr/share/lintian/overrides/yakroload
/usr/share/man/man1/yakroload.1.gz
/usr/share/metainfo/org.example.yakroloader.metainfo.xml
LIST
expect yakrotool
expect yakroload
for package in yakrotool yakroload; do
  contents "$(ls "$work"/nocheck/${package}_*.deb)" | diff -u "$work/$package.contents" - ||
    fail "the package $package built with nocheck holds other files"
done

# Every library a program opens, as the linker records it or by soname when first needed, is
# shipped by a package that its package depends on or recommends.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for package in yakrotool yakroload; do
  deb=$(ls "$work"/${package}_*.deb)
  dpkg-deb -x "$deb" "$work/$package.root"
  related=$(dpkg-deb -f "$deb" Depends Recommends | sed 's/^[A-Za-z-]*://' | tr ',|' '\n\n' |
    sed 's/(.*//; s/[[:space:]]//g' | grep -v '^$')
  for soname in $(strings -a "$work/$package.root/usr/bin/$package" | grep -E '^lib[A-Za-z0-9_+.-]*\.so\.[0-9]+$' | sort -u); do
    owner=$(dpkg-query -S "*/$multiarch/$soname" 2>/dev/null | sed -n '/^diversion /d; s/^\([^:, ]*\).*/\1/p' | head -n 1)
    [ -n "$owner" ] || fail "$package opens $soname, which no installed package ships"
    echo "$related" | grep -qx "$owner" ||
      fail "$package opens $soname from $owner, which its package neither depends on nor recommends"
  done
done
ls "$work"/yakrotool-dbgsym_*.*deb "$work"/yakroload-dbgsym_*.*deb >/dev/null || fail "no debug-symbol packages"

# The tool installs on a machine without Qt: nothing it depends on, however deep, is a Qt library.
tool_deb=$(ls "$work"/yakrotool_*.deb)
depends=$(dpkg-deb -f "$tool_deb" Depends | sed 's/([^)]*)//g; s/|/,/g; s/,/ /g')
# shellcheck disable=SC2086
if apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances $depends 2>/dev/null | grep -i 'libqt'; then
  fail "yakrotool depends on Qt"
fi

for package in yakrotool yakroload; do
  dpkg-deb -x "$(ls "$work"/${package}_*.deb)" "$work/root"
done
root=$work/root/usr
appstreamcli validate --no-net "$root/share/metainfo/org.example.yakroloader.metainfo.xml"
desktop-file-validate "$root/share/applications/org.example.yakroloader.desktop"
for size in 48 128 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/org.example.yakroloader.png" | grep -q "$size x $size"
done
for page in yakroload yakrotool; do
  LC_ALL=C MANWIDTH=80 man -l "$root/share/man/man1/$page.1.gz" 2>&1 | grep -q '^NAME' ||
    fail "the man page $page(1) does not render"
done
for program in yakroload yakrotool; do
  file "$root/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
# Control-flow protection is not part of the hardening of this release.
LC_ALL=C hardening-check --nocfprotection "$root/bin/yakroload" "$root/bin/yakrotool" >"$work/hardening" ||
  { cat "$work/hardening" >&2; exit 1; }
sh "$here/library_search_check.sh" "$root/bin/yakrotool" "$root/bin/yakroload"

mkdir -p "$out"
cp "$work"/*.deb "$work"/*.ddeb "$changes" "$work"/*.dsc "$work"/*.tar.* "$work"/*.buildinfo "$out" 2>/dev/null || true
echo "source and binary packages built; lintian, hardening-check and the contents agree"
