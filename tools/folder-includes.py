#!/usr/bin/env python3
"""Prints which game folder of src/ includes which, and checks it against CONVENTIONS.md.

  folder-includes.py [--check] [--src DIR] [--conventions FILE]

Without --check it prints the graph, one line per edge with the number of including files:
  feedback -> shell (7)
With --check it exits 1 and names every include that the "Folder includes" section of
CONVENTIONS.md does not allow, every allowed exception that is no longer used, and every game
folder the table does not mention. That section is the one list of what may include what.

A folder is a top folder of src/ (city/layout/ counts as city/). Includes that resolve to the
engine (src/platform/, included by module or as "platform/...") count as platform; includes of
files outside src/ (the standard library, SDL, Bullet) are not edges.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
SOURCES = (".h", ".hpp", ".cpp", ".inl")


def game_folders(src):
    return sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)) and d != "platform")


def folder_of(src, path):
    """The top folder of src/ that path (absolute) lies in, or None."""
    rel = os.path.relpath(path, src)
    if rel.startswith(".."):
        return None
    return rel.split(os.sep)[0] if os.sep in rel else None


def target_folder(src, folders, including, spelled):
    """The folder an include lands in: a game folder, "platform", or None (outside src/)."""
    first = spelled.split("/")[0]
    if first in folders or first == "platform":
        return first
    # A quoted include is looked up beside the including file first, then on the include roots.
    beside = os.path.normpath(os.path.join(os.path.dirname(including), spelled))
    if os.path.isfile(beside):
        return folder_of(src, beside)
    if os.path.isfile(os.path.join(src, "platform", spelled)):
        return "platform"
    return None


def edges(src):
    """Yields (from folder, to folder, including file relative to src/, line, spelled include)."""
    folders = game_folders(src)
    for folder in folders:
        for root, _, names in os.walk(os.path.join(src, folder)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    to = target_folder(src, folders, path, m.group(1))
                    if to is not None and to != folder:
                        line = text.count("\n", 0, m.start()) + 1
                        yield folder, to, os.path.relpath(path, src).replace(os.sep, "/"), line, m.group(1)


def table_rows(markdown, heading):
    """The body rows of the first table under the given '### heading', as lists of cells."""
    section = re.search(r"^### " + re.escape(heading) + r"\s*$(.*?)(?=^#|\Z)", markdown, re.MULTILINE | re.DOTALL)
    if not section:
        raise SystemExit(f'CONVENTIONS.md has no "### {heading}" section')
    rows = []
    for line in section.group(1).splitlines():
        line = line.strip()
        if not line.startswith("|") or re.fullmatch(r"\|[-| ]+\|", line):
            continue
        rows.append([c.strip() for c in line.strip("|").split("|")])
    return rows[1:]  # the header row


def names(cell):
    """Folder or file names written in backticks, without a trailing slash."""
    return [n.rstrip("/") for n in re.findall(r"`([^`]+)`", cell)]


def read_rules(conventions):
    with open(conventions, encoding="utf-8") as f:
        markdown = f.read()
    allowed = {}
    for row in table_rows(markdown, "Folder includes"):
        (folder,), rest = names(row[0]), row[1]
        allowed[folder] = "everything" if rest.lower().startswith("every") else set(names(rest))
    exceptions = set()
    for row in table_rows(markdown, "Includes against the grain"):
        (path,), targets = names(row[0]), names(row[1])
        exceptions.update((path.removeprefix("src/"), t) for t in targets)
    return allowed, exceptions


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--src", default=os.path.join(HERE, "..", "src"))
    parser.add_argument("--conventions", default=os.path.join(HERE, "..", "CONVENTIONS.md"))
    args = parser.parse_args()
    src = os.path.abspath(args.src)
    found = list(edges(src))

    if not args.check:
        counts = {}
        for a, b, path, _, _ in found:
            counts.setdefault((a, b), set()).add(path)
        for (a, b), paths in sorted(counts.items()):
            print(f"{a} -> {b} ({len(paths)})")
        return 0

    allowed, exceptions = read_rules(args.conventions)
    problems = []
    for folder in game_folders(src):
        if folder not in allowed:
            problems.append(f"src/{folder}/ is not in the folder-includes table of CONVENTIONS.md")
    used = set()
    for a, b, path, line, spelled in found:
        rule = allowed.get(a, set())
        # Every game folder stands on the engine; the engine's own test keeps it from the game.
        if b == "platform" or rule == "everything" or b in rule:
            continue
        if (path, b) in exceptions:
            used.add((path, b))
            continue
        problems.append(f'src/{path}:{line}: includes "{spelled}", but {a}/ may not include {b}/')
    for path, b in sorted(exceptions - used):
        problems.append(f"CONVENTIONS.md allows src/{path} to include {b}/, but it no longer does: drop the row")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
