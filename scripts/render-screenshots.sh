#!/usr/bin/env bash
# Renders the boot screen, the menu's screens and each level into docs/screenshots/ with the
# optimised build (building it first when it is missing). Works without a display: the renderer falls back
# to the offscreen driver and Mesa's software rasteriser.
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${AXESTORM_PROGRAM:-build/release/axestorm}"  # another build may be named instead
[ -x "$binary" ] || scripts/build.sh
out=docs/screenshots
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# The boot bar about half full: 1.5 s at 60 frames per second of game time.
"$binary" --headless --data-dir "$data" --frames 90 --screenshot "$out/boot.png"

# The menu's screens: a scenario boots the game as a player's copy would and clicks its way
# through the menu; a made-up store gives the screens something to show: three levels open, coins
# for the second character, two of the day's rewards claimed.
today=12/24/2026
cat > "$data/menu-screens.json" <<JSON
{"setup": {"scene": "Boot", "today": "$today",
           "prefs": {"Levels": 3, "Total_coins": 1250, "unlocked_chars2": 2, "Date": "$today", "Rewardsunlocked": 2}},
 "steps": [
   {"wait_until": {"scene": "MainMenu"}, "timeout": 10}, {"wait_frames": 30},
   {"screenshot": "$out/main-menu.png"},
   {"click": "Canvas/MainPanel/Play"}, {"wait_frames": 5},
   {"screenshot": "$out/level-selection.png"},
   {"click": "Canvas/LevelSelectionPanel/Characters"}, {"wait_frames": 2},
   {"click": "Canvas/CharacterSelectionPanel/Next"}, {"click": "Canvas/CharacterSelectionPanel/Next"},
   {"wait_seconds": 1.2},
   {"screenshot": "$out/character-selection.png"},
   {"click": "Canvas/CharacterSelectionPanel/Back"}, {"click": "Canvas/LevelSelectionPanel/Back"},
   {"click": "Canvas/MainPanel/RewardStore"}, {"wait_frames": 5},
   {"screenshot": "$out/reward-store.png"}
 ]}
JSON
"$binary" --scenario "$data/menu-screens.json" --data-dir "$data"

# Each level in play: a scenario taps to start, waits for the opening cut scene and the fade,
# walks up to the level's first target as a player would (the targets stand out of reach of the
# start), throws the axe and takes the picture while it flies (on level 2 as it leaves the hand,
# before it reaches the tank).
for level in 1 2 3 4 5 6 7 8 9 10; do
  case $level in
    1) near='{"distance": {"from": "Players/Player2", "to": "Missions/Mission1/BuildingA"}, "at_most": 8}'; flight=14 ;;
    2) near='{"distance": {"from": "Players/Player1", "to": "Missions/Mission2/TankA"}, "at_most": 8}'; flight=3 ;;
    3) near='{"distance": {"from": "Players/Player2", "to": [-12, 0, 0]}, "at_most": 0.1}'; flight=14 ;;
    4) near='{"inactive": "Missions/Mission4/PickCrate"}'; flight=14 ;;  # the crate just taken in hand
    5) near='{"distance": {"from": "Players/Player2", "to": "Missions/Mission5/HutA"}, "at_most": 8}'; flight=14 ;;
    6) near='{"distance": {"from": "Players/Player1", "to": [200, 0, -16]}, "at_most": 0.1}'; flight=14 ;;
    7) near='{"distance": {"from": "Players/Player2", "to": "Missions/Mission7/GateTank"}, "at_most": 8}'; flight=3 ;;
    8) near='{"distance": {"from": "Players/Player1", "to": "Missions/Mission8/TankA"}, "at_most": 8}'; flight=3 ;;
    9) near='{"distance": {"from": "Players/Player2", "to": [0, 0, 1206]}, "at_most": 0.1}'; flight=14 ;;  # the store ahead
    10) near='{"distance": {"from": "Players/Player1", "to": "Missions/Mission10/TankA"}, "at_most": 8}'; flight=3 ;;
  esac
  cat > "$data/level-$level-play.json" <<JSON
{"setup": {"scene": "GamePlay", "game_data": {"LevelNo": $level, "CharacterSelected": $(( (level % 2) + 1 ))}},
 "steps": [{"wait_frames": 10}, {"click": "Canvas/TapToStart"}, {"wait_frames": 420}, {"press": "w"},
           {"wait_until": $near, "timeout": 20}, {"release": "w"}, {"wait_seconds": 0.4}, {"tap": "e"},
           {"wait_frames": $flight}, {"screenshot": "$out/level-$level.png"}]}
JSON
  "$binary" --scenario "$data/level-$level-play.json" --data-dir "$data"
done
# Free roam: the touch character walking towards the lookout tower with a finger on the stick (its
# handle shows) and the Run button held, after a short swipe has turned the camera.
cat > "$data/free-roam.json" <<JSON
{"setup": {"scene": "FreeRoam"},
 "steps": [{"wait_frames": 20},
           {"pointer": {"id": 0, "action": "down", "at": [1200, 500]}},
           {"pointer": {"id": 0, "action": "move", "at": [1212, 500]}}, {"wait_frames": 1},
           {"pointer": {"id": 0, "action": "move", "at": [1224, 500]}}, {"wait_frames": 1},
           {"pointer": {"id": 0, "action": "move", "at": [1236, 500]}}, {"wait_frames": 1},
           {"pointer": {"id": 0, "action": "up", "at": [1236, 500]}},
           {"pointer": {"id": 1, "action": "down", "object": "FreeRoamCanvas/MoveJoystick", "offset": [60, 110]}},
           {"pointer": {"id": 2, "action": "down", "object": "FreeRoamCanvas/RunButton"}},
           {"wait_seconds": 2.5}, {"screenshot": "$out/free_roam.png"}]}
JSON
"$binary" --scenario "$data/free-roam.json" --data-dir "$data"
# Tank yard: TankA rolling ahead and turning under the orbit camera, swung a little to the side by
# the mouse, then the same tank through its gun sight with the reticle while G is held.
cat > "$data/tank-yard.json" <<JSON
{"setup": {"scene": "TankYard"},
 "steps": [{"wait_frames": 20}, {"mouse_move": [-60, 0]}, {"wait_frames": 1}, {"mouse_move": [-60, 0]},
           {"press": "w"}, {"wait_seconds": 1.2}, {"press": "d"}, {"wait_seconds": 0.4},
           {"screenshot": "$out/tank_orbit.png"},
           {"release": "d"}, {"release": "w"}, {"wait_seconds": 1}, {"press": "g"}, {"wait_frames": 5},
           {"screenshot": "$out/tank_gunsight.png"}, {"release": "g"}]}
JSON
"$binary" --scenario "$data/tank-yard.json" --data-dir "$data"
# Effects: a building of level 1 coming down in dust and bricks after the axe's hits, and a tank
# of level 2 going up in fire and smoke a few frames after the axe strikes it.
cat > "$data/building-fall.json" <<JSON
{"setup": {"scene": "GamePlay", "game_data": {"LevelNo": 1, "CharacterSelected": 1}},
 "steps": [{"wait_frames": 2}, {"click": "Canvas/TapToStart"},
   {"wait_until": {"active": "Players/Player1"}, "timeout": 6}, {"wait_frames": 60},
   {"press": "w"}, {"wait_until": {"distance": {"from": "Players/Player1", "to": "Missions/Mission1/BuildingA"}, "at_most": 8}, "timeout": 20},
   {"release": "w"}, {"wait_seconds": 0.3},
   {"repeat": 8, "until": {"field": {"object": "Missions/Mission1/BuildingA", "component": "BuildingDestroy", "field": "enabled"}, "equals": false},
    "steps": [{"tap": "e"}, {"wait_frames": 3}, {"wait_until": {"inactive": "Weapons/Player1Axe"}, "timeout": 4}]},
   {"wait_seconds": 0.6}, {"screenshot": "$out/building-fall.png"}]}
JSON
"$binary" --scenario "$data/building-fall.json" --data-dir "$data"
cat > "$data/explosion.json" <<JSON
{"setup": {"scene": "GamePlay", "game_data": {"LevelNo": 2, "CharacterSelected": 2}},
 "steps": [{"wait_frames": 2}, {"click": "Canvas/TapToStart"},
   {"wait_until": {"active": "Players/Player2"}, "timeout": 6}, {"wait_frames": 30},
   {"press": "w"}, {"wait_until": {"distance": {"from": "Players/Player2", "to": "Missions/Mission2/TankA"}, "at_most": 8}, "timeout": 20},
   {"release": "w"}, {"wait_seconds": 0.3}, {"tap": "e"},
   {"wait_until": {"inactive": "Missions/Mission2/TankA"}, "timeout": 4}, {"wait_frames": 6},
   {"screenshot": "$out/explosion.png"}]}
JSON
"$binary" --scenario "$data/explosion.json" --data-dir "$data"
# The completion panel of level 4 played through (the crate, the sack, the boat), once the ad
# break it asks for is over and the panel has counted up what the level paid.
cat > "$data/level-complete.json" <<JSON
{"setup": {"scene": "GamePlay", "game_data": {"LevelNo": 4, "CharacterSelected": 1},
           "prefs": {"Levels": 4, "Total_coins": 1250}},
 "steps": [{"wait_frames": 2}, {"click": "Canvas/TapToStart"},
   {"wait_until": {"active": "Players/Player1"}, "timeout": 6}, {"wait_seconds": 2},
   {"press": "w"}, {"wait_until": {"inactive": "Missions/Mission4/PickCrate"}, "timeout": 10}, {"release": "w"},
   {"wait_frames": 2}, {"press": "a"}, {"wait_until": {"inactive": "Missions/Mission4/PickSack"}, "timeout": 10},
   {"release": "a"}, {"wait_frames": 2}, {"press": "w"},
   {"wait_until": {"active": "CutScenes/CutScene4/LAstCutScene"}, "timeout": 15}, {"release": "w"},
   {"wait_until": {"active": "Canvas/LevelCompletePanel"}, "timeout": 6},
   {"wait_until": {"all": [{"missing": "AdsFullScreen/Interstitial"}, {"inactive": "AdManager(Clone)/AdBreak"}]}, "timeout": 8},
   {"wait_seconds": 1.5}, {"screenshot": "$out/level-complete.png"}]}
JSON
"$binary" --scenario "$data/level-complete.json" --data-dir "$data"
echo "Screenshots written to $out/"
