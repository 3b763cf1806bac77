#!/usr/bin/env bash
# Installs whatever the build and the tests need and is missing, then configures and builds
# into the directory given (default: build). Debian 12; as root, or through sudo.
set -euo pipefail

builddir=${1:-build}
shift || true
cd "$(dirname "$0")/.."

scripts/install-packages.sh g++ cmake make bc file libgtest-dev qt6-base-dev libxcb1-dev xvfb xauth xdotool imagemagick openbox x11-utils \
  fonts-liberation fonts-dejavu-core desktop-file-utils appstream man-db dpkg-dev lintian devscripts bash-completion \
  zlib1g-dev libssl-dev libarchive-dev liblzma-dev libexpat1-dev libisal-dev nlohmann-json3-dev weston qt6-wayland \
  at-spi2-core dbus python3-gi gir1.2-atspi-2.0 strace zip libarchive-tools

cmake -S . -B "$builddir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "$@" >/dev/null
cmake --build "$builddir" --parallel "$(nproc)"
