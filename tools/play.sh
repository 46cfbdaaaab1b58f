#!/usr/bin/env bash
# Installs what is needed, builds the game optimised and starts it in a window.
# Extra arguments go to the game, e.g. tools/play.sh --size 720x1280
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release --target wardhopper
exec ./build/release/app/wardhopper "$@"
