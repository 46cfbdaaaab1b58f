#!/usr/bin/env bash
# Usage: tools/fuzz-layout.sh [--inputs N | --seconds S] [--seed N] [--sanitize] [--out DIR] [--replay FILE]
# Fuzzes the city layout loader for longer than CI does (CI: 3000 inputs, seed 1). Faulting inputs
# are written to DIR (default build/fuzz-findings); an input that kills the process or runs past
# its time bound is kept there as layout-fuzz-death.json. --replay judges one file and says what
# the loader made of it. --sanitize runs the AddressSanitizer/UBSan build, where out-of-bounds
# reads show. Without --inputs or --seconds it runs 200000 inputs.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=ci
inputs=""
seconds=""
seed=1
out="$PWD/build/fuzz-findings"
replay=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --inputs) inputs="${2:?--inputs needs a number}"; shift 2 ;;
    --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
    --seed) seed="${2:?--seed needs a number}"; shift 2 ;;
    --out) out="${2:?--out needs a folder}"; shift 2 ;;
    --replay) replay="$(realpath "${2:?--replay needs a file}")"; shift 2 ;;
    --sanitize) preset=sanitize; shift ;;
    -h|--help) sed -n 2p "$0"; exit 0 ;;
    *) echo "fuzz-layout: unknown argument '$1'" >&2; sed -n 2p "$0" >&2; exit 2 ;;
  esac
done
for number in "$inputs" "$seconds" "$seed"; do
  if [[ -n "$number" && ! "$number" =~ ^[0-9]+$ ]]; then
    echo "fuzz-layout: '$number' is not a whole number" >&2
    exit 2
  fi
done
if [[ -z "$inputs" && -z "$seconds" ]]; then
  inputs=200000
fi
# With only --seconds, the inputs are unbounded and the clock stops the run.
if [[ -z "$inputs" ]]; then
  inputs=0
fi

cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j 6 --target fuzz_tests
mkdir -p "$out"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_stack_use_after_return=0:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
WH_FUZZ_INPUTS="$inputs" WH_FUZZ_SECONDS="${seconds:-0}" WH_FUZZ_SEED="$seed" WH_FUZZ_OUT="$out" \
  WH_FUZZ_REPLAY="$replay" \
  "build/$preset/tests/fuzz_tests" --gtest_filter='CityLayoutFuzzTest.EveryInputLoadsUsableOrIsRefusedNamingTheEntry'
