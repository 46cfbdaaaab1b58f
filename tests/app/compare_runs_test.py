#!/usr/bin/env python3
"""tools/compare-runs.py puts two run reports side by side and says when the second caught up.

  compare_runs_test.py PATH/TO/compare-runs.py
"""
import json
import os
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
failures = []


def report(path, purchases, levels, delivered, earned, held, seconds=900.0, seed=31):
    with open(path, "w", encoding="utf-8") as f:
        json.dump({
            "seed": seed, "gameSeconds": seconds,
            "money": {"earned": earned, "spent": earned - held, "held": held},
            "hospital": {"level": len(levels) + 1, "count": 0},
            "patientsDelivered": delivered,
            "purchases": [{"time": t, "key": k, "value": 1} for t, k in purchases],
            "hospitalLevels": [{"time": t, "level": i + 2} for i, t in enumerate(levels)],
        }, f)


def compare(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


def expect(name, text, *lines):
    for line in lines:
        if line not in text:
            failures.append(f"{name}: no {line!r} in\n{text}")


with tempfile.TemporaryDirectory() as folder:
    def at(name):
        return os.path.join(folder, name)

    # The person: a purchase at 45 s and a district at 4 min, levels at 2, 6 and 12 min.
    report(at("person.json"), [(45.0, "CharacterSpeedLevel"), (240.0, "Parkside_PurchaseKey")],
           [120.0, 360.0, 720.0], delivered=40, earned=8000, held=1000)
    # The autopilot over the same quarter hour: quicker to each, and its hour goes on.
    report(at("auto.json"), [(18.0, "CharacterSpeedLevel"), (90.0, "Parkside_PurchaseKey"), (500.0, "X")],
           [60.0, 200.0, 400.0, 800.0], delivered=60, earned=12000, held=500)
    report(at("hour.json"), [(18.0, "CharacterSpeedLevel"), (90.0, "Parkside_PurchaseKey"), (500.0, "X"),
                             (3000.0, "Y")], [60.0, 200.0, 400.0, 800.0, 1500.0], delivered=200,
           earned=90000, held=9000, seconds=3600.0)
    done = compare(at("person.json"), at("auto.json"), "--hour", at("hour.json"))
    if done.returncode != 0:
        failures.append(f"status {done.returncode}\n{done.stdout}{done.stderr}")
    expect("side by side", done.stdout,
           "| patients delivered | 40 | 60 | 1.50x |",
           "| money earned | 8,000 | 12,000 | 1.50x |",
           "| first purchase | 0:45.0 | 0:18.0 |",
           "| Parkside opened | 4:00.0 | 1:30.0 |",
           "| goals by minute 5 | 3 | 4 | 1.33x |",
           "| goals by minute 15 | 5 | 7 | 1.40x |",
           # The longest waits: the person's from 6:00 to 12:00, the autopilot's from 8:20 to 13:20.
           "| longest wait for a goal | 6:00.0 | 5:00.0 |",
           # Level 4 (the person's at the end) came at 400 s, the fifth goal at 400 s too, the
           # second purchase at 90 s.
           "reached hospital level 4 at 6:40.0",
           "reached 5 goals at 6:40.0",
           "reached 2 purchases at 1:30.0",
           "the last purchase at 50:00.0")

    # Different starts are said, not hidden.
    report(at("other.json"), [], [], delivered=0, earned=0, held=0, seconds=600.0, seed=7)
    done = compare(at("person.json"), at("other.json"))
    expect("different runs", done.stdout, "different seeds", "different game times", "| first purchase | 0:45.0 | - |")

    # A file that is not a report is refused with its name.
    with open(at("bad.json"), "w", encoding="utf-8") as f:
        f.write('{"seed": 1}')
    done = compare(at("person.json"), at("bad.json"))
    if done.returncode != 2 or "bad.json: not a run report" not in done.stderr:
        failures.append(f"a report without figures: status {done.returncode}\n{done.stderr}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
