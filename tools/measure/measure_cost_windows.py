"""Measures what running Tavrilo costs on Windows, under Wine on a private Xvfb + openbox
desktop: start-up to a shown window, CPU time and peak working set of tavrilo.exe against
three yardsticks built the same way (static Qt, the same compiler and build type): a bare Qt
window, the same window with one Chinese label, and that window with Qt's Chinese translation
installed from a resource. Then the size of the stripped programs.

usage: measure_cost_windows.py TAVRILO_EXE MINIMAL_EXE PREFIX [ROUNDS]
PREFIX is an initialised 64-bit Wine prefix that reports Windows 10 and shows Chinese; the run
works on a copy of it, with one Wine server kept for the whole run so that no start pays for
starting it. ROUNDS (at least 10, default 10) starts of every program, interleaved round by
round with the order rotated. Under Wine a Windows process is a Linux process, so its CPU time
comes from the scheduler and its peak working set is its peak resident size (VmHWM), which is
also what Wine itself reports as the peak working set.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from desktop import Desktop  # noqa: E402
from measure_cost import print_start_up, start_up_and_memory  # noqa: E402


def stripped_size(program):
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "stripped.exe")
        subprocess.run(["x86_64-w64-mingw32-strip", "--strip-unneeded", "-o", copy, program], check=True)
        return os.path.getsize(copy)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tavrilo")
    parser.add_argument("minimal")
    parser.add_argument("prefix")
    parser.add_argument("rounds", nargs="?", type=int, default=10)
    arguments = parser.parse_args()
    if arguments.rounds < 10:
        parser.error("take at least 10 rounds: a median of fewer is too noisy on a shared machine")
    tavrilo, minimal = arguments.tavrilo, arguments.minimal
    programs = {"tavrilo": ["wine", tavrilo], "bare": ["wine", minimal], "label": ["wine", minimal, "--label"],
                "translator": ["wine", minimal, "--label", "--translator"]}
    names = {"tavrilo": "tavrilo.exe", "bare": "bare Qt window", "label": "Chinese-label window",
             "translator": "Chinese-label window + translator"}
    with Desktop() as desktop:
        prefix = os.path.join(desktop.home, "wine")
        shutil.copytree(arguments.prefix, prefix, symlinks=True)
        desktop.env.update(WINEPREFIX=prefix, WINEARCH="win64", WINEDEBUG="-all",
                           WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        server = subprocess.Popen(["wineserver", "-f", "-p"], env=desktop.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            # A first start of each program, not counted: Wine sets up the copied prefix then.
            start_up_and_memory(desktop, {"warm-up": ["wine", minimal]}, 1)
            found = start_up_and_memory(desktop, programs, arguments.rounds)
        finally:
            subprocess.run(["wineserver", "-k"], env=desktop.env, check=False)
            server.wait(30)

    print("Windows build under Wine " + subprocess.run(["wine", "--version"], capture_output=True,
                                                         text=True).stdout.strip())
    print_start_up(found, arguments.rounds, names)
    sizes = {name: stripped_size(path)
             for name, path in (("tavrilo.exe", tavrilo), ("bare Qt window", minimal))}
    print(f"stripped size: tavrilo.exe {sizes['tavrilo.exe'] / 1e6:.2f} MB, bare Qt window "
          f"{sizes['bare Qt window'] / 1e6:.2f} MB (x{sizes['tavrilo.exe'] / sizes['bare Qt window']:.2f}, "
          f"{(sizes['tavrilo.exe'] - sizes['bare Qt window']) / 1e6:+.2f} MB)")


if __name__ == "__main__":
    main()
