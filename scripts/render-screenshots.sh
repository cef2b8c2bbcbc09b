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
# throws the axe and takes the picture while it flies (on level 2 as it leaves the hand, before
# it reaches the tanks).
for level in 1 2 3; do
  flight=$([ "$level" = 2 ] && echo 3 || echo 14)
  cat > "$data/level-$level-play.json" <<JSON
{"setup": {"scene": "GamePlay", "game_data": {"LevelNo": $level, "CharacterSelected": $(( (level % 2) + 1 ))}},
 "steps": [{"wait_frames": 10}, {"click": "Canvas/TapToStart"}, {"wait_frames": 420}, {"tap": "e"},
           {"wait_frames": $flight}, {"screenshot": "$out/level-$level.png"}]}
JSON
  "$binary" --scenario "$data/level-$level-play.json" --data-dir "$data"
done
echo "Screenshots written to $out/"
