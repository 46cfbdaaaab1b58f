#!/usr/bin/env bash
# Kill safety: plays the game by its autopilot (headless) with a random seed and a fresh settings
# file, kills it with SIGKILL at a random moment, then checks what it left (tools/check-store.py:
# SQLite's integrity check, every key readable, money, levels, districts and the tutorial in
# agreement, no key behind what the run logged as stored). Repeats N times.
#
#   tools/kill-test.sh [RUNS] [--game PATH] [--jobs J] [--max-delay SECONDS]
#
# RUNS defaults to 1000; the game to build/ci/app/wardhopper; J runs go at once (default 4).
# Each run is killed after a random delay up to --max-delay (default 1.5 s, about five minutes
# of game time headless), so kills land in start-up, in play and in the middle of writes.
# Last line:  kill-test: R runs, L lost writes, C corrupt stores
# Exit status 0 when L and C are both 0. The logs and stores of failed runs are kept.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=1000
game=build/ci/app/wardhopper
jobs=4
max_delay=1.5
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --max-delay) max_delay=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *)
      if ! [[ "$1" =~ ^[1-9][0-9]*$ ]]; then echo "kill-test: RUNS must be a whole number, not '$1'" >&2; exit 64; fi
      runs=$1; shift ;;
  esac
done
if [ ! -x "$game" ]; then echo "kill-test: no game at $game (build it: cmake --build --preset ci)" >&2; exit 64; fi
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then echo "kill-test: --jobs needs a whole number, not '$jobs'" >&2; exit 64; fi
if ! [[ "$max_delay" =~ ^[0-9]+(\.[0-9]+)?$ ]]; then echo "kill-test: --max-delay needs seconds, not '$max_delay'" >&2; exit 64; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kill-test-XXXXXX")
kept="$work/failed"
mkdir -p "$kept"

# One run: prints "ok", "lost" or "corrupt" with the checker's words.
one_run() {
  local n=$1 dir="$work/run-$1" seed delay rc verdict
  mkdir -p "$dir"
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  delay=$(awk -v r="$(od -An -N4 -tu4 /dev/urandom)" -v m="$max_delay" 'BEGIN { printf "%.3f", r / 4294967295 * m }')
  # An hour of game time: far longer than any delay, so the kill, not the end, stops it.
  # WH_GAME_LAUNCHER: the emulator of a cross build (qemu-aarch64 ...), empty for a native one.
  ${WH_GAME_LAUNCHER:-} "$game" --headless --autoplay --frames 216000 --seed "$seed" --settings "$dir/settings.db" \
    --log-level debug > /dev/null 2> "$dir/stderr.log" &
  local pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null && rc=0 || rc=$?
  set +e
  verdict=$(python3 tools/check-store.py "$dir/settings.db" "$dir/stderr.log")
  rc=$?
  set -e
  case $rc in
    0)
      # How far the run got: the writes it logged as stored.
      echo "ok $(grep -c 'Settings: stored' "$dir/stderr.log" || true)"
      rm -rf "$dir" ;;
    1) echo "lost run $n seed $seed killed at ${delay}s: $verdict"; mv "$dir" "$kept/" ;;
    *) echo "corrupt run $n seed $seed killed at ${delay}s: $verdict"; mv "$dir" "$kept/" ;;
  esac
}

lost=0
corrupt=0
done_runs=0
early=0
writes=0
results="$work/results"
: > "$results"
for ((n = 1; n <= runs; n++)); do
  one_run "$n" >> "$results" &
  # Keep J runs going at once.
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait
while IFS= read -r line; do
  done_runs=$((done_runs + 1))
  case "$line" in
    lost*) lost=$((lost + 1)); echo "$line" ;;
    corrupt*) corrupt=$((corrupt + 1)); echo "$line" ;;
    "ok 0") early=$((early + 1)) ;;
    ok*) writes=$((writes + ${line#ok })) ;;
  esac
done < "$results"
if [ $((lost + corrupt)) -eq 0 ]; then rm -rf "$work"; else echo "kill-test: failed runs kept in $kept"; fi
echo "kill-test: $early runs killed before their first write; $writes writes stored by the others"
echo "kill-test: $done_runs runs, $lost lost writes, $corrupt corrupt stores"
[ $((lost + corrupt)) -eq 0 ] && [ "$done_runs" -eq "$runs" ]
