#!/usr/bin/env bash
# Builds the game for the browser and serves it:
#   bash tools/web.sh                 build, then serve on http://127.0.0.1:8080/
#   bash tools/web.sh --build         build only (build/web/app/index.html and its files)
#   bash tools/web.sh --port N        serve on another port
#   bash tools/web.sh --host 0.0.0.0  let phones on the same network open it (off by default)
#   bash tools/web.sh --deps-only     install what the build needs and build its libraries, no more
# Installs Debian's emscripten and what the build needs; SDL 2, Bullet, SQLite and FreeType come
# from Debian's source archive, built once into ${XDG_CACHE_HOME:-~/.cache}/wardhopper-web
# (tools/web/deps.sh); the game builds with the `web` CMake preset.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
deps_only=0
port=8080
host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --deps-only) deps_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --host) host="${2:?--host needs an address}"; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port takes a number, not '$port'" >&2; exit 2 ;; esac

bash tools/install-deps.sh
packages=(
  emscripten      # the compiler (3.1.6), with Debian's clang 14, lld, binaryen and node-acorn
  dpkg-dev        # apt-get source unpacks with dpkg-source
  tcl             # SQLite's tree makes its one-file amalgamation with tclsh
  python3-fonttools # cuts the page's fonts down to the game's glyphs
)
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@";
  elif command -v sudo > /dev/null; then sudo "$@";
  else echo "web.sh: run as root or install sudo" >&2; exit 1; fi
}
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten runs its JS tools with Debian's node-acorn; a Node from elsewhere does not
# look in Debian's folder by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
WH_WEB_DEPS="$(bash tools/web/deps.sh | tail -1)"
export WH_WEB_DEPS
[ "$deps_only" -eq 1 ] && exit 0
echo "== web: configure and build"
cmake --preset web > /dev/null
cmake --build --preset web -j "$(nproc)"
out=build/web/app
echo "web.sh: built $out/index.html ($(du -k "$out/index.wasm" | cut -f1) KiB of wasm, $(du -k "$out/index.data" | cut -f1) KiB of data)"
[ "$build_only" -eq 1 ] && exit 0

shown="$host"
[ "$host" = "0.0.0.0" ] && shown="$(hostname -I 2>/dev/null | awk '{print $1}')"
echo "web.sh: open http://${shown:-$host}:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind "$host" --directory "$out"
