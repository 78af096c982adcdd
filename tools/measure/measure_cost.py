"""Measures what running Tavrilo costs, on a private Xvfb + openbox desktop:
start-up to a shown window and peak memory against three yardsticks measured in the same
run (a bare Qt window, the same window with one Chinese label, which needs the CJK font as
Tavrilo does, and that window with Qt's Chinese translation installed from a resource);
CPU share during a three-number batch with the draw effect; idle CPU.

usage: measure_cost.py TAVRILO MINIMAL_WINDOW [ROUNDS] [--extra NAME=PROGRAM]...
ROUNDS (at least 10, default 10) starts of every program, interleaved round by round with
the order rotated, so that load from elsewhere hits all of them alike. --extra adds another
program to the start-up table, such as an older build of Tavrilo.
"""

import argparse
import glob
import os
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from desktop import Desktop, DesktopError  # noqa: E402

DRAW_BUTTON = (164, 200)
RESTART_BUTTON = (328, 212)
COUNT_FIELD = (264, 144)
RESULTS_BOX = (224, 332)
BATCH_SECONDS = 3 * (0.27 + 0.24 + 0.21 + 0.18 + 0.15 + 1.5)
IDLE_SECONDS = 10.0


class ClientListSpy:
    """Reports the moment the window manager takes on a new window (the window is shown)."""

    def __init__(self, desktop):
        self.process = subprocess.Popen(["xprop", "-root", "-spy", "_NET_CLIENT_LIST"], env=desktop.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        bufsize=1)
        desktop.track(self.process)
        self.known = self._windows(self._line(10))

    def _line(self, timeout):
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready:
            raise DesktopError("no window appeared")
        return self.process.stdout.readline()

    @staticmethod
    def _windows(line):
        return set(part.strip() for part in line.partition("#")[2].split(",") if part.strip())

    def wait_new(self, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            windows = self._windows(self._line(max(0.0, deadline - time.monotonic())))
            appeared = windows - self.known
            self.known = windows
            if appeared:
                return time.monotonic()


def cpu_seconds(pid):
    """CPU time of every thread of pid so far, from the scheduler's nanosecond counters."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def status_field(pid, name):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    raise DesktopError(f"{name} missing for {pid}")


def close(desktop, app, window):
    desktop.activate(window)
    desktop.key("alt+F4")
    if app.wait_exit(10) != 0:
        raise DesktopError("the program did not exit with 0")


def start_up_and_memory(desktop, programs, rounds):
    spy = ClientListSpy(desktop)
    results = {name: {"start": [], "rss": [], "cpu": []} for name in programs}
    names = list(programs)
    for round_number in range(rounds):
        shift = round_number % len(names)
        for name in names[shift:] + names[:shift]:
            app = desktop.launch(*programs[name])
            shown = spy.wait_new()
            results[name]["start"].append(shown - app.started)
            window = app.wait_window()
            time.sleep(1.0)
            results[name]["rss"].append(status_field(app.pid, "VmHWM"))
            # What the whole start took, first paint included: unlike the wall-clock time it
            # does not grow when other work on the machine delays the program.
            results[name]["cpu"].append(cpu_seconds(app.pid))
            close(desktop, app, window)
    return results


def idle(pid):
    """CPU share and wake-ups per second of pid over IDLE_SECONDS without input."""
    time.sleep(2.0)
    cpu_before, switches_before, started = (cpu_seconds(pid), status_field(pid, "voluntary_ctxt_switches"),
                                            time.monotonic())
    time.sleep(IDLE_SECONDS)
    cpu_after, switches_after, ended = (cpu_seconds(pid), status_field(pid, "voluntary_ctxt_switches"),
                                        time.monotonic())
    return {"share": (cpu_after - cpu_before) / (ended - started),
            "wakeups": (switches_after - switches_before) / (ended - started), "seconds": ended - started}


def idle_and_batch(desktop, tavrilo):
    app = desktop.launch(tavrilo)
    window = app.wait_window()
    idle_started = idle(app.pid)
    # A button takes the focus from whichever edit box had it: no caret blinks any more.
    desktop.click(window, *RESTART_BUTTON)
    idle_no_caret = idle(app.pid)

    desktop.activate(window)
    desktop.click(window, *COUNT_FIELD)
    desktop.key("ctrl+a")
    desktop.type("3")
    time.sleep(1.0)
    xserver = desktop.xserver_pid
    app_before, x_before, started = cpu_seconds(app.pid), cpu_seconds(xserver), time.monotonic()
    desktop.click(window, *DRAW_BUTTON)
    time.sleep(BATCH_SECONDS + 0.3)
    app_after, x_after, ended = cpu_seconds(app.pid), cpu_seconds(xserver), time.monotonic()
    record = desktop.copy_all(window, *RESULTS_BOX)
    if record.count("/") != 3:
        raise DesktopError(f"the batch drew {record!r}, not three numbers")
    batch = {"app": (app_after - app_before) / (ended - started),
             "xserver": (x_after - x_before) / (ended - started), "seconds": ended - started}
    peak = status_field(app.pid, "VmHWM")
    close(desktop, app, window)
    return idle_started, idle_no_caret, batch, peak


YARDSTICKS = (("bare", "bare Qt window"), ("label", "Chinese-label window"))


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tavrilo")
    parser.add_argument("minimal")
    parser.add_argument("rounds", nargs="?", type=int, default=10)
    parser.add_argument("--extra", action="append", default=[], metavar="NAME=PROGRAM")
    arguments = parser.parse_args()
    if arguments.rounds < 10:
        parser.error("take at least 10 rounds: a median of fewer is too noisy on a shared machine")
    extras = {}
    for extra in arguments.extra:
        name, _, program = extra.partition("=")
        if not name or not program:
            parser.error(f"--extra wants NAME=PROGRAM, not {extra!r}")
        extras[name] = [program]
    return arguments, extras


def print_start_up(found, rounds, names):
    med = {name: {k: statistics.median(v) for k, v in r.items()} for name, r in found.items()}
    best = {name: min(r["start"]) for name, r in found.items()}
    width = max(len(label) for label in names.values())
    print(f"start-up: wall-clock time to a shown window; CPU time of the program (all threads) and peak "
          f"memory (VmHWM) 1 s after showing, first paint included; {rounds} starts of each program, "
          f"interleaved round by round, on Xvfb + openbox; medians")
    header = f"{'program':<{width}}  {'wall ms':>7}  {'best ms':>7}  {'CPU ms':>6}  {'MiB':>5}"
    for _, label in YARDSTICKS:
        header += f"  {'vs ' + label + ': wall, CPU, memory':>46}"
    print(header)
    for name, label in names.items():
        m = med[name]
        row = (f"{label:<{width}}  {m['start'] * 1000:7.1f}  {best[name] * 1000:7.1f}  {m['cpu'] * 1000:6.1f}  "
               f"{m['rss'] / 1024:5.1f}")
        for yardstick, _ in YARDSTICKS:
            y = med[yardstick]
            ratios = f"x{m['start'] / y['start']:.2f}, x{m['cpu'] / y['cpu']:.2f}, x{m['rss'] / y['rss']:.2f}"
            row += f"  {ratios:>46}"
        print(row)
    translator, label = med["translator"], med["label"]
    print(f"installing Qt's Chinese translation from a resource costs "
          f"{(translator['start'] - label['start']) * 1000:+.1f} ms wall-clock, "
          f"{(translator['cpu'] - label['cpu']) * 1000:+.1f} ms CPU and "
          f"{(translator['rss'] - label['rss']) / 1024:+.2f} MiB (Chinese-label window with and without it)")


def main():
    arguments, extras = parse_arguments()
    tavrilo, minimal, rounds = arguments.tavrilo, arguments.minimal, arguments.rounds
    programs = {"tavrilo": [tavrilo], "bare": [minimal], "label": [minimal, "--label"],
                "translator": [minimal, "--label", "--translator"], **extras}
    names = {"tavrilo": "tavrilo", "bare": "bare Qt window", "label": "Chinese-label window",
             "translator": "Chinese-label window + translator", **{name: name for name in extras}}
    with Desktop() as desktop:
        found = start_up_and_memory(desktop, programs, rounds)
        idle_started, idle_no_caret, batch, peak_after_batch = idle_and_batch(desktop, tavrilo)

    print_start_up(found, rounds, names)
    print(f"peak memory after a three-number batch: tavrilo {peak_after_batch / 1024:.1f} MiB")
    print(f"CPU during a three-number batch with the effect ({batch['seconds']:.2f} s): "
          f"tavrilo {batch['app'] * 100:.2f}% of one core (X server {batch['xserver'] * 100:.2f}%)")
    for label, figures in (("as started", idle_started), ("focus on a button, no caret", idle_no_caret)):
        print(f"CPU idle with the window open, {label} ({figures['seconds']:.1f} s): "
              f"{figures['share'] * 100:.3f}% of one core, {figures['wakeups']:.1f} wake-ups/s")


if __name__ == "__main__":
    main()
