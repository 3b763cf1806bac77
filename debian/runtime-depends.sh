#!/bin/sh
# Prints the substitution variables yakro:Depends and yakro:Recommends, for a suite whose
# debhelper cannot read the tool's .note.dlopen (dh_dlopenlibdeps): dpkg-shlibdeps judges the
# programs that stand for the libraries the tool opens by soname (runtime_probe_depends and, where
# ISA-L was built with, runtime_probe_recommends), so that each library's package is the host
# architecture's and its least version the one that has every function the tool takes from it.
# Usage: runtime-depends.sh BUILDDIR
set -eu
builddir=$1
# The packages dpkg-shlibdeps gives for a probe, less the C library every program needs.
packages_for() {
  [ -x "$1" ] || return 0
  dpkg-shlibdeps -O -e"$1" 2>/dev/null | sed -n 's/^shlibs:Depends=//p' | tr ',' '\n' |
    sed 's/^ *//' | grep -v '^libc[0-9.]* ' | paste -sd, - | sed 's/,/, /g'
}
depends=$(packages_for "$builddir/src/runtime_probe_depends")
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no library for $builddir/src/runtime_probe_depends" >&2; exit 1; }
echo "yakro:Depends=$depends"
echo "yakro:Recommends=$(packages_for "$builddir/src/runtime_probe_recommends")"
