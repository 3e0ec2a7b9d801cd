#!/usr/bin/env python3
"""Tables and a plot from recorder_bench's JSON output.

    python3 bench/report.py RESULTS.json [--plot FILE.svg]

Prints Markdown tables of the rows of real use (recalls, removals, the list handed out,
crafted texts: Torvel beside Readline, and the handed-out row where Torvel comes nearest
Readline), then of the steady history rows (the median of the repetitions when the run had
them), each design's time with its ratio to Torvel's, the memory per entry and the
module's rows. With --plot, draws the cost of recording one text against the history's
size, for Torvel and each peer, warm, with gnuplot.

Needs python3 (its standard library only) and, for the plot, gnuplot:
    apt-get install gnuplot-nox
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

DESIGNS = ["torvel", "readline", "array", "hashed_list"]
TITLES = {
    "torvel": "Torvel",
    "readline": "Readline + erasedups",
    "array": "contiguous array",
    "hashed_list": "hashed list",
}
CASES = ["new", "head", "middle", "tail", "excluded"]
SETS = ["realistic", "short"]
SIZES = [10, 100, 1000]
UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(path):
    """Each row's name and its figures, the median when the run had repetitions."""
    with open(path) as file:
        data = json.load(file)
    rows, medians = {}, {}
    for run in data["benchmarks"]:
        if run.get("error_occurred"):
            continue
        name = run.get("run_name", run["name"])
        for suffix in ("/manual_time",):
            name = name.replace(suffix, "")
        name = "/".join(part for part in name.split("/") if not part.startswith("iterations:"))
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                medians[name] = run
        else:
            rows.setdefault(name, run)
    rows.update(medians)
    return data["context"], rows


def nanoseconds(run):
    return run["real_time"] * UNITS[run.get("time_unit", "ns")]


def figure(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} µs"
    return f"{ns:.1f} ns"


def history_table(rows, size, cache):
    lines = [
        f"| case | texts | {' | '.join(TITLES[d] for d in DESIGNS)} |",
        "|---|---|" + "---:|" * len(DESIGNS),
    ]
    for case in CASES:
        for text_set in SETS:
            prefix = f"history/{case}/{text_set}/{size}/{cache}/"
            torvel = rows.get(prefix + "torvel")
            if torvel is None:
                continue
            cells = []
            for design in DESIGNS:
                run = rows.get(prefix + design)
                if run is None:
                    cells.append("")
                    continue
                ratio = nanoseconds(run) / nanoseconds(torvel)
                cell = figure(nanoseconds(run))
                cells.append(cell if design == "torvel" else f"{cell} ({ratio:.2f}x)")
            lines.append(f"| {case} | {text_set} | {' | '.join(cells)} |")
    return "\n".join(lines)


def memory_table(rows):
    lines = ["| texts | " + " | ".join(TITLES[d] for d in DESIGNS) + " |",
             "|---|" + "---:|" * len(DESIGNS)]
    for text_set in SETS:
        torvel = rows.get(f"memory/{text_set}/1000/torvel")
        if torvel is None:
            continue
        cells = []
        for design in DESIGNS:
            run = rows.get(f"memory/{text_set}/1000/{design}")
            if run is None:
                cells.append("")
                continue
            ratio = run["bytes_per_entry"] / torvel["bytes_per_entry"]
            cell = f"{run['bytes_per_entry']:.1f} B"
            cells.append(cell if design == "torvel" else f"{cell} ({ratio:.2f}x)")
        lines.append(f"| {text_set} | {' | '.join(cells)} |")
    return "\n".join(lines)


def natural(name):
    """A row's name as a sort key in which recall_every_2 comes before recall_every_10."""
    return [int(part) if part.isdigit() else part
            for part in re.split(r"(\d+)", name)]


def realuse_rows(rows):
    """The rows of real use and of crafted texts that Readline has a row beside: each
    Torvel's row's name without its design, Torvel's run and Readline's."""
    found = []
    for name in sorted(rows, key=lambda name: (name.startswith("crafted/"), natural(name))):
        if name.startswith(("realuse/", "crafted/")) and name.endswith("/torvel"):
            base = name[: -len("/torvel")]
            readline = rows.get(base + "/readline")
            if readline is not None:
                found.append((base, rows[name], readline))
    return found


def realuse_table(rows):
    lines = ["| row | Torvel | Readline + erasedups |", "|---|---:|---:|"]
    for base, torvel, readline in realuse_rows(rows):
        ratio = nanoseconds(readline) / nanoseconds(torvel)
        lines.append(f"| `{base}` | {figure(nanoseconds(torvel))} | "
                     f"{figure(nanoseconds(readline))} ({ratio:.2f}x) |")
    return "\n".join(lines)


def handout_worst(rows):
    """The row where the list was handed out (to code that may change it in any way) at which
    Torvel's recording comes nearest Readline's, or None without such rows."""
    worst = None
    for base, torvel, readline in realuse_rows(rows):
        if "/handout_" in base:
            over = nanoseconds(torvel) / nanoseconds(readline)
            if worst is None or over > worst[1]:
                worst = (base, over)
    return worst


def other_table(rows):
    lines = ["| row | time |", "|---|---:|"]
    for name in sorted(rows):
        if name.startswith(("module/", "floor/", "recorder/")):
            lines.append(f"| `{name}` | {figure(nanoseconds(rows[name]))} |")
    return "\n".join(lines)


def plot(rows, output):
    gnuplot = shutil.which("gnuplot")
    if gnuplot is None:
        sys.exit("report.py: the plot needs gnuplot: apt-get install gnuplot-nox")
    cases = ["new", "head", "middle", "tail"]
    with tempfile.TemporaryDirectory() as folder:
        script = [
            "set terminal svg size 1400,700 dynamic font 'sans,11'",
            f"set output '{output}'",
            "set logscale xy",
            "set xrange [7:1400]",
            "set xtics (10, 100, 1000)",
            "set format y '%g'",
            "set grid",
            f"set multiplot layout {len(SETS)},{len(cases)} title "
            "'Recording one text, warm: ns against the history size (log-log)'",
        ]
        for text_set in SETS:
            for case in cases:
                plots = []
                for design in DESIGNS:
                    path = os.path.join(folder, f"{case}-{text_set}-{design}.dat")
                    with open(path, "w") as data:
                        for size in SIZES:
                            run = rows.get(f"history/{case}/{text_set}/{size}/warm/{design}")
                            if run is not None:
                                data.write(f"{size} {nanoseconds(run)}\n")
                    plots.append(f"'{path}' using 1:2 with linespoints title '{TITLES[design]}'")
                first = text_set == SETS[0] and case == cases[0]
                script.append("set key top left font ',9'" if first else "unset key")
                script.append(f"set title '{case} text, {text_set} texts'")
                script.append("plot " + ", ".join(plots))
        script.append("unset multiplot")
        subprocess.run([gnuplot], input="\n".join(script), text=True, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", help="recorder_bench's --benchmark_out file (JSON)")
    parser.add_argument("--plot", help="draw the cost against the history size into this SVG")
    arguments = parser.parse_args()
    context, rows = load(arguments.results)
    print(f"Run of {context.get('date', '?')} on {context.get('host_name', '?')}, "
          f"{context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz.\n")
    print("### Real use: recalls, removals, the list handed out, crafted texts\n")
    print(realuse_table(rows) + "\n")
    worst = handout_worst(rows)
    if worst is not None:
        print(f"After the list was handed out, Torvel's recording at its nearest to Readline's: "
              f"{worst[1]:.2f} times Readline's time (`{worst[0]}`).\n")
    for cache in ("warm", "cold"):
        for size in reversed(SIZES):
            print(f"### {size} entries, {cache}\n")
            print(history_table(rows, size, cache) + "\n")
    print("### Memory of a full history, per entry\n")
    print(memory_table(rows) + "\n")
    print("### The module as the host runs it, the list walk alone and the index rebuilt\n")
    print(other_table(rows))
    if arguments.plot:
        plot(rows, arguments.plot)


if __name__ == "__main__":
    main()
