#!/usr/bin/env python3
"""tools/check-engine-includes.py refuses every way an engine file can reach a game header and
passes the engine's own, the standard library's and third-party ones.

  check_engine_includes_test.py PATH/TO/check-engine-includes.py
"""
import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]
failures = []

# A small tree shaped like src/: two engine modules, two game folders.
TREE = {
    "platform/scene/GameObject.h": '#pragma once\n#include "math/Math.h"\n',
    "platform/scene/GameObject.cpp": '#include "scene/GameObject.h"\n#include "Local.h"\n',
    "platform/scene/Local.h": "#pragma once\n",
    "platform/math/Math.h": "#pragma once\n#include <glm/glm.hpp>\n",
    "economy/Hospital.h": '#pragma once\n#include "scene/GameObject.h"\n',
    "city/BuildCity.h": '#pragma once\n#include "economy/Hospital.h"\n',
}

# (what it shows, line added to platform/scene/GameObject.cpp, refused?)
CASES = [
    ("a game header by its folder", '#include "economy/Hospital.h"', True),
    ("a game header that does not exist (yet)", '#include "economy/Ward.h"', True),
    ("a game header in angle brackets", "#include <city/BuildCity.h>", True),
    ("a game header with spaces in the directive", '  #  include   "city/BuildCity.h"', True),
    ("an app header", '#include "app/Options.h"', True),
    ("a game header by a relative path", '#include "../../economy/Hospital.h"', True),
    ("a relative path out of the engine to nothing", '#include "../../../somewhere/Else.h"', True),
    ("an engine header by its module", '#include "math/Math.h"', False),
    ("an engine header by a relative path", '#include "../math/Math.h"', False),
    ("a header beside the file", '#include "Local.h"', False),
    ("the standard library", "#include <vector>", False),
    ("a third-party header", "#include <btBulletDynamicsCommon.h>", False),
    ("a third-party header by folder", '#include "glm/gtc/quaternion.hpp"', False),
]


def make_tree(root, extra_line=None):
    for rel, text in TREE.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if extra_line and rel == "platform/scene/GameObject.cpp":
            text += extra_line + "\n"
        with open(path, "w") as f:
            f.write(text)


def run(root):
    result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


with tempfile.TemporaryDirectory() as d:
    make_tree(d)
    code, out = run(d)
    if code != 0:
        failures.append(f"a clean tree: exit {code}, expected 0\n{out}")

for what, line, refused in CASES:
    with tempfile.TemporaryDirectory() as d:
        make_tree(d, line)
        code, out = run(d)
        expected = 1 if refused else 0
        if code != expected:
            failures.append(f"{what} ({line.strip()}): exit {code}, expected {expected}\n{out}")
        elif refused and "platform/scene/GameObject.cpp:3:" not in out:
            failures.append(f"{what}: the refusal does not name the file and line\n{out}")

# Game files may include whatever they need: only the engine is checked.
with tempfile.TemporaryDirectory() as d:
    make_tree(d)
    with open(os.path.join(d, "economy/Hospital.h"), "a") as f:
        f.write('#include "city/BuildCity.h"\n#include "../platform/scene/Local.h"\n')
    code, out = run(d)
    if code != 0:
        failures.append(f"a game file including game and engine headers: exit {code}, expected 0\n{out}")

with tempfile.TemporaryDirectory() as d:
    code, out = run(d)
    if code != 2:
        failures.append(f"a folder without platform/: exit {code}, expected 2\n{out}")

for failure in failures:
    print("FAIL:", failure)
print(f"{len(CASES) + 3 - len(failures)} of {len(CASES) + 3} cases pass")
sys.exit(1 if failures else 0)
