#!/usr/bin/env bash
# The browser test: builds the browser version (scripts/web.sh --build),
# serves build-web/ on the loopback address and plays it in Debian's
# headless Chromium through the DevTools protocol (tests/web/game.test.mjs),
# beside the desktop build it compares the pictures and the scores with.
#   scripts/web_test.sh
# LIPSTICK_DESKTOP_BINARY names the desktop build's lipstick (default: the
# default preset's build/lipstick, built here if need be); LIPSTICK_JOBS
# limits the parallel jobs; LIPSTICK_CHROMIUM names another Chromium to drive.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --web
jobs=${LIPSTICK_JOBS:-$(nproc)}
bash scripts/web.sh --build
desktop=${LIPSTICK_DESKTOP_BINARY:-}
if [[ -z $desktop ]]; then
  echo "== desktop build (for the browser test to compare with)"
  cmake --preset default -G Ninja >/dev/null
  cmake --build --preset default --target lipstick -j "$jobs"
  desktop=$PWD/build/lipstick
fi
# The DevTools client, exactly as locked (again only when the lock changed).
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.lipstick-lock.json 2>/dev/null; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
  cp tests/web/package-lock.json tests/web/node_modules/.lipstick-lock.json
fi
echo "== browser tests"
node tests/web/game.test.mjs build-web "$desktop"
