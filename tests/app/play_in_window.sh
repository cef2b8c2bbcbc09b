#!/usr/bin/env bash
# Plays level 1 in a real window on a virtual X server with real X input (xdotool): tap to start,
# walk with W, look with the mouse, throw with E, pause with Esc and resume by clicking the pause
# panel's Resume button. Usage: play_in_window.sh PROGRAM WORK_FOLDER. The game's log is
# WORK_FOLDER/game.log; the last frame WORK_FOLDER/last.png.
set -u
program=$1
work=$2
script=play_in_window
. "$(dirname "$0")/window_session.sh"

"$program" --level 1 --character 1 --platform desktop --data-dir "$work/data" --screenshot "$work/last.png" \
  >"$work/game.log" 2>&1 &
game=$!
game_window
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
end_game
