#!/usr/bin/env bash
# Where the software rasteriser's time goes, shader by shader. The rasteriser compiles each
# shader (and its triangle set-up) to machine code at run time, which perf sees only as
# anonymous addresses; this samples a running look bench, groups the samples by the blocks of
# generated code they fall in, copies the hottest blocks out of the live process and
# disassembles them, each instruction with its share of the samples.
#
#     bench/profile_shaders.sh [FILTER] [OUT]     (defaults: 1280/720/2/1, /tmp/shader-profile)
#
# Needs perf, gdb and objdump, and the right to attach to a process (root, or ptrace_scope 0).
# A block's instructions tell which shader it is: texture lookups are rows of vpinsrd or
# vpinsrw, blending packs and unpacks bytes (vpsrlw, vpackuswb), a lit mesh has the square roots
# of the display encoding. OUT/blocks lists the blocks with their share of all samples; OUT/rN.annot
# is block N, hottest first.
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-1280/720/2/1}"
out="${2:-/tmp/shader-profile}"
bench="build/release/bench/bench_look_bench"
[ -x "$bench" ] || { echo "build the release bench first ($bench)" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/r*.bin "$out"/r*.s "$out"/r*.annot

(cd "$(dirname "$bench")" && LP_NUM_THREADS=4 exec taskset -c 0-3 ./bench_look_bench \
    --benchmark_min_time=60 --benchmark_filter="$filter" >"$out/bench.log" 2>&1) &
runner=$!
trap 'pkill -9 -P "$runner" 2>/dev/null || true; kill -9 "$runner" 2>/dev/null || true' EXIT
sleep 6  # past start-up and the shaders' compiling
pid=$(pgrep -n -f "bench_look_bench --benchmark_min_time=60")
perf record -q -o "$out/perf.data" -p "$pid" -- sleep 6
perf script -i "$out/perf.data" -F ip,dso --hide-call-graph 2>/dev/null >"$out/ips"

python3 - "$out" <<'PY'
import collections, sys
out = sys.argv[1]
pages, total = collections.Counter(), 0
for line in open(f"{out}/ips"):
    fields = line.split()
    if len(fields) < 2:
        continue
    total += 1
    if "perf-" in fields[-1] or "unknown" in fields[-1]:
        pages[int(fields[0], 16) // 4096] += 1
blocks = []
for page in sorted(pages):
    if blocks and page == blocks[-1][1] + 1:
        blocks[-1][1] = page
        blocks[-1][2] += pages[page]
    else:
        blocks.append([page, page, pages[page]])
with open(f"{out}/blocks", "w") as f:
    for first, last, n in sorted(blocks, key=lambda b: -b[2])[:10]:
        f.write(f"{first * 4096:#x} {(last + 1) * 4096:#x} {n} {100 * n / max(total, 1):.1f}\n")
counts = collections.Counter(int(line.split()[0], 16) for line in open(f"{out}/ips") if line.split())
with open(f"{out}/counts", "w") as f:
    for address, n in counts.items():
        f.write(f"{address:x} {n}\n")
PY

commands=()
n=0
while read -r first last _ _; do
    n=$((n + 1))
    commands+=(-ex "dump binary memory $out/r$n.bin $first $last")
    echo "$first" >"$out/r$n.start"
done <"$out/blocks"
gdb -p "$pid" -batch "${commands[@]}" >/dev/null 2>&1 || true
for bin in "$out"/r*.bin; do
    objdump -D -b binary -mi386:x86-64 --adjust-vma="$(cat "${bin%.bin}.start")" "$bin" >"${bin%.bin}.s"
done

python3 - "$out" <<'PY'
import collections, glob, re, sys
out = sys.argv[1]
counts = {int(a, 16): int(n) for a, n in (line.split() for line in open(f"{out}/counts"))}
shares = {line.split()[0]: line.split()[3] for line in open(f"{out}/blocks")}
for listing in sorted(glob.glob(f"{out}/r*.s"), key=lambda p: int(re.findall(r"r(\d+)\.s", p)[0])):
    rows, by_op = [], collections.Counter()
    for line in open(listing):
        m = re.match(r"\s*([0-9a-f]+):\s+((?:[0-9a-f]{2} )+)\s*(.*)", line)
        if not m or not m.group(3):
            continue
        address, text = int(m.group(1), 16), m.group(3)
        rows.append(f"{counts.get(address, 0):6d} {address:x} {text}")
        by_op[text.split()[0]] += counts.get(address, 0)
    open(listing.replace(".s", ".annot"), "w").write("\n".join(rows) + "\n")
    start = open(listing.replace(".s", ".start")).read().strip()
    ops = ", ".join(f"{op} {n}" for op, n in by_op.most_common(6))
    print(f"{listing.replace('.s', '.annot')}: {shares.get(start, '?')} % of samples, {len(rows)} instructions; {ops}")
PY
