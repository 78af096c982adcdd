"""End-to-end tests of the Windows program under Wine, on a private Xvfb desktop with the
openbox window manager: the installer's program as a user meets it, and the window at high
DPI. Environment:
  TAVRILO_SETUP         the installer (Tavrilo-<version>-setup.exe)
  TAVRILO_EXE           the built tavrilo.exe (for the DPI cases, run without installing)
  TAVRILO_WINE_PREFIX   an initialised 64-bit Wine prefix; every test works on its own copy
  TAVRILO_ARTIFACTS     where screenshots go (optional)
"""

import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop import SCREEN_HEIGHT, SCREEN_WIDTH, Desktop, DesktopError, wait_until  # noqa: E402
from test_tavrilo import DRAW_BUTTON, EFFECT_BOX, OUTER_HEIGHT, OUTER_WIDTH, RESULTS_BOX  # noqa: E402

SETUP = os.environ.get("TAVRILO_SETUP", "")
EXE = os.environ.get("TAVRILO_EXE", "")
PREFIX = os.environ.get("TAVRILO_WINE_PREFIX", "")
ARTIFACTS = os.environ.get("TAVRILO_ARTIFACTS", "")

INSTALLED = os.path.join("drive_c", "Program Files", "Tavrilo", "tavrilo.exe")
# Starts wine once more when Wine failed to start the program.
WINE_START = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                           "scripts", "wine-start.sh"))
WINE_CAPTION = 23  # the caption height Wine 8 gives a fixed-frame window at 96 DPI
WINE_START_SECONDS = 60  # a first start of a copied prefix may take a while on a busy machine


class WineDesktop(Desktop):
    """A Desktop whose programs run under Wine in a private copy of the prepared prefix."""

    def __init__(self, screen=(SCREEN_WIDTH, SCREEN_HEIGHT)):
        super().__init__(screen)
        self.prefix = os.path.join(self.home, "wine")
        shutil.copytree(PREFIX, self.prefix, symlinks=True)
        self.env.update(WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")

    def wine(self, *args, timeout=120):
        """Runs a Windows program to its end without a window and returns its exit code."""
        return subprocess.run([WINE_START, *args], env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode

    def settle(self):
        """Waits until every Wine process of the prefix has ended."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120, check=False)

    def set_dpi(self, dpi):
        for key in (r"HKCU\Control Panel\Desktop", r"HKCC\Software\Fonts"):
            self.wine("reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
        self.settle()

    def close(self):
        if hasattr(self, "prefix") and os.path.isdir(self.prefix):
            subprocess.run(["wineserver", "-k"], env=self.env, check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        super().close()


def tavrilo_window(desktop):
    out = desktop.x("xdotool", "search", "--onlyvisible", "--name", "^Tavrilo$", check=False)
    ids = [int(w) for w in out.split()]
    return ids[0] if ids else None


class WindowsProgramTest(unittest.TestCase):
    def setUp(self):
        if not os.path.isdir(PREFIX):
            self.fail(f"TAVRILO_WINE_PREFIX={PREFIX!r} is not a Wine prefix")
        self.open_desktop()

    def open_desktop(self, screen=(SCREEN_WIDTH, SCREEN_HEIGHT)):
        self.desktop = WineDesktop(screen).__enter__()
        self.addCleanup(self.desktop.close)

    def start(self, exe):
        app = self.desktop.launch(WINE_START, exe)
        window = wait_until(lambda: tavrilo_window(self.desktop), WINE_START_SECONDS,
                            interval=0.2, what="the Tavrilo window")
        # Wine maps the window first and lets the window manager frame it a moment later,
        # and the window paints after that.
        wait_until(lambda: self.desktop.geometry(window).top > 0, 10, what="the frame")
        wait_until(lambda: self.painted(window), 10, interval=0.2, what="the window's first paint")
        return app, window

    def painted(self, window):
        g = self.desktop.geometry(window)
        return any(self.desktop.screenshot().crop(g.x, g.y, g.width, g.height).rgb)

    def screenshot(self, window, name):
        """Keeps a picture of window, frame included, as ARTIFACTS/name."""
        if ARTIFACTS:
            os.makedirs(ARTIFACTS, exist_ok=True)
            g = self.desktop.geometry(window)
            self.desktop.screenshot().crop(*g.outer).save_png(os.path.join(ARTIFACTS, name))

    def test_installed_program_draws_and_closes_with_exit_code_0(self):
        self.assertTrue(os.path.isfile(SETUP), f"TAVRILO_SETUP={SETUP!r} is not a file")
        d = self.desktop
        self.assertEqual(d.wine(SETUP, "/S"), 0)
        d.settle()
        exe = os.path.join(d.prefix, INSTALLED)
        self.assertTrue(os.path.isfile(exe), "the installer put tavrilo.exe in Program Files")

        app, window = self.start(exe)
        g = d.geometry(window)
        # The program keeps the outer size of 455 x 444, centred, with the frame that Windows
        # reports to it. Under Wine that frame is Wine's own reckoning (no border and a
        # caption of WINE_CAPTION pixels at 96 DPI), which openbox then draws its own frame
        # around; so the client area is checked where Wine's frame puts it.
        left = (SCREEN_WIDTH - OUTER_WIDTH) // 2
        top = (SCREEN_HEIGHT - OUTER_HEIGHT) // 2
        self.assertEqual((g.x, g.y, g.width, g.height),
                         (left, top + WINE_CAPTION, OUTER_WIDTH, OUTER_HEIGHT - WINE_CAPTION))

        d.click(window, *EFFECT_BOX)  # effect off: the number is there at once
        d.click(window, *DRAW_BUTTON)
        record = wait_until(lambda: d.copy_all(window, *RESULTS_BOX), 10, interval=0.3,
                            what="a drawn number")
        self.assertRegex(record, r"^\d+/$")
        self.assertTrue(1 <= int(record[:-1]) <= 44, record)
        self.screenshot(window, "windows-after-draw.png")

        d.activate(window)
        d.key("alt+F4")
        self.assertEqual(app.wait_exit(30), 0)

    def test_window_scales_as_a_whole_at_high_dpi(self):
        # A screen as large as those that run at 150 and 200 percent.
        self.desktop.close()
        self.open_desktop(screen=(2560, 1440))
        for dpi in (144, 192):
            with self.subTest(dpi=dpi):
                d = self.desktop
                d.set_dpi(dpi)
                app, window = self.start(EXE)
                scale = dpi / 96
                g = d.geometry(window)
                # The client area keeps the proportions of the 96-DPI window, within the
                # rounding of the scaled frame.
                self.assertAlmostEqual(g.width / scale, 453, delta=3)
                self.assertAlmostEqual(g.height / scale, 423, delta=16)
                self.screenshot(window, f"windows-{dpi}dpi.png")
                d.activate(window)
                d.key("alt+F4")
                self.assertEqual(app.wait_exit(30), 0)
                d.settle()


if __name__ == "__main__":
    unittest.main()
