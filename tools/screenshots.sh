#!/usr/bin/env bash
# Stages the game's scenes and writes one 540x960 PNG of each, through the game's own options:
# the built-in player (--autoplay) plays seed 1 from a stored start for a number of frames, and
# the last frame is the picture. Each scene is a pure function of the build, the seed, the store
# it starts from and its frame count, so it comes out the same every time; a change to how the
# game plays may move a moment to another frame.
#
#   tools/screenshots.sh [OUT_DIR]        (default build/screenshots)
#
# WARDHOPPER=path picks the game (default build/release/app/wardhopper, built if missing);
# JOBS=N runs that many scenes at once (default 4). A scene renders every frame it plays, so the
# later ones take a minute or two each.
#
# Besides the scenes, it puts the three patient kinds side by side (kinds.png: the start district
# filled with each kind in turn, cut to the district) and shows that picture as players with
# protanopia, deuteranopia and tritanopia see it (kinds-vision.png, by tools/colour-vision.py).
# Those two need Pillow and NumPy; PYTHON=path picks the Python that has them (default python3).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
jobs=${JOBS:-4}
game=${WARDHOPPER:-build/release/app/wardhopper}
if [ -z "${WARDHOPPER:-}" ] && [ ! -x "$game" ]; then
    cmake --preset release > /dev/null
    cmake --build --preset release --target wardhopper
fi
python=${PYTHON:-python3}
mkdir -p "$out"
stores=$(mktemp -d)
trap 'rm -rf "$stores"' EXIT

# The stores the scenes start from, made by the game itself and then given their values:
# "fresh" is a first run; "returning" has seen the tutorial; "rich" has too and holds 500 coins, so the player shops in
# the upgrade zone first; "shopper" has bought every upgrade and holds 200 coins, so the player
# goes straight to the nearest hedge to open the district behind it; "levelup" is "rich" with
# the hospital one patient short of its next level.
SDL_VIDEODRIVER=offscreen "$game" --headless --frames 1 --settings "$stores/returning.db" > /dev/null 2>&1
cp "$stores/returning.db" "$stores/fresh.db"
cp "$stores/returning.db" "$stores/rich.db"
cp "$stores/returning.db" "$stores/shopper.db"
cp "$stores/returning.db" "$stores/levelup.db"
python3 - "$stores" << 'PY'
import sqlite3, sys
def store(name, values):
    with sqlite3.connect(sys.argv[1] + "/" + name + ".db") as db:
        db.executemany("INSERT OR REPLACE INTO settings VALUES(?, 0, ?)", values.items())
levels = ["CharacterSpeedLevel", "CharacterCapacityLevel", "AmbulanceSpeedLevel", "AmbulanceCapacityLevel"]
store("returning", {"IsTutorialComplete": 1})
store("rich", {"IsTutorialComplete": 1, "DataValue MoneyDataKey": 500})
store("shopper", {"IsTutorialComplete": 1, "DataValue MoneyDataKey": 200, **{key: 4 for key in levels}})
store("levelup", {"IsTutorialComplete": 1, "DataValue MoneyDataKey": 500, "CurrentPatientsAmount": 9})
PY

# The shipped city with its start district filled by one kind of patient, one file per kind.
python3 - "$stores" assets/city.json << 'PY'
import json, sys
for kind in ("CommonPatient", "RarePatient", "EpicPatient"):
    with open(sys.argv[2], encoding="utf-8") as f:
        city = json.load(f)
    for district in city["districts"]:
        if district["name"] == city["startDistrict"]:
            district["kind"] = kind
    with open(f"{sys.argv[1]}/city-{kind}.json", "w", encoding="utf-8") as f:
        json.dump(city, f)
PY

# name               store       frames   city            what it shows
scenes="
first-run            fresh       470      -               a first run with its first patient: LOAD HERE at the back door
street-running       returning   400      -               the paramedic running with two patients, dust at the feet
pick-up              rich        900      -               the pick-up circle filling over a patient
full-stack           returning   2380     -               a full stack and its MAX marker
driving              returning   680      -               the ambulance driving off with trails at its rear wheels
hospital-transfer    rich        1925     -               the hospital taking patients in, coins flying to the counter
upgrades             rich        1100     -               the upgrade panel, after the two nearest districts were opened
locked-district      shopper     105      -               a locked district's hedge and its price button
district-opening     shopper     200      -               the camera over the district just bought, its name on the banner
silhouette           returning   1541     -               the paramedic behind a row of houses, its silhouette showing through
level-up             levelup     1930     -               the tenth patient going in: the level-up banner, the new pay, +25
kind-common          returning   120      CommonPatient   the start district's patients as common ones
kind-rare            returning   120      RarePatient     the same as rare ones
kind-epic            returning   120      EpicPatient     the same as epic ones
"

shoot() {
    local name=$1 store=$2 frames=$3 city=$4
    local settings="$stores/$name.db"
    local layout=()
    [ "$city" != "-" ] && layout=(--city "$stores/city-$city.json")
    cp "$stores/$store.db" "$settings"
    if SDL_VIDEODRIVER=offscreen "$game" --settings "$settings" "${layout[@]}" --seed 1 --autoplay --size 540x960 \
        --frames "$frames" --screenshot "$out/$name.png" > "$stores/$name.log" 2>&1; then
        echo "wrote $out/$name.png"
    else
        echo "failed: $name" >&2
        tail -n 5 "$stores/$name.log" >&2
        return 1
    fi
}
export -f shoot
export game stores out
echo "$scenes" | grep -v '^$' | awk '{ print $1, $2, $3, $4 }' | xargs -P "$jobs" -L 1 bash -c 'shoot "$@"' _

# The three kinds side by side, cut to the start district, and as the three visions see them.
"$python" - "$out" << 'PY'
import sys
from PIL import Image
out = sys.argv[1]
box = (0, 300, 300, 640)
cuts = [Image.open(f"{out}/kind-{kind}.png").convert("RGB").crop(box) for kind in ("common", "rare", "epic")]
sheet = Image.new("RGB", (sum(c.width for c in cuts), cuts[0].height), "white")
for i, cut in enumerate(cuts):
    sheet.paste(cut, (i * cut.width, 0))
sheet.save(f"{out}/kinds.png")
print(f"wrote {out}/kinds.png")
PY
"$python" tools/colour-vision.py "$out/kinds.png" -o "$out/kinds-vision.png"
