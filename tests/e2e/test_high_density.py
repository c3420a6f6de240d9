# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The real program on denser screens (QT_SCALE_FACTOR), in Xvfb with openbox: the same window
as at 96 dpi, only with more device pixels, its pictures drawn from the twice-size renders."""

import os
import sys
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).parent))
from xsession import XSession, save, wait_for_exit  # noqa: E402

BINARY = Path(os.environ.get("NUPERA_BINARY", "build/nupera-bench"))
ASSETS = Path(__file__).resolve().parents[2] / "assets"
SHOTS = Path(os.environ.get("NUPERA_SCREENSHOTS", "build/screenshots"))
SCREEN = (1024, 768)
CLIENT = (225, 257)


def mean_difference(a, b):
    return float(np.abs(np.asarray(a, dtype=np.int16) - np.asarray(b, dtype=np.int16)).mean())


class HighDensityInXTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = XSession(*SCREEN).__enter__()
        # Also when the rest of the set-up fails, which tearDownClass would not see.
        cls.addClassCleanup(cls.session.__exit__, None, None, None)
        cls.one_x = cls.show_window(cls, "1")

    def show_window(self, scale):
        """The window's client area as the screen shows it at this scale factor."""
        program = self.session.start(BINARY.resolve(), env={"QT_SCALE_FACTOR": scale})
        try:
            wid = self.session.find_window()
            self.session.wait_painted(wid)
            x, y, width, height = self.session.geometry(wid)
            shot = self.session.screenshot(f"scale-{scale}")
            client = shot.crop((x, y, x + width, y + height))
            save(client, SHOTS, f"high-density-scale-{scale}")
        finally:
            program.terminate()
            wait_for_exit(program, 30)
        return {"origin": (x, y), "client": client, "stderr": self.session.program_stderr()}

    def check_scale(self, scale, factor):
        shown = self.show_window(scale)
        client = shown["client"]
        width, height = client.size
        self.assertEqual((width, height), (round(CLIENT[0] * factor), round(CLIENT[1] * factor)))
        x, y = shown["origin"]
        self.assertLessEqual(abs(x - (SCREEN[0] - width) / 2), 1, "not centred across")
        self.assertLessEqual(abs(y - (SCREEN[1] - height) / 2), 1, "not centred down")
        self.assertEqual(shown["stderr"], "", "the program said something")

        enlarged = self.one_x["client"].resize(client.size, Image.BILINEAR)
        overall = mean_difference(client, enlarged)
        print(f"scale {scale}: window differs from the 1x window enlarged by {overall:.2f}")
        self.assertLess(overall, 8, "the window does not look like the 1x window")
        side = round(224 * factor)
        return client.crop((0, 0, side, side))

    def test_scale_2_is_450_by_514_and_shows_the_twice_size_render_pixel_for_pixel(self):
        self.assertEqual(self.one_x["client"].size, CLIENT)
        picture = self.check_scale("2", 2)
        frame0 = Image.open(ASSETS / "frame0@2x.png").convert("RGB")
        self.assertEqual(mean_difference(picture, frame0), 0.0)

    def test_scale_1_5_shows_the_picture_scaled_smoothly_over_the_whole_area(self):
        picture = self.check_scale("1.5", 1.5)
        frame0 = Image.open(ASSETS / "frame0@2x.png").convert("RGB")
        expected = frame0.resize(picture.size, Image.BOX)
        self.assertLess(mean_difference(picture, expected), 1.5)
        # The far corner holds the picture too, not the window's bare background.
        corner = (picture.width - 40, picture.height - 40, picture.width, picture.height)
        self.assertLess(mean_difference(picture.crop(corner), expected.crop(corner)), 3)


if __name__ == "__main__":
    SHOTS.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)
