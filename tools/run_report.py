"""Reads a run report (`wardhopper --report FILE`) for the tools that draw, judge or compare runs."""
import json


def read(path):
    """The report's JSON, or ValueError with a one-line reason naming the file."""
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise ValueError(f"{path}: cannot read it ({e.strerror})")
    except json.JSONDecodeError as e:
        raise ValueError(f"{path}: not JSON (line {e.lineno}: {e.msg})")
