#!/usr/bin/env bash
# Builds the loader and starts it (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/src/ui/yakroload
else
  exec xvfb-run -a build/src/ui/yakroload
fi
