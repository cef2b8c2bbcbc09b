#!/usr/bin/env python3
"""Runs two look-bench variants at the same time, each on its own four cores, swapping the cores
round after round, and prints each round's ratios B/A of wall time and of the CPU time of all
threads, then their medians: on a machine whose speed drifts from minute to minute, two runs
taken at the same moment meet the same drift.

A variant is a bench program, optionally followed by ':' and comma-separated settings for its
environment (switches a trial build reads), e.g.

    bench/side_by_side.py build/a/bench/bench_look_bench build/b/bench/bench_look_bench
    bench/side_by_side.py --rounds 8 build/x/bench/bench_look_bench build/x/bench/bench_look_bench:MY_SWITCH=1

Each program runs from its own folder (it finds the game's data from there)."""
import argparse
import os
import re
import statistics
import subprocess

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("a")
parser.add_argument("b")
parser.add_argument("--rounds", type=int, default=6)
parser.add_argument("--filter", default="1280/720/2/1", help="benchmark filter")
parser.add_argument("--cores", nargs=2, default=["0-3", "4-7"], help="the two core lists")
parser.add_argument("--min-time", default="1")
args = parser.parse_args()


def variant(text):
    program, _, settings = text.partition(":")
    env = dict(setting.split("=", 1) for setting in settings.split(",") if setting)
    return os.path.abspath(program), env


def start(program, env, cores):
    first, last = (int(c) for c in cores.split("-"))
    return subprocess.Popen(
        ["taskset", "-c", cores, program, "--benchmark_min_time=" + args.min_time, "--benchmark_filter=" + args.filter],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, cwd=os.path.dirname(program),
        env=dict(os.environ, LP_NUM_THREADS=str(last - first + 1), **env))


def results(process):
    found = {}
    for line in process.communicate()[0].splitlines():
        m = re.match(r"(\S+)\s+([\d.]+) ms.*cpu_ms_all_threads=([\d.]+)", line)
        if m:
            found[m.group(1)] = (float(m.group(2)), float(m.group(3)))
    return found


a, b = variant(args.a), variant(args.b)
ratios = {}
for round_number in range(args.rounds):
    cores_a, cores_b = args.cores if round_number % 2 == 0 else reversed(args.cores)
    run_a, run_b = start(*a, cores_a), start(*b, cores_b)
    ra, rb = results(run_a), results(run_b)
    for name in ra.keys() & rb.keys():
        wall, cpu = rb[name][0] / ra[name][0], rb[name][1] / ra[name][1]
        ratios.setdefault(name, []).append((wall, cpu))
        print(f"{name:48s} A {ra[name][0]:6.1f} ms (CPU {ra[name][1]:6.1f})  B {rb[name][0]:6.1f} ms "
              f"(CPU {rb[name][1]:6.1f})  B/A wall {wall:.3f} CPU {cpu:.3f}", flush=True)
for name, pairs in sorted(ratios.items()):
    print(f"{name}: median B/A wall {statistics.median(w for w, _ in pairs):.3f} "
          f"CPU {statistics.median(c for _, c in pairs):.3f} over {len(pairs)} rounds")
