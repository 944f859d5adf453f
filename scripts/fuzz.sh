#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: Clang, ASan and UBSan) and
# runs them side by side, each for a given time, on a corpus kept in
# build-fuzz/corpus/<target> and seeded from the shipped assets and
# fuzz/seeds/<target>/, with the dictionary of its format (fuzz/dicts/).
# Prints the executions of each target and the largest input of its corpus;
# exits non-zero if any target found a crash, whose input is kept in
# build-fuzz/crashes/.
#   scripts/fuzz.sh                      every target for 60 seconds
#   scripts/fuzz.sh --time 20            every target for 20 seconds
#   scripts/fuzz.sh --time 600 stage     one target for ten minutes
#   scripts/fuzz.sh --seed 1             the same mutations on every run (CI)
#   scripts/fuzz.sh --preset ci-clang    the targets of another Clang build with
#                                        LIPSTICK_FUZZ (CI's, which also holds the tests)
# Every target runs at once, whatever the number of cores: each gets its
# time, so fewer cores give each fewer executions, not a longer run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
seed=0  # 0: libFuzzer picks one
preset=fuzz
targets=()
while (($# > 0)); do
  case "$1" in
    --time) seconds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --preset) preset=$2; shift 2 ;;
    -*) echo "usage: scripts/fuzz.sh [--time SECONDS] [--seed N] [--preset NAME] [TARGET...]" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

# The seeds of each target: shipped assets of its kind, then its own seeds.
declare -A seeds=(
  [stage]="assets/stages"
  [template]=""
  [material]="assets/resources/materials"
  [clip]="assets/resources/anim"
  [controller]="assets/resources/anim"
  [mixer]=""
  [data_asset]=""
  [png]="assets/resources/textures"
  [wav]=""
  [settings]=""
  [csv]=""
  [localization]=""
)
# The words of each target's format (fuzz/dicts/, written by fuzz/make_inputs.py).
declare -A dictionaries=(
  [stage]=json [template]=json [material]=json [clip]=json [controller]=json [mixer]=json [data_asset]=json
  [png]=png [wav]=wav [settings]=settings [csv]=csv [localization]=localization
)
# Inputs may grow to a mebibyte: values nested deep and lines of hundreds of
# kilobytes are what the bounds of the readers are for.
max_len=$((1 << 20))
all=(stage template material clip controller mixer data_asset png wav settings csv localization)
((${#targets[@]} > 0)) || targets=("${all[@]}")
for target in "${targets[@]}"; do
  [[ -v "seeds[$target]" ]] || { echo "fuzz: no target '$target' (${all[*]})" >&2; exit 2; }
done

jobs=${LIPSTICK_JOBS:-$(nproc)}
build=build-$preset
cmake --preset "$preset" -G Ninja >/dev/null
cmake --build --preset "$preset" -j "$jobs"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The GL driver's dynamic TLS is not intercepted, as in the sanitizer test run.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/crashes" "$build/logs"

# One target's run; its exit status goes beside its log.
fuzz_one() {
  local target=$1 corpus=$build/corpus/$1 log=$build/logs/$1.log status=0
  mkdir -p "$corpus"
  local dirs=("$corpus") dir
  for dir in ${seeds[$target]} fuzz/seeds/$target; do
    [[ -d "$dir" ]] && dirs+=("$dir")
  done
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -seed="$seed" -timeout=30 -rss_limit_mb=4096 \
    -max_len="$max_len" -dict="fuzz/dicts/${dictionaries[$target]}.dict" \
    -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" "${dirs[@]}" >"$log" 2>&1 || status=$?
  echo "$status" >"$build/logs/$target.status"
}

echo "== fuzz ${targets[*]} for ${seconds}s each, side by side"
for target in "${targets[@]}"; do fuzz_one "$target" & done
wait
failed=0
summary=()
for target in "${targets[@]}"; do
  log=$build/logs/$target.log
  status=$(cat "$build/logs/$target.status")
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  largest=$(find "$build/corpus/$target" -type f -printf '%s\n' | sort -n | tail -n 1)
  if ((status != 0)); then
    failed=1
    summary+=("$(printf '%-12s %12s executions  CRASH (see %s)' "$target" "${executions:-?}" "$log")")
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -n 5 >&2 || true
  else
    summary+=("$(printf '%-12s %12s executions  %6s per second  largest input %8s bytes' "$target" \
      "${executions:-?}" "${rate:-?}" "${largest:-0}")")
  fi
done
# The targets' scratch folders (their processes end without cleaning up).
for scratch in /dev/shm/lipstick-fuzz-* /tmp/lipstick-fuzz-*; do
  [[ -d "$scratch" && ! -d "/proc/${scratch##*-}" ]] && rm -rf "$scratch"
done
printf '%s\n' "${summary[@]}"
exit "$failed"
