#!/usr/bin/python3
"""Plots and a one-page report from `fenomen simulate` output.

    scripts/balance-report.py DIR [DIR...] [--out OUT]

Each DIR is an out folder of `fenomen simulate` (one run, or one shard of a
sweep). The report reads every player of every DIR from samples.csv and
players.csv, so shards merge into the same figures as one run of them all.
It writes into OUT (default: the single DIR; required with several):

    followers.png, gold.png, gold-sources.png, and one plot per other
    per-level column the game reports, report.md (the plots and the key
    numbers on one page), and with several DIRs the merged levels.csv and
    players.csv.

Debian's python3-matplotlib (scripts/setup.sh installs it).
"""

import argparse
import csv
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

PERCENTILES = (10, 50, 90)

# Per-level plots: the column, its title and axis label. A column the game
# does not report (its feature has not landed) is skipped.
OVER_LEVELS = [
    ("followers", "Followers over the levels", "followers"),
    ("gold", "Gold balance over the levels", "gold"),
    ("props_owned", "Props owned over the levels", "props"),
    ("rooms_open", "Rooms open over the levels", "rooms"),
    ("costumes_owned", "Costumes owned over the levels", "costumes"),
    ("milestones_claimed", "Milestones claimed over the levels", "milestones"),
]
SOURCE_PREFIX = "gold_from_"
SPEND_PREFIX = "gold_on_"


def fail(message):
    print(f"balance-report: {message}", file=sys.stderr)
    sys.exit(1)


def number(value):
    """As the simulator writes them: at most three decimals, no trailing zeros."""
    if not np.isfinite(value):
        return "nan"
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def read_csv(path):
    if not os.path.isfile(path):
        fail(f"{path} is missing (is this an out folder of `fenomen simulate`?)")
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if not rows:
        fail(f"{path} is empty")
    return rows[0], rows[1:]


class Sweep:
    """Every player of every folder, merged: per profile an array of
    [player, level - 1, column], NaN where a player stopped early."""

    def __init__(self, dirs):
        self.columns = None
        self.players_header = None
        self.players = {}  # (profile, seed) -> its players.csv row
        self.rows = {}  # (profile, seed) -> [level - 1, column], NaN where it stopped early
        self.profiles = []  # in the order first seen
        self.runs = []
        for d in dirs:
            self._read(d)
        if not self.players:
            fail("no players in " + ", ".join(dirs))
        self.arrays = {}
        self.seeds = {}
        for profile in self.profiles:
            seeds = sorted(s for p, s in self.players if p == profile)
            most = max(len(self.rows[(profile, s)]) for s in seeds)
            a = np.full((len(seeds), most, len(self.columns)), np.nan)
            for i, s in enumerate(seeds):
                player = self.rows.pop((profile, s))
                a[i, :len(player)] = player
            self.arrays[profile] = a
            self.seeds[profile] = seeds

    def _read(self, d):
        pheader, prows = read_csv(os.path.join(d, "players.csv"))
        if pheader[:4] != ["profile", "seed", "levels_answered", "stuck"]:
            fail(f"{d}/players.csv: not a players table")
        if self.players_header is None:
            self.players_header = pheader
            self.columns = pheader[4:]
        elif pheader != self.players_header:
            fail(f"{d}/players.csv has other columns than the folders before it "
                 "(shards of different builds?)")
        for row in prows:
            key = (row[0], int(row[1]))
            if key in self.players:
                fail(f"{d}: player {key[0]} {key[1]} is in another folder too "
                     "(the same shard twice?)")
            self.players[key] = row
            self.rows[key] = np.full((int(row[2]), len(self.columns)), np.nan)
            if row[0] not in self.profiles:
                self.profiles.append(row[0])
        path = os.path.join(d, "samples.csv")
        if not os.path.isfile(path):
            fail(f"{path} is missing (is this an out folder of `fenomen simulate`?)")
        with open(path, newline="") as f:
            reader = csv.reader(f)
            if next(reader, None) != ["profile", "seed", "level"] + self.columns:
                fail(f"{path}: not the samples table of its players.csv")
            for row in reader:
                key = (row[0], int(row[1]))
                level = int(row[2])
                if key not in self.rows or not 1 <= level <= len(self.rows[key]):
                    fail(f"{path}: a sample of {key[0]} player {key[1]} at level {level}, "
                         "which its players.csv does not have")
                self.rows[key][level - 1] = [float(v) for v in row[3:]]
        summary = os.path.join(d, "simulation.json")
        if os.path.isfile(summary):
            with open(summary) as f:
                self.runs.append(json.load(f))

    def column(self, name):
        return self.columns.index(name) if name in self.columns else None

    def levels(self, profile):
        return np.arange(1, self.arrays[profile].shape[1] + 1)

    def reached(self, profile):
        """Players who got to each level."""
        return np.sum(~np.isnan(self.arrays[profile][:, :, 0]), axis=0)

    def bands(self, profile, column):
        """The 10th, 50th and 90th percentile at each level: [level - 1, 3]."""
        values = self.arrays[profile][:, :, column]
        if values.shape[1] == 0:
            return np.zeros((0, 3))
        return np.nanpercentile(values, PERCENTILES, axis=0).T

    def at_level(self, profile, level, column):
        v = self.arrays[profile][:, level - 1, column]
        return v[~np.isnan(v)]

    def end_values(self, profile, name):
        i = self.players_header.index(name)
        return np.array([float(self.players[(profile, s)][i]) for s in self.seeds[profile]])

    def write_levels(self, path):
        with open(path, "w", newline="") as f:
            w = csv.writer(f, lineterminator="\n")
            header = ["profile", "level", "players"]
            for c in self.columns:
                header += [f"{c}_p{p}" for p in PERCENTILES]
            w.writerow(header)
            for profile in self.profiles:
                tables = [self.bands(profile, c) for c in range(len(self.columns))]
                reached = self.reached(profile)
                for i, level in enumerate(self.levels(profile)):
                    row = [profile, level, int(reached[i])]
                    for table in tables:
                        row += [number(v) for v in table[i]]
                    w.writerow(row)

    def write_players(self, path):
        with open(path, "w", newline="") as f:
            w = csv.writer(f, lineterminator="\n")
            w.writerow(self.players_header)
            for profile in self.profiles:
                for seed in self.seeds[profile]:
                    w.writerow(self.players[(profile, seed)])


def plot_over_levels(sweep, column, title, label, path):
    c = sweep.column(column)
    fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
    for profile in sweep.profiles:
        levels, table = sweep.levels(profile), sweep.bands(profile, c)
        line, = ax.plot(levels, table[:, 1], label=f"{profile} (median)")
        ax.fill_between(levels, table[:, 0], table[:, 2], color=line.get_color(), alpha=0.2,
                        linewidth=0)
    ax.set_title(title + " (median, band: 10th to 90th percentile)")
    ax.set_xlabel("levels answered")
    ax.set_ylabel(label)
    ax.ticklabel_format(axis="y", style="plain", useOffset=False)
    ax.yaxis.set_major_formatter(matplotlib.ticker.FuncFormatter(lambda v, _: f"{v:,.0f}"))
    ax.grid(alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def plot_sources(sweep, path):
    sources = [c for c in sweep.columns if c.startswith(SOURCE_PREFIX)]
    spends = [c for c in sweep.columns if c.startswith(SPEND_PREFIX)]
    fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
    x = np.arange(len(sweep.profiles))
    bottom = np.zeros(len(sweep.profiles))
    for s in sources:
        heights = np.array([np.median(sweep.end_values(p, s)) for p in sweep.profiles])
        ax.bar(x, heights, bottom=bottom, label=s[len(SOURCE_PREFIX):], width=0.5)
        bottom += heights
    spent_bottom = np.zeros(len(sweep.profiles))
    for s in spends:
        heights = np.array([np.median(sweep.end_values(p, s)) for p in sweep.profiles])
        ax.bar(x, -heights, bottom=-spent_bottom, label="spent: " + s[len(SPEND_PREFIX):],
               width=0.5, hatch="//")
        spent_bottom += heights
    ax.axhline(0, color="black", linewidth=0.8)
    ax.set_xticks(x, sweep.profiles)
    ax.set_title("Where the gold comes from (median per player at the end)")
    ax.set_ylabel("gold")
    ax.grid(axis="y", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def key_numbers(sweep):
    lines = []
    header = "| profile | players | stuck | right answers | followers at the end | gold at the end | gold earned |"
    lines.append(header)
    lines.append("|" + "---|" * (header.count("|") - 1))
    for p in sweep.profiles:
        stuck = int(sum(sweep.end_values(p, "stuck")))
        answered = sweep.end_values(p, "levels_answered")
        right = sweep.end_values(p, "right_answers") / np.maximum(answered, 1) * 100

        def spread(name):
            v = np.percentile(sweep.end_values(p, name), PERCENTILES)
            return f"{v[1]:,.0f} ({v[0]:,.0f} to {v[2]:,.0f})"

        lines.append(f"| {p} | {len(answered)} | {stuck} | {np.median(right):.0f} % | "
                     f"{spread('followers')} | {spread('gold')} | {spread('gold_earned')} |")
    return lines


def checkpoints(sweep):
    """Median followers and gold at a few levels along the way, as a table."""
    last = max(len(sweep.levels(p)) for p in sweep.profiles)
    marks = sorted({lv for lv in (1, 10, 25, 50, 75, 100, last) if 1 <= lv <= last})
    f = sweep.column("followers")
    g = sweep.column("gold")
    lines = ["| median after level | " + " | ".join(str(lv) for lv in marks) + " |",
             "|---|" + "---|" * len(marks)]
    for p in sweep.profiles:
        cells = []
        for lv in marks:
            if lv > len(sweep.levels(p)) or len(sweep.at_level(p, lv, f)) == 0:
                cells.append("")
                continue
            cells.append(f"{np.median(sweep.at_level(p, lv, f)):,.0f} followers, "
                         f"{np.median(sweep.at_level(p, lv, g)):,.0f} gold")
        lines.append(f"| {p} | " + " | ".join(cells) + " |")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dirs", nargs="+", metavar="DIR", help="out folders of fenomen simulate")
    parser.add_argument("--out", help="where the plots and report.md go (default: the one DIR)")
    args = parser.parse_args()
    if args.out is None:
        if len(args.dirs) > 1:
            fail("several folders: say where the merged report goes with --out")
        args.out = args.dirs[0]
    os.makedirs(args.out, exist_ok=True)

    sweep = Sweep(args.dirs)
    plots = []
    for column, title, label in OVER_LEVELS:
        if sweep.column(column) is not None:
            name = column.replace("_", "-") + ".png"
            plot_over_levels(sweep, column, title, label, os.path.join(args.out, name))
            plots.append((title, name))
    if any(c.startswith(SOURCE_PREFIX) for c in sweep.columns):
        plot_sources(sweep, os.path.join(args.out, "gold-sources.png"))
        plots.append(("Where the gold comes from", "gold-sources.png"))

    merged = len(args.dirs) > 1 or os.path.abspath(args.out) != os.path.abspath(args.dirs[0])
    if merged:
        sweep.write_levels(os.path.join(args.out, "levels.csv"))
        sweep.write_players(os.path.join(args.out, "players.csv"))

    levels = sorted({r.get("levels") for r in sweep.runs if r.get("levels")})
    seconds = [r.get("wall_seconds", 0) for r in sweep.runs]
    report = ["# Balance report", ""]
    report.append(f"{len(sweep.players)} simulated players in {len(args.dirs)} folder(s), "
                  f"{', '.join(str(lv) for lv in levels) or '?'} levels each; "
                  f"the slowest folder took {max(seconds, default=0):.0f} s.")
    report.append("")
    report += key_numbers(sweep)
    report.append("")
    report += checkpoints(sweep)
    report.append("")
    for title, name in plots:
        report += [f"## {title}", "", f"![{title}]({name})", ""]
    missing = [c for c, _, _ in OVER_LEVELS if sweep.column(c) is None]
    if missing:
        report.append("Not measured yet (their features have not landed): " + ", ".join(missing) + ".")
        report.append("")
    with open(os.path.join(args.out, "report.md"), "w") as f:
        f.write("\n".join(report))
    print(os.path.join(args.out, "report.md"))


if __name__ == "__main__":
    main()
