#!/usr/bin/env bash
# Makes play-levels-1-2.recording.json the way it was made: the desktop
# build's `lipstick play --record` in a window on a virtual display (Xvfb,
# 1280 x 1024), played with the mouse by xdotool as a player would: level 1
# won (Tangerine on the empty plate, then Plum for 1.7 s), level 2 lost
# (Pink alone), level 2 won (Pink, then Berry for 1.4 s); then SIGTERM, on
# which the game saves the recording and ends.
#   tests/web/recordings/record_play.sh [BINARY]   (default build/lipstick)
# Needs the Debian packages xvfb and xdotool. The browser test replays the
# file on the desktop and in the browser and compares the scores, so a new
# recording is needed only to play differently.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:-$here/../../../build/lipstick}")
work=$(mktemp -d)
trap 'kill "${game:-}" "${display:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
display=$!
sleep 1
export DISPLAY=:77
SDL_AUDIODRIVER=dummy "$binary" --user-dir "$work/user" play --record "$work/play.recording.json" >"$work/play.log" 2>&1 &
game=$!

window=$(xdotool search --sync --name '^Lipstick$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# Screen pixels (720 x 1280, from the top left) to the window's.
at() {
  xdotool mousemove --window "$window" "$(awk -v v="$1" -v w="$WIDTH" 'BEGIN { printf "%d", v * w / 720 }')" \
    "$(awk -v v="$2" -v h="$HEIGHT" 'BEGIN { printf "%d", v * h / 1280 }')"
}
# Drags the tool at x (360 the middle one, 497 the right one) up onto the
# plate and holds it there, wiggling, for the seconds given.
drag() {
  local tool_x=$1 seconds=$2
  at "$tool_x" 960
  sleep 0.1
  xdotool mousedown 1
  sleep 0.05
  for i in 1 2 3 4 5 6 7 8 9 10; do
    at "$(awk -v a="$tool_x" -v i="$i" 'BEGIN { print a + (360 - a) * i / 10 }')" $((960 - 20 * i))
    sleep 0.02
  done
  local end i=0
  end=$(awk -v now="$(date +%s.%N)" -v s="$seconds" 'BEGIN { printf "%.3f", now + s }')
  while awk -v now="$(date +%s.%N)" -v end="$end" 'BEGIN { exit !(now < end) }'; do
    at $((348 + (i % 7) * 4)) $((748 + (i % 5) * 6))
    sleep 0.03
    i=$((i + 1))
  done
  xdotool mouseup 1
  sleep 0.8
}
finish() {
  at 360 1110
  sleep 0.1
  xdotool click 1
  sleep 9
}

sleep 2
drag 360 0.3; drag 497 1.7; finish
drag 360 0.3; finish
drag 360 0.3; drag 497 1.4; finish
kill -TERM "$game"
wait "$game" || true
cp "$work/play.recording.json" "$here/play-levels-1-2.recording.json"
tail -n 1 "$work/play.log" | grep -v "^Background" || grep "recorded in" "$work/play.log"
