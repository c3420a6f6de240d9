#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""Render every PNG under assets/ from the SVG sources in assets/src/.

    /usr/bin/python3 assets/render.py [--out DIR]

Needs rsvg-convert (librsvg2-bin), pngquant, and Python 3 with PIL and numpy.
The output is byte-for-byte reproducible: quantiser settings are fixed,
pngquant runs single-threaded, and the final PNGs are written by PIL with no
text, time or physical-size chunks.

The three eating frames come from one source (src/frames.svg): each pose is
a group that a small stylesheet switches on.  They are quantised together
with one palette and no dithering, so every pixel they share maps to the
same palette index in all three files.
"""

import argparse
import io
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, "src")

POSES = ("pose0", "pose1", "pose2")
HICOLOR_SIZES = (16, 32, 48, 64, 128, 256)


def rsvg(svg, width, height, css=None):
    """Render an SVG file to an RGBA numpy array of the given size."""
    with tempfile.TemporaryDirectory() as tmp:
        cmd = ["rsvg-convert", "-w", str(width), "-h", str(height)]
        if css is not None:
            css_path = os.path.join(tmp, "pose.css")
            with open(css_path, "w", encoding="ascii") as f:
                f.write(css)
            cmd += ["-s", css_path]
        out = os.path.join(tmp, "out.png")
        subprocess.run(cmd + ["-o", out, os.path.join(SRC, svg)], check=True)
        with Image.open(out) as im:
            return np.array(im.convert("RGBA"))


def pngquant(rgba, dither):
    """Quantise an RGBA array to at most 256 colours; return a P-mode image."""
    buf = io.BytesIO()
    Image.fromarray(rgba, "RGBA").save(buf, format="PNG")
    cmd = ["pngquant", "--speed", "1", "--strip", "256", "-"]
    if not dither:
        cmd.insert(1, "--nofs")
    env = dict(os.environ, OMP_NUM_THREADS="1")
    res = subprocess.run(cmd, input=buf.getvalue(), stdout=subprocess.PIPE, check=True, env=env)
    im = Image.open(io.BytesIO(res.stdout))
    im.load()
    return im


def save_indexed(im, path, keep_alpha, ncolours=None):
    """Write a P-mode image with only IHDR, PLTE, (tRNS,) IDAT, IEND.

    The palette is cut to the entries in use, or to `ncolours` entries when
    several files must share it."""
    assert im.mode == "P"
    index = np.array(im)
    out = Image.fromarray(index, "P")
    if ncolours is None:
        ncolours = int(index.max()) + 1
    palette = im.getpalette()[: 3 * ncolours]
    out.putpalette(palette)
    kwargs = {}
    if keep_alpha:
        trns = im.info.get("transparency")
        if isinstance(trns, int):
            trns = bytes(255 if i != trns else 0 for i in range(ncolours))
        if trns is None:
            raise RuntimeError(f"{path}: quantiser dropped the transparency")
        kwargs["transparency"] = bytes(trns[:ncolours])
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out.save(path, format="PNG", optimize=False, compress_level=9, **kwargs)


def flatten(rgba):
    """Composite over white and drop alpha (the opaque pictures)."""
    a = rgba[..., 3:4].astype(np.float64) / 255.0
    rgb = rgba[..., :3].astype(np.float64) * a + 255.0 * (1.0 - a)
    out = np.empty_like(rgba)
    out[..., :3] = np.rint(rgb).astype(np.uint8)
    out[..., 3] = 255
    return out


def render_frames(out_dir, size, suffix):
    renders = []
    for pose in POSES:
        css = "".join(f"#{p}{{display:none}}" for p in POSES if p != pose)
        css += f"#{pose}{{display:inline}}"
        renders.append(flatten(rsvg("frames.svg", size, size, css)))
    # One palette for all three: quantise them stacked, then cut apart.
    sheet = pngquant(np.concatenate(renders, axis=0), dither=False)
    ncolours = int(np.array(sheet).max()) + 1
    for i in range(len(POSES)):
        part = sheet.crop((0, i * size, size, (i + 1) * size))
        part.putpalette(sheet.getpalette())
        path = os.path.join(out_dir, f"frame{i}{suffix}.png")
        save_indexed(part, path, keep_alpha=False, ncolours=ncolours)


def render_icon(svg, size, path):
    save_indexed(pngquant(rsvg(svg, size, size), dither=False), path, keep_alpha=True)


SCALABLE_ICON = os.path.join("icons", "hicolor", "scalable", "apps", "nupera-bench.svg")


def icon_source(size):
    """Small sizes have their own pixel-fitted drawings."""
    if size <= 16:
        return os.path.join(SRC, "icon-16.svg")
    if size <= 32:
        return os.path.join(SRC, "icon-32.svg")
    return os.path.join(HERE, SCALABLE_ICON)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=HERE, help="output folder (default: assets/)")
    args = ap.parse_args(argv)
    out = args.out

    render_frames(out, 224, "")
    render_frames(out, 448, "@2x")

    for size in HICOLOR_SIZES:
        path = os.path.join(out, "icons", "hicolor", f"{size}x{size}", "apps", "nupera-bench.png")
        render_icon(icon_source(size), size, path)
    render_icon(icon_source(32), 32, os.path.join(out, "icon.png"))

    for scale, suffix in ((1, ""), (2, "@2x")):
        banner = flatten(rsvg("banner.svg", 200 * scale, 120 * scale))
        save_indexed(
            pngquant(banner, dither=False),
            os.path.join(out, f"version_banner{suffix}.png"),
            keep_alpha=False,
        )
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
