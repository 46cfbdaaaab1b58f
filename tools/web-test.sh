#!/usr/bin/env bash
# The browser build's tests, as CI runs them: builds it (tools/web.sh --build), serves it on a free
# loopback port, and plays it in Debian's chromium on an emulated touch phone
# (tools/web/browser-test/browser-test.js). --screenshot FILE keeps the phone's view after the
# pick-up (the README's picture).
set -euo pipefail
cd "$(dirname "$0")/.."
shot=()
[ "${1:-}" = "--screenshot" ] && shot=(--screenshot "$(realpath -m "${2:?--screenshot needs a file}")")
bash tools/web.sh --build
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends chromium
fi
( cd tools/web/browser-test && npm install --no-audit --no-fund --loglevel=error > /dev/null )

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/app > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done
echo "== web: the game in chromium on an emulated 390x844 touch phone"
node tools/web/browser-test/browser-test.js "http://127.0.0.1:$port/index.html" "${shot[@]}"
