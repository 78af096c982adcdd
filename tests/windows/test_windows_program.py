"""End-to-end tests of the Windows program under Wine, on a private Xvfb desktop with the
openbox window manager: the installer's program as a user meets it, and the window at high
DPI. Environment:
  TAVRILO_SETUP         the installer (Tavrilo-<version>-setup.exe)
  TAVRILO_EXE           the built tavrilo.exe (for the DPI cases, run without installing)
  TAVRILO_WINE_PREFIX   an initialised 64-bit Wine prefix; every test works on its own copy
  TAVRILO_ARTIFACTS     where screenshots go (optional)
  TAVRILO_UIA_STANDIN   the test build's stand-in uiautomationcore.dll (tests/windows/uia_standin.c)
  TAVRILO_WINDOW_PROBE  the test build's window_probe.exe (tests/windows/window_probe.c)
"""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop import SCREEN_HEIGHT, SCREEN_WIDTH, Desktop, DesktopError, wait_until  # noqa: E402
from test_tavrilo import (COUNT_FIELD, DRAW_BUTTON, EFFECT_BOX, OUTER_HEIGHT, OUTER_WIDTH,  # noqa: E402
                          RESULTS_BOX)

SETUP = os.environ.get("TAVRILO_SETUP", "")
EXE = os.environ.get("TAVRILO_EXE", "")
PREFIX = os.environ.get("TAVRILO_WINE_PREFIX", "")
ARTIFACTS = os.environ.get("TAVRILO_ARTIFACTS", "")
UIA_STANDIN = os.environ.get("TAVRILO_UIA_STANDIN", "")
WINDOW_PROBE = os.environ.get("TAVRILO_WINDOW_PROBE", "")

INSTALLED = os.path.join("drive_c", "Program Files", "Tavrilo", "tavrilo.exe")
# Starts wine once more when Wine failed to start the program.
WINE_START = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                           "scripts", "wine-start.sh"))
# The frame Wine 8 reports around a window with a dialog frame at 96 DPI (left, top, right,
# bottom): a caption of 22 pixels, and sides that reach one pixel into the window's own area.
WINE_FRAME = (-1, 22, -1, -1)
WINE_START_SECONDS = 60  # a first start of a copied prefix may take a while on a busy machine
UIA_LOG = os.path.join("drive_c", "uia-calls.log")  # where the stand-in writes, in the prefix

# Window styles (GetWindowLongPtr(GWL_STYLE)).
WS_CAPTION = 0x00C00000
WS_SYSMENU = 0x00080000
WS_THICKFRAME = 0x00040000
WS_MINIMIZEBOX = 0x00020000
WS_MAXIMIZEBOX = 0x00010000
UIA_BUTTON = 50000  # UIA_ButtonControlTypeId
UIA_FOCUS_CHANGED = 20005  # UIA_AutomationFocusChangedEventId
NOTIFICATION_KIND_OTHER = 4
PROCESSING_IMPORTANT_MOST_RECENT = 1


class WineDesktop(Desktop):
    """A Desktop whose programs run under Wine in a private copy of the prepared prefix."""

    def __init__(self, screen=(SCREEN_WIDTH, SCREEN_HEIGHT)):
        super().__init__(screen)
        self.prefix = os.path.join(self.home, "wine")
        shutil.copytree(PREFIX, self.prefix, symlinks=True)
        self.env.update(WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")

    def wine(self, *args, timeout=120):
        """Runs a Windows program to its end without a window and returns its exit code."""
        return subprocess.run([WINE_START, *args], env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode

    def output(self, *args, timeout=60):
        """Runs a Windows console program to its end; returns its exit code and what it printed."""
        done = subprocess.run([WINE_START, *args], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)
        return done.returncode, done.stdout.decode(errors="replace")

    def use_uia_standin(self):
        """Puts the logging stand-in for uiautomationcore.dll into this prefix's system32, where
        Qt loads it from, in place of Wine's own."""
        system32 = os.path.join(self.prefix, "drive_c", "windows", "system32")
        shutil.copyfile(UIA_STANDIN, os.path.join(system32, "uiautomationcore.dll"))
        self.env["WINEDLLOVERRIDES"] += ";uiautomationcore=n"

    def uia_calls(self):
        """The calls the stand-in logged so far, each as a dict of its fields."""
        try:
            with open(os.path.join(self.prefix, UIA_LOG), encoding="utf-8") as log:
                lines = log.read().splitlines()
        except FileNotFoundError:
            return []
        calls = []
        for line in lines:
            function, *fields = line.split("\t")
            calls.append(dict(field.split("=", 1) for field in fields) | {"function": function})
        return calls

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
        # reports to it. Under Wine that frame is Wine's own reckoning (WINE_FRAME), which
        # openbox then draws its own frame around; so the client area is checked where Wine's
        # frame puts it.
        left = (SCREEN_WIDTH - OUTER_WIDTH) // 2
        top = (SCREEN_HEIGHT - OUTER_HEIGHT) // 2
        self.assertEqual((g.x, g.y, g.width, g.height),
                         (left + WINE_FRAME[0], top + WINE_FRAME[1], OUTER_WIDTH - WINE_FRAME[0] - WINE_FRAME[2],
                          OUTER_HEIGHT - WINE_FRAME[1] - WINE_FRAME[3]))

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

    def test_window_has_a_fixed_frame_that_keeps_its_size_and_place(self):
        d = self.desktop
        app, window = self.start(EXE)
        code, out = d.output(WINDOW_PROBE, "styles")
        self.assertEqual(code, 0, out)
        style = int(re.search(r"style=0x([0-9a-f]+)", out).group(1), 16)
        self.assertEqual(style & WS_CAPTION, WS_CAPTION, out)
        self.assertTrue(style & WS_SYSMENU and style & WS_MINIMIZEBOX, f"minimise and close kept: {out}")
        self.assertFalse(style & WS_THICKFRAME, f"no sizing border: {out}")
        self.assertFalse(style & WS_MAXIMIZEBOX, f"no maximise button: {out}")
        # What Wine makes of the styles for the window manager.
        actions = d.property(window, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_MINIMIZE", actions)
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        self.assertNotIn("MAXIMIZE", actions)
        self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)
        d.activate(window)
        d.key("alt+F4")
        self.assertEqual(app.wait_exit(30), 0)

    def test_maximise_title_bar_double_click_and_corner_drag_leave_the_window_as_it_was(self):
        def maximise(window, x, y, w, h):
            self.desktop.x("wmctrl", "-i", "-r", str(window), "-b", "add,maximized_vert,maximized_horz")

        def double_click_title_bar(window, x, y, w, h):
            self.desktop.x("xdotool", "mousemove", str(x + w // 3), str(y + 8), "click", "--repeat", "2", "1")

        def drag_corner(window, x, y, w, h):
            self.desktop.x("xdotool", "mousemove", str(x + w - 2), str(y + h - 2), "mousedown", "1")
            for step in range(1, 5):
                self.desktop.x("xdotool", "mousemove", str(x + w - 2 + 30 * step), str(y + h - 2 + 20 * step))
            self.desktop.x("xdotool", "mouseup", "1")

        for name, act in (("title-bar double-click", double_click_title_bar), ("maximise", maximise),
                          ("corner drag", drag_corner)):
            with self.subTest(action=name):
                d = self.desktop
                app, window = self.start(EXE)
                d.activate(window)
                placed = d.geometry(window)
                act(window, *placed.outer)
                # Wine and the window manager answer in several steps.
                time.sleep(1.5)
                now = d.geometry(window)
                state = d.property(window, "_NET_WM_STATE")
                # Closed before the checks, so that the next start finds its own window only.
                d.activate(window)
                d.key("alt+F4")
                self.assertEqual(app.wait_exit(30), 0)
                d.settle()
                self.assertEqual((now.outer, now.width, now.height), (placed.outer, placed.width, placed.height))
                self.assertNotIn("MAXIMIZED", state)

    def test_screen_readers_are_told_each_draw_through_ui_automation(self):
        d = self.desktop
        d.use_uia_standin()
        app, window = self.start(EXE)
        # Qt's bridge answers nothing until a client first asks for the window's element.
        code, out = d.output(WINDOW_PROBE, "wake")
        self.assertEqual(code, 0, out)
        wait_until(lambda: any(c["function"] == "UiaReturnRawElementProvider" for c in d.uia_calls()), 30,
                   what="Qt's bridge to answer WM_GETOBJECT")
        record = ""
        # The first click draws one number with the effect, the second five without it.
        for effect, count in ((True, 1), (False, 5)):
            with self.subTest(effect=effect, count=count):
                if not effect:
                    d.click(window, *EFFECT_BOX)
                    d.click(window, *COUNT_FIELD)
                    d.key("ctrl+a")
                    d.type(str(count))
                before = len(d.uia_calls())
                d.click(window, *DRAW_BUTTON)

                def notifications():
                    return [c for c in d.uia_calls()[before:] if c["function"] == "UiaRaiseNotificationEvent"]
                wait_until(notifications, 30, interval=0.3, what="a notification")
                # A later one would be a second announcement of the same click.
                time.sleep(2)
                told = notifications()
                self.assertEqual(len(told), 1, told)
                # The focus is where the click put it, and the announcement does not move it.
                calls = d.uia_calls()
                at = next(i for i in range(before, len(calls)) if calls[i]["function"] == "UiaRaiseNotificationEvent")
                focus = [c["name"] for c in calls[:at] if c.get("event") == str(UIA_FOCUS_CHANGED)]
                self.assertEqual(focus[-1:], ["随机抽号"], focus)
                self.assertFalse([c for c in calls[at + 1:] if c.get("event") == str(UIA_FOCUS_CHANGED)])
                drawn_record = d.copy_all(window, *RESULTS_BOX)
                self.assertTrue(drawn_record.startswith(record), (record, drawn_record))
                drawn = drawn_record[len(record):].rstrip("/").split("/")
                record = drawn_record
                self.assertEqual(len(drawn), count, drawn_record)
                text = f"抽中 {drawn[0]}" if count == 1 else f"抽中 {count} 个：{'、'.join(drawn)}"
                self.assertEqual(told[0], {"function": "UiaRaiseNotificationEvent", "name": "随机抽号",
                                           "type": str(UIA_BUTTON), "kind": str(NOTIFICATION_KIND_OTHER),
                                           "processing": str(PROCESSING_IMPORTANT_MOST_RECENT), "text": text})
                print(f"\nUIA calls for the {count}-number draw: {told}", file=sys.stderr)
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
                self.assertAlmostEqual(g.width / scale, OUTER_WIDTH - WINE_FRAME[0] - WINE_FRAME[2], delta=3)
                self.assertAlmostEqual(g.height / scale, OUTER_HEIGHT - WINE_FRAME[1] - WINE_FRAME[3], delta=16)
                self.screenshot(window, f"windows-{dpi}dpi.png")
                d.activate(window)
                d.key("alt+F4")
                self.assertEqual(app.wait_exit(30), 0)
                d.settle()


if __name__ == "__main__":
    unittest.main()
