#!/usr/bin/env python3
"""Puts two runs of the game side by side: a person's recording and the autopilot's, for example.

    tools/compare-runs.py PERSON.json AUTOPILOT.json [--labels person autopilot] [--hour HOUR.json]

Each report is what `wardhopper --report FILE` writes (`--replay REC --report FILE` for a
recording). Both should cover the same game time from the same start (seed, a fresh settings
file); the table says when they do not. It prints, as a Markdown table with the second run's
figure over the first's in the last column: patients delivered, money earned, spent and held, the
hospital's level, the first purchase, the districts and when each opened, the goals reached (a
purchase or a hospital level) by every fifth minute, and the longest wait for a goal.

With --hour (the second run's player over a longer time, such as the autopilot's hour on the same
seed) it also says at which minute that run reached the first run's hospital level, goal count and
purchase count, so "the person's quarter of an hour is the autopilot's first M minutes" is read off
a measurement rather than guessed.

Exits 2 when a report cannot be read.
"""
import argparse
import sys

import run_report


def load(path):
    report = run_report.read(path)
    try:
        run = {
            "path": path,
            "seed": report.get("seed"),
            "seconds": float(report["gameSeconds"]),
            "earned": int(report["money"]["earned"]),
            "spent": int(report["money"]["spent"]),
            "held": int(report["money"]["held"]),
            "level": int(report["hospital"]["level"]),
            "delivered": int(report["patientsDelivered"]),
            "purchases": sorted((float(p["time"]), str(p["key"])) for p in report["purchases"]),
            "levels": sorted((float(l["time"]), int(l["level"])) for l in report["hospitalLevels"]),
        }
    except (KeyError, TypeError, ValueError):
        raise ValueError(f"{path}: not a run report (needs gameSeconds, money, hospital, patientsDelivered, "
                         "purchases and hospitalLevels)")
    run["goals"] = sorted([t for t, _ in run["purchases"]] + [t for t, _ in run["levels"]])
    run["districts"] = [(t, key[: -len("_PurchaseKey")]) for t, key in run["purchases"]
                        if key.endswith("_PurchaseKey")]
    return run


def clock(seconds):
    if seconds is None:
        return "-"
    return f"{int(seconds // 60)}:{seconds % 60:04.1f}"


def longest_wait(goals, end):
    """The longest stretch without a goal, from the start to `end`, the first and the last counted."""
    marks = [0.0] + [t for t in goals if t <= end] + [end]
    return max(b - a for a, b in zip(marks, marks[1:]))


def ratio(a, b):
    if not a:
        return "-"
    return f"{b / a:.2f}x"


def goals_by(run, seconds):
    return sum(1 for t in run["goals"] if t <= seconds)


def first_reaching(times, count):
    """The time of the count-th event, or None when there were fewer."""
    return times[count - 1] if 0 < count <= len(times) else None


def table(a, b, labels):
    end = min(a["seconds"], b["seconds"])
    rows = []

    def row(name, x, y, r=""):
        rows.append(f"| {name} | {x} | {y} | {r} |")

    row("game time", clock(a["seconds"]), clock(b["seconds"]), ratio(a["seconds"], b["seconds"]))
    row("patients delivered", a["delivered"], b["delivered"], ratio(a["delivered"], b["delivered"]))
    row("money earned", f"{a['earned']:,}", f"{b['earned']:,}", ratio(a["earned"], b["earned"]))
    row("money spent", f"{a['spent']:,}", f"{b['spent']:,}", ratio(a["spent"], b["spent"]))
    row("money held at the end", f"{a['held']:,}", f"{b['held']:,}")
    row("hospital level", a["level"], b["level"])
    first_a = a["purchases"][0][0] if a["purchases"] else None
    first_b = b["purchases"][0][0] if b["purchases"] else None
    row("first purchase", clock(first_a), clock(first_b))
    row("purchases", len(a["purchases"]), len(b["purchases"]), ratio(len(a["purchases"]), len(b["purchases"])))
    names = sorted({name for _, name in a["districts"] + b["districts"]},
                   key=lambda n: min([t for t, m in a["districts"] + b["districts"] if m == n]))
    for name in names:
        when_a = next((t for t, m in a["districts"] if m == name), None)
        when_b = next((t for t, m in b["districts"] if m == name), None)
        row(f"{name} opened", clock(when_a), clock(when_b))
    minute = 5
    while minute * 60 <= end + 1e-6:
        row(f"goals by minute {minute}", goals_by(a, minute * 60), goals_by(b, minute * 60),
            ratio(goals_by(a, minute * 60), goals_by(b, minute * 60)))
        minute += 5
    row("longest wait for a goal", clock(longest_wait(a["goals"], end)), clock(longest_wait(b["goals"], end)))
    head = [f"| | {labels[0]} | {labels[1]} | {labels[1]} / {labels[0]} |", "|---|---:|---:|---:|"]
    return "\n".join(head + rows)


def catch_up(a, hour, label):
    """When the longer run reached the first run's figures at its end."""
    lines = []
    level_time = next((t for t, level in hour["levels"] if level >= a["level"]), None)
    if a["level"] <= 1:
        level_time = 0.0
    goals_time = first_reaching(hour["goals"], len(a["goals"]))
    purchases_time = first_reaching([t for t, _ in hour["purchases"]], len(a["purchases"]))
    for what, when in (("hospital level " + str(a["level"]), level_time),
                       (f"{len(a['goals'])} goals", goals_time),
                       (f"{len(a['purchases'])} purchases", purchases_time)):
        if when is None:
            lines.append(f"{label} never reached {what} in its {clock(hour['seconds'])}")
        else:
            lines.append(f"{label} reached {what} at {clock(when)} "
                         f"({when / 60:.1f} min; the first run at {a['seconds'] / 60:.1f} min)")
    last = hour["purchases"][-1][0] if hour["purchases"] else None
    lines.append(f"{label}'s whole run: {len(hour['goals'])} goals in {clock(hour['seconds'])}, the last purchase "
                 f"at {clock(last)}, the longest wait for a goal {clock(longest_wait(hour['goals'], hour['seconds']))}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("first", help="the first run's report (a person's recording replayed)")
    parser.add_argument("second", help="the second run's report (the autopilot over the same time)")
    parser.add_argument("--labels", nargs=2, default=["person", "autopilot"], metavar=("FIRST", "SECOND"))
    parser.add_argument("--hour", help="the second run's player over a longer time, for when it caught up")
    args = parser.parse_args()
    try:
        a, b = load(args.first), load(args.second)
        hour = load(args.hour) if args.hour else None
    except ValueError as e:
        sys.stderr.write(f"compare-runs: {e}\n")
        return 2
    if a["seed"] != b["seed"]:
        print(f"note: the runs have different seeds ({a['seed']} and {b['seed']})")
    if abs(a["seconds"] - b["seconds"]) > 0.5:
        print(f"note: the runs cover different game times ({clock(a['seconds'])} and {clock(b['seconds'])}); "
              f"the goals are counted to {clock(min(a['seconds'], b['seconds']))}")
    print(table(a, b, args.labels))
    if hour:
        print()
        print(catch_up(a, hour, args.labels[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
