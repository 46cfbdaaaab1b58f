#!/usr/bin/env bash
# Builds the Debian package and checks what it installs: the desktop entry with
# desktop-file-validate, the AppStream file with appstreamcli, the package with lintian (errors
# fail the run). Installs the checkers it needs; the normal build and tests need none of them.
# The package lands in build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@";
  elif command -v sudo > /dev/null; then sudo "$@";
  else echo "package: run as root or install sudo" >&2; exit 1; fi
}
checkers=(desktop-file-utils appstream lintian)
missing=()
for p in "${checkers[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "package: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=build/package
# The release build, without tests and benchmarks, hardened as Debian builds its packages;
# Debian keeps games in /usr/games.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWH_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" \
  -DWH_BUILD_TESTS=OFF -DWH_BUILD_BENCH=OFF -DWH_INSTALL_GAMEDIR=games > /dev/null
cmake --build "$build" -j "$(nproc)"

stage="$build/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/usr" > /dev/null

echo "== desktop-file-validate"
desktop-file-validate "$stage"/usr/share/applications/*.desktop
echo "desktop entry: no problems"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$stage"/usr/share/metainfo/*.metainfo.xml

echo "== cpack -G DEB"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB > /dev/null)
deb=$(ls "$build"/*.deb)
dpkg-deb --field "$deb" Package Version Depends
echo "== lintian $deb"
lintian --fail-on error "$deb"
echo "lintian: no errors"
echo "== package ready: $deb"
