#!/usr/bin/env bash
# A recording made by the desktop game replays in the browser build (its own index.js and .wasm,
# under Node, tools/web/run-under-node.js) to the identical report, but for the wall time; and a
# malformed recording is refused there as on the desktop (status 2, naming the line).
#   bash tools/web/replay-check.sh DESKTOP_GAME WEB_BUILD_DIR [SEEDS] [FRAMES]
# Defaults: seeds "1 2 3", 36000 frames (ten minutes of game time each: walking, driving,
# delivering, upgrades and districts bought).
set -euo pipefail
game="${1:?the desktop game, e.g. build/ci/app/wardhopper}"
web="${2:?the browser build, e.g. build/web}"
seeds="${3:-1 2 3}"
frames="${4:-36000}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
failed=0
for seed in $seeds; do
  "$game" --headless --autoplay --frames "$frames" --seed "$seed" --settings "$work/s$seed.db" \
    --record "$work/r$seed.rec" --report "$work/desktop$seed.json" 2> "$work/desktop$seed.log" \
    || { echo "FAIL the desktop run of seed $seed:"; tail -5 "$work/desktop$seed.log"; exit 1; }
  start=$(date +%s.%N)
  node "$here/run-under-node.js" "$web" --in "$work/r$seed.rec=/work/run.rec" \
    --out "/work/report.json=$work/web$seed.json" -- --replay /work/run.rec --report /work/report.json \
    2> "$work/web$seed.log" || { echo "FAIL the web replay of seed $seed:"; tail -5 "$work/web$seed.log"; exit 1; }
  took=$(printf "%.1f" "$(echo "$(date +%s.%N) - $start" | bc)")
  if diff <(grep -v '"wallSeconds"' "$work/desktop$seed.json") <(grep -v '"wallSeconds"' "$work/web$seed.json") \
      > "$work/diff$seed"; then
    echo "ok   seed $seed: $frames frames recorded on the desktop replay in the browser build to the same report ($(grep -o '"patientsDelivered": [0-9]*' "$work/web$seed.json"), ${took%???????} s under Node)"
  else
    echo "FAIL seed $seed: the browser build's replay reports otherwise:"; head -20 "$work/diff$seed"; failed=1
  fi
done
printf 'wardhopper-replay 1\nseed twelve\n' > "$work/bad.rec"
set +e
node "$here/run-under-node.js" "$web" --in "$work/bad.rec=/work/bad.rec" -- --replay /work/bad.rec 2> "$work/bad.log"
status=$?
set -e
if [ "$status" -eq 2 ] && grep -q "/work/bad.rec:2: 'seed'" "$work/bad.log"; then
  echo "ok   a malformed recording is refused in the browser build with its line, status 2"
else
  echo "FAIL a malformed recording in the browser build: status $status, $(cat "$work/bad.log")"; failed=1
fi
exit $failed
