#!/usr/bin/env bash
# The browser test: builds the browser version (scripts/web.sh --build),
# serves build-web/ on the loopback address and drives it in Debian's
# headless Chromium through the DevTools protocol (tests/web/).
#   scripts/web_test.sh
# LIPSTICK_JOBS limits the parallel jobs; LIPSTICK_CHROMIUM names another
# Chromium to drive.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web_setup.sh
bash scripts/web.sh --build
# The DevTools client, exactly as locked (again only when the lock changed).
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.lipstick-lock.json 2>/dev/null; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
  cp tests/web/package-lock.json tests/web/node_modules/.lipstick-lock.json
fi
echo "== browser tests"
node tests/web/smoke.test.mjs build-web
