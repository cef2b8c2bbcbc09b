#!/usr/bin/env bash
# Builds the fuzz targets (Clang with address and undefined-behaviour sanitizers, build/clang-asan)
# and runs each one in turn for SECONDS (default 180), starting from its seeds (data/ and
# tests/fuzz/seeds/). Inputs found to reach new code are kept under build/clang-asan/fuzz/corpus/;
# a crashing input is written to build/clang-asan/fuzz/crashes/ and the script stops with a failure.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 60 wav scene_load
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-180}"
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2; }
shift $(( $# > 0 ? 1 : 0 ))
wanted=("$@")

scripts/install-deps.sh
cmake --preset clang-asan >/dev/null
out=build/clang-asan/fuzz
targets_file="$out/targets.txt"
mapfile -t binaries < <(cut -d' ' -f2 "$targets_file")
cmake --build --preset clang-asan --target "${binaries[@]##*/}" -- -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen
symbolizer=/usr/bin/llvm-symbolizer-14
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer" UBSAN_SYMBOLIZER_PATH="$symbolizer"

ran=0
while read -r name binary seeds; do
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then continue; fi
  corpus="$out/corpus/$name"
  crashes="$out/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  echo "== fuzz $name for ${seconds}s"
  # shellcheck disable=SC2086  # the seed folders are one space-separated list
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$crashes/" "$corpus" $seeds > "$out/$name.log" 2>&1; then
    tail -n 60 "$out/$name.log"
    echo "fuzz $name: failed; the input is in $crashes/, the whole log in $out/$name.log" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$out/$name.log" | tail -n 2
  ran=$((ran + 1))
done < "$targets_file"
[ "$ran" -gt 0 ] || { echo "no fuzz target named ${wanted[*]}" >&2; exit 2; }
echo "Each fuzz target ran ${seconds}s without a fault."
echo "fuzz: $ran passed, 0 failed"
