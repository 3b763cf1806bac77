#!/usr/bin/env bash
# Builds the loader and writes what Orca says on the screen reader's tour of it
# (scripts/screen-reader-tour.sh) to docs/screen-reader/transcript.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh g++ cmake make qt6-base-dev xvfb xdotool openbox orca at-spi2-core dbus \
  speech-dispatcher libao4 zlib1g-dev libssl-dev libarchive-dev liblzma-dev libexpat1-dev libisal-dev nlohmann-json3-dev libgtest-dev
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target yakroload sample_games --parallel "$(nproc)" >/dev/null
scripts/screen-reader-tour.sh build/src/ui/yakroload build/tests/ui/sample_games docs/screen-reader/transcript.txt
