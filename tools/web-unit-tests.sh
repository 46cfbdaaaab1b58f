#!/usr/bin/env bash
# The unit tests built for the browser's engine (WebAssembly, Emscripten's C++ library) and run
# under Node as CTest's emulator, with the `web-tests` presets; then a recording made by the
# desktop game (build/ci's, or $WH_DESKTOP_GAME) replayed by the browser build's own script under
# Node to the identical report (tools/web/replay-check.sh).
#   bash tools/web-unit-tests.sh [ctest arguments, e.g. -R Random]
# Tests that need what WebAssembly under Node has not (another process, a window or GL, the
# desktop's fonts or file permissions) are skipped there, each saying why in CTest's output.
# Three CTest groups are left out by the web-tests test preset, being scripts around the desktop's
# executable: InstalledGame (installs and starts the desktop game), KillTest (kills it) and Balance
# (plays it for hours).
# The libraries come from tools/web/deps.sh's cache, as for tools/web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web.sh --build
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
WH_WEB_DEPS="$(bash tools/web/deps.sh | tail -1)"
export WH_WEB_DEPS
jobs="${WH_JOBS:-$(nproc)}"
echo "== web tests: configure and build"
cmake --preset web-tests > /dev/null
cmake --build --preset web-tests -j "$jobs"
echo "== web tests: under Node"
echo "web tests: InstalledGame, KillTest and Balance are not run (they install, kill and play the desktop game)"
ctest --preset web-tests -j "$jobs" "$@"
echo "== web tests: a desktop recording replayed by the browser build"
game="${WH_DESKTOP_GAME:-build/ci/app/wardhopper}"
if [ ! -x "$game" ]; then
  cmake --preset ci > /dev/null
  cmake --build --preset ci -j "$jobs" --target wardhopper
fi
bash tools/web/replay-check.sh "$game" build/web
# Why each skipped test was skipped, from the tests' own words.
grep -ho "not under WebAssembly: .*" build/web-tests/Testing/Temporary/LastTest.log | sort | uniq -c || true
