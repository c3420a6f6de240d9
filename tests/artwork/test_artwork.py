#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""Checks on the rendered artwork in assets/.

Run with /usr/bin/python3 tests/artwork/test_artwork.py [TestClass ...]
Needs Python 3 with PIL and numpy; the re-render check also needs
rsvg-convert and pngquant, and fails without them. It judges a fresh render
by what a person sees (the same pose, outlines and colours), not by one
renderer's bytes.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
RENDER = os.path.join(ASSETS, "render.py")

HICOLOR = {s: f"icons/hicolor/{s}x{s}/apps/nupera-bench.png" for s in (16, 32, 48, 64, 128, 256)}

# name -> (width, height, has transparency)
PNGS = {
    "frame0.png": (224, 224, False),
    "frame1.png": (224, 224, False),
    "frame2.png": (224, 224, False),
    "frame0@2x.png": (448, 448, False),
    "frame1@2x.png": (448, 448, False),
    "frame2@2x.png": (448, 448, False),
    "icon.png": (32, 32, True),
    "version_banner.png": (200, 120, False),
    "version_banner@2x.png": (400, 240, False),
}
PNGS.update({path: (s, s, True) for s, path in HICOLOR.items()})

FRAMES_1X = ("frame0.png", "frame1.png", "frame2.png")
FRAMES_2X = ("frame0@2x.png", "frame1@2x.png", "frame2@2x.png")

# Only the hand, the spoon, the mouth and the bite lettering may change
# between frames; they all stay inside this box (1x pixels, inclusive).
CHANGE_BOX = (0, 107, 135, 223)  # x0, y0, x1, y1: below the eyes, left of her right cheek

# The program draws the result line in black over rows 184..216.
BAND_ROWS = (184, 216)
MIN_BAND_CONTRAST = 7.0

SCALABLE_ICON = os.path.join(ASSETS, "icons/hicolor/scalable/apps/nupera-bench.svg")


def load(name):
    return Image.open(os.path.join(ASSETS, name))


def rgba_file(path):
    with Image.open(path) as im:
        return np.array(im.convert("RGBA"))


def rgba(name):
    return rgba_file(os.path.join(ASSETS, name))


def relative_luminance(rgb):
    """WCAG 2 relative luminance of an (..., 3) uint8 array."""
    c = rgb.astype(np.float64) / 255.0
    lin = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin @ np.array([0.2126, 0.7152, 0.0722])


def contrast_with_black(luminance):
    return (luminance + 0.05) / 0.05


def diff_bbox(a, b):
    """Inclusive (x0, y0, x1, y1) of pixels that differ, or None."""
    ys, xs = np.nonzero(np.any(a != b, axis=-1))
    if len(xs) == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())


def box_downscale(img, factor):
    h, w, c = img.shape
    f = img.astype(np.float64).reshape(h // factor, factor, w // factor, factor, c)
    return f.mean(axis=(1, 3))


class FileFormatTest(unittest.TestCase):
    def test_size_and_indexed_palette(self):
        for name, (w, h, _) in PNGS.items():
            with self.subTest(name=name), load(name) as im:
                self.assertEqual(im.format, "PNG")
                self.assertEqual(im.size, (w, h))
                self.assertEqual(im.mode, "P", "must be an 8-bit indexed PNG")
                palette = im.getpalette()
                self.assertLessEqual(len(palette) // 3, 256)
                index = np.array(im)
                self.assertLess(int(index.max()), len(palette) // 3,
                                "pixels refer past the end of the palette")

    def test_transparency_only_where_wanted(self):
        for name, (_, _, transparent) in PNGS.items():
            with self.subTest(name=name), load(name) as im:
                self.assertEqual("transparency" in im.info, transparent)

    def test_no_metadata_chunks(self):
        # Reproducible files: nothing that changes with the date or the tool.
        for name in PNGS:
            with self.subTest(name=name), load(name) as im:
                im.load()
                self.assertFalse(set(im.info) & {"time", "text", "dpi", "gamma", "icc_profile"},
                                 sorted(im.info))

    def test_scalable_icon_is_svg(self):
        with open(SCALABLE_ICON, encoding="utf-8") as f:
            head = f.read(2000)
        self.assertIn("<svg", head)
        self.assertIn('viewBox="0 0 256 256"', head)


class IconTest(unittest.TestCase):
    def test_corners_transparent_and_middle_opaque(self):
        for name in ["icon.png"] + list(HICOLOR.values()):
            with self.subTest(name=name):
                a = rgba(name)[..., 3]
                n = a.shape[0]
                k = max(1, n // 16)  # a corner patch that grows with the size
                for corner in (a[:k, :k], a[:k, -k:], a[-k:, :k], a[-k:, -k:]):
                    self.assertEqual(int(corner.max()), 0, "corner not transparent")
                self.assertEqual(int(a[n // 4:3 * n // 4, n // 4:3 * n // 4].max()), 255,
                                 "no opaque drawing in the middle")
                self.assertGreater(float((a == 255).mean()), 0.2, "icon is mostly empty")

    def test_icon_png_is_the_32px_hicolor_icon(self):
        np.testing.assert_array_equal(rgba("icon.png"), rgba(HICOLOR[32]))

    def test_small_sizes_are_not_plain_shrinks(self):
        # 16 and 32 come from their own drawings: they must use crisp,
        # mostly fully opaque or fully clear pixels.
        for size in (16, 32):
            with self.subTest(size=size):
                a = rgba(HICOLOR[size])[..., 3]
                partial = float(((a > 0) & (a < 255)).mean())
                self.assertLess(partial, 0.12, "too many half-transparent edge pixels")


class FramesTest(unittest.TestCase):
    def check_frames(self, names, scale):
        frames = [rgba(n) for n in names]
        x0, y0, x1, y1 = (v * scale for v in CHANGE_BOX)
        x1, y1 = x1 + scale - 1, y1 + scale - 1
        for i in range(len(frames)):
            for j in range(i + 1, len(frames)):
                with self.subTest(pair=(names[i], names[j])):
                    bbox = diff_bbox(frames[i], frames[j])
                    self.assertIsNotNone(bbox, "frames are identical")
                    bx0, by0, bx1, by1 = bbox
                    self.assertTrue(x0 <= bx0 and y0 <= by0 and bx1 <= x1 and by1 <= y1,
                                    f"frames differ at {bbox}, outside {(x0, y0, x1, y1)}")

    def test_frames_change_only_inside_box(self):
        self.check_frames(FRAMES_1X, 1)

    def test_2x_frames_change_only_inside_box(self):
        self.check_frames(FRAMES_2X, 2)

    def test_frames_share_one_palette(self):
        for names in (FRAMES_1X, FRAMES_2X):
            palettes = []
            for n in names:
                with load(n) as im:
                    palettes.append(im.getpalette())
            with self.subTest(names=names):
                self.assertEqual(palettes[0], palettes[1])
                self.assertEqual(palettes[0], palettes[2])

    def test_result_band_is_light(self):
        r0, r1 = BAND_ROWS
        for scale, names in ((1, FRAMES_1X), (2, FRAMES_2X)):
            for n in names:
                with self.subTest(frame=n):
                    band = rgba(n)[r0 * scale:(r1 + 1) * scale, :, :3]
                    lum = relative_luminance(band)
                    dark = float(np.percentile(lum, 5))
                    ratio = contrast_with_black(dark)
                    self.assertGreaterEqual(ratio, MIN_BAND_CONTRAST,
                                            f"black on the band's darkest 5%: {ratio:.1f}:1")
                    # The right two-thirds carry most of the digits.
                    right = lum[:, lum.shape[1] // 3:]
                    self.assertGreaterEqual(contrast_with_black(float(np.percentile(right, 5))),
                                            MIN_BAND_CONTRAST)

    def test_frame_has_a_white_background(self):
        # Top corners are background: white or the pale lettering.
        for n in FRAMES_1X:
            with self.subTest(frame=n):
                img = rgba(n)[..., :3]
                for patch in (img[:12, :12], img[:12, -12:]):
                    self.assertGreaterEqual(int(patch.min()), 200)
                    self.assertEqual(int(patch.max()), 255)


class HighDensityTest(unittest.TestCase):
    PAIRS = [(f"frame{i}@2x.png", f"frame{i}.png") for i in range(3)] + [
        ("version_banner@2x.png", "version_banner.png"),
    ] + [(HICOLOR[s * 2], HICOLOR[s]) for s in (64, 128)]

    def test_2x_matches_1x_when_scaled_down(self):
        for big, small in self.PAIRS:
            with self.subTest(pair=(big, small)):
                a = rgba(big).astype(np.float64)
                b = rgba(small).astype(np.float64)
                self.assertEqual(a.shape[:2], (b.shape[0] * 2, b.shape[1] * 2))
                # Premultiply so colours under clear pixels do not count.
                for img in (a, b):
                    img[..., :3] *= img[..., 3:4] / 255.0
                diff = np.abs(box_downscale(a, 2) - b)
                self.assertLess(float(diff.mean()), 4.0)
                self.assertLess(float(np.percentile(diff, 99)), 64.0)


# How alike a fresh render must be to the committed picture. Renderers differ in how much of a
# pixel an edge covers, and the quantiser in which colours it picks: librsvg 2.54 with pngquant
# 2.17 (Debian 12) gives the committed bytes; librsvg 2.60 with pngquant 2.18 (Debian 13)
# changes 12.5 % of frame0's values, by up to 27 (42 in the banner at 2x), all along outlines.
# A person sees each pixel with its neighbours: blurred over 3x3 pixels (weights 1-2-1) and
# premultiplied (a colour under a clear pixel does not count), Debian 13's renders differ by at
# most 12 a value (frame2@2x) and by 0.4 on average (frame2). A wrong picture differs by far
# more there: a pixel to the side, 105 at least; a small block inverted, 115; another pose, 199.
# So at most 24 a value: twice the renderers' worst, a quarter of the nearest fault. A faint
# change over a wide area is bounded by the mean, at most 1.5: the commonest colour changed to
# another averages 2.6 at least, another pose 3.4, a shift 3.9.
LIKENESS_BLUR = (1.0, 2.0, 1.0)
MAX_BLURRED_DIFFERENCE = 24.0
MAX_MEAN_BLURRED_DIFFERENCE = 1.5


def blurred(rgba_array):
    """The picture premultiplied and blurred over each pixel's 3x3 neighbourhood, as floats."""
    img = rgba_array.astype(np.float64)
    img[..., :3] *= img[..., 3:4] / 255.0
    weights = np.array(LIKENESS_BLUR) / sum(LIKENESS_BLUR)
    radius = len(weights) // 2
    for axis in (0, 1):
        pad = [(radius, radius) if a == axis else (0, 0) for a in range(img.ndim)]
        padded = np.pad(img, pad, mode="edge")
        n = img.shape[axis]
        img = sum(w * np.take(padded, range(i, i + n), axis=axis) for i, w in enumerate(weights))
    return img


def unlikeness(a, b):
    """Why two RGBA pictures do not look alike, or None when they do."""
    if a.shape != b.shape:
        return f"sizes differ: {a.shape} against {b.shape}"
    diff = np.abs(blurred(a) - blurred(b)).max(axis=-1)
    worst, mean = float(diff.max()), float(diff.mean())
    if worst > MAX_BLURRED_DIFFERENCE or mean > MAX_MEAN_BLURRED_DIFFERENCE:
        y, x = np.unravel_index(int(diff.argmax()), diff.shape)
        return (f"blurred, they differ by up to {worst:.1f} (at x={x}, y={y}; at most"
                f" {MAX_BLURRED_DIFFERENCE:g}) and by {mean:.2f} on average (at most"
                f" {MAX_MEAN_BLURRED_DIFFERENCE:g})")
    return None


class ReproducibleTest(unittest.TestCase):
    """What assets/render.py makes of the SVG sources looks like the committed pictures."""

    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in ("rsvg-convert", "pngquant") if shutil.which(tool) is None]
        if missing:
            raise AssertionError(f"cannot re-render the artwork without {', '.join(missing)}"
                                 " (scripts/install-deps --test installs them)")
        cls.tmp = tempfile.TemporaryDirectory()
        subprocess.run([sys.executable, RENDER, "--out", cls.tmp.name], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def fresh(self, name):
        return rgba_file(os.path.join(self.tmp.name, name))

    def test_committed_pngs_look_like_a_fresh_render(self):
        for name in PNGS:
            with self.subTest(name=name):
                fresh_path = os.path.join(self.tmp.name, name)
                self.assertTrue(os.path.exists(fresh_path), "render script did not write it")
                with Image.open(fresh_path) as fresh:
                    self.assertEqual(fresh.mode, "P")
                self.assertIsNone(unlikeness(self.fresh(name), rgba(name)))

    def test_render_writes_nothing_unexpected(self):
        written = set()
        for root, _, files in os.walk(self.tmp.name):
            for f in files:
                written.add(os.path.relpath(os.path.join(root, f), self.tmp.name))
        self.assertEqual(written, set(PNGS))

    def test_another_pose_is_told_apart(self):
        for frames in (FRAMES_1X, FRAMES_2X):
            for i, kept in enumerate(frames):
                for fresh in frames[:i] + frames[i + 1:]:
                    with self.subTest(kept=kept, fresh=fresh):
                        self.assertIsNotNone(unlikeness(self.fresh(fresh), rgba(kept)))

    def test_a_damaged_picture_is_told_apart(self):
        def inverted_block(img):
            # Twice the blur's reach: a few pixels that a person sees at once.
            h, w = img.shape[:2]
            y, x, side = h // 2, w // 2, max(2, w // 32)
            img[y:y + side, x:x + side, :3] = 255 - img[y:y + side, x:x + side, :3]

        def shifted_right(img):
            img[:, 1:] = img[:, :-1].copy()

        def shifted_down(img):
            img[1:] = img[:-1].copy()

        def most_used_colour_swapped(img):
            # The commonest colour but the white background: the hair, the uniform.
            opaque = img[img[..., 3] == 255][:, :3]
            colours, counts = np.unique(opaque, axis=0, return_counts=True)
            counts[np.all(colours == 255, axis=1)] = 0
            colour = colours[counts.argmax()]
            where = np.all(img[..., :3] == colour, axis=-1) & (img[..., 3] == 255)
            img[where, :3] = colour[[1, 2, 0]]

        damages = (inverted_block, shifted_right, shifted_down, most_used_colour_swapped)
        for name in PNGS:
            for damage in damages:
                with self.subTest(name=name, damage=damage.__name__):
                    damaged = self.fresh(name)
                    damage(damaged)
                    self.assertIsNotNone(unlikeness(damaged, rgba(name)))


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    from unittest_summary import run_and_sum_up

    sys.exit(run_and_sum_up("artwork"))
