#!/usr/bin/env bash
# Sets up the machine, builds, and runs the game: in a window where there is a
# display, else the headless demo (photos and a report in demo-output/).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default -j "$(nproc)" --target lipstick

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/lipstick play "$@"
fi
echo "No display found: running the headless demo."
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec build/lipstick demo --out demo-output "$@"
