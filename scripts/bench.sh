#!/usr/bin/env bash
# Builds the optimised preset and runs the benchmarks headless, each one
# repeated with the repetitions interleaved, then prints the table of the
# figures beside their goals (median and spread over the repetitions).
# The windowed benchmarks need an X display: without DISPLAY, a virtual one
# (Xvfb, where installed) is started for the run and stopped after it.
#   scripts/bench.sh                                   every benchmark, 5 repetitions
#   scripts/bench.sh --benchmark_filter=Scale          some of them
#   BENCH_REPETITIONS=9 scripts/bench.sh               more repetitions
# Other arguments go to the benchmark program (Google Benchmark flags).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default -j "${BENCH_JOBS:-6}" --target lipstick_bench lipstick >/dev/null

if [[ -z "${DISPLAY:-}" && -z "${LIPSTICK_BENCH_DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
  for number in $(seq 90 99); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
    # Big enough for a 720 x 1280 window at its own size.
    Xvfb ":$number" -screen 0 1600x1600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done
    export LIPSTICK_BENCH_DISPLAY=":$number"
    break
  done
fi

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/bench/lipstick_bench \
  --benchmark_repetitions="${BENCH_REPETITIONS:-5}" --benchmark_enable_random_interleaving=true "$@"
