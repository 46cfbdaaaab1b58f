#!/usr/bin/env python3
"""Draws money and hospital level over game time for one or more run reports.

    tools/balance-plot.py REPORT.json... -o plot.png

Each report is what `wardhopper --report FILE` writes; its "series" (a point every 10 s of game
time and one at the end) gives the curves, and the purchases are marked on the money curve, so a
designer sees at a glance how fast the game pays and when the player could spend. Needs
matplotlib (Debian's python3-matplotlib; tools/install-deps.sh installs it).
"""
import argparse
import json
import os
import sys

import run_report


def load(path):
    """The report's series and purchases, or a one-line reason it cannot be used."""
    report = run_report.read(path)
    series = report.get("series") if isinstance(report, dict) else None
    if not isinstance(series, list) or not series:
        raise ValueError(f'{path}: not a run report (no "series" of points)')
    points = []
    for i, point in enumerate(series):
        try:
            points.append((float(point["time"]), int(point["money"]), int(point["level"])))
        except (KeyError, TypeError, ValueError):
            raise ValueError(f'{path}: "series"[{i}] needs a time, money and level')
    purchases = []
    for purchase in report.get("purchases", []):
        if isinstance(purchase, dict) and "time" in purchase:
            purchases.append((float(purchase["time"]), str(purchase.get("key", ""))))
    return {"seed": report.get("seed"), "points": points, "purchases": purchases}


def money_at(points, time):
    """The money of the last point at or before `time` (the curve is drawn as steps)."""
    money = points[0][1]
    for t, m, _ in points:
        if t > time:
            break
        money = m
    return money


def main(argv):
    parser = argparse.ArgumentParser(description="Money and hospital level over game time, per run report.")
    parser.add_argument("reports", nargs="+", metavar="REPORT.json")
    parser.add_argument("-o", "--output", required=True, metavar="plot.png", help="the picture to write")
    parser.add_argument("--title", default="Money and hospital level over game time")
    args = parser.parse_args(argv)

    runs = []
    for path in args.reports:
        try:
            runs.append((path, load(path)))
        except ValueError as e:
            print(f"balance-plot: {e}", file=sys.stderr)
            return 1

    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        # Debian's matplotlib belongs to the system's python3; another one first on PATH (a
        # virtual environment, pyenv) does not see it.
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            os.execv(system, [system, os.path.abspath(__file__)] + argv)
        print("balance-plot: needs matplotlib (apt-get install python3-matplotlib)", file=sys.stderr)
        return 1

    figure, (money_axis, level_axis) = plt.subplots(
        2, 1, sharex=True, figsize=(9, 6), gridspec_kw={"height_ratios": [3, 1]}
    )
    for path, run in runs:
        label = os.path.basename(path) + (f" (seed {run['seed']})" if run["seed"] is not None else "")
        minutes = [t / 60.0 for t, _, _ in run["points"]]
        line = money_axis.step(minutes, [m for _, m, _ in run["points"]], where="post", label=label)[0]
        level_axis.step(minutes, [lv for _, _, lv in run["points"]], where="post", color=line.get_color())
        if run["purchases"]:
            money_axis.plot(
                [t / 60.0 for t, _ in run["purchases"]],
                [money_at(run["points"], t) for t, _ in run["purchases"]],
                "v",
                color=line.get_color(),
                markersize=6,
            )
    money_axis.set_ylabel("money held")
    money_axis.set_title(args.title)
    money_axis.grid(True, alpha=0.3)
    # Many runs: the names in columns, so the key stays inside the money panel.
    columns = 1 if len(runs) <= 8 else 4
    money_axis.legend(loc="upper left", fontsize="small" if columns == 1 else "x-small", ncol=columns)
    level_axis.set_ylabel("hospital level")
    level_axis.set_xlabel("game time (minutes); ▼ a purchase")
    level_axis.yaxis.get_major_locator().set_params(integer=True)
    level_axis.grid(True, alpha=0.3)
    figure.tight_layout()
    try:
        figure.savefig(args.output, dpi=100)
    except OSError as e:
        print(f"balance-plot: cannot write {args.output} ({e.strerror})", file=sys.stderr)
        return 1
    print(f"wrote {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
