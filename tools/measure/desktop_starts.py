"""Counts program starts whose window never shows on a fresh test desktop.

Each start makes a new desktop (Xvfb + openbox, as the end-to-end tests do), starts the
program at once and waits for its window as the tests do. A start that shows nothing in time
is stuck; the desktop's window manager is then nudged with a root-window property change, and
whether the window appeared after the nudge is counted too. Run it beside a load to see how the
desktop start holds up on a busy machine.

    python3 desktop_starts.py PROGRAM [--starts N] [--parallel K] [--desktop-dir DIR]

--desktop-dir imports the test desktop from another folder, to compare another version of it.
"""

import argparse
import concurrent.futures
import os
import sys
import time

WINDOW_TIMEOUT = 10  # seconds, as the end-to-end tests wait for a window
NUDGE_TIMEOUT = 2


def one_start(desktop_module, program):
    """'shown', 'stuck, shown after a nudge' or 'stuck'."""
    with desktop_module.Desktop() as desktop:
        app = desktop.launch(program)
        try:
            app.wait_window(timeout=WINDOW_TIMEOUT)
            return "shown"
        except desktop_module.DesktopError:
            pass
        desktop.x("xprop", "-root", "-f", "_TAVRILO_NUDGE", "32c", "-set", "_TAVRILO_NUDGE", "1")
        try:
            app.wait_window(timeout=NUDGE_TIMEOUT)
            return "stuck, shown after a nudge"
        except desktop_module.DesktopError:
            return "stuck"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--starts", type=int, default=100)
    parser.add_argument("--parallel", type=int, default=1)
    parser.add_argument("--desktop-dir", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
    args = parser.parse_args()
    sys.path.insert(0, os.path.abspath(args.desktop_dir))
    import desktop  # noqa: E402 -- from the folder given

    program = os.path.abspath(args.program)
    counts = {}
    began = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(args.parallel) as pool:
        futures = [pool.submit(one_start, desktop, program) for _ in range(args.starts)]
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            try:
                outcome = future.result()
            except desktop.DesktopError as e:
                outcome = f"desktop failed: {e}"
            counts[outcome] = counts.get(outcome, 0) + 1
            if outcome != "shown" or done % 25 == 0:
                print(f"{done}/{args.starts} after {time.monotonic() - began:.0f} s: {outcome}",
                      flush=True)
    for outcome, count in sorted(counts.items()):
        print(f"{count:5d}  {outcome}")
    return 0 if counts.get("shown", 0) == args.starts else 1


if __name__ == "__main__":
    sys.exit(main())
