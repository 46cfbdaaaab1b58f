#!/usr/bin/env bash
# Soak: the autopilot plays for hours of game time under AddressSanitizer and
# UndefinedBehaviorSanitizer (the sanitize build), with every invariant checked after every frame
# (--check), over several seeds at once, headless. Each seed gets its share of the game time
# (frames = seconds x 60) and a fresh settings file.
#
#   tools/soak.sh [--hours H | --minutes M] [--seeds "1 2 3 4"] [--game PATH] [--jobs J]
#                 [--wall-limit SECONDS]
#
# Defaults: 4 hours of game time in all, seeds 1 2 3 4, the game at build/sanitize/app/wardhopper
# (cmake --preset sanitize && cmake --build --preset sanitize), one job per seed, no wall limit
# (with one, a seed still playing after that many seconds is stopped and counted as failed).
# Prints each seed's report (money, patients, hospital level, districts, wall time) and then
#   soak: G game hours over S seeds in W s, R sanitizer reports, B broken invariants, F other failures
# Other failures: a seed that crashed without a sanitizer report, or hit the wall limit.
# Exit status 0 when R, B and F are all 0. The logs of seeds that failed are kept.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=$((4 * 3600))
seeds="1 2 3 4"
game=build/sanitize/app/wardhopper
jobs=
wall_limit=0
while [ $# -gt 0 ]; do
  case "$1" in
    --hours|--minutes)
      if ! [[ "${2:-}" =~ ^[0-9]+(\.[0-9]+)?$ ]]; then echo "soak: $1 needs a number, not '${2:-}'" >&2; exit 64; fi
      unit=$([ "$1" = --hours ] && echo 3600 || echo 60)
      seconds=$(awk -v n="$2" -v u="$unit" 'BEGIN { printf "%d", n * u }'); shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --wall-limit)
      if ! [[ "${2:-}" =~ ^[0-9]+$ ]]; then echo "soak: --wall-limit needs whole seconds, not '${2:-}'" >&2; exit 64; fi
      wall_limit=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "soak: unknown option '$1' (try --help)" >&2; exit 64 ;;
  esac
done
read -r -a seed_list <<< "$seeds"
for s in "${seed_list[@]}"; do
  if ! [[ "$s" =~ ^[0-9]+$ ]]; then echo "soak: seeds are whole numbers, not '$s'" >&2; exit 64; fi
done
count=${#seed_list[@]}
if [ "$count" -eq 0 ] || [ "$seconds" -lt 1 ]; then echo "soak: nothing to play" >&2; exit 64; fi
if [ ! -x "$game" ]; then echo "soak: no game at $game (cmake --build --preset sanitize)" >&2; exit 64; fi
jobs=${jobs:-$count}
frames=$((seconds * 60 / count))
[ "$frames" -ge 1 ] || frames=1

# As tools/test.sh runs the sanitizer build: any report ends the run with a failure.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_stack_use_after_return=0:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LP_NUM_THREADS=0

work=$(mktemp -d "${TMPDIR:-/tmp}/soak-XXXXXX")
start=$(date +%s)

# One seed: writes "SEED STATUS REPORTS BROKEN OTHER" to its verdict file.
play() {
  local seed=$1 dir="$work/seed-$1" status reports broken other limit=()
  mkdir -p "$dir"
  [ "$wall_limit" -eq 0 ] || limit=(timeout "$wall_limit")
  set +e
  "${limit[@]}" "$game" --headless --autoplay --check --frames "$frames" --seed "$seed" --settings "$dir/settings.db" \
    --report "$dir/report.json" --log-level warning > "$dir/stdout.log" 2> "$dir/stderr.log"
  status=$?
  set -e
  reports=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$dir/stderr.log" || true)
  # A broken invariant ends the run with 3 and says which in its report.
  broken=0
  [ "$status" -eq 3 ] && broken=1
  other=0
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ] && [ "$reports" -eq 0 ]; then other=1; fi
  [ "$status" -eq 124 ] && echo "soak: stopped at the wall limit of ${wall_limit} s" >> "$dir/stderr.log"
  echo "$seed $status $reports $broken $other" > "$dir/verdict"
}

running=0
for s in "${seed_list[@]}"; do
  play "$s" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait

total_reports=0
total_broken=0
total_other=0
for s in "${seed_list[@]}"; do
  dir="$work/seed-$s"
  read -r seed status reports broken other < "$dir/verdict"
  total_reports=$((total_reports + reports))
  total_broken=$((total_broken + broken))
  total_other=$((total_other + other))
  summary=$(python3 - "$dir/report.json" <<'PY' 2> /dev/null || echo "no report"
import json, sys
r = json.load(open(sys.argv[1]))
inv = r.get("invariants", {})
held = "held" if inv.get("held") else "BROKEN " + json.dumps({k: v for k, v in inv.items() if k not in ("checked", "held")})
print(f"{r['gameSeconds'] / 3600:.2f} game h in {r['wallSeconds']:.0f} s, money {r['money']['held']} "
      f"(earned {r['money']['earned']}), {r['patientsDelivered']} patients, hospital level {r['hospital']['level']}, "
      f"{len(r['districtsBought'])} districts; invariants {held}")
PY
)
  echo "soak: seed $seed: exit $status, $reports sanitizer reports; $summary"
  if [ "$reports" -ne 0 ] || [ "$broken" -ne 0 ] || [ "$status" -ne 0 ]; then
    grep -E -m 5 -A 8 "ERROR: |runtime error:|invariant|wall limit" "$dir/stderr.log" | sed 's/^/  /' || true
    echo "  logs kept in $dir"
  else
    rm -rf "$dir"
  fi
done
wall=$(($(date +%s) - start))
hours=$(awk -v f="$frames" -v n="$count" 'BEGIN { printf "%.2f", f * n / 60 / 3600 }')
failed=$((total_reports + total_broken + total_other))
[ "$failed" -ne 0 ] || rm -rf "$work"
echo "soak: $hours game hours over $count seeds in ${wall} s, $total_reports sanitizer reports," \
  "$total_broken broken invariants, $total_other other failures"
[ "$failed" -eq 0 ]
