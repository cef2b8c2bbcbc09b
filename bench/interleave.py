#!/usr/bin/env python3
"""Runs look-bench variants in turn, several rounds interleaved, and prints the min and median of
the wall time and of the CPU time of all threads for each: on a machine whose speed drifts from
minute to minute, only runs taken side by side compare.

A variant is either a bench program (to compare builds) or a list of environment settings for
the default program (to compare switches a trial build reads), e.g.

    bench/interleave.py --rounds 5 --filter '1280/720/2/1|1920/1080/0/1' build/a/bench/bench_look_bench build/b/bench/bench_look_bench
    bench/interleave.py --program build/x/bench/bench_look_bench X=1 'MY_SWITCH=1'

Each run is pinned to --cores with as many rasteriser threads."""
import argparse
import os
import re
import statistics
import subprocess

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("variants", nargs="+", help="bench programs, or NAME=VALUE settings (space separated)")
parser.add_argument("--rounds", type=int, default=3)
parser.add_argument("--filter", default="1280/720/2/1|1920/1080/0/1", help="benchmark filter")
parser.add_argument("--cores", default="0-3", help="taskset core list")
parser.add_argument("--program", default="build/release/bench/bench_look_bench", help="program for settings variants")
parser.add_argument("--min-time", default="0.5")
args = parser.parse_args()

first, last = (int(c) for c in (args.cores.split("-") + [args.cores])[:2])
threads = str(last - first + 1) if "-" in args.cores else "1"
results = {}
for _ in range(args.rounds):
    for variant in args.variants:
        env = dict(os.environ, LP_NUM_THREADS=threads)
        program = variant
        if "=" in variant:
            program = args.program
            for setting in variant.split():
                name, _, value = setting.partition("=")
                env[name] = value
        out = subprocess.run(["taskset", "-c", args.cores, program, "--benchmark_min_time=" + args.min_time,
                              "--benchmark_filter=" + args.filter], env=env, capture_output=True, text=True,
                             check=True).stdout
        for line in out.splitlines():
            found = re.search(r"cpu_ms_all_threads=([0-9.]+)", line)
            if not line.startswith("BM_") or not found:
                continue
            fields = line.split()
            results.setdefault((fields[0], variant), []).append((float(fields[1]), float(found.group(1))))

for (name, variant), runs in sorted(results.items()):
    wall = [w for w, _ in runs]
    cpu = [c for _, c in runs]
    print(f"{name:52s} {variant:36s} wall min {min(wall):6.1f} med {statistics.median(wall):6.1f}"
          f"   cpu min {min(cpu):6.1f} med {statistics.median(cpu):6.1f}")
