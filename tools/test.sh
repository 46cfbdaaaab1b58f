#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite twice: once as CI builds it
# (warnings as errors, optimised) and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
# Tests that draw use SDL's offscreen driver through Mesa; no display is needed.
export SDL_VIDEODRIVER=offscreen
# Mesa's software rasteriser draws on helper threads by default; the leak checker's end-of-run
# stop of every thread then sometimes crashes under them. Drawing on the calling thread is plenty
# for test frames and keeps both builds steady.
export LP_NUM_THREADS=0
# Third-party drivers (Mesa's compiler, SDL's video back ends) keep allocations for the process's
# life; our own code gets no such pass.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_stack_use_after_return=0:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for preset in ci sanitize; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  if [ "$preset" = sanitize ]; then
    # LeakSanitizer's own stop of every thread at exit now and then crashes under heavy parallel
    # load ("Tracer caught signal 11") after a test has passed, in tests that open GL. A test that
    # fails for a reason of its own fails its second run too; one the tracer tripped passes it.
    ctest --preset "$preset" -j "$jobs" --repeat until-pass:2
  else
    ctest --preset "$preset" -j "$jobs"
  fi
done
echo "== all tests passed in both builds"
