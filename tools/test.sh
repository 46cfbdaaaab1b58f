#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite twice: once as CI builds it
# (warnings as errors, optimised) and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
# Tests that draw use SDL's offscreen driver through Mesa; no display is needed.
export SDL_VIDEODRIVER=offscreen
# Mesa's software rasteriser draws on a helper thread per core by default, in every test that
# draws, all running at once. Drawing on the calling thread is plenty for test frames. (The
# helpers are gone before the leak check at exit; its crash, once blamed on them, is below.)
export LP_NUM_THREADS=0
# Third-party drivers (Mesa's compiler, SDL's video back ends) keep allocations for the process's
# life; our own code gets no such pass.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
# intercept_tls_get_addr=0: with it on, this compiler's runtime misreads the bounds of a thread's
# block for libLLVM's thread-locals in 1 heap layout of 256, and the leak check at exit dies on
# them ("Tracer caught signal 11"). Nothing is lost without it; app/LeakCheckPins.cpp has the
# whole story and gives the game the same default.
export ASAN_OPTIONS="detect_stack_use_after_return=0:strict_init_order=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for preset in ci sanitize; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j "$jobs"
done
# The unit tests built for the browser's engine and run under Node, then the browser build played
# by touch in chromium (their libraries are cached after the first run).
bash tools/web-unit-tests.sh
bash tools/web-test.sh
echo "== all tests passed in both builds and in the browser"
