#!/usr/bin/env python3
"""tools/play-by-steps.py grows a recording the game plays back as a finger's play.

  play_by_steps_test.py PATH/TO/play-by-steps.py PATH/TO/wardhopper

A first run is started, "TAP TO PLAY" tapped and the joystick dragged; the game then replays the
file without a complaint, for exactly the frames the moves made, and the paramedic ends away from
where he began (the touches reached the game as a finger's). Taking a move back gives back the
file as it was before it. The picture of the last frame is written where GL can draw offscreen;
without it that part is skipped (status 77).
"""
import os
import subprocess
import sys
import tempfile

TOOL, GAME = sys.argv[1], sys.argv[2]
failures = []


def run(*args, ok=True):
    done = subprocess.run([sys.executable, TOOL, "--game", GAME, *args], capture_output=True, text=True)
    if ok and done.returncode != 0:
        failures.append(f"{' '.join(args)}: status {done.returncode}\n{done.stdout}{done.stderr}")
    return done


def paramedic(trace_line):
    words = trace_line.split()
    at = words.index("paramedic")
    return [float(w) for w in words[at + 1: at + 4]]


with tempfile.TemporaryDirectory() as folder:
    rec = os.path.join(folder, "play.rec")
    run("--no-shot", "new", rec, "--seed", "5")
    # Wait for the title, tap its button, then hold the joystick forward for a second and a half.
    run("--no-shot", "wait", rec, "1")
    run("--no-shot", "tap", rec, "270", "738", "--then", "1")
    run("--no-shot", "drag", rec, "270", "750", "0", "-100", "1.5")
    with open(rec, encoding="utf-8") as f:
        before_wait = f.read()
    run("--no-shot", "wait", rec, "0.5")
    run("--no-shot", "undo", rec)
    with open(rec, encoding="utf-8") as f:
        if f.read() != before_wait:
            failures.append("undo did not give back the file as it was before the last move")
    if run("--no-shot", "drag", rec, "600", "10", "0", "0", "1", ok=False).returncode != 2:
        failures.append("a finger off the screen was taken")

    # 60 + (5 + 1 + 60) + (90 + 1) frames.
    frames = 60 + 66 + 91
    listing = run("--no-shot", "moves", rec).stdout
    if f"{frames} frames" not in listing or "3: drag 270 750 by 0 -100 for 1.5 s" not in listing:
        failures.append(f"the moves listed are not the moves made:\n{listing}")
    trace = os.path.join(folder, "play.trace")
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"))
    replay = subprocess.run([GAME, "--replay", rec, "--trace", trace, "--log-level", "warning"],
                            capture_output=True, text=True, env=env)
    if replay.returncode != 0:
        failures.append(f"the game refused the recording: {replay.stderr}")
    else:
        with open(trace, encoding="utf-8") as f:
            lines = [line for line in f if "paramedic" in line]
        if len(lines) + 1 != frames:
            failures.append(f"the replay ran {len(lines) + 1} frames, not {frames}")
        start, end = paramedic(lines[0]), paramedic(lines[-1])
        moved = sum((a - b) ** 2 for a, b in zip(start, end)) ** 0.5
        if moved < 1.0:
            failures.append(f"the paramedic moved {moved:.2f} m under a second and a half of joystick")

    shot = run("--out", os.path.join(folder, "last.png"), "shot", rec, ok=False)
    skipped = shot.returncode != 0 and "cannot open a window" in shot.stderr
    if not skipped:
        if shot.returncode != 0 or f"frame {frames - 1}," not in shot.stdout:
            failures.append(f"no picture of the last frame: {shot.stdout}{shot.stderr}")
        elif os.path.getsize(os.path.join(folder, "last.png")) < 1000:
            failures.append("the picture of the last frame is empty")

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
if skipped:
    print("skipped the picture: no offscreen GL here")
    sys.exit(77)
print("ok")
