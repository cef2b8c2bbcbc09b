#!/usr/bin/env bash
# Plays from the boot screen to level 1 in a real window on a virtual X server with real X key
# events only (xdotool), as a player with a keyboard and no mouse: Enter on the main menu's Play,
# Enter on level 1, Esc closes the interstitial, Space starts the level. Usage:
# menu_in_window.sh PROGRAM WORK_FOLDER. The game's log is WORK_FOLDER/game.log.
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
fail() { echo "menu_in_window: $*"; exit 1; }

for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the virtual X server did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# Waits until the game's log has a line with the text (at most 30 s).
wait_log() {
  for _ in $(seq 300); do grep -q "$1" "$work/game.log" && return 0; sleep 0.1; done
  fail "no '$1' in the game's log"
}

# No options but a data folder of its own: the game as a player starts it.
"$program" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game=$!
window=$(timeout 30 xdotool search --sync --name '^Axestorm$' | head -n1)
[ -n "$window" ] || fail "no game window"
xdotool windowfocus --sync "$window" 2>/dev/null || true
wait_log "Scene 'MainMenu' loaded"
sleep 1

xdotool key Return  # Play: the focus starts on it
sleep 0.5
xdotool key Return  # level 1, the first level button
wait_log "Scene 'GamePlay' loaded"
wait_log "interstitial shown"  # a level's start asks for one
sleep 0.5
xdotool key Escape
wait_log "interstitial closed"
sleep 0.5
xdotool key space  # "Click or press Space to start"
wait_log "the mouse pointer is held for looking"  # play runs once the opening cut scene is over
xdotool keydown w; sleep 1; xdotool keyup w
sleep 0.3
kill -TERM "$game"
wait "$game"
status=$?
game=
[ "$status" -eq 0 ] || fail "the game ended with $status"
echo "menu_in_window: done"
