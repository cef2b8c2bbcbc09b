#!/usr/bin/env bash
# Resident memory of the game playing in a window on SDL's offscreen driver (as screenshots and
# CI run it: nothing throttles the swap), after 120 and after 2,400 frames of the boot scene.
# Usage: bench/window_memory.sh [program]   (default build/release/axestorm)
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build/release/axestorm}"
[ -x "$program" ] || { echo "window_memory.sh: no program at $program" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

# The largest resident size of a run, in KiB: the run's own size at its end when it only grows.
resident_kib() {
  /usr/bin/time -f "%M" -o "$data/rss" "$program" --data-dir "$data" --frames "$1" --log-level warning >/dev/null 2>&1
  cat "$data/rss"
}
short=$(resident_kib 120)
long=$(resident_kib 2400)
awk -v a="$short" -v b="$long" 'BEGIN {
  printf "resident after 120 frames: %.1f MiB\nresident after 2400 frames: %.1f MiB\ngrowth: %+.1f %%\n",
         a / 1024, b / 1024, (b / a - 1) * 100 }'
