#!/usr/bin/env bash
# Renders the main menu's screens into docs/screenshots/ (main_menu.png, level_selection.png,
# character_selection.png, reward_store.png) with the optimised build, building it first when it
# is missing. A scenario boots the game as a player's copy would and clicks its way through the
# menu; a made-up store gives the screens something to show: three levels open, coins for the
# second character, two of the day's rewards claimed. Works without a display (offscreen driver).
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${AXESTORM_PROGRAM:-build/release/axestorm}"  # another build may be named instead
[ -x "$binary" ] || scripts/build.sh
out="$PWD/docs/screenshots"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
today=12/24/2026

cat > "$data/menu-screens.json" <<JSON
{"setup": {"scene": "Boot", "today": "$today",
           "prefs": {"Levels": 3, "Total_coins": 1250, "unlocked_chars2": 2, "Date": "$today", "Rewardsunlocked": 2}},
 "steps": [
   {"wait_until": {"scene": "MainMenu"}, "timeout": 10}, {"wait_frames": 30},
   {"screenshot": "$out/main_menu.png"},
   {"click": "Canvas/MainPanel/Play"}, {"wait_frames": 5},
   {"screenshot": "$out/level_selection.png"},
   {"click": "Canvas/LevelSelectionPanel/Characters"}, {"wait_frames": 2},
   {"click": "Canvas/CharacterSelectionPanel/Next"}, {"click": "Canvas/CharacterSelectionPanel/Next"},
   {"wait_seconds": 1.2},
   {"screenshot": "$out/character_selection.png"},
   {"click": "Canvas/CharacterSelectionPanel/Back"}, {"click": "Canvas/LevelSelectionPanel/Back"},
   {"click": "Canvas/MainPanel/RewardStore"}, {"wait_frames": 5},
   {"screenshot": "$out/reward_store.png"}
 ]}
JSON
"$binary" --scenario "$data/menu-screens.json" --data-dir "$data"
echo "Menu screenshots written to $out/"
