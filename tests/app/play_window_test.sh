#!/usr/bin/env bash
# The game in a real window, on an X server of its own (Xvfb): a player drags
# a lipstick onto the plate while the play is recorded, then quits by the
# window's close button, by SIGINT or by SIGTERM. Each way ends with exit
# code 0 and the recording written, with the drag in it, and the recording
# replays. A window the player resizes keeps the game's layout: taller, the
# screen fills it; wider, the stage stays in the middle with the backdrop
# beside it. Without any display, `play` says so and ends with an error at once.
#   play_window_test.sh LIPSTICK_BINARY SOURCE_DIR
set -uo pipefail
binary=$1
driver="$2/tests/app/window_driver.py"
python=/usr/bin/python3  # Debian's, with python3-xlib
for need in Xvfb "$python"; do
  command -v "$need" >/dev/null || { echo "play_window_test: $need is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Job control: a background job of a script would otherwise start with SIGINT ignored.
set -m

# A display number of its own, told by the server once it listens.
exec {displayfd}>"$work/display"
Xvfb -displayfd "$displayfd" -screen 0 1280x1440x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec {displayfd}>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "play_window_test: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# In the sanitizer builds the leak check stays with the headless tests: the X
# client libraries and the window's GL driver keep memory past the exit.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# play_and_quit WAY: plays level 1 with a scripted drag, then quits that way.
play_and_quit() {
  local way=$1
  local record="$work/$way.json" log="$work/$way.log"
  "$binary" --user-dir "$work/user" play --record "$record" >"$log" 2>&1 &
  local game=$!
  # The first stage takes a moment to load after the window shows.
  if ! "$python" "$driver" wait || ! sleep 1.5 || ! "$python" "$driver" drag 0.32 0.86 0.5 0.58; then
    fail "$way: could not drive the window"
  fi
  sleep 1
  case $way in
    close) "$python" "$driver" close ;;
    sigint) kill -INT "$game" ;;
    sigterm) kill -TERM "$game" ;;
  esac
  # The game has 20 s to end by itself.
  local waited=0
  while kill -0 "$game" 2>/dev/null && ((waited < 200)); do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 "$game" 2>/dev/null; then
    fail "$way: the game did not end"
    kill -KILL "$game"
  fi
  wait "$game"
  local code=$?
  ((code == 0)) || { fail "$way: exit code $code"; tail -20 "$log" >&2; }
  if ! "$python" - "$record" <<'PY'; then fail "$way: the recording lacks the drag"; fi
import json, sys
frames = json.load(open(sys.argv[1]))["frames"]
kinds = {event[0] for frame in frames if len(frame) > 2 for event in frame[2]}
sys.exit(0 if {"PointerDown", "PointerUp"} <= kinds else 1)
PY
  SDL_VIDEODRIVER=offscreen "$binary" --user-dir "$work/user" replay "$record" --out "$work/replay-$way" \
    >"$work/replay-$way.log" 2>&1 || fail "$way: the recording does not replay"
  grep -qi "context\|abort" "$log" && fail "$way: $(grep -i 'context\|abort' "$log" | head -1)"
}

for way in close sigint sigterm; do play_and_quit "$way"; done

# near R G B EXPECTED_R EXPECTED_G EXPECTED_B: within a few levels of each other.
near() { awk -v r="$1" -v g="$2" -v b="$3" -v R="$4" -v G="$5" -v B="$6" \
  'BEGIN { d = 4; exit !((r - R) ^ 2 <= d * d && (g - G) ^ 2 <= d * d && (b - B) ^ 2 <= d * d) }'; }
# resized WIDTH HEIGHT: the colours at the top middle and at the middle of the left edge, once it settled.
resized() {
  "$python" "$driver" resize "$1" "$2"
  sleep 1.5
  echo "$("$python" "$driver" colour 0.5 0.01) $("$python" "$driver" colour 0.01 0.5)"
}
# Level 1's backdrop (its camera's clear colour) and its header band.
backdrop=(252 222 209)
header=(255 240 235)
"$binary" --user-dir "$work/user" play >"$work/resize.log" 2>&1 &
game=$!
if "$python" "$driver" wait && sleep 1.5; then
  read -r -a tall <<<"$(resized 450 1200)"
  near "${tall[@]:0:3}" "${header[@]}" || fail "resized taller, the top shows rgb(${tall[*]:0:3}), not the header band"
  read -r -a wide <<<"$(resized 1200 600)"
  near "${wide[@]:3:3}" "${backdrop[@]}" || fail "resized wider, the side shows rgb(${wide[*]:3:3}), not the backdrop"
  near "${wide[@]:0:3}" "${header[@]}" || fail "resized wider, the top middle shows rgb(${wide[*]:0:3}), not the header band"
else
  fail "resize: could not drive the window"
fi
"$python" "$driver" close
wait "$game" || fail "resize: the game did not end well"

# No display at all: an error, at once, that says so.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$binary" --user-dir "$work/user" play \
  >"$work/no-display.log" 2>&1
code=$?
((code != 0 && code != 124)) || fail "play without a display exited $code"
grep -q "no display" "$work/no-display.log" || fail "play without a display did not say so"

((failures == 0)) || exit 1
echo "play in a window: quits cleanly by its close button, SIGINT and SIGTERM, and keeps its layout when resized"
