#!/usr/bin/env bash
# The command line as people type it: the common options before or after the
# sub-command, snapshot's level counted from 1 like play's, and one exit code
# for every usage error.
#   command_line_test.sh LIPSTICK_BINARY
set -uo pipefail
binary=$1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# In the sanitizer builds the leak check stays with the in-process tests: this
# one is about what the command line accepts.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(--user-dir "$work/user")
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# expect CODE ARGS...: runs the program and checks its exit code.
expect() {
  local want=$1
  shift
  "$binary" "$@" >"$work/out.txt" 2>&1
  local got=$?
  [[ $got == "$want" ]] || { fail "lipstick $* exited $got, not $want"; cat "$work/out.txt" >&2; }
}

# The width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d x %d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

# A phone's screen, named before or after the sub-command, and the level as
# play counts it or the stage by its build index.
expect 0 "${common[@]}" --device iphone-x snapshot --stage 0 --frames 2 --out "$work/before.png"
expect 0 snapshot --device iphone-x --level 1 --frames 2 --out "$work/after.png" "${common[@]}"
for shot in before after; do
  [[ -f $work/$shot.png ]] || { fail "no $shot.png"; continue; }
  [[ $(png_size "$work/$shot.png") == "1125 x 2436" ]] || fail "$shot.png is $(png_size "$work/$shot.png")"
done
expect 0 snapshot --screen 360x640 --lang French --stage SampleScene --frames 1 --out "$work/sample.png" \
  "${common[@]}"
[[ $(png_size "$work/sample.png") == "360 x 640" ]] || fail "sample.png is $(png_size "$work/sample.png")"
cmp -s "$work/before.png" "$work/after.png" || fail "--level 1 and --stage 0 render different screens"

# Usage errors, whatever kind, share one exit code.
expect 2 snapshot --frames 2 --out "$work/none.png"
expect 2 snapshot --level 8 --out "$work/none.png"
expect 2 snapshot --level 1 --stage 0 --out "$work/none.png"
expect 2 snapshot --level 1 --out "$work/none.png" --no-such-option
expect 2 play --level 0
expect 2 --screen 1x1 check-levels
expect 2 check-levels --device no-such-phone
expect 2 no-such-command
expect 0 --help
expect 0 snapshot --help

((failures == 0)) || exit 1
echo "command line: every case as expected"
