#!/usr/bin/env bash
# The game on a phone's processor: cross-builds the game and its tests for 64-bit ARM with Debian's
# g++-aarch64-linux-gnu and the arm64 multiarch libraries (cmake/aarch64-linux-gnu.cmake), runs the
# tests under qemu-aarch64, then plays the same autopilot session on ARM64 and on this machine's
# x86-64 build and checks that the two reports agree in every figure but the wall time.
#   tools/test-arm64.sh [--seed S] [--frames N] [--jobs J] [--no-tests]
# The x86-64 game is build/ci's (built here when it is missing). Needs root or sudo for apt-get:
# the first run adds Debian's arm64 architecture to dpkg and installs the :arm64 -dev packages.
set -euo pipefail
cd "$(dirname "$0")/.."

seed=1
frames=36000
jobs=$(nproc)
run_tests=1
while [ $# -gt 0 ]; do
  case $1 in
    --seed) seed=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --no-tests) run_tests=0; shift ;;
    *) echo "test-arm64: unknown option $1 (--seed S, --frames N, --jobs J, --no-tests)" >&2; exit 64 ;;
  esac
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@";
  elif command -v sudo > /dev/null; then sudo "$@";
  else echo "test-arm64: run as root or install sudo" >&2; exit 1; fi
}

# The x86-64 build's packages, then the cross compiler, qemu and the arm64 libraries. GLM,
# nlohmann-json and stb are headers shared by both architectures; Mesa's software driver lets the
# tests that draw offscreen do so on ARM64 too.
bash tools/install-deps.sh
packages=(
  g++-aarch64-linux-gnu qemu-user
  libsdl2-dev:arm64 libepoxy-dev:arm64 libgl-dev:arm64 libgl1-mesa-dri:arm64 libegl1-mesa:arm64
  libbullet-dev:arm64 libsqlite3-dev:arm64 libfreetype-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64
)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "test-arm64: adding the arm64 architecture to dpkg"
  as_root dpkg --add-architecture arm64
  as_root apt-get update -qq
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "test-arm64: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests that draw use SDL's offscreen driver through Mesa, on the calling thread.
export SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=0

echo "== arm64: configure and build"
cmake -S . -B build/arm64 -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake --no-warn-unused-cli \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWH_WERROR=ON -DWH_BUILD_BENCH=OFF > /dev/null
cmake --build build/arm64 -j "$jobs"
readelf -h build/arm64/app/wardhopper | grep -q "Machine: *AArch64" \
  || { echo "test-arm64: build/arm64/app/wardhopper is not an ARM64 program" >&2; exit 1; }

# Tests that never finish under qemu-user 7.2 (the emulated process spins without a system call;
# natively each takes under a second, the windowed replay half a minute): the ones that fork and
# drop root in the child (settings-store and full-disk tests run as a normal user), the layout
# fuzzer's forked inputs beside its watchdog thread, SDL's audio device starting, and the game's
# windowed runs. They run in the x86-64 builds of tools/test.sh.
hangs_under_qemu='^(SqliteSettingsStore\.(FileThatIsNotOurStore|ReadOnlyFileOrDirectory).*'
hangs_under_qemu+='|FailingDisk\.RealFolderMadeReadOnlyWhileRunning'
hangs_under_qemu+='|InputWatchdogDeathTest\..*|CityLayoutFuzzTest\.EveryInputLoadsUsableOrIsRefusedNamingTheEntry'
hangs_under_qemu+='|SdlAudioTest\.APlayedClipReachesTheDevice'
hangs_under_qemu+='|AppServicesTest\.AWindowedRunPlaysThroughSdl|WindowedReplay\..*)$'

if [ "$run_tests" = 1 ]; then
  echo "== arm64: test under qemu-aarch64 (left out, as they hang in the emulator: $hangs_under_qemu)"
  ctest --test-dir build/arm64 -j "$jobs" --output-on-failure --no-tests=error --timeout 300 -E "$hangs_under_qemu"
fi

if [ ! -x build/ci/app/wardhopper ]; then
  echo "== x86-64: configure and build (the ci preset)"
  cmake --preset ci > /dev/null
  cmake --build --preset ci -j "$jobs" --target wardhopper
fi

echo "== the same session on both processors: --autoplay --headless --check --frames $frames --seed $seed"
out=build/arm64/compare
rm -rf "$out"
mkdir -p "$out"
session=(--autoplay --headless --check --frames "$frames" --seed "$seed")
build/ci/app/wardhopper "${session[@]}" --settings "$out/x86-64.db" --report "$out/x86-64.json" \
  > "$out/x86-64.log" 2>&1 || { cat "$out/x86-64.log"; exit 1; }
qemu-aarch64 -L /usr/aarch64-linux-gnu build/arm64/app/wardhopper "${session[@]}" \
  --settings "$out/arm64.db" --report "$out/arm64.json" \
  > "$out/arm64.log" 2>&1 || { cat "$out/arm64.log"; exit 1; }
for arch in x86-64 arm64; do
  grep -v '"wallSeconds"' "$out/$arch.json" > "$out/$arch.figures.json"
  echo "$arch: $(grep -h '"wallSeconds"' "$out/$arch.json" | tr -d ' ,')"
done
if ! diff -u "$out/x86-64.figures.json" "$out/arm64.figures.json"; then
  echo "test-arm64: the ARM64 report differs from the x86-64 one (reports in $out)" >&2
  exit 1
fi
echo "== arm64: the report equals the x86-64 one but for wall time ($out)"
