#!/usr/bin/env python3
"""Measures what the game promises about start time, memory and software drawing, and prints one
line per figure with its goal:

  first frame, headless and windowed (ms from the process's start to its first frame on screen);
  peak memory of an hour of headless autoplay, and its resident memory at minute 1 and the last;
  windowed memory above a GL context that draws a shaded triangle (tools/empty-gl-context.c
  --triangle, which CMake builds), and above an empty one: the game's peak against the median of
  each context's readings, three before the game and three after;
  CPU per frame of the whole process (user + sys) and frames shown per second on Mesa's software
  rasteriser with the full city during autoplay: at 540x960 with LP_NUM_THREADS left to the game
  (one drawing thread for a 540x960 window) and with 0 (drawing on the main thread), and at
  1080x1920 (four drawing threads);
  heap calls per frame of the whole process, the GL driver's included (tools/heap-calls.c);
  an hour of headless autoplay with --check on 16 copies of the city (tools/tile-city.py) beside
  the shipped one's, seed by seed in turn, as the median of the ratios of their wall times.

Windows open on a private Xvfb display. Run from anywhere; it uses build/ci unless --build says
otherwise (build it first: cmake --preset ci && cmake --build --preset ci).

  tools/measure.py            an hour of headless autoplay (about 20 s), three minutes windowed
                              at real time, a minute (3600 frames) for each CPU figure (about
                              8 minutes)
  tools/measure.py --short    three game minutes headless, two windowed, 600 frames for each CPU
                              figure (about 4 minutes)
  tools/measure.py --window-minutes 60   the windowed hour at real time (an hour and 5 minutes)
  tools/measure.py --only city-growth    only the 16-copy hour beside the shipped one (5 seeds,
                                         about 30 s; --short: 3 seeds)
  tools/measure.py --only windowed-memory   only the windowed memory (with --window-minutes N)
  tools/measure.py --only cpu            only the windowed CPU per frame and frames shown a second
                                         (about 4 minutes; --short: 1)

Exit status 0 when every figure meets its goal, 1 when one misses, 2 when one cannot be measured.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRAMES_PER_MINUTE = 3600  # the game's frames are 1/60 s of game time
FIRST_FRAME = re.compile(r"first frame on screen after (\d+) ms")
MEMORY = re.compile(r"memory at game minute (\d+): resident (\d+) KiB, peak (\d+) KiB")
EMPTY = re.compile(r"resident (\d+) KiB, peak (\d+) KiB")


class Unmeasurable(Exception):
    pass


def mib(kib):
    return kib / 1024.0


# The memory goals are in MB; read as 10^6 bytes, the stricter way: 24 MB is 22.9 MiB.
MEMORY_GOAL_MIB = 24e6 / (1024 * 1024)
MEMORY_GOAL = f"at most 24 MB ({MEMORY_GOAL_MIB:.1f} MiB)"
# The windowed game above a context that has drawn a triangle: 16 MB, 15.3 MiB.
WINDOWED_GOAL_MIB = 16e6 / (1024 * 1024)
WINDOWED_GOAL = f"at most 16 MB ({WINDOWED_GOAL_MIB:.1f} MiB)"
# Heap calls (allocations) per frame of the windowed game before the drawing was reworked: 566
# (551 by tools/heap-calls.c on this machine); the goal is half of that.
HEAP_CALLS_GOAL = 283
HEAP_HITS = re.compile(r"heap calls: (\d+) \(malloc (\d+), free (\d+)\)")


class Figures:
    def __init__(self):
        self.missed = False
        self.unmeasured = False

    def line(self, name, value, goal, met, how=""):
        verdict = "met" if met else "MISSED"
        if not met:
            self.missed = True
        print(f"{name}: {value} (goal {goal}: {verdict}){'  ' + how if how else ''}", flush=True)

    def unmeasurable(self, name, why):
        self.unmeasured = True
        print(f"{name}: not measured: {why}", flush=True)


def peak_kib(usage, memory):
    """The higher of the kernel's two peak counts: the rusage one at exit, and the VmHWM the game
    logged each minute (the latter also holds shared memory such as the X image the window sends)."""
    return max([usage.ru_maxrss] + [peak for _, _, peak in memory])


def run_game(game, args, env, log_path=None):
    """Runs the game to its end; returns (seconds from start to the first frame line as read by
    us, the game's own ms, memory lines, rusage, exit status)."""
    started = time.monotonic()
    proc = subprocess.Popen([game, "--log-level", "debug"] + args, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, env=env, text=True, bufsize=1)
    seen_first = None
    own_first = None
    memory = []
    log = open(log_path, "w") if log_path else None
    for line in proc.stderr:
        if log:
            log.write(line)
        if seen_first is None:
            m = FIRST_FRAME.search(line)
            if m:
                seen_first = time.monotonic() - started
                own_first = int(m.group(1))
        m = MEMORY.search(line)
        if m:
            memory.append((int(m.group(1)), int(m.group(2)), int(m.group(3))))
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if log:
        log.close()
    return seen_first, own_first, memory, usage, proc.returncode


class Display:
    """A private Xvfb display for the windowed figures."""

    def __init__(self):
        self.proc = None
        self.name = None

    def __enter__(self):
        if not shutil.which("Xvfb"):
            raise Unmeasurable("Xvfb is not installed (apt-get install xvfb)")
        for number in range(90, 140):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.proc = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x2048x24", "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    self.name = f":{number}"
                    return self
                if self.proc.poll() is not None:
                    break
                time.sleep(0.05)
            self.stop()
        raise Unmeasurable("no Xvfb display could be started")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()
        self.proc = None

    def __exit__(self, *exc):
        self.stop()


def base_env(display=None, lp_threads=None):
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("LP_NUM_THREADS", None)
    # No sound device is needed to measure, and ALSA's complaints are noise.
    env["SDL_AUDIODRIVER"] = "dummy"
    if display:
        env["DISPLAY"] = display
    if lp_threads is not None:
        env["LP_NUM_THREADS"] = str(lp_threads)
    return env


def settled_store(game, work):
    """A store past the first-run tutorial, so windowed runs play the city as a returning player."""
    store = os.path.join(work, "settled.db")
    run_game(game, ["--headless", "--autoplay", "--seed", "1", "--frames", str(2 * FRAMES_PER_MINUTE),
                    "--settings", store], base_env())
    return store


def copy_store(store, work, name):
    path = os.path.join(work, name)
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(store + suffix):
            shutil.copyfile(store + suffix, path + suffix)
    return path


def first_frame(game, work, figures, display, runs):
    for mode, args, env, goal in (
            ("headless", ["--headless", "--frames", "2"], base_env(), 150),
            ("windowed", ["--frames", "3"], base_env(display), 400)):
        seen, own = [], []
        for i in range(runs):
            store = os.path.join(work, f"first-{mode}-{i}.db")
            s, o, _, _, status = run_game(game, args + ["--settings", store], env)
            if s is None:
                figures.unmeasurable(f"time to the first frame, {mode}", f"no first-frame line (status {status})")
                break
            seen.append(s * 1000.0)
            own.append(o)
        else:
            median = statistics.median(seen)
            figures.line(f"time to the first frame, {mode}", f"{median:.0f} ms (median of {runs}; the game's own "
                         f"figure {statistics.median(own):.0f} ms)", f"at most {goal} ms", median <= goal,
                         f"wardhopper {' '.join(args)} --log-level debug")


def headless_memory(game, work, figures, minutes):
    frames = minutes * FRAMES_PER_MINUTE
    store = os.path.join(work, "hour.db")
    args = ["--headless", "--autoplay", "--seed", "1", "--frames", str(frames), "--settings", store]
    _, _, memory, usage, status = run_game(game, args, base_env(), os.path.join(work, "hour.log"))
    if status != 0 or not memory:
        figures.unmeasurable("peak memory, headless autoplay", f"the run ended with status {status}")
        return
    peak = peak_kib(usage, memory)
    figures.line(f"peak memory, {minutes} min of headless autoplay", f"{mib(peak):.1f} MiB", MEMORY_GOAL,
                 mib(peak) <= MEMORY_GOAL_MIB, f"wardhopper {' '.join(args[:-2])}")
    first, last = memory[0], memory[-1]
    growth = mib(last[1] - first[1])
    figures.line(f"resident memory, game minute {first[0]} and {last[0]}",
                 f"{mib(first[1]):.1f} MiB and {mib(last[1]):.1f} MiB ({growth:+.2f} MiB)",
                 "flat: within 1 MiB", abs(growth) <= 1.0)


def empty_context(build, display, triangle=False):
    binary = os.path.join(build, "tools", "empty-gl-context")
    if not os.access(binary, os.X_OK):
        raise Unmeasurable(f"{binary} is not built (cmake --build --preset ci --target empty-gl-context)")
    # With the one drawing thread the game asks Mesa for at 540x960: more threads, more memory.
    command = [binary, "180"] + (["--triangle"] if triangle else [])
    out = subprocess.run(command, env=base_env(display, 1), capture_output=True, text=True)
    m = EMPTY.search(out.stdout)
    if not m:
        raise Unmeasurable(f"the empty GL context did not report: {out.stderr.strip()}")
    return int(m.group(2))


# Each context is read this many times before the game and as many after: its reading moves by a
# few MiB from run to run on one machine (shared libraries' pages that the kernel maps along with
# the ones touched depend on what other programs have read lately, and a shader found in Mesa's disk
# cache or not changes the compiler's share), so one reading could move the figure either way.
CONTEXT_RUNS = 3


def context_readings(build, display, triangle):
    return [empty_context(build, display, triangle) for _ in range(CONTEXT_RUNS)]


def windowed_memory(game, build, work, figures, display, store, minutes):
    name = "windowed memory above a GL context drawing one shaded triangle"
    try:
        empty = context_readings(build, display, False)
        drawing = context_readings(build, display, True)
    except Unmeasurable as e:
        figures.unmeasurable(name, str(e))
        return
    frames = max(int(minutes * FRAMES_PER_MINUTE), 300)
    args = ["--autoplay", "--seed", "1", "--frames", str(frames), "--settings", copy_store(store, work, "window.db")]
    _, _, memory, usage, status = run_game(game, args, base_env(display), os.path.join(work, "window.log"))
    if status != 0:
        figures.unmeasurable(name, f"the run ended with status {status}")
        return
    try:
        empty += context_readings(build, display, False)
        drawing += context_readings(build, display, True)
    except Unmeasurable as e:
        figures.unmeasurable(name, str(e))
        return
    peak = peak_kib(usage, memory)
    # Against a context that has drawn one shaded triangle: what a software driver takes to draw
    # anything at all (its shader compiler) is then on both sides. Above an empty context, printed
    # beside it, that compiler counts as the game's. Each context is the median of its readings
    # before and after the game, the spread printed beside it.
    triangle, bare = statistics.median(drawing), statistics.median(empty)
    beyond = mib(peak - triangle)
    own = mib(peak - bare)
    figures.line(f"{name}, {frames} frames ({frames / 3600:.1f} min) at real time",
                 f"{beyond:.1f} MiB (game {mib(peak):.1f} MiB, the triangle's context {mib(triangle):.1f} MiB, "
                 f"{mib(min(drawing)):.1f}-{mib(max(drawing)):.1f} over {len(drawing)} runs; above an empty context "
                 f"{own:.1f} MiB, the empty context {mib(bare):.1f} MiB, {mib(min(empty)):.1f}-{mib(max(empty)):.1f})",
                 WINDOWED_GOAL, beyond <= WINDOWED_GOAL_MIB,
                 f"wardhopper {' '.join(args[:-2])} beside tools/empty-gl-context.c --triangle, "
                 f"{CONTEXT_RUNS} runs before and after")
    if len(memory) >= 2:
        first, last = memory[0], memory[-1]
        growth = mib(last[1] - first[1])
        figures.line(f"windowed resident memory, game minute {first[0]} and {last[0]}",
                     f"{mib(first[1]):.1f} MiB and {mib(last[1]):.1f} MiB ({growth:+.2f} MiB)", "flat: within 1 MiB",
                     abs(growth) <= 1.0)


def cpu_per_frame(game, work, figures, display, store, frames):
    # Two runs of the same start, one `frames` longer: the difference is the frames' own cost,
    # without start-up and shut-down; the same difference of wall time gives the frames shown per
    # second.
    lead = 120
    for size, threads, label, goal in (("540x960", None, "the game's drawing threads", 8.0),
                                       ("540x960", 0, "LP_NUM_THREADS=0", 8.0),
                                       ("1080x1920", None, "the game's drawing threads", 16.0)):
        cpu, wall = [], []
        for count in (lead, lead + frames):
            args = ["--autoplay", "--seed", "1", "--frames", str(count), "--size", size,
                    "--settings", copy_store(store, work, f"cpu-{size}-{threads}-{count}.db")]
            started = time.monotonic()
            _, _, _, usage, status = run_game(game, args, base_env(display, threads))
            wall.append(time.monotonic() - started)
            if status != 0:
                figures.unmeasurable(f"CPU per frame, {size}, {label}", f"the run ended with status {status}")
                break
            cpu.append(usage.ru_utime + usage.ru_stime)
        else:
            per_frame = (cpu[1] - cpu[0]) / frames * 1000.0
            figures.line(f"CPU per frame of the whole process, {size}, full city, autoplay, {label}",
                         f"{per_frame:.1f} ms (over {frames} frames)", f"at most {goal:.0f} ms", per_frame <= goal,
                         f"wardhopper --autoplay --size {size} --frames N, user+sys of N minus the first {lead}")
            shown = frames / (wall[1] - wall[0])
            # The loop paces itself to 60; a frame's worth of start-up noise in the two runs'
            # difference is allowed for.
            figures.line(f"frames shown per second, {size}, {label}", f"{shown:.1f}", "60 (at least 59.5)",
                         shown >= 59.5, "the same runs: frames over the wall time they added")


def heap_calls(game, build, work, figures, display, store, frames):
    library = os.path.join(build, "tools", "libheap-calls.so")
    if not os.access(library, os.R_OK):
        figures.unmeasurable("heap calls per frame", f"{library} is not built (cmake --build --preset ci "
                             "--target heap-calls)")
        return
    lead = 120
    counts = []
    for count in (lead, lead + frames):
        out = os.path.join(work, f"heap-{count}.txt")
        env = base_env(display)
        env["LD_PRELOAD"] = library
        env["HEAP_CALLS_OUT"] = out
        args = ["--autoplay", "--seed", "1", "--frames", str(count),
                "--settings", copy_store(store, work, f"heap-{count}.db")]
        _, _, _, _, status = run_game(game, args, env)
        m = HEAP_HITS.search(open(out).read()) if os.path.exists(out) else None
        if status != 0 or not m:
            figures.unmeasurable("heap calls per frame", f"the run ended with status {status}")
            return
        counts.append((int(m.group(2)), int(m.group(3))))
    allocations = (counts[1][0] - counts[0][0]) / frames
    frees = (counts[1][1] - counts[0][1]) / frames
    figures.line("heap allocations per frame of the whole process (the GL driver's), 540x960, autoplay",
                 f"{allocations:.0f} (and {frees:.0f} frees; over {frames} frames)",
                 f"at most {HEAP_CALLS_GOAL}, half of the 566 before", allocations <= HEAP_CALLS_GOAL,
                 "LD_PRELOAD=build/ci/tools/libheap-calls.so wardhopper --autoplay --frames N, N minus the "
                 f"first {lead}")


def city_growth(game, work, figures, seeds):
    """The hour with --check on 16 copies of the city beside the shipped city's hour, one seed after
    the other so both meet the same load, judged on the median of the per-seed ratios. The stores
    lie in memory where the system has a tmpfs: the disk's syncs are the disk's, not the city's
    (the shipped hour delivers more and so syncs more)."""
    name = "an hour of autoplay with --check, 16 copies of the city beside the shipped one"
    layout = os.path.join(work, "city16.json")
    made = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "tile-city.py"),
                           "--city", os.path.join(ROOT, "assets", "city.json"), "-o", layout],
                          capture_output=True, text=True)
    if made.returncode != 0:
        figures.unmeasurable(name, f"tools/tile-city.py failed: {made.stderr.strip()}")
        return
    stores = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else work
    walls = {"shipped": [], "16 copies": []}
    cpus = {"shipped": [], "16 copies": []}
    for seed in seeds:
        for city, extra in (("shipped", []), ("16 copies", ["--city", layout])):
            with tempfile.TemporaryDirectory(prefix="wardhopper-growth-", dir=stores) as where:
                report = os.path.join(where, "report.json")
                args = extra + ["--headless", "--autoplay", "--check", "--frames", str(60 * FRAMES_PER_MINUTE),
                                "--seed", str(seed), "--settings", os.path.join(where, "s.db"), "--report", report]
                started = time.monotonic()
                _, _, _, usage, status = run_game(game, args, base_env())
                wall = time.monotonic() - started
                if status != 0:
                    figures.unmeasurable(name, f"the {city} hour, seed {seed}, ended with status {status}")
                    return
            walls[city].append(wall)
            cpus[city].append(usage.ru_utime + usage.ru_stime)
    ratios = [big / small for big, small in zip(walls["16 copies"], walls["shipped"])]
    ratio = statistics.median(ratios)
    cpu_ratio = statistics.median(big / small for big, small in zip(cpus["16 copies"], cpus["shipped"]))
    seed_text = f"seeds {seeds[0]}-{seeds[-1]}" if len(seeds) > 1 else f"seed {seeds[0]}"
    figures.line(name, f"{ratio:.2f}x (median over {seed_text}; {min(ratios):.2f}-{max(ratios):.2f}x; "
                 f"{statistics.median(walls['16 copies']):.2f} s against {statistics.median(walls['shipped']):.2f} s; "
                 f"CPU {cpu_ratio:.2f}x)", "within 3x", ratio <= 3.0,
                 "wardhopper [--city city16.json] --headless --autoplay --check --frames 216000 --seed N")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "ci"), help="the build folder (build/ci)")
    parser.add_argument("--short", action="store_true", help="a few game minutes of each figure")
    parser.add_argument("--window-minutes", type=float, default=None,
                        help="minutes of windowed play at real time (3; --short 2)")
    parser.add_argument("--headless-minutes", type=int, default=None,
                        help="minutes of game time of headless autoplay (60; --short 3)")
    parser.add_argument("--only", choices=["city-growth", "windowed-memory", "cpu"], help="measure only this figure")
    options = parser.parse_args()

    game = os.path.join(options.build, "app", "wardhopper")
    if not os.access(game, os.X_OK):
        print(f"measure: {game} is not built (cmake --preset ci && cmake --build --preset ci)", file=sys.stderr)
        return 2
    headless_minutes = options.headless_minutes or (3 if options.short else 60)
    window_minutes = options.window_minutes or (2.0 if options.short else 3.0)
    cpu_frames = 600 if options.short else FRAMES_PER_MINUTE
    runs = 3 if options.short else 7

    figures = Figures()
    growth_seeds = [1, 2, 3] if options.short else [1, 2, 3, 4, 5]
    if options.only == "city-growth":
        with tempfile.TemporaryDirectory(prefix="wardhopper-measure-") as work:
            city_growth(game, work, figures, growth_seeds)
        return 2 if figures.unmeasured else 1 if figures.missed else 0
    if options.only in ("windowed-memory", "cpu"):
        with tempfile.TemporaryDirectory(prefix="wardhopper-measure-") as work:
            store = settled_store(game, work)
            try:
                with Display() as display:
                    if options.only == "windowed-memory":
                        windowed_memory(game, options.build, work, figures, display.name, store, window_minutes)
                    else:
                        cpu_per_frame(game, work, figures, display.name, store, cpu_frames)
            except Unmeasurable as e:
                figures.unmeasurable("windowed " + ("memory" if options.only == "windowed-memory" else "figures"), str(e))
        return 2 if figures.unmeasured else 1 if figures.missed else 0
    with tempfile.TemporaryDirectory(prefix="wardhopper-measure-") as work:
        city_growth(game, work, figures, growth_seeds)
        headless_memory(game, work, figures, headless_minutes)
        store = settled_store(game, work)
        try:
            with Display() as display:
                first_frame(game, work, figures, display.name, runs)
                windowed_memory(game, options.build, work, figures, display.name, store, window_minutes)
                cpu_per_frame(game, work, figures, display.name, store, cpu_frames)
                heap_calls(game, options.build, work, figures, display.name, store, 600)
        except Unmeasurable as e:
            figures.unmeasurable("windowed figures", str(e))
    if figures.unmeasured:
        return 2
    return 1 if figures.missed else 0


if __name__ == "__main__":
    sys.exit(main())
