#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: the optimised build, then
# the same sources under AddressSanitizer and UndefinedBehaviorSanitizer, then
# an optimised build with Clang, then each fuzz target for a short time.
#   scripts/test.sh                 the three builds and the fuzz targets
#   scripts/test.sh --no-sanitize   the optimised GCC build only (quicker, for local work)
# LIPSTICK_JOBS limits the parallel jobs (default: every core);
# LIPSTICK_FUZZ_SECONDS sets the time of each fuzz target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=1
for arg in "$@"; do
  case "$arg" in
    --no-sanitize) sanitize=0 ;;
    *) echo "usage: scripts/test.sh [--no-sanitize]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh
jobs=${LIPSTICK_JOBS:-$(nproc)}

run_suite() {
  local preset=$1
  echo "== $preset build"
  cmake --preset "$preset" -G Ninja >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  # Headless: the tests use SDL's offscreen and dummy drivers.
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --preset "$preset" -j "$jobs"
}

run_suite default
if ((sanitize)); then
  # The leak check's scan of dynamic thread-local blocks can read a block
  # that the GL driver's libraries left half-made, and the scan then crashes
  # instead of reporting; the driver's TLS holds no heap pointers of ours,
  # so it is not intercepted.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_suite sanitize
  run_suite clang
  # A fixed seed: a change, not the dice, decides whether the short runs find something.
  LIPSTICK_JOBS=$jobs bash scripts/fuzz.sh --time "${LIPSTICK_FUZZ_SECONDS:-30}" --seed 1
fi
