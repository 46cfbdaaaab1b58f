#!/usr/bin/env bash
# Fetches the sources of the libraries the browser build links (SDL 2, Bullet, SQLite, FreeType)
# from Debian's source archive and builds them once with emcmake into a cache outside the clone,
# one folder per set of versions. Prints that folder (the prefix the `web` preset reads) on its
# last line of standard output; everything else goes to standard error.
#
# The machine's own apt sources are never touched: apt reads a private sources list and keeps its
# lists and downloads in the cache (Dir::Etc::SourceList, Dir::State::Lists, Dir::Cache).
#
#   WH_WEB_CACHE    where the cache lives (default ${XDG_CACHE_HOME:-~/.cache}/wardhopper-web)
#   WH_WEB_MIRROR   the Debian mirror to read sources from (default http://deb.debian.org/debian)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${WH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wardhopper-web}"
mirror="${WH_WEB_MIRROR:-http://deb.debian.org/debian}"
jobs="${WH_WEB_JOBS:-$(nproc)}"
# Debian's emscripten runs its JS tools on Node with Debian's node-acorn, found on this path; a
# Node from elsewhere does not look there by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
say() { echo "web-deps: $*" >&2; }

apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
# Bookworm with its point and security updates, as the machine's binary packages are.
cat > "$apt_dir/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/debian}/debian-security bookworm-security main
LIST
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)
sources=(libsdl2 bullet sqlite3 freetype)

# The lists are read again at most once a day; a cache that has them builds offline.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null)" ]; then
  say "reading Debian's source lists"
  if ! apt-get "${apt_opts[@]}" update -qq >&2; then
    [ -n "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*')" ] || { say "cannot read $mirror"; exit 1; }
    say "using the source lists read before"
  fi
fi

version_of() {
  apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1
}
key=""
declare -A versions
for s in "${sources[@]}"; do
  v="$(version_of "$s")"
  [ -n "$v" ] || { say "no source package $s in $mirror"; exit 1; }
  versions[$s]="$v"
  key+="${s}_${v}-"
done
# The build recipe and the compiler are part of the key: a change to either builds again.
recipe="$(cat "$here/deps.sh" $(find "$here/deps" -type f | sort) | sha256sum | cut -c1-8)"
key="${key}emcc$(emcc -dumpversion 2>/dev/null)-$recipe"
key="${key//[^A-Za-z0-9._+-]/_}"
prefix="$cache/$key"
if [ -f "$prefix/.done" ]; then
  say "dependencies cached in $prefix"
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
for s in "${sources[@]}"; do
  say "fetching $s ${versions[$s]}"
  apt-get "${apt_opts[@]}" source -qq "$s=${versions[$s]}" >&2
done
dir_of() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -1; }

# Optimised, exceptions on (the game throws and catches), no threads, as the game links.
flags="-O2 -fexceptions"
emcmake_build() {
  local name="$1" srcdir="$2"; shift 2
  say "building $name"
  emcmake cmake -S "$srcdir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    "$@" > "$work/build-$name.log" 2>&1 || { tail -40 "$work/build-$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >> "$work/build-$name.log" 2>&1 \
    && cmake --install "$work/build-$name" >> "$work/build-$name.log" 2>&1 \
    || { tail -40 "$work/build-$name.log" >&2; exit 1; }
}

emcmake_build sdl2 "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF
emcmake_build bullet "$(dir_of bullet)" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF
emcmake_build freetype "$(dir_of freetype)" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON

# SQLite's tree makes its one-file amalgamation with tclsh on the build machine; the amalgamation
# is then compiled for the browser by a small CMake project of ours.
say "making sqlite3.c"
sqlite_src="$(dir_of sqlite3)"
mkdir -p "$work/sqlite-native"
( cd "$work/sqlite-native" && "$sqlite_src/configure" --disable-tcl > configure.log 2>&1 \
    && make -j "$jobs" sqlite3.c > make.log 2>&1 ) || { tail -40 "$work/sqlite-native/"*.log >&2; exit 1; }
emcmake_build sqlite "$here/deps/sqlite" -DWH_SQLITE_AMALGAMATION="$work/sqlite-native"

# The header-only libraries are Debian's own packages; the browser build includes copies, never
# the machine's /usr/include.
say "copying the header-only libraries"
mkdir -p "$prefix/include"
cp -r /usr/include/glm /usr/include/nlohmann /usr/include/stb "$prefix/include/"

# GoogleTest for the unit tests built for the browser, from Debian's libgtest-dev sources.
emcmake_build googletest /usr/src/googletest -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=ON

for s in "${sources[@]}"; do echo "$s ${versions[$s]}"; done > "$prefix/VERSIONS"
touch "$prefix/.done"
rm -rf "$work"
say "dependencies built into $prefix"
echo "$prefix"
