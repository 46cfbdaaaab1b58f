#!/usr/bin/env python3
"""Play the game one move at a time, with the game waiting between moves.

A person who cannot play in real time (or who wants to think over each move) grows a recording in
the game's own replay format (README, "Reports, checks, recordings and replays"), one touch at a
time, and looks at the frame each move ends on:

    tools/play-by-steps.py new  REC --seed 31              a fresh first run (tutorial included)
    tools/play-by-steps.py tap  REC X Y                    a finger taps X,Y (a button seen there)
    tools/play-by-steps.py drag REC X Y DX DY SECONDS      a finger lands on X,Y, slides by DX,DY
                                                           (in a sixth of a second), stays there
                                                           and is lifted SECONDS after it landed
    tools/play-by-steps.py wait REC SECONDS                no finger on the screen
    tools/play-by-steps.py shot REC [--out PNG]            the picture of the last frame again
    tools/play-by-steps.py undo REC                        takes the last move back (a typing slip)
    tools/play-by-steps.py moves REC                       lists the moves made

X and Y are pixels from the top-left of the screenshot, as the picture shows them (the recording
counts from the bottom-left). Every move is written into the recording as a `# move N: ...`
comment, which the game skips, before its frames; then the game replays the whole recording with
`--replay REC --screenshot PNG --frames N`, which draws only the last frame, and the tool prints
the PNG's path (REC's name with .png, or --out), the frame and the game time (--no-shot leaves
the picture out, to type several moves at once).

The touches are a finger's (source `finger`), one at a time; the steps are 1/60 s, like a phone at
60 frames a second. The recording is an ordinary replay: `wardhopper --replay REC --report R.json`
gives its report, and `--replay REC --window` shows it played.

Environment: WARDHOPPER (or --game) names the game, by default build/ci/app/wardhopper; the
screenshots need an offscreen GL (SDL_VIDEODRIVER=offscreen, set here when unset).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

STEP = 1.0 / 60.0
STEP_TEXT = "0.0166666675"  # 1/60 as the recorder writes a float step
SLIDE_FRAMES = 10  # a finger's slide from where it lands to where it holds
TAP_FRAMES = 5  # a tap: down for 5 frames (about 80 ms)
DEVICE, FINGER = 1, 0
MOVE_COMMENT = re.compile(r"^# move (\d+): (.*)$")
FRAME_LINE = re.compile(r"^(\d+) ")

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_GAME = os.path.join(HERE, "..", "build", "ci", "app", "wardhopper")


def fail(message):
    sys.stderr.write("play-by-steps: %s\n" % message)
    sys.exit(2)


def game_path(args):
    game = args.game or os.environ.get("WARDHOPPER") or DEFAULT_GAME
    if not os.access(game, os.X_OK):
        fail("no game at %s (build it, or name it with --game or WARDHOPPER)" % game)
    return game


def read_lines(rec):
    try:
        with open(rec, encoding="utf-8") as f:
            return f.read().splitlines()
    except OSError as e:
        fail("cannot read %s: %s" % (rec, e.strerror))


def head_screen(lines):
    for line in lines:
        parts = line.split()
        if len(parts) == 3 and parts[0] == "screen":
            return int(parts[1]), int(parts[2])
    fail("the recording has no 'screen W H' line")


def frame_count(lines):
    """Frames recorded: one more than the last frame with a step line."""
    last = -1
    for line in lines:
        parts = line.split()
        if len(parts) == 3 and parts[1] == "step" and parts[0].isdigit():
            last = int(parts[0])
    return last + 1


def moves(lines):
    return [(int(m.group(1)), m.group(2)) for m in map(MOVE_COMMENT.match, lines) if m]


def write_lines(rec, lines):
    tmp = rec + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, rec)


def touch(frame, phase, x, y, height):
    # The recording counts from the bottom-left; the picture from the top-left.
    return "%d touch %s finger %d %d %.9g %.9g" % (frame, phase, DEVICE, FINGER, x, height - y)


def steps(first, count):
    return ["%d step %s" % (first + i, STEP_TEXT) for i in range(count)]


def frames_of(seconds):
    if not (0 < seconds <= 60):
        fail("a move lasts more than 0 and at most 60 seconds, not %g" % seconds)
    return max(1, round(seconds / STEP))


def inside(x, y, width, height):
    if not (0 <= x < width and 0 <= y < height):
        fail("%g,%g is off the %dx%d screen" % (x, y, width, height))


def new(args):
    if os.path.exists(args.rec) and not args.force:
        fail("%s exists; --force starts it again" % args.rec)
    game = game_path(args)
    # The head is the one the game writes for a first run: a fresh settings file, recorded for
    # a frame, everything but that frame kept.
    with tempfile.TemporaryDirectory() as tmp:
        rec = os.path.join(tmp, "head.rec")
        cmd = [game, "--headless", "--frames", "1", "--seed", str(args.seed), "--size", args.size,
               "--settings", os.path.join(tmp, "fresh.db"), "--record", rec, "--log-level", "warning"]
        run = subprocess.run(cmd, capture_output=True, text=True)
        if run.returncode != 0:
            fail("the game did not start: %s" % run.stderr.strip())
        head = [line for line in read_lines(rec) if not FRAME_LINE.match(line)]
    head.insert(1, "# played with tools/play-by-steps.py: a person's moves, each decided from the last frame's picture")
    write_lines(args.rec, head)
    print("%s: a first run, seed %d, %s" % (args.rec, args.seed, args.size))
    shoot(args, head)


def append_move(args, description, body):
    lines = read_lines(args.rec)
    number = len(moves(lines)) + 1
    width, height = head_screen(lines)
    first = frame_count(lines)
    new_lines = body(first, width, height)
    write_lines(args.rec, lines + ["# move %d: %s" % (number, description)] + new_lines)
    shoot(args, read_lines(args.rec))


def tap(args):
    def body(first, width, height):
        inside(args.x, args.y, width, height)
        after = frames_of(args.then) if args.then > 0 else 0
        out = [touch(first, "begin", args.x, args.y, height)]
        out += steps(first, TAP_FRAMES)
        out.append(touch(first + TAP_FRAMES, "end", args.x, args.y, height))
        out += steps(first + TAP_FRAMES, 1 + after)
        return out

    append_move(args, "tap %g %g then %g s" % (args.x, args.y, args.then), body)


def drag(args):
    def body(first, width, height):
        inside(args.x, args.y, width, height)
        total = frames_of(args.seconds)
        slide = min(SLIDE_FRAMES, max(total - 1, 1))
        out = []
        for i in range(total):
            f = first + i
            if i == 0:
                out.append(touch(f, "begin", args.x, args.y, height))
            elif i <= slide:
                t = i / slide
                x = min(max(args.x + args.dx * t, 0), width - 1)
                y = min(max(args.y + args.dy * t, 0), height - 1)
                out.append(touch(f, "move", x, y, height))
            out.append("%d step %s" % (f, STEP_TEXT))
        x = min(max(args.x + args.dx, 0), width - 1)
        y = min(max(args.y + args.dy, 0), height - 1)
        f = first + total
        out.append(touch(f, "end", x, y, height))
        out.append("%d step %s" % (f, STEP_TEXT))
        return out

    append_move(args, "drag %g %g by %g %g for %g s" % (args.x, args.y, args.dx, args.dy, args.seconds), body)


def wait(args):
    append_move(args, "wait %g s" % args.seconds, lambda first, w, h: steps(first, frames_of(args.seconds)))


def undo(args):
    lines = read_lines(args.rec)
    found = [i for i, line in enumerate(lines) if MOVE_COMMENT.match(line)]
    if not found:
        fail("no move to take back")
    print("took back: %s" % lines[found[-1]][2:])
    lines = lines[: found[-1]]
    write_lines(args.rec, lines)
    shoot(args, lines)


def list_moves(args):
    lines = read_lines(args.rec)
    for number, text in moves(lines):
        print("%d: %s" % (number, text))
    frames = frame_count(lines)
    print("%d frames, %.1f s of game time" % (frames, frames * STEP))


def shoot(args, lines):
    frames = frame_count(lines)
    if args.no_shot:
        print("%s: %d frames, %d moves" % (args.rec, frames, len(moves(lines))))
        return
    out = args.out or os.path.splitext(args.rec)[0] + ".png"
    if frames == 0:
        print("no frames yet: make the first move")
        return
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    cmd = [game_path(args), "--replay", args.rec, "--screenshot", out, "--frames", str(frames),
           "--log-level", "warning"]
    run = subprocess.run(cmd, capture_output=True, text=True, env=env)
    if run.returncode != 0:
        fail("the replay failed (status %d): %s" % (run.returncode, (run.stderr + run.stdout).strip()))
    seconds = frames * STEP
    print("%s: frame %d, game time %d:%04.1f, %d moves" % (out, frames - 1, seconds // 60, seconds % 60,
                                                          len(moves(lines))))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", help="the game's executable (default: WARDHOPPER or build/ci/app/wardhopper)")
    parser.add_argument("--out", help="where the picture goes (default: REC with .png)")
    parser.add_argument("--no-shot", action="store_true", help="grow the recording without drawing its last frame")
    sub = parser.add_subparsers(dest="command", required=True)

    p = sub.add_parser("new", help="start a first run from a fresh settings file")
    p.add_argument("rec")
    p.add_argument("--seed", type=int, required=True)
    p.add_argument("--size", default="540x960", help="screen WxH (default 540x960)")
    p.add_argument("--force", action="store_true", help="start again over an existing recording")
    p.set_defaults(run=new)

    p = sub.add_parser("tap", help="tap a point")
    p.add_argument("rec")
    p.add_argument("x", type=float)
    p.add_argument("y", type=float)
    p.add_argument("--then", type=float, default=0.5, help="seconds with no finger after the tap (default 0.5)")
    p.set_defaults(run=tap)

    p = sub.add_parser("drag", help="press, slide, hold, release")
    p.add_argument("rec")
    for name in ("x", "y", "dx", "dy", "seconds"):
        p.add_argument(name, type=float)
    p.set_defaults(run=drag)

    p = sub.add_parser("wait", help="let time pass with no finger down")
    p.add_argument("rec")
    p.add_argument("seconds", type=float)
    p.set_defaults(run=wait)

    p = sub.add_parser("shot", help="the picture of the last frame")
    p.add_argument("rec")
    p.set_defaults(run=lambda a: shoot(a, read_lines(a.rec)))

    p = sub.add_parser("undo", help="take the last move back")
    p.add_argument("rec")
    p.set_defaults(run=undo)

    p = sub.add_parser("moves", help="list the moves")
    p.add_argument("rec")
    p.set_defaults(run=list_moves)

    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
