#!/usr/bin/env python3
"""Shows a screenshot as players with the three common colour-vision deficiencies see it.

    tools/colour-vision.py SHOT.png -o SHEET.png        the picture and its three simulations
    tools/colour-vision.py --colours "#eb4d4d" "#2e6bd9" ...   how far apart colours stay

The simulations are the full-severity matrices of Machado, Oliveira and Fernandes (2009) for
protanopia, deuteranopia and tritanopia, applied in linear RGB (the screenshot's sRGB decoded
first, encoded again after). The sheet puts the original and the three simulations together,
each named under it (four in a row for a screenshot, two by two for a wide strip). With --colours it prints, for every pair of the given colours, the CIE76
colour difference in each vision and the smallest one; a pair under about 20 is hard to tell
apart at a glance. Needs Pillow and NumPy (Debian's python3-pil and python3-numpy, which
python3-matplotlib already brings).
"""
import argparse
import sys

MATRICES = {
    "protanopia": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
    "deuteranopia": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
    "tritanopia": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]],
}


def to_linear(np, srgb):
    return np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)


def to_srgb(np, linear):
    linear = np.clip(linear, 0.0, 1.0)
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def simulate(np, srgb, name):
    """sRGB values in 0..1 (any shape ending in 3) as seen with the named deficiency."""
    if name == "normal":
        return srgb
    return to_srgb(np, to_linear(np, srgb) @ np.array(MATRICES[name]).T)


def lab(np, srgb):
    lin = to_linear(np, srgb)
    xyz = lin @ np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]]).T
    xyz = xyz / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 216 / 24389, np.cbrt(xyz), (24389 / 27 * xyz + 16) / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], axis=-1)


def parse_colour(text):
    text = text.strip().lstrip("#")
    if len(text) != 6:
        raise ValueError(f"{text!r}: give colours as #rrggbb")
    return [int(text[i:i + 2], 16) / 255 for i in (0, 2, 4)]


def compare(np, colours):
    values = np.array([parse_colour(c) for c in colours])
    visions = ["normal", *MATRICES]
    worst = None
    for i in range(len(colours)):
        for j in range(i + 1, len(colours)):
            row = []
            for v in visions:
                a, b = lab(np, simulate(np, values[[i, j]], v))
                row.append(float(np.linalg.norm(a - b)))
            print(f"{colours[i]} / {colours[j]}: " + ", ".join(f"{v} {d:.0f}" for v, d in zip(visions, row)))
            worst = min(row) if worst is None else min(worst, min(row))
    print(f"smallest difference: {worst:.0f}")
    return 0


def sheet(np, image_module, draw_module, path, out):
    try:
        picture = image_module.open(path).convert("RGB")
    except OSError as e:
        print(f"{path}: cannot read it as a picture ({e})", file=sys.stderr)
        return 1
    srgb = np.asarray(picture, dtype=np.float64) / 255.0
    names = ["normal", *MATRICES]
    w, h = picture.size
    caption = 28
    # Tall pictures (screenshots) side by side; wide ones (a strip of crops) two by two.
    columns = 4 if h >= w else 2
    rows = len(names) // columns
    result = image_module.new("RGB", (w * columns, (h + caption) * rows), "white")
    draw = draw_module.Draw(result)
    for i, name in enumerate(names):
        x, y = (i % columns) * w, (i // columns) * (h + caption)
        seen = (simulate(np, srgb, name) * 255.0 + 0.5).astype(np.uint8)
        result.paste(image_module.fromarray(seen), (x, y))
        draw.text((x + 8, y + h + 8), name, fill="black")
    result.save(out)
    print(f"wrote {out}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("picture", nargs="?", help="a PNG screenshot")
    parser.add_argument("-o", "--output", help="where to write the sheet (default: PICTURE-vision.png)")
    parser.add_argument("--colours", nargs="+", metavar="#RRGGBB", help="compare colours instead of a picture")
    args = parser.parse_args()
    try:
        import numpy as np
    except ImportError:
        print("needs NumPy: apt-get install python3-numpy", file=sys.stderr)
        return 2
    if args.colours:
        try:
            return compare(np, args.colours)
        except ValueError as e:
            print(e, file=sys.stderr)
            return 1
    if not args.picture:
        parser.error("give a picture or --colours")
    try:
        from PIL import Image, ImageDraw
    except ImportError:
        print("needs Pillow: apt-get install python3-pil", file=sys.stderr)
        return 2
    out = args.output or args.picture.rsplit(".", 1)[0] + "-vision.png"
    return sheet(np, Image, ImageDraw, args.picture, out)


if __name__ == "__main__":
    sys.exit(main())
