#!/bin/sh
# Builds the Debian package of the build tree, lists what it installs, and checks the parts that
# desktops and tools read: the metainfo, the desktop entry, the icons, the man pages, the licence
# and stripped programs; then lintian and hardening-check judge it.
set -eu
build=$1
config=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(ls "$work"/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/contents"
cat >"$work/expected" <<LIST
/usr/bin/yakroload
/usr/bin/yakrotool
/usr/share/applications/org.example.yakroloader.desktop
/usr/share/bash-completion/completions/yakrotool
/usr/share/doc/yakroload/changelog.gz
/usr/share/doc/yakroload/copyright
/usr/share/icons/hicolor/128x128/apps/org.example.yakroloader.png
/usr/share/icons/hicolor/256x256/apps/org.example.yakroloader.png
/usr/share/icons/hicolor/48x48/apps/org.example.yakroloader.png
/usr/share/icons/hicolor/scalable/apps/org.example.yakroloader.svg
/usr/share/man/man1/yakroload.1.gz
/usr/share/man/man1/yakrotool.1.gz
/usr/share/metainfo/org.example.yakroloader.metainfo.xml
LIST
diff -u "$work/expected" "$work/contents"

dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
appstreamcli validate --no-net "$root/share/metainfo/org.example.yakroloader.metainfo.xml"
desktop-file-validate "$root/share/applications/org.example.yakroloader.desktop"
for size in 48 128 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/org.example.yakroloader.png" | grep -q "$size x $size"
done
for page in yakroload yakrotool; do
  MANWIDTH=80 man -l "$root/share/man/man1/$page.1.gz" 2>&1 | grep -q '^NAME' || {
    echo "the man page $page(1) does not render" >&2
    exit 1
  }
done
grep -q 'MIT License' "$root/share/doc/yakroload/copyright"
for program in yakroload yakrotool; do
  file "$root/bin/$program" | grep -q ', stripped' || { echo "$program is not stripped" >&2; exit 1; }
done
# Debian's own judges: lintian finds no error and no warning, and the programs carry the
# hardening of dpkg-buildflags (control-flow protection is not part of it on this release).
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1; then
  grep -v 'root privileges is not recommended' "$work/lintian" >&2
  echo "lintian found errors or warnings" >&2
  exit 1
fi
# An unoptimized build checks no buffer functions (_FORTIFY_SOURCE needs the optimizer); it is no
# build to ship, and the other checks hold for it all the same.
fortify=
[ "$config" = Debug ] && fortify=--nofortify
hardening-check --nocfprotection $fortify "$root/bin/yakroload" "$root/bin/yakrotool" >"$work/hardening" ||
  { cat "$work/hardening" >&2; exit 1; }
sh "$(dirname "$0")/library_search_check.sh" "$root/bin/yakrotool" "$root/bin/yakroload"
echo "the package installs $(wc -l <"$work/contents") files, all as expected"
