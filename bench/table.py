#!/usr/bin/env python3
"""Prints the table of one bench/run from its hyperfine results.

    table.py RESULTS WORK

For each benchmark: the median time of every command over all rounds and the ratio of the
glommerax command to each other command (below 1: glommerax is faster).
Benchmarks with several glommerax commands compare them with each other.
"""

import glob
import json
import os
import statistics
import sys

# Which command each ratio is taken against, and the target it is read by.
COMPARISONS = {
    "start": [("glommerax", "lua", "<= 1.0")],
    "count": [("glommerax", "lua-table", "<= 0.33"), ("glommerax", "lua-local", "< 1.0"),
              ("glommerax", "luajit-joff-table", "<= 0.15"),
              ("glommerax", "luajit-joff-local", "<= 0.15"),
              ("glommerax", "luajit-table", "(JIT on, for the record)"),
              ("glommerax", "python", "<= 0.1")],
    "sieve": [("glommerax", "lua-table", "<= 0.33"),
              ("glommerax", "luajit-joff", "<= 0.5, in every round"),
              ("glommerax", "luajit", "(JIT on, for the record)"),
              ("glommerax", "python", "<= 0.1")],
    "jump": [("glommerax-10000", "glommerax-10", "<= 1.2"),
             ("glommerax-10", "lua", "")],
    "names": [("glommerax-name", "glommerax-count", "<= 1.5"),
              ("glommerax-chain", "glommerax-count", "<= 1.5")],
    "recurse": [("glommerax", "python", "")],
    "output": [("glommerax", "head", "<= 2")],
    "prep": [("glommerax", "cpp", "<= 2")],
    "load": [("glommerax-16mb", "glommerax-1mb", "<= 19.2 (16 x 1.2)")],
    "fit": [("glommerax-fit", "glommerax-load", "<= 2")],
    "fit-distinct": [("glommerax-fit", "glommerax-load", "(no two lines alike, for the record)")],
    "million": [("glommerax", "lua", "<= 1.0"), ("glommerax", "luajit", "(for the record)")],
    "days": [("glommerax-days", "glommerax-load", "(the target: at most 2 s)"),
             ("glommerax-days-first", "glommerax-load", "(the target: at most 2 s)")],
}


def medians(results, name):
    """The median over all rounds of every command, in the order run."""
    times = {}
    for path in sorted(glob.glob(os.path.join(results, f"{name}.*.json"))):
        with open(path) as source:
            for result in json.load(source)["results"]:
                times.setdefault(result["command"], []).extend(result["times"])
    return {command: statistics.median(values) for command, values in times.items()}


def worst_round(results, name, mine, other):
    """The largest ratio of one round's run of `mine` to its run of `other`,
    and the number of rounds: a target met in every round, not only in the
    median."""
    ratios = []
    for path in sorted(glob.glob(os.path.join(results, f"{name}.*.json"))):
        with open(path) as source:
            times = {result["command"]: result["times"][-1] for result in json.load(source)["results"]}
        if mine in times and other in times:
            ratios.append(times[mine] / times[other])
    return (max(ratios), len(ratios)) if ratios else (None, 0)


def peak(results, name):
    path = os.path.join(results, name + ".peak")
    if not os.path.exists(path):
        return None
    with open(path) as source:
        return int(source.read().split()[-1])


def count_lines(path, prefix):
    with open(path) as source:
        return sum(1 for line in source if line.startswith(prefix))


def main():
    results, work = sys.argv[1], sys.argv[2]
    print()
    print(f"{'benchmark':<9} {'command':<22} {'median':>10}   {'ratio':<34} target")
    print("-" * 88)
    for name in COMPARISONS:
        times = medians(results, name)
        if not times:
            continue
        first = True
        for command, median in times.items():
            print(f"{name if first else '':<9} {command:<22} {median * 1000:>8.1f} ms")
            first = False
        for mine, other, target in COMPARISONS[name]:
            if mine in times and other in times:
                ratio = times[mine] / times[other]
                label = f"{mine} / {other}"
                print(f"{'':<9} {'':<22} {'':>10}   {label:<32} {ratio:>7.2f} {target}")
        if name == "sieve" and "luajit-joff" in times:
            worst, rounds = worst_round(results, name, "glommerax", "luajit-joff")
            print(f"{'':<9} {'':<22} {'':>10}   {'worst round of ' + str(rounds):<32} "
                  f"{worst:>7.2f} (glommerax / luajit-joff)")
        if name == "jump" and "glommerax-10000-load" in times:
            loop = times["glommerax-10000"] - times["glommerax-10000-load"]
            print(f"{'':<9} {'':<22} {'':>10}   {'10000 less its loading':<32} "
                  f"{loop / times['glommerax-10']:>7.2f} (of glommerax-10)")
        if name == "recurse" and "lua-300000" in times and "glommerax" in times:
            mine = times["glommerax"] / 1000000
            lua = times["lua-300000"] / 300000
            print(f"{'':<9} {'':<22} {'':>10}   {'per level, glommerax / lua':<32} "
                  f"{mine / lua:>7.2f} ({mine * 1e9:.0f} ns vs {lua * 1e9:.0f} ns)")
        print()

    extra = []
    for name in ("recurse-glommerax", "recurse-python"):
        kib = peak(results, name)
        if kib is not None:
            extra.append(f"peak memory {name}: {kib / 1024:.0f} MiB (target for glommerax < 1024)")
    small, large = peak(results, "load-1mb"), peak(results, "load-16mb")
    if small is not None and large is not None:
        lines_small = count_lines(os.path.join(work, "load-1mb.glx"), "ADD")
        lines_large = count_lines(os.path.join(work, "load-16mb.glx"), "ADD")
        per_instruction = (large - small) * 1024 / (lines_large - lines_small)
        extra.append(f"peak memory load-1mb: {small / 1024:.0f} MiB, load-16mb: {large / 1024:.0f} MiB, "
                     f"ratio {large / small:.2f} (target <= 19.2)")
        extra.append(f"memory per loaded instruction: {per_instruction:.0f} bytes "
                     f"({lines_large} instructions in load-16mb; target <= 128, aim 64)")
    loaded, fitted = peak(results, "fit-load"), peak(results, "fit-fit")
    if loaded is not None and fitted is not None:
        extra.append(f"peak memory fit: loading {loaded / 1024:.0f} MiB, fitting {fitted / 1024:.0f} MiB")
    load = peak(results, "days-load")
    if load is not None:
        for side in ("days", "first", "check", "fit"):
            kib = peak(results, "days-" + side)
            if kib is not None:
                extra.append(f"peak memory days.glx {side}: {kib / 1024:.0f} MiB, "
                             f"{kib / load:.2f} of loading it ({load / 1024:.0f} MiB; target <= 3)")
    million = {side: peak(results, "million-" + side) for side in ("glommerax", "lua", "luajit")}
    if million["glommerax"] is not None:
        instructions = count_lines(os.path.join(work, "million.glx"), "ADD") + 1
        extra.append(f"peak memory million: glommerax {million['glommerax'] / 1024:.0f} MiB "
                     f"({million['glommerax'] * 1024 / instructions:.0f} bytes per instruction, "
                     f"target <= 128, aim 64), lua {million['lua'] / 1024:.0f} MiB, "
                     f"luajit {million['luajit'] / 1024:.0f} MiB")
    for line in extra:
        print(line)


if __name__ == "__main__":
    main()
