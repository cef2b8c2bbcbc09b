#!/usr/bin/env bash
# Plays from the boot screen to level 1 in a real window on a virtual X server with real X key
# events only (xdotool), as a player with a keyboard and no mouse: Enter on the main menu's Play,
# Enter on level 1, Esc closes the interstitial, Space starts the level. Usage:
# menu_in_window.sh PROGRAM WORK_FOLDER. The game's log is WORK_FOLDER/game.log.
set -u
program=$1
work=$2
script=menu_in_window
. "$(dirname "$0")/window_session.sh"

# No options but a data folder of its own: the game as a player starts it.
"$program" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game=$!
game_window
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
end_game
