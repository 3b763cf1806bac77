#!/usr/bin/env bash
# Builds the packages as Debian's builders do and tests them as installed, in chroots made fresh
# for SUITE (bookworm, trixie or sid) with debootstrap from this machine's own Debian mirror:
# the source package (its upstream tarball made from the tree) is built in a chroot that has
# only its Build-Depends, as a user that is not root and without network, with /tmp on a tmpfs;
# lintian of that suite judges the packages (--pedantic -EviIL; no error, warning or info on
# trixie, whose policy the package follows);
# autopkgtest runs debian/tests in a second fresh chroot. Everything it made is removed at the
# end, and nothing of this machine's installed packages is touched but debootstrap's install.
# Prints how long each step took. As root, or through sudo.
# With --cross ARCH the packages are cross-built for ARCH instead (-a ARCH -Pcross,nocheck, as
# Debian's cross builders do), and their control files shown and checked, in place of lintian and
# autopkgtest, which judge only what runs here.
# Usage: clean-build.sh SUITE [--cross ARCH]
set -euo pipefail
suite=${1:?usage: clean-build.sh SUITE [--cross ARCH]}
cross=
if [ "${2:-}" = --cross ]; then cross=${3:?usage: clean-build.sh SUITE [--cross ARCH]}; fi
tree=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then exec sudo "$0" "$@"; fi
"$tree/scripts/install-packages.sh" debootstrap dpkg-dev xz-utils
jobs=$(nproc)
# The first Debian archive this machine's apt reads from.
mirror=$({ cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true; } |
  sed -n 's/^URIs: *\(\S*\/debian\)\/*$/\1/p; s/^deb \(\[[^]]*\] \)\{0,1\}\(\S*\/debian\)\/* .*/\2/p' | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}
work=$(mktemp -d "/var/tmp/yakro-clean-$suite.XXXXXX")
cleanup() {
  for root in "$work/build" "$work/test"; do
    for mount in $(awk -v root="$root" '$2 ~ "^" root "/" { print $2 }' /proc/mounts | sort -r); do
      umount -l "$mount" 2>/dev/null || true
    done
  done
  rm -rf "$work"
}
trap cleanup EXIT
started=$SECONDS
step_started=$SECONDS
step() {
  echo "== $suite: $1 ($((SECONDS - step_started)) s for the step before, $((SECONDS - started)) s in all)"
  step_started=$SECONDS
}

step "the source package"
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
upstream=${version%-*}
mkdir -p "$work/source/yakroload-$upstream"
sh "$tree/scripts/orig-tarball.sh" "$work/source" >/dev/null
tar -C "$work/source/yakroload-$upstream" --strip-components=1 -xJf "$work/source/yakroload_$upstream.orig.tar.xz"
cp -r "$tree/debian" "$work/source/yakroload-$upstream/"
(cd "$work/source" && dpkg-source -b "yakroload-$upstream" >/dev/null)

step "a fresh $suite chroot from $mirror"
debootstrap --variant=minbase "$suite" "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
# A copy of a mirror may be older than its Release file's validity; what it holds is what counts.
echo 'Acquire::Check-Valid-Until "false";' >"$work/base/etc/apt/apt.conf.d/99yakro-clean-build"
cp -a "$work/base" "$work/build"
mv "$work/base" "$work/test"

# Runs a command in a chroot with /proc, /dev and the network of this machine.
in_chroot() {
  local root=$1
  shift
  if ! mountpoint -q "$root/proc"; then
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs tmpfs "$root/dev/shm"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
  fi
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"
}
apt_install() {
  local root=$1
  shift
  in_chroot "$root" apt-get install -y -q --no-install-recommends "$@" >>"$work/apt.log" 2>&1 ||
    { tail -n 30 "$work/apt.log" >&2; exit 1; }
}

step "the Build-Depends in the build chroot"
[ -z "$cross" ] || in_chroot "$work/build" dpkg --add-architecture "$cross"
in_chroot "$work/build" apt-get update -q >"$work/apt.log" 2>&1 || { tail -n 20 "$work/apt.log" >&2; exit 1; }
apt_install "$work/build" build-essential fakeroot
[ -z "$cross" ] || apt_install "$work/build" "crossbuild-essential-$cross"
mkdir "$work/build/build"
cp "$work/source"/yakroload_* "$work/build/build/"
host=()
[ -z "$cross" ] || host=(-a "$cross" -Pcross,nocheck)
in_chroot "$work/build" sh -c "cd /build && apt-get build-dep -y -q --no-install-recommends ${host[*]} ./yakroload_*.dsc" \
  >>"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log" >&2; exit 1; }
in_chroot "$work/build" useradd --create-home builder
in_chroot "$work/build" chown -R builder /build

step "dpkg-buildpackage as a user, without network, /tmp on a tmpfs"
mount -t tmpfs tmpfs "$work/build/tmp"
options="parallel=$jobs"
[ -z "$cross" ] || options="nocheck parallel=$jobs"
unshare --net chroot "$work/build" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/home/builder LANG=C.UTF-8 \
  DEB_BUILD_OPTIONS="$options" runuser -u builder -- \
  sh -c "cd /build && dpkg-source -x yakroload_$version.dsc yakroload >/dev/null && cd yakroload && dpkg-buildpackage -us -uc ${host[*]}" \
  >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; echo "the $suite build failed" >&2; exit 1; }
if [ -n "$cross" ]; then
  step "the control files of the $cross packages"
  for deb in "$work/build/build"/*_"$cross".deb; do
    dpkg-deb --info "$deb" >/dev/null || { echo "$deb has no valid control file" >&2; exit 1; }
    dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$cross" ] || { echo "$deb is not for $cross" >&2; exit 1; }
    # Each relation a package name and at most one version (no two versions run together).
    dpkg-deb -f "$deb" Depends Recommends | sed 's/^[A-Za-z]*: //' | tr ',|' '\n\n' | sed 's/^ *//; s/ *$//; /^$/d' |
      grep -v -E '^[a-z0-9][a-z0-9.+-]*(:[a-z0-9]+)?( \((<<|<=|=|>=|>>) [^ ()]+\))?$' &&
      { echo "$deb has a relation that is no package and version" >&2; exit 1; }
  done
  step "done"
  echo "the cross build for $cross on $suite passed in $((SECONDS - started)) s"
  exit 0
fi
grep -E '^100% tests passed, 0 tests failed out of [1-9]' "$work/build.log"

step "lintian of $suite"
apt_install "$work/build" lintian
# The package follows the policy of trixie, whose lintian judges it whole (infos too). Sid's is
# newer (a later policy and watch format are infos there) and bookworm's older (it knows neither
# that policy nor the compilers whose string pieces it takes for misspelt words): there errors and
# warnings count, bookworm's newer-policy warning aside.
case $suite in
  trixie) judged=(--fail-on error,warning,info) ;;
  bookworm) judged=(--fail-on error,warning --suppress-tags newer-standards-version) ;;
  *) judged=(--fail-on error,warning) ;;
esac
in_chroot "$work/build" sh -c "cd /build && lintian --pedantic -EviIL +pedantic ${judged[*]} \
  --tag-display-limit 0 yakroload_${version}_*.changes" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; echo "lintian of $suite found errors, warnings or infos" >&2; exit 1; }
grep -v '^N:' "$work/lintian.log" | grep -v '^$' || true

step "autopkgtest in a fresh chroot"
mkdir "$work/test/packages"
cp "$work/build/build"/*.deb "$work/build/build/yakroload_$version.dsc" "$work/build/build"/yakroload_*.tar.* \
  "$work/test/packages/"
in_chroot "$work/test" apt-get update -q >"$work/apt.log" 2>&1 || { tail -n 20 "$work/apt.log" >&2; exit 1; }
apt_install "$work/test" autopkgtest
in_chroot "$work/test" sh -c "cd /packages && autopkgtest -B ./yakrotool_*.deb ./yakroload_*.deb \
  ./yakroload_$version.dsc -- null" >"$work/autopkgtest.log" 2>&1 ||
  { tail -n 60 "$work/autopkgtest.log" >&2; echo "autopkgtest on $suite failed" >&2; exit 1; }
grep -E '^(tool|loader) +PASS' "$work/autopkgtest.log"
step "done"
echo "the clean $suite build passed in $((SECONDS - started)) s"
