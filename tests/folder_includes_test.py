#!/usr/bin/env python3
"""tools/folder-includes.py refuses what the folder-includes tables do not allow.

  folder_includes_test.py PATH/TO/folder-includes.py
"""
import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]
failures = []

CONVENTIONS = """# House rules

### Folder includes

| folder | may include |
|---|---|
| `patients/` | no other game folder |
| `economy/` | `patients/` |
| `city/` | every folder |

### Includes against the grain

| file | may also include | why |
|---|---|---|
| `src/patients/Marker.cpp` | `economy/` | a reason |
"""

FILES = {
    "platform/scene/Component.h": "#pragma once\n",
    "patients/Patient.h": '#pragma once\n#include "scene/Component.h"\n#include <vector>\n',
    "patients/Marker.cpp": '#include "economy/Money.h"\n',
    "economy/Money.h": '#pragma once\n#include "patients/Patient.h"\n#include "Local.h"\n',
    "economy/Local.h": "#pragma once\n",
    "city/Build.cpp": '#include "economy/Money.h"\n#include "patients/Patient.h"\n',
}


def run(extra_files=None, drop=(), conventions=CONVENTIONS):
    with tempfile.TemporaryDirectory() as root:
        files = dict(FILES)
        files.update(extra_files or {})
        for path in drop:
            del files[path]
        for path, text in files.items():
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        with open(os.path.join(root, "CONVENTIONS.md"), "w") as f:
            f.write(conventions)
        done = subprocess.run(
            [sys.executable, CHECKER, "--check", "--src", os.path.join(root, "src"),
             "--conventions", os.path.join(root, "CONVENTIONS.md")],
            capture_output=True, text=True)
        return done.returncode, done.stderr


def expect(name, result, code, *needles):
    got, err = result
    if got != code or any(n not in err for n in needles):
        failures.append(f"{name}: exit {got} (wanted {code}), stderr:\n{err}")


expect("the allowed tree passes", run(), 0)
expect("a header of a folder not in the row is refused, by file and line",
       run({"patients/Pool.cpp": '#include "scene/Component.h"\n\n#include "economy/Money.h"\n'}), 1,
       'src/patients/Pool.cpp:3: includes "economy/Money.h", but patients/ may not include economy/')
expect("a relative include into another folder counts as that folder",
       run({"patients/Sneak.h": '#include "../economy/Local.h"\n'}), 1,
       "src/patients/Sneak.h:1", "patients/ may not include economy/")
expect("an exception no longer used must be dropped",
       run(drop=["patients/Marker.cpp"]), 1,
       "allows src/patients/Marker.cpp to include economy/, but it no longer does")
expect("a new folder must be given a row", run({"shop/Till.cpp": '#include "patients/Patient.h"\n'}), 1,
       "src/shop/ is not in the folder-includes table")
expect("a missing section is a clear error", run(conventions="# House rules\n"), 1,
       'no "### Folder includes" section')

for f in failures:
    print(f, file=sys.stderr)
sys.exit(1 if failures else 0)
