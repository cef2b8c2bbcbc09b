#!/usr/bin/env bash
# Renders the boot screen, the main menu and a level into docs/screenshots/ with the optimised
# build (building it first when it is missing). Works without a display: the renderer falls back
# to the offscreen driver and Mesa's software rasteriser.
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${AXESTORM_PROGRAM:-build/release/axestorm}"  # another build may be named instead
[ -x "$binary" ] || scripts/build.sh
out=docs/screenshots
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Frame counts at 60 frames per second of game time: the boot bar about half full (1.5 s), the
# main menu after the bar has filled and the menu has loaded (4.5 s), level 1 behind its
# tap-to-start screen (0.5 s).
"$binary" --headless --data-dir "$data" --frames 90 --screenshot "$out/boot.png"
"$binary" --headless --data-dir "$data" --frames 270 --screenshot "$out/main-menu.png"
# Each level in play: a scenario taps to start, waits for the opening cut scene and the fade,
# walks up to the level's first target as a player would (the targets stand out of reach of the
# start), throws the axe and takes the picture while it flies (on level 2 as it leaves the hand,
# before it reaches the tank).
for level in 1 2 3; do
  case $level in
    1) near='{"distance": {"from": "Players/Player2", "to": "Missions/Mission1/BuildingA"}, "at_most": 8}'; flight=14 ;;
    2) near='{"distance": {"from": "Players/Player1", "to": "Missions/Mission2/TankA"}, "at_most": 8}'; flight=3 ;;
    3) near='{"distance": {"from": "Players/Player2", "to": [-12, 0, 0]}, "at_most": 0.1}'; flight=14 ;;
  esac
  cat > "$data/level-$level-play.json" <<JSON
{"setup": {"scene": "GamePlay", "game_data": {"LevelNo": $level, "CharacterSelected": $(( (level % 2) + 1 ))}},
 "steps": [{"wait_frames": 10}, {"click": "Canvas/TapToStart"}, {"wait_frames": 420}, {"press": "w"},
           {"wait_until": $near, "timeout": 20}, {"release": "w"}, {"wait_seconds": 0.4}, {"tap": "e"},
           {"wait_frames": $flight}, {"screenshot": "$out/level-$level.png"}]}
JSON
  "$binary" --scenario "$data/level-$level-play.json" --data-dir "$data"
done
echo "Screenshots written to $out/"
