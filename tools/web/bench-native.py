#!/usr/bin/env python3
"""The desktop game beside the browser build's figures (tools/web-bench.sh): the same scene at the
same pixels, measured as tools/measure.py measures CPU per frame. Two windowed runs on a private
Xvfb display of the same start (--autoplay --seed N, a fresh store, Mesa's software rasteriser),
one SECONDS x 60 frames longer than the other: their difference in user + sys CPU of the whole
process (drawing included) and in wall time gives CPU per frame and frames per second.

  tools/web/bench-native.py [--build build/ci] [--size 780x1688] [--seconds 20] [--warmup 5] [--seed 1]
"""
import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from measure import ROOT, Display, Unmeasurable, base_env, run_game  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "ci"))
    parser.add_argument("--size", default="780x1688")
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    game = os.path.join(options.build, "app", "wardhopper")
    if not os.access(game, os.X_OK):
        print(f"bench-native: {game} is not built (cmake --preset ci && cmake --build --preset ci)", file=sys.stderr)
        return 2
    lead, frames = options.warmup * 60, options.seconds * 60
    try:
        with Display() as display, tempfile.TemporaryDirectory(prefix="wh-bench-") as work:
            cpu, wall = [], []
            for count in (lead, lead + frames):
                args = ["--autoplay", "--seed", str(options.seed), "--frames", str(count), "--size", options.size,
                        "--settings", os.path.join(work, f"store-{count}.db")]
                started = time.monotonic()
                _, _, _, usage, status = run_game(game, args, base_env(display.name))
                wall.append(time.monotonic() - started)
                if status != 0:
                    raise Unmeasurable(f"wardhopper {' '.join(args)} ended with status {status}")
                cpu.append(usage.ru_utime + usage.ru_stime)
    except Unmeasurable as e:
        print(f"bench-native: {e}", file=sys.stderr)
        return 2
    print(f"native: frames per second, {options.size}, full city, autoplay (seed {options.seed}): "
          f"{frames / (wall[1] - wall[0]):.1f} (the loop paces itself to 60)")
    print(f"native: CPU per frame of the whole process (user + sys; drawing with Mesa's software rasteriser "
          f"included): {(cpu[1] - cpu[0]) / frames * 1000.0:.1f} ms (over {frames} frames after the first {lead})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
