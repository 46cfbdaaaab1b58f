#!/usr/bin/env python3
"""Checks a settings store left by a killed run against what that run logged.

  tools/check-store.py STORE LOG

STORE is the SQLite settings file; LOG the run's log at --log-level debug, whose lines
  Settings: writing "KEY" int 40     (before the write; also "deleting")
  Settings: stored "KEY" int 40      (once it is committed; also "deleted")
say what the run wrote. Prints one line and exits with
  0  the store is sound and holds, for every key, its last stored value or a value that was
     being written when the run died;
  1  a lost write: a key behind what the run logged as stored (or holding a value it never wrote);
  2  a corrupt store: it fails SQLite's integrity check, cannot be read, is not the game's schema,
     holds a value that is not of its kind, or money, levels, districts and the tutorial disagree
     with each other.
"""
import re
import sqlite3
import struct
import sys

LINE = re.compile(r'\] Settings: (writing|stored|deleting|deleted) "((?:[^"\\]|\\.)*)"(?: (int|float|string) (.*))?$')
DELETED = ("deleted",)
# As SqliteSettingsStore creates them.
SCHEMA = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID"
APPLICATION_ID = 0x4B6C6E53

MONEY = "DataValue MoneyDataKey"
UPGRADES = ["CharacterSpeedLevel", "CharacterCapacityLevel", "AmbulanceSpeedLevel", "AmbulanceCapacityLevel"]
COUNTS = UPGRADES + ["HospitalLevel", "CurrentPatientsAmount"]
TUTORIAL = "IsTutorialComplete"


def unquote(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            i += 1
            out.append("\n" if text[i] == "n" else text[i])
        else:
            out.append(c)
        i += 1
    return "".join(out)


def as_float32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def parse_value(kind, text):
    if kind == "int":
        return ("int", int(text))
    if kind == "float":
        return ("float", as_float32(float(text)))
    return ("string", unquote(text[1:-1]))


def read_log(path):
    """Per key: the last value logged as stored, and the values being written since."""
    stored, pending = {}, {}
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            m = LINE.search(line.rstrip("\n"))
            if not m:
                continue
            verb, key, kind, value = m.group(1), unquote(m.group(2)), m.group(3), m.group(4)
            v = DELETED if verb in ("deleting", "deleted") else parse_value(kind, value)
            if verb in ("writing", "deleting"):
                pending.setdefault(key, []).append(v)
            else:
                stored[key] = v
                pending.pop(key, None)
    return stored, pending


def fail(code, message):
    print(message)
    sys.exit(code)


def main():
    if len(sys.argv) != 3:
        fail(64, "usage: check-store.py STORE LOG")
    store_path, log_path = sys.argv[1], sys.argv[2]
    stored, pending = read_log(log_path)
    try:
        # Read-write, as the game reopens it: a journal left by the kill is rolled back first.
        db = sqlite3.connect(store_path)
        check = [r[0] for r in db.execute("PRAGMA integrity_check")]
        if check != ["ok"]:
            fail(2, "corrupt: integrity check says " + "; ".join(check))
        # What the game itself checks on opening: a store it would move aside is as good as lost.
        objects = db.execute("SELECT type, name, sql FROM sqlite_master").fetchall()
        app_id = db.execute("PRAGMA application_id").fetchone()[0]
        if objects and (objects != [("table", "settings", SCHEMA)] or app_id != APPLICATION_ID):
            fail(2, f"corrupt: not the game's schema (application id {app_id}, objects {objects})")
        rows = db.execute("SELECT key, kind, value, typeof(value) FROM settings").fetchall()
    except sqlite3.Error as e:
        if not stored and not pending:
            # Killed before the store was made: nothing was promised.
            print("ok: killed before the first write")
            return
        fail(2, "corrupt: cannot read the store: " + str(e))

    values = {}
    for key, kind, value, sqltype in rows:
        if kind == 0 and sqltype == "integer":
            values[key] = ("int", value)
        elif kind == 1 and sqltype in ("real", "null"):
            values[key] = ("float", as_float32(value) if value is not None else float("nan"))
        elif kind == 2 and sqltype == "text":
            values[key] = ("string", value)
        else:
            fail(2, f"corrupt: {key!r} has kind {kind} but holds a {sqltype}")

    # Never behind: each key holds its last stored value, or one that was being written.
    for key in sorted(set(stored) | set(pending) | set(values)):
        allowed = []
        if key in stored:
            allowed.append(stored[key])
        else:
            allowed.append(DELETED)  # never stored: absent, unless a write of it was under way
        allowed += pending.get(key, [])
        have = values.get(key, DELETED)
        if have not in allowed:
            want = stored.get(key, DELETED)
            fail(1, f"lost: {key!r} is {have[-1] if have != DELETED else 'absent'}, the run stored "
                 f"{want[-1] if want != DELETED else 'nothing'}")

    # Each value within its range, and the values in agreement with each other.
    def number(key):
        v = values.get(key)
        if v is not None and v[0] != "int":
            fail(2, f"corrupt: {key!r} is not a whole number")
        return v[1] if v else 0

    if number(MONEY) < 0:
        fail(2, f"corrupt: money is {number(MONEY)}")
    for key in COUNTS:
        if number(key) < 0:
            fail(2, f"corrupt: {key} is {number(key)}")
    flags = [TUTORIAL] + [k for k in values if k.endswith("_PurchaseKey")]
    for key in flags:
        if number(key) not in (0, 1):
            fail(2, f"corrupt: {key} is {number(key)}, not 0 or 1")
    progressed = any(number(k) > 0 for k in UPGRADES) or any(number(k) == 1 for k in flags if k != TUTORIAL)
    if progressed and number(TUTORIAL) != 1:
        fail(2, "corrupt: upgrades or districts bought, but the tutorial is not complete")
    print(f"ok: {len(values)} keys")


if __name__ == "__main__":
    main()
