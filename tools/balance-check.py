#!/usr/bin/env python3
"""Checks that an hour of play keeps giving the player something to reach for.

    tools/balance-check.py REPORT.json...
    tools/balance-check.py --game build/release/app/wardhopper --seeds 1-20 [--keep DIR] [--plot FILE]

Each report is what `wardhopper --autoplay --headless --check --frames 216000 --report FILE`
writes. With --game the hours are played first (headless autoplay, each on a settings file of its
own in a scratch folder, at most --jobs at once) and their reports checked. For every run:

  - a new goal (a purchase or a hospital level) at least every --gap minutes (4) from the start
    of play to minute --minutes (60): the longest wait between two goals, the first and the end
    counted too;
  - the last purchase after minute --last-after (45);
  - money held at the end at most --held-share (a third) of the money earned;
  - the first purchase within --first-within seconds (60).

Prints a line per run and exits 1 when any run misses one of them, 2 when a report cannot be
read or a run fails.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import run_report


def load(path):
    """The numbers the targets are judged on, or a one-line reason the report cannot be used."""
    report = run_report.read(path)
    try:
        money = report["money"]
        earned, held = int(money["earned"]), int(money["held"])
        seconds = float(report["gameSeconds"])
        purchases = sorted(float(p["time"]) for p in report["purchases"])
        levels = sorted(float(l["time"]) for l in report["hospitalLevels"])
    except (KeyError, TypeError, ValueError):
        raise ValueError(f"{path}: not a run report (needs gameSeconds, money, purchases and hospitalLevels)")
    return {
        "path": path,
        "seed": report.get("seed"),
        "seconds": seconds,
        "earned": earned,
        "held": held,
        "purchases": purchases,
        "goals": sorted(purchases + levels),
    }


def judge(run, args):
    """The run's figures and the targets it misses."""
    end = args.minutes * 60.0
    goals = [t for t in run["goals"] if t <= end]
    marks = [0.0] + goals + [end]
    gaps = [b - a for a, b in zip(marks, marks[1:])]
    longest = max(gaps)
    longest_at = marks[gaps.index(longest)]
    last = run["purchases"][-1] if run["purchases"] else None
    first = run["purchases"][0] if run["purchases"] else None
    share = run["held"] / run["earned"] if run["earned"] > 0 else 1.0
    misses = []
    if run["seconds"] < end:
        misses.append(f"ran {run['seconds'] / 60:.1f} min, not the {args.minutes:g} judged")
    if longest > args.gap * 60.0:
        misses.append(f"no goal for {longest / 60:.1f} min from minute {longest_at / 60:.1f}")
    if last is None or last <= args.last_after * 60.0:
        misses.append("no purchase at all" if last is None else f"last purchase at minute {last / 60:.1f}")
    if share > args.held_share + 1e-9:
        misses.append(f"holds {share:.0%} of what it earned")
    if first is None or first > args.first_within:
        misses.append("no first purchase" if first is None else f"first purchase at {first:.0f} s")
    figures = {
        "longest": longest,
        "last": last,
        "share": share,
        "first": first,
        "goals": len(goals),
    }
    return figures, misses


def seed_range(text):
    seeds = []
    for part in text.replace(",", " ").split():
        if "-" in part:
            lo, hi = part.split("-", 1)
            seeds.extend(range(int(lo), int(hi) + 1))
        else:
            seeds.append(int(part))
    if not seeds:
        raise argparse.ArgumentTypeError("no seeds given")
    return seeds


def play(game, seed, folder, frames):
    """Plays one hour headless; the report's path, or raises with the game's last words."""
    report = os.path.join(folder, f"r{seed}.json")
    settings = os.path.join(folder, f"settings{seed}.db")
    for leftover in (report, settings):
        if os.path.exists(leftover):
            os.remove(leftover)
    command = [game, "--autoplay", "--headless", "--check", "--frames", str(frames), "--seed", str(seed),
               "--report", report, "--settings", settings, "--log-level", "warning"]
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        tail = done.stderr.strip().splitlines()[-3:]
        raise ValueError(f"seed {seed}: the game ended with status {done.returncode}: " + " / ".join(tail))
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("reports", nargs="*", help="run reports to check")
    parser.add_argument("--game", help="play the hours with this wardhopper first")
    parser.add_argument("--seeds", type=seed_range, default=None, help="seeds to play, e.g. 1-20 or '1 2 3'")
    parser.add_argument("--jobs", type=int, default=min(3, os.cpu_count() or 1), help="hours played at once")
    parser.add_argument("--keep", help="folder for the played reports (a scratch folder by default)")
    parser.add_argument("--plot", help="also draw the reports with tools/balance-plot.py to this PNG")
    parser.add_argument("--minutes", type=float, default=60.0, help="minutes judged (60)")
    parser.add_argument("--gap", type=float, default=4.0, help="longest wait for a goal, minutes (4)")
    parser.add_argument("--last-after", type=float, default=45.0, help="minute the last purchase comes after (45)")
    parser.add_argument("--held-share", type=float, default=1.0 / 3.0,
                        help="most of the money earned still held at the end (1/3)")
    parser.add_argument("--first-within", type=float, default=60.0, help="seconds to the first purchase (60)")
    args = parser.parse_args()
    if bool(args.game) == bool(args.reports):
        parser.error("give either reports or --game (with --seeds)")
    if args.game and not args.seeds:
        parser.error("--game needs --seeds")

    paths = list(args.reports)
    scratch = None
    if args.game:
        folder = args.keep
        if folder:
            os.makedirs(folder, exist_ok=True)
        else:
            scratch = tempfile.TemporaryDirectory(prefix="wardhopper-balance-")
            folder = scratch.name
        frames = int(round(args.minutes * 60 * 60))
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(play, args.game, seed, folder, frames) for seed in args.seeds]
            try:
                paths = [f.result() for f in futures]
            except ValueError as e:
                print(e, file=sys.stderr)
                return 2

    try:
        runs = [load(p) for p in paths]
    except ValueError as e:
        print(e, file=sys.stderr)
        return 2

    print(f"{'seed':>6} {'goals':>5} {'longest wait':>12} {'last purchase':>13} {'held/earned':>11} "
          f"{'first purchase':>14}  verdict")
    missed = 0
    runs.sort(key=lambda r: (r["seed"] is None, r["seed"] if r["seed"] is not None else 0, r["path"]))
    for run in runs:
        figures, misses = judge(run, args)
        last = "-" if figures["last"] is None else f"min {figures['last'] / 60:.1f}"
        first = "-" if figures["first"] is None else f"{figures['first']:.0f} s"
        verdict = "ok" if not misses else "MISSES: " + "; ".join(misses)
        seed = run["seed"] if run["seed"] is not None else os.path.basename(run["path"])
        print(f"{seed:>6} {figures['goals']:>5} {figures['longest'] / 60:>8.1f} min {last:>13} "
              f"{figures['share']:>11.0%} {first:>14}  {verdict}")
        missed += 1 if misses else 0
    if missed:
        print(f"{missed} of {len(runs)} runs miss the targets", file=sys.stderr)

    if args.plot:
        plotter = os.path.join(os.path.dirname(os.path.abspath(__file__)), "balance-plot.py")
        drawn = subprocess.run([sys.executable, plotter, *paths, "-o", args.plot])
        if drawn.returncode != 0:
            return 2
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
