#!/usr/bin/env bash
# The packages built into PACKAGES tested as installed: autopkgtest runs debian/tests on this
# machine (as root, or through sudo).
# Usage: autopkgtest_check.sh SOURCE PACKAGES
set -euo pipefail
source_dir=$1
packages=$2
log=$packages/autopkgtest.log
# autopkgtest installs the packages on this machine, then they are removed: where the user has
# one of them installed, it is neither replaced nor removed, and the installed test is left out.
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# dpkg-query fails for a package it has never heard of, which is no trouble here.
users_packages=$({ dpkg-query -W -f='${Package} ${Status}\n' yakroload yakrotool 2>/dev/null || true; } |
  awk '$NF == "installed" { print $1 }' | xargs)
if [ -n "$users_packages" ]; then
  echo "== autopkgtest left out: $users_packages installed already, which it would replace; the packages are in $packages"
else
  echo "== autopkgtest (installs yakroload and yakrotool, then removes them)"
  "${sudo[@]}" autopkgtest -B "$packages"/yakrotool_*.deb "$packages"/yakroload_*.deb "$source_dir" -- null \
    >"$log" 2>&1 || { cat "$log" >&2; "${sudo[@]}" dpkg --purge yakroload yakrotool >/dev/null 2>&1; exit 1; }
  grep -E '^(tool|loader) +PASS' "$log"
  "${sudo[@]}" dpkg --purge yakroload yakrotool >/dev/null
fi
