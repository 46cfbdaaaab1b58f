#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tests and its benchmarks need.
# Runs as root, or through sudo when it is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libgl-dev libgl1-mesa-dri libegl1-mesa
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libfreetype-dev libstb-dev
  fonts-wqy-microhei fonts-dejavu-core
  librsvg2-bin
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  # tools/measure.py (start, memory and software-drawing figures) runs on the standard library alone
  python3
  # tools/balance-plot.py draws the money and hospital level of run reports over game time
  python3-matplotlib
  # tools/colour-vision.py (and the kinds sheet of tools/screenshots.sh); matplotlib brings both
  python3-pil python3-numpy
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@";
  elif command -v sudo > /dev/null; then sudo "$@";
  else echo "install-deps: run as root or install sudo" >&2; exit 1; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
