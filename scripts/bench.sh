#!/usr/bin/env bash
# Builds the optimised preset and runs the benchmarks headless, each one
# repeated with the repetitions interleaved, then prints the table of the
# figures that have goals (median and spread over the repetitions).
#   scripts/bench.sh                                   every benchmark, 5 repetitions
#   scripts/bench.sh --benchmark_filter=Scale          some of them
#   BENCH_REPETITIONS=9 scripts/bench.sh               more repetitions
# Other arguments go to the benchmark program (Google Benchmark flags).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default -j "${BENCH_JOBS:-6}" --target lipstick_bench lipstick >/dev/null

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec build/bench/lipstick_bench \
  --benchmark_repetitions="${BENCH_REPETITIONS:-5}" --benchmark_enable_random_interleaving=true "$@"
