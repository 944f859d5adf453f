#!/usr/bin/env bash
# The browser build's figures beside the desktop build's, from one run
# (tests/web/bench.mjs): the page's compressed download, the first drawn
# frame, and a level frame's time. Builds the browser version and the
# desktop's optimised preset (the game and the benchmark program); the
# desktop's windowed level runs on a virtual display (Xvfb) when there is no
# DISPLAY.
#   scripts/web_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=${LIPSTICK_JOBS:-6}
LIPSTICK_JOBS=$jobs bash scripts/web.sh --build >/dev/null
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default -j "$jobs" --target lipstick lipstick_bench >/dev/null
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.lipstick-lock.json 2>/dev/null; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
  cp tests/web/package-lock.json tests/web/node_modules/.lipstick-lock.json
fi

if [[ -z "${DISPLAY:-}" ]]; then
  work=$(mktemp -d)
  exec {displayfd}>"$work/display"
  # Big enough for a 720 x 1280 window at its own size.
  Xvfb -displayfd "$displayfd" -screen 0 1600x1600x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  exec {displayfd}>&-
  trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
fi
node tests/web/bench.mjs build-web build/lipstick build/bench/lipstick_bench
