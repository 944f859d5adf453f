#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test, warnings as errors:
#   1. the optimised GCC build (its tests include a maker's consumer program
#      built on the libraries three ways);
#   2. the browser build, played in headless Chromium beside the optimised
#      build (scripts/web_test.sh; its libraries are built once, then cached);
#   3. GCC with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. Clang with both sanitizers, the build that also holds the libFuzzer
#      targets, which then run side by side for a short time.
# Objects come from ccache where the same source was compiled before (in an
# earlier build, or in this run's consumer builds; the browser build's too).
#   scripts/test.sh                 all of the above
#   scripts/test.sh --no-sanitize   the optimised GCC build only (quicker, for local work)
#   scripts/test.sh --no-web        all but the browser build
# LIPSTICK_JOBS limits the parallel jobs (default: every core);
# LIPSTICK_FUZZ_SECONDS sets the time of each fuzz target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=1 web=1
for arg in "$@"; do
  case "$arg" in
    --no-sanitize) sanitize=0 web=0 ;;
    --no-web) web=0 ;;
    *) echo "usage: scripts/test.sh [--no-sanitize | --no-web]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh
jobs=${LIPSTICK_JOBS:-$(nproc)}
export LIPSTICK_JOBS=$jobs
# The build folder is left out of ccache's key, so that builds of the same
# sources in other folders (the consumer program's) find the objects.
export CCACHE_NOHASHDIR=true

# Each step says how far into the run it starts.
step() { printf '== %s (at %dm%02ds)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

run_suite() {
  local preset=$1
  step "$preset build"
  cmake --preset "$preset" -G Ninja >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  step "$preset tests"
  # Headless: the tests use SDL's offscreen and dummy drivers.
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --preset "$preset" -j "$jobs"
}

# The leak check's scan of dynamic thread-local blocks can read a block that
# the GL driver's libraries left half-made, and the scan then crashes instead
# of reporting; the driver's TLS holds no heap pointers of ours, so it is not
# intercepted.
sanitized() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$@"
}

run_suite ci
if ((web)); then
  step "browser build and tests"
  LIPSTICK_WARNINGS_AS_ERRORS=ON LIPSTICK_DESKTOP_BINARY=$PWD/build-ci/lipstick bash scripts/web_test.sh
fi
if ((sanitize)); then
  sanitized run_suite ci-sanitize
  sanitized run_suite ci-clang
  # A fixed seed: a change, not the dice, decides whether the short runs find something.
  step "fuzz targets"
  bash scripts/fuzz.sh --preset ci-clang --time "${LIPSTICK_FUZZ_SECONDS:-30}" --seed 1
fi
step "done"
