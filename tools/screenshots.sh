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
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
jobs=${JOBS:-4}
game=${WARDHOPPER:-build/release/app/wardhopper}
if [ -z "${WARDHOPPER:-}" ] && [ ! -x "$game" ]; then
    cmake --preset release > /dev/null
    cmake --build --preset release --target wardhopper
fi
mkdir -p "$out"
stores=$(mktemp -d)
trap 'rm -rf "$stores"' EXIT

# The stores the scenes start from, made by the game itself and then given their values:
# "returning" has seen the tutorial; "rich" has too and holds 500 coins, so the player shops in
# the upgrade zone first; "shopper" has bought every upgrade and holds 200 coins, so the player
# goes straight to the nearest hedge to open the district behind it.
SDL_VIDEODRIVER=offscreen "$game" --headless --frames 1 --settings "$stores/returning.db" > /dev/null 2>&1
cp "$stores/returning.db" "$stores/rich.db"
cp "$stores/returning.db" "$stores/shopper.db"
python3 - "$stores" << 'PY'
import sqlite3, sys
def store(name, values):
    with sqlite3.connect(sys.argv[1] + "/" + name + ".db") as db:
        db.executemany("INSERT OR REPLACE INTO settings VALUES(?, 0, ?)", values.items())
levels = ["CharacterSpeedLevel", "CharacterCapacityLevel", "AmbulanceSpeedLevel", "AmbulanceCapacityLevel"]
store("returning", {"IsTutorialComplete": 1})
store("rich", {"IsTutorialComplete": 1, "DataValue MoneyDataKey": 500})
store("shopper", {"IsTutorialComplete": 1, "DataValue MoneyDataKey": 200, **{key: 4 for key in levels}})
PY

# name               store       frames   what it shows
scenes="
street-running       returning   400      the paramedic running with two patients, dust at the feet
pick-up              rich        900      the pick-up circle filling over a patient
full-stack           returning   2170     a full stack and its MAX marker
driving              returning   680      the ambulance driving off with trails at its rear wheels
hospital-transfer    rich        1500     the hospital taking patients in, coins flying to the counter
upgrades             rich        720      the upgrade panel, two rows the money does not cover
locked-district      shopper     105      a locked district's hedge and its price button
"

shoot() {
    local name=$1 store=$2 frames=$3
    local settings="$stores/$name.db"
    cp "$stores/$store.db" "$settings"
    if SDL_VIDEODRIVER=offscreen "$game" --settings "$settings" --seed 1 --autoplay --size 540x960 \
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
echo "$scenes" | grep -v '^$' | awk '{ print $1, $2, $3 }' | xargs -P "$jobs" -L 1 bash -c 'shoot "$@"' _
