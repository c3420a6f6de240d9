# SPDX-FileCopyrightText: 2026 nupera-bench authors
#
# SPDX-License-Identifier: MIT

"""The X session the other tests stand on: a window manager slow to start loses no window."""

import os
import sys
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from xsession import BINARY, XSession  # noqa: E402

# How long openbox is kept reading its menu: long enough for a window to be mapped meanwhile.
STALL = 3
MENU = '<openbox_menu xmlns="http://openbox.org/3.4/menu"></openbox_menu>\n'


class SlowWindowManagerTest(unittest.TestCase):
    def test_a_window_mapped_after_the_session_starts_is_managed(self):
        # openbox announces itself, then reads its menu: a named pipe holds it there until the
        # menu is written. A window mapped in that gap would never be managed.
        session = XSession(window_manager="openbox")
        menu = session.scratch / ".config" / "openbox" / "menu.xml"
        menu.parent.mkdir(parents=True)
        os.mkfifo(menu)

        def write_menu_late():
            time.sleep(STALL)
            with open(menu, "w") as pipe:  # waits until openbox opens it
                pipe.write(MENU)
        threading.Thread(target=write_menu_late, daemon=True).start()
        began = time.monotonic()
        with session:
            self.assertGreaterEqual(time.monotonic() - began, STALL,
                                    "the session did not wait for openbox to read its menu")
            session.start(BINARY)
            wid = session.find_window()
            self.assertIn(wid, session.client_list())


if __name__ == "__main__":
    unittest.main(verbosity=2)
