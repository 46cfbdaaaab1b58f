#!/usr/bin/env python3
"""tools/check-store.py tells a sound store from one behind its run's log or damaged.

  check_store_test.py PATH/TO/check-store.py
"""
import os
import sqlite3
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]
SCHEMA = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID"
failures = []


def make_store(path, rows, extra=None):
    db = sqlite3.connect(path)
    db.execute(SCHEMA)
    db.execute("PRAGMA application_id = 1265397331")
    if extra:
        db.execute(extra)
    db.executemany("INSERT INTO settings VALUES (?, ?, ?)", rows)
    db.commit()
    db.close()


def line(verb, key, kind=None, value=None):
    text = f'2026-12-24T09:00:00.000Z [debug] Settings: {verb} "{key}"'
    return text + (f" {kind} {value}" if kind else "") + "\n"


def check(name, rows, log, expected, raw=None, extra=None):
    with tempfile.TemporaryDirectory() as d:
        store, log_path = os.path.join(d, "settings.db"), os.path.join(d, "stderr.log")
        if raw is not None:
            with open(store, "wb") as f:
                f.write(raw)
        elif rows is not None:
            make_store(store, rows, extra)
        with open(log_path, "w") as f:
            f.write("".join(log))
        run = subprocess.run([sys.executable, CHECKER, store, log_path], capture_output=True, text=True)
        if run.returncode != expected:
            failures.append(f"{name}: exit {run.returncode}, wanted {expected}: {run.stdout.strip()}")


MONEY = "DataValue MoneyDataKey"
tutorial = [("IsTutorialComplete", 0, 1)]
tutorialLine = line("stored", "IsTutorialComplete", "int", 1)
stored40 = [tutorialLine, line("writing", MONEY, "int", 40), line("stored", MONEY, "int", 40)]
cases = [
    ("holds the last stored value", tutorial + [(MONEY, 0, 40)], stored40, 0),
    ("behind the last stored value", tutorial + [(MONEY, 0, 30)], stored40, 1),
    ("a stored key is missing", tutorial, stored40, 1),
    ("killed mid-write keeps the old value", tutorial + [(MONEY, 0, 40)],
     stored40 + [line("writing", MONEY, "int", 55)], 0),
    ("killed mid-write has the new value", tutorial + [(MONEY, 0, 55)],
     stored40 + [line("writing", MONEY, "int", 55)], 0),
    ("killed mid-write has neither", tutorial + [(MONEY, 0, 30)],
     stored40 + [line("writing", MONEY, "int", 55)], 1),
    ("a deleted key is gone", tutorial, stored40 + [line("deleting", MONEY), line("deleted", MONEY)], 0),
    ("a deleted key is back", tutorial + [(MONEY, 0, 40)],
     stored40 + [line("deleting", MONEY), line("deleted", MONEY)], 1),
    ("strings and floats round trip", tutorial + [("Name", 2, 'say "hi"'), ("Volume", 1, 0.1)],
     [tutorialLine, line("stored", "Name", "string", r'"say \"hi\""'),
      line("stored", "Volume", "float", "0.100000001")], 0),
    ("a value of the wrong kind", tutorial + [(MONEY, 0, "forty")], stored40, 2),
    ("a value never written", tutorial + [(MONEY, 2, "40")], stored40, 1),
    ("negative money", tutorial + [(MONEY, 0, -5)], [tutorialLine, line("stored", MONEY, "int", -5)], 2),
    ("a district half bought", tutorial + [("North_PurchaseKey", 0, 2)],
     [tutorialLine, line("stored", "North_PurchaseKey", "int", 2)], 2),
    ("upgrades without the tutorial", [("IsTutorialComplete", 0, 0), ("CharacterSpeedLevel", 0, 2)],
     [line("stored", "IsTutorialComplete", "int", 0), line("stored", "CharacterSpeedLevel", "int", 2)], 2),
    ("a file that is no database", None, stored40, 2, b"not a database at all, just bytes" * 40),
    ("killed before anything was written", None, [], 0),
    ("another table beside ours", tutorial + [(MONEY, 0, 40)], stored40, 2, None, "CREATE TABLE other(x)"),
]
for case in cases:
    check(*case)
for f in failures:
    print("FAIL", f)
print(f"{len(cases) - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
