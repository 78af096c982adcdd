"""What a screen-reader user meets on a Desktop: a private D-Bus session with the AT-SPI
accessibility bus, the accessible tree as assistive technologies read it, and Debian's
screen reader Orca with its speech written to a file instead of a synthesiser.

Orca refuses to start while another Orca of the same user runs, so tests that use it run
in a PID namespace of their own (see CMakeLists.txt); everything started here then ends
with the test at the latest."""

import json
import os
import subprocess
import sys

from desktop import DesktopError, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
# The AT-SPI bindings (python3-gi, gir1.2-atspi-2.0) belong to Debian's own Python.
SYSTEM_PYTHON = "/usr/bin/python3"

# Orca reads this from its preferences folder after its settings: no speech server, every
# utterance appended to a file, one a line.
ORCA_CUSTOMIZATIONS = """\
import logging

from orca import settings

settings.speechServerFactory = None
settings.speechFactoryModules = []
settings.enableBraille = False

_handler = logging.FileHandler({log!r}, encoding="utf-8")
_handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(_handler)
"""


def start_accessibility_bus(desktop):
    """Starts a session bus for desktop, names it in desktop.env and switches accessibility
    on there, as a desktop with assistive technologies running does."""
    read_end, write_end = os.pipe()
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                           pass_fds=[write_end], env=desktop.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    desktop.track(bus)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        address = pipe.readline().decode().strip()
    if not address:
        raise DesktopError("dbus-daemon gave no address")
    desktop.env["DBUS_SESSION_BUS_ADDRESS"] = address
    desktop.env.setdefault("GSETTINGS_BACKEND", "memory")
    # Activates at-spi-bus-launcher, which starts the accessibility bus and its registry.
    desktop.x("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
              "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
              "variant:boolean:true")


def accessible_tree(desktop, pid):
    """The accessible tree of the application with process id pid, as nested dicts with
    role, name, states and children; None while the application is not on the bus."""
    result = subprocess.run([SYSTEM_PYTHON, os.path.join(HERE, "atspi_tree.py"), str(pid)],
                            env=desktop.env, capture_output=True, text=True, timeout=20)
    return json.loads(result.stdout) if result.returncode == 0 and result.stdout else None


def walk(node):
    """Every node of an accessible tree, depth first."""
    yield node
    for child in node["children"]:
        yield from walk(child)


class ScreenReader:
    """Orca on desktop, with a fresh preferences folder, speaking into a file."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.prefs = os.path.join(desktop.home, "orca")
        os.makedirs(self.prefs)
        self.log = os.path.join(desktop.home, "orca-speech.txt")
        open(self.log, "w").close()
        with open(os.path.join(self.prefs, "orca-customizations.py"), "w") as f:
            f.write(ORCA_CUSTOMIZATIONS.format(log=self.log))

    def start(self, timeout=30):
        with open(os.path.join(self.desktop.home, "orca.out"), "wb") as out:
            self.process = subprocess.Popen(["orca", "-u", self.prefs], env=self.desktop.env,
                                            stdin=subprocess.DEVNULL, stdout=out,
                                            stderr=subprocess.STDOUT)
        self.desktop.track(self.process)
        # Orca's first words say that it listens.
        wait_until(lambda: self.spoken() or self.process.poll() is not None, timeout,
                   interval=0.2, what="Orca to start")
        if self.process.poll() is not None:
            with open(os.path.join(self.desktop.home, "orca.out"), "rb") as out:
                raise DesktopError(f"Orca ended: {out.read().decode(errors='replace')[-2000:]}")
        return self

    def spoken(self):
        """Every utterance so far, in order, without Orca's log prefix."""
        with open(self.log, encoding="utf-8") as f:
            lines = f.read().splitlines()
        prefix = "SPEECH OUTPUT: '"
        return [line[len(prefix):-1] if line.startswith(prefix) and line.endswith("'") else line
                for line in lines]

    def wait_spoken(self, predicate, timeout, what, since=0):
        """The first utterance from the since-th on for which predicate holds, waiting up to
        timeout seconds."""
        def found():
            return next((line for line in self.spoken()[since:] if predicate(line)), None)
        try:
            return wait_until(found, timeout, interval=0.1, what=what)
        except DesktopError as error:
            raise DesktopError(f"{error}; Orca said: {self.spoken()}") from None
