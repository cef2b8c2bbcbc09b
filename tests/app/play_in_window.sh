#!/usr/bin/env bash
# Plays level 1 in a real window on a virtual X server with real X input (xdotool): tap to start,
# walk with W, look with the mouse, throw with E, pause with Esc and resume by clicking the pause
# panel's Resume button. Usage: play_in_window.sh PROGRAM WORK_FOLDER. The game's log is
# WORK_FOLDER/game.log; the last frame WORK_FOLDER/last.png.
set -u
program=$1
work=$2
mkdir -p "$work/data"

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
game=
finish() {
  [ -n "$game" ] && kill -TERM "$game" 2>/dev/null && wait "$game"
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
}
trap finish EXIT
fail() { echo "play_in_window: $*"; exit 1; }

for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the virtual X server did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# Waits until the game's log has a line with the text (at most 30 s).
wait_log() {
  for _ in $(seq 300); do grep -q "$1" "$work/game.log" && return 0; sleep 0.1; done
  fail "no '$1' in the game's log"
}
# The log lines with the text, counted.
count_log() { grep -c "$1" "$work/game.log"; }

"$program" --level 1 --character 1 --platform desktop --data-dir "$work/data" --screenshot "$work/last.png" \
  >"$work/game.log" 2>&1 &
game=$!
window=$(timeout 30 xdotool search --sync --name '^Axestorm$' | head -n1)
[ -n "$window" ] || fail "no game window"
xdotool windowfocus --sync "$window" 2>/dev/null || true
wait_log "Scene 'GamePlay' loaded"
sleep 1

# The window is 1280 × 720 points: the canvas is the 1920 × 1080 reference at two thirds.
xdotool mousemove --window "$window" 640 560 click 1  # tap to start
wait_log "the mouse pointer is held for looking"  # play runs once the opening cut scene is over

xdotool keydown w; sleep 1.5; xdotool keyup w
xdotool mousemove_relative -- 150 0; sleep 0.3; xdotool mousemove_relative -- -60 20; sleep 0.3
xdotool key e; sleep 1

xdotool key Escape
wait_log "Level paused"
wait_log "the mouse pointer is free"
wait_log "interstitial shown"  # every pause asks for one; the player closes it
sleep 0.5
xdotool mousemove --window "$window" 1232 48 click 1; sleep 0.5
xdotool mousemove --window "$window" 640 430 click 1  # Resume, below the medium rectangle ad
wait_log "Level resumed"
for _ in $(seq 100); do [ "$(count_log 'held for looking')" -ge 2 ] && break; sleep 0.1; done
xdotool keydown d; sleep 0.7; xdotool keyup d
sleep 0.5
kill -TERM "$game"
wait "$game"
status=$?
game=
[ "$status" -eq 0 ] || fail "the game ended with $status"
echo "play_in_window: done"
