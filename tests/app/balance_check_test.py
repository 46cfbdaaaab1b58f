#!/usr/bin/env python3
"""tools/balance-check.py passes an hour with goals all through it and fails each way of missing.

  balance_check_test.py PATH/TO/balance-check.py
"""
import json
import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]
failures = []


def report(path, purchases, levels, earned=9000, held=2000, seconds=3600.0, seed=1):
    with open(path, "w", encoding="utf-8") as f:
        json.dump({
            "seed": seed, "gameSeconds": seconds,
            "money": {"earned": earned, "spent": earned - held, "held": held},
            "purchases": [{"time": t, "key": "CharacterSpeedLevel", "value": 1} for t in purchases],
            "hospitalLevels": [{"time": t, "level": i + 2} for i, t in enumerate(levels)],
        }, f)


def check(name, paths, status, says=None):
    done = subprocess.run([sys.executable, CHECKER, *paths], capture_output=True, text=True)
    if done.returncode != status:
        failures.append(f"{name}: status {done.returncode}, not {status}\n{done.stdout}{done.stderr}")
    elif says and says not in done.stdout + done.stderr:
        failures.append(f"{name}: does not say {says!r}\n{done.stdout}{done.stderr}")


with tempfile.TemporaryDirectory() as folder:
    def at(name):
        return os.path.join(folder, name)

    # A goal every three minutes, purchases at 30 s and to minute 57, a sixth of the money held.
    steady = [30.0] + [m * 60.0 for m in range(6, 58, 6)]
    levels = [m * 60.0 for m in range(3, 60, 6)]
    report(at("good.json"), steady, levels, earned=12000, held=2000)
    check("a good hour", [at("good.json")], 0, "ok")

    report(at("gap.json"), [30.0, 600.0, 900.0, 3000.0], [300.0, 1200.0, 1500.0, 2900.0, 3300.0, 3500.0])
    check("five minutes without a goal", [at("good.json"), at("gap.json")], 1, "no goal for")

    report(at("early.json"), [30.0] + [m * 60.0 for m in range(3, 43, 3)], [m * 60.0 for m in range(44, 60, 3)])
    check("the last purchase before minute 45", [at("early.json")], 1, "last purchase at minute 42.0")

    report(at("hoard.json"), steady, levels, earned=12000, held=4500)
    check("more than a third held", [at("hoard.json")], 1, "holds 38%")

    report(at("slow.json"), [75.0] + steady[1:], levels + [60.0])
    check("the first purchase after a minute", [at("slow.json")], 1, "first purchase at 75 s")

    report(at("short.json"), steady[:3], levels[:2], seconds=900.0)
    check("a quarter of an hour judged as an hour", [at("short.json")], 1, "ran 15.0 min")

    with open(at("broken.json"), "w", encoding="utf-8") as f:
        f.write("{ not json")
    check("a file that is no report", [at("broken.json")], 2, "not JSON")
    check("a report that is not there", [at("missing.json")], 2, "cannot read it")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
