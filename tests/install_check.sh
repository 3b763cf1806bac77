#!/bin/sh
# Installs the build into a fresh prefix and checks that the programs, the desktop entry, the
# metainfo and the icons land where desktops look for them, and that the entry is valid.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/yakroload bin/yakrotool share/applications/org.example.yakroloader.desktop \
  share/metainfo/org.example.yakroloader.metainfo.xml share/icons/hicolor/scalable/apps/org.example.yakroloader.svg; do
  [ -e "$prefix/$file" ] || { echo "missing after install: $file" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/org.example.yakroloader.desktop"
"$prefix/bin/yakrotool" --version
