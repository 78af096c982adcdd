"""The installer and the uninstaller run interactively under Wine, on a private Xvfb desktop with
openbox, while the installed Tavrilo runs: they ask for it to be closed (Retry and Cancel),
change nothing when cancelled and finish once it is closed; the finish page's 运行 Tavrilo
starts the program. The silent cases are in packaging/windows/tests/installer-test.sh.
Environment: as test_windows_program (TAVRILO_SETUP, TAVRILO_WINE_PREFIX, TAVRILO_ARTIFACTS).
"""

import os
import time
import unittest

import test_windows_program as program
from test_windows_program import INSTALLED, PREFIX, SETUP, WINE_START, tavrilo_window
from desktop import wait_until  # noqa: E402 (test_windows_program puts it on the path)

EXIT_RUNNING = 4  # the installer's and the uninstaller's exit code while Tavrilo runs
SHORTCUT = os.path.join("drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                        "Tavrilo.lnk")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrilo"


class InstallerBesideRunningProgramTest(unittest.TestCase):
    # The desktop and the program's start, as the program's own tests have them.
    open_desktop = program.WindowsProgramTest.open_desktop
    start = program.WindowsProgramTest.start
    painted = program.WindowsProgramTest.painted
    screenshot = program.WindowsProgramTest.screenshot

    def setUp(self):
        if not os.path.isdir(PREFIX):
            self.fail(f"TAVRILO_WINE_PREFIX={PREFIX!r} is not a Wine prefix")
        self.open_desktop()
        self.assertTrue(os.path.isfile(SETUP), f"TAVRILO_SETUP={SETUP!r} is not a file")
        d = self.desktop
        self.assertEqual(d.wine(SETUP, "/S"), 0)
        d.settle()
        self.exe = os.path.join(d.prefix, INSTALLED)
        self.uninstaller = os.path.join(os.path.dirname(self.exe), "uninstall.exe")

    def wizard_windows(self, caption):
        """The installer's or uninstaller's shown windows: caption is 安装 or 卸载 (its pages add
        a space to it)."""
        out = self.desktop.x("xdotool", "search", "--onlyvisible", "--name", f"^Tavrilo .* {caption} ?$",
                             check=False)
        return [int(w) for w in out.split()]

    def still_installed(self):
        """The installed files, the Start-menu shortcut and the uninstall entry are all there."""
        d = self.desktop
        for name in ("tavrilo.exe", "uninstall.exe", "LICENSE.txt", "Qt-LGPL-3.0.txt"):
            self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(self.exe), name)), name)
        self.assertTrue(os.path.isfile(os.path.join(d.prefix, SHORTCUT)), "the Start-menu shortcut is gone")
        self.assertEqual(d.wine("reg", "query", UNINSTALL_KEY, "/v", "DisplayVersion", "/reg:64"), 0,
                         "the uninstall entry is gone")

    def nothing_installed(self):
        self.assertFalse(os.path.exists(os.path.dirname(self.exe)), "the program's folder is left")
        self.assertFalse(os.path.exists(os.path.join(self.desktop.prefix, SHORTCUT)), "the shortcut is left")
        self.assertNotEqual(self.desktop.wine("reg", "query", UNINSTALL_KEY, "/reg:64"), 0,
                            "the uninstall entry is left")

    def ask_to_close(self, installer, caption):
        """Starts installer (or uninstaller) beside the running Tavrilo and returns it with its
        message box."""
        app = self.desktop.launch(WINE_START, installer)
        box = wait_until(lambda: (self.wizard_windows(caption) or [None])[0], 60, interval=0.3,
                         what=f"the {caption} program's message box")
        # The message box comes before any page: a wizard page would be far larger.
        self.assertLess(self.desktop.geometry(box).height, 300)
        return app, box

    def answer(self, box, key):
        self.desktop.activate(box)
        self.desktop.key(key)

    def test_install_waits_for_tavrilo_to_close(self):
        d = self.desktop
        tavrilo, window = self.start(self.exe)

        setup, box = self.ask_to_close(SETUP, "安装")
        self.screenshot(box, "windows-setup-tavrilo-running.png")
        self.answer(box, "Escape")
        self.assertEqual(setup.wait_exit(60), EXIT_RUNNING)
        self.still_installed()
        self.assertIsNone(tavrilo.process.poll(), "Tavrilo was ended by the cancelled install")

        setup, box = self.ask_to_close(SETUP, "安装")
        d.activate(window)
        d.key("alt+F4")
        self.assertEqual(tavrilo.wait_exit(30), 0)
        self.answer(box, "Return")  # 重试
        # Welcome, licence, folder, then the finish page, whose 运行 Tavrilo is ticked.
        deadline, shown = time.monotonic() + 120, 0
        while setup.process.poll() is None and time.monotonic() < deadline:
            pages = self.wizard_windows("安装")
            if pages:
                shown += 1
                self.screenshot(pages[0], f"windows-setup-page-{shown}.png")
                d.activate(pages[0])
                d.key("Return")
            time.sleep(1.5)
        self.assertEqual(setup.wait_exit(1), 0)
        started = wait_until(lambda: tavrilo_window(d), 60, interval=0.3,
                             what="the Tavrilo window that the finish page starts")
        self.screenshot(started, "windows-started-by-installer.png")
        self.still_installed()

    def test_uninstall_waits_for_tavrilo_to_close(self):
        d = self.desktop
        tavrilo, window = self.start(self.exe)

        # The uninstaller hands over to a copy of itself, which asks.
        uninstall, box = self.ask_to_close(self.uninstaller, "卸载")
        self.answer(box, "Escape")
        wait_until(lambda: not self.wizard_windows("卸载"), 30, what="the uninstaller to end")
        time.sleep(2)  # a wrongly continuing uninstaller would show its page now
        self.assertEqual(self.wizard_windows("卸载"), [])
        self.still_installed()
        self.assertIsNone(tavrilo.process.poll(), "Tavrilo was ended by the cancelled uninstall")

        uninstall, box = self.ask_to_close(self.uninstaller, "卸载")
        d.activate(window)
        d.key("alt+F4")
        self.assertEqual(tavrilo.wait_exit(30), 0)
        self.answer(box, "Return")  # 重试
        # The confirmation page, then the closing button once the files are gone.
        folder = os.path.dirname(self.exe)
        deadline = time.monotonic() + 120
        while (os.path.exists(folder) or self.wizard_windows("卸载")) and time.monotonic() < deadline:
            for page in self.wizard_windows("卸载")[:1]:
                d.activate(page)
                d.key("Return")
            time.sleep(1.5)
        self.nothing_installed()


if __name__ == "__main__":
    unittest.main()
