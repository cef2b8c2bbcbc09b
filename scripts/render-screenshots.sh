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
"$binary" --headless --data-dir "$data" --level 1 --frames 30 --screenshot "$out/level-1.png"

# Level 1 in play: a scenario taps to start and takes the picture once the opening cut scene
# and the fade are over (15 s).
cat > "$data/level-1-play.json" <<JSON
{"setup": {"scene": "GamePlay", "game_data": {"LevelNo": 1}},
 "steps": [{"wait_frames": 10}, {"click": "Canvas/TapToStart"}, {"wait_frames": 900},
           {"screenshot": "$out/level-1-play.png"}]}
JSON
"$binary" --scenario "$data/level-1-play.json" --data-dir "$data"
echo "Screenshots written to $out/"
