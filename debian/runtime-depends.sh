#!/bin/sh
# Prints the substitution variables yakro:Depends and yakro:Recommends from the libraries that
# the build opens by soname (LIBRARIES: "depends PATH" or "recommends PATH" a line): for each, the
# installed package that ships it, at least at the upstream version installed, whose headers the
# build used.
# Usage: runtime-depends.sh LIBRARIES
set -eu
depends=
recommends=
while read -r need path; do
  # The package may ship the library under /lib or /usr/lib: its folder and name identify it.
  pattern="*/$(basename "$(dirname "$path")")/$(basename "$path")"
  package=$(dpkg-query -S "$pattern" 2>/dev/null | sed -n '/^diversion /d; s/^\([^:, ]*\).*/\1/p' | head -n 1)
  [ -n "$package" ] || { echo "no installed package ships $path" >&2; exit 1; }
  # The Debian revision goes; an epoch stays, as it orders the versions.
  version=$(dpkg-query -W -f='${Version}' "$package" | sed 's/-[^-]*$//')
  relation="$package (>= $version)"
  case $need in
    depends) depends="${depends:+$depends, }$relation" ;;
    recommends) recommends="${recommends:+$recommends, }$relation" ;;
    *) echo "unknown need '$need' for $path" >&2; exit 1 ;;
  esac
done <"$1"
echo "yakro:Depends=$depends"
echo "yakro:Recommends=$recommends"
