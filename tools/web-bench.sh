#!/usr/bin/env bash
# The browser build's figures beside the desktop game's (a benchmark, not a test; CI does not run it):
#   bash tools/web-bench.sh               20 s of play measured after 5 s of warm-up (about 2 minutes)
#   bash tools/web-bench.sh --seconds N   N seconds of play measured instead
# Prints the download (wasm, data and script, as served and gzipped), the time from the page's
# navigation to "TAP TO PLAY" in headless chromium on the emulated 390x844 phone at pixel ratio 3,
# frames per second and ms per frame there while the built-in player plays the city at the page's
# 780x1688 (tools/web/browser-test/web-bench.js), and the desktop game at the same pixels, seed and
# autoplay in Xvfb (tools/web/bench-native.py). Both draw in software here (SwiftShader, Mesa's
# llvmpipe): their drawing figures are this machine's CPU, not a phone's GPU.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=20
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="${2:?--seconds needs a number}"; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web-bench.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
case "$seconds" in ''|*[!0-9]*|0) echo "web-bench.sh: --seconds takes a whole number above 0" >&2; exit 2 ;; esac

bash tools/web.sh --build
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
for p in chromium xvfb; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
( cd tools/web/browser-test && npm install --no-audit --no-fund --loglevel=error > /dev/null )
echo "== native: configure and build (ci preset)"
cmake --preset ci > /dev/null
cmake --build --preset ci -j "$(nproc)" --target wardhopper > /dev/null

out=build/web/app
echo "== the download"
for f in index.wasm index.data index.js index.html; do
  printf 'web: %-10s %6d KiB as served, %6d KiB gzipped\n' "$f" "$(( $(stat -c %s "$out/$f") / 1024 ))" \
    "$(( $(gzip -9 -c "$out/$f" | wc -c) / 1024 ))"
done

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out" > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done
echo "== web: headless chromium, emulated 390x844 phone at pixel ratio 3"
node tools/web/browser-test/web-bench.js "http://127.0.0.1:$port/index.html" --seconds "$seconds" --warmup 5 --seed 1
echo "== native: build/ci/app/wardhopper --size 780x1688 --autoplay --seed 1 in Xvfb"
python3 tools/web/bench-native.py --size 780x1688 --seconds "$seconds" --warmup 5 --seed 1
