#!/usr/bin/env bash
# Installs whatever the build and the tests need and is missing, then configures and builds
# into the directory given (default: build). Debian 12; as root, or through sudo.
set -euo pipefail

builddir=${1:-build}
shift || true
cd "$(dirname "$0")/.."

packages=(g++ cmake make bc libgtest-dev qt6-base-dev xvfb xauth xdotool fonts-liberation fonts-dejavu-core desktop-file-utils)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$builddir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$builddir" --parallel "$(nproc)"
