#!/usr/bin/env python3
"""Checks that the engine (src/platform/) includes nothing of the game.

  tools/check-engine-includes.py SRC

SRC is the source folder (src/). Every #include of every file under SRC/platform is resolved as
the compiler would, first beside the including file (quoted form only), then under the engine's
include root SRC/platform. An include is refused when
  - it climbs out of SRC/platform by a relative path ("../../economy/Hospital.h"), or finds a
    file outside it, or
  - it names a game folder (any folder of SRC but platform, or app) and is found nowhere in the
    engine: "economy/Hospital.h", <city/BuildCity.h>.
Anything else (the engine's own headers, the standard library, Bullet, SDL, GLM) passes.

The engine's include root is SRC/platform, so the compiler already refuses a game header in an
engine file it compiles; this also catches headers no engine file compiles and relative paths,
which the compiler follows wherever they lead. Prints one line per refused include and exits with
  0  the engine includes nothing of the game;
  1  it does (the lines name file, line and include);
  2  SRC has no platform/ folder.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hh", ".hpp", ".inl", ".ipp", ".c", ".cc", ".cpp")


def inside(path, folder):
    return os.path.commonpath([path, folder]) == folder


def refusal(src, platform, game_folders, including, name, quoted):
    """Why the include `name` of the file `including` reaches the game, or None if it does not."""
    parts = name.replace("\\", "/").split("/")
    bases = [os.path.dirname(including), platform] if quoted else [platform]
    for base in bases:
        found = os.path.normpath(os.path.join(base, name))
        if ".." in parts and not inside(found, platform):
            return f"climbs out of the engine to {os.path.relpath(found, src)}"
        if os.path.isfile(found):
            if not inside(found, platform):
                return f"finds {os.path.relpath(found, src)}, outside the engine"
            return None
    if parts[0] in game_folders:
        return f"names the game folder {parts[0]}/"
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = os.path.realpath(sys.argv[1])
    platform = os.path.join(src, "platform")
    if not os.path.isdir(platform):
        print(f"check-engine-includes: {src} has no platform/ folder", file=sys.stderr)
        return 2
    game_folders = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)) and d != "platform"}
    game_folders.add("app")

    refused = 0
    checked = 0
    for folder, dirs, files in os.walk(platform):
        dirs.sort()
        for file in sorted(files):
            if not file.endswith(SOURCES):
                continue
            path = os.path.join(folder, file)
            checked += 1
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quoted = match.group(1) == '"'
                    name = match.group(2).strip()
                    why = refusal(src, platform, game_folders, path, name, quoted)
                    if why:
                        shown = f'"{name}"' if quoted else f"<{name}>"
                        print(f"{os.path.relpath(path, os.path.dirname(src))}:{number}: includes {shown}: {why}")
                        refused += 1
    if refused:
        print(f"check-engine-includes: {refused} include(s) of the game in the engine; "
              "the engine (src/platform) knows nothing of the game")
        return 1
    print(f"check-engine-includes: {checked} engine files include nothing of the game")
    return 0


if __name__ == "__main__":
    sys.exit(main())
