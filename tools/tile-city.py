#!/usr/bin/env python3
"""Lays copies of a city layout side by side on one ground, for measuring how the game and its
built-in player grow with the city.

    tools/tile-city.py [--grid N] [--city assets/city.json] -o OUT.json

N x N copies (default 4: sixteen) of the city's roads, buildings, trees and districts, each copy
shifted by the city's ground size. The first copy keeps everything there is one of (the
hospital, the ambulance, the paramedic, the tutorial, the upgrade zone, the start district); in
the others a building stands where the hospital was. Copied districts are named "NAME k" (k from
2), so each one's purchase is its own. Then:

    wardhopper --city OUT.json --headless --autoplay --check --frames 216000 --report r.json
"""
import argparse
import copy
import json
import sys


def shifted(layout, dx, dz):
    """A deep copy of `layout` with every world position moved by (dx, dz). Zones and points
    given relative to the ambulance stay as they are."""
    out = copy.deepcopy(layout)

    def flat(p):  # [x, z]
        p[0] += dx
        p[1] += dz

    def tall(p):  # [x, y, z]
        p[0] += dx
        p[2] += dz

    for road in out.get("roads", []):
        flat(road["center"])
    for building in out.get("buildings", []):
        flat(building["center"])
    for tree in out.get("trees", []):
        flat(tree)
    for district in out.get("districts", []):
        for point in district["spawnPoints"]:
            flat(point)
        for box in ("entrance", "spawnVolume", "exit"):
            tall(district[box]["center"])
        purchase = district.get("purchase")
        if purchase:
            for box in purchase.get("hedges", []) + purchase.get("blockers", []):
                tall(box["center"])
            if "buttonPivot" in purchase:
                tall(purchase["buttonPivot"])
    hospital = out["hospital"]
    flat(hospital["center"])
    tall(hospital["receivingPoint"])
    tall(hospital["patientPathPoint"])
    flat(out["ambulance"]["position"])
    flat(out["paramedic"]["position"])
    tutorial = out.get("tutorial", {})
    if "patient" in tutorial:
        flat(tutorial["patient"])
    for view in ("firstPatientView", "ambulanceView", "hospitalView"):
        if view in tutorial:
            tall(tutorial[view]["lookAt"])
            if "position" in tutorial[view]:
                tall(tutorial[view]["position"])
    if "upgradeZone" in out:
        tall(out["upgradeZone"]["center"])
    return out


def tile(layout, grid):
    width, depth = layout["ground"]["size"]
    out = None
    for row in range(grid):
        for col in range(grid):
            k = row * grid + col + 1
            dx = (col - (grid - 1) / 2) * width
            dz = (row - (grid - 1) / 2) * depth
            piece = shifted(layout, dx, dz)
            if out is None:
                out = piece
                out["ground"]["size"] = [width * grid, depth * grid]
                continue
            for district in piece["districts"]:
                district["name"] = f"{district['name']} {k}"
            out["roads"] += piece.get("roads", [])
            out["buildings"] += piece.get("buildings", [])
            out["trees"] += piece.get("trees", [])
            out["districts"] += piece["districts"]
            hospital = piece["hospital"]
            out["buildings"].append({"name": f"Clinic {k}", "center": hospital["center"], "size": hospital["size"],
                                     "turn": hospital.get("turn", 0)})
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--grid", type=int, default=4, help="copies along each side (default 4)")
    parser.add_argument("--city", default="assets/city.json", help="the layout to copy")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()
    if args.grid < 1:
        sys.exit("tile-city: --grid needs at least 1")
    try:
        with open(args.city, encoding="utf-8") as f:
            layout = json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        sys.exit(f"tile-city: cannot read {args.city}: {e}")
    with open(args.output, "w", encoding="utf-8") as f:
        json.dump(tile(layout, args.grid), f, indent=1)
    print(f"tile-city: {args.grid * args.grid} copies of {args.city} in {args.output}")


if __name__ == "__main__":
    main()
