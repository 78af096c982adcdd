"""scripts/wine-start.sh starts a program once more only when Wine failed to start it, and
passes every other ending on as it came. A stand-in for wine plays one scripted ending per
start."""
import os
import pathlib
import subprocess
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "wine-start.sh"

# What one start of the stand-in does: (standard output, standard error, exit status, whether
# it writes the output file).
ENDINGS = {
    "passes": ("[  PASSED  ] 1 test.\n", "", 0, False),
    "never started": ("", "", 1, False),
    "lost the server": ("", "wine client error:0: recvmsg: Connection reset by peer\n", 1, False),
    "lost the server later": ("", "wine client error:2c: recvmsg: Connection reset by peer\n", 1, False),
    "fails a test": ("[  FAILED  ] 1 test.\n", "", 1, False),
    "crashes": ("", "wine: Unhandled page fault on read access to 0000000000000000\n", 5, False),
    "fails into its file": ("", "", 1, True),
    "refuses silently": ("", "", 2, False),
}

FAKE_WINE = """#!/usr/bin/env bash
n=$(($(cat "$FAKE_DIR/starts") + 1)); echo "$n" >"$FAKE_DIR/starts"
ending="$FAKE_DIR/ending.$n"
cat "$ending.out"; cat "$ending.err" >&2
if [[ -f $ending.file ]]; then echo "FAIL!  : Test::case()" >"$TAVRILO_OUTPUT_FILE"; fi
exit "$(cat "$ending.status")"
"""


class WineStartTest(unittest.TestCase):
    ROWS = [
        # name, endings of each start, output file, exit status, starts, standard output
        ("a start that never ran is made once more", ["never started", "passes"], False, 0, 2,
         "[  PASSED  ] 1 test.\n"),
        ("a start that lost the server is made once more", ["lost the server", "passes"], False, 0, 2,
         "[  PASSED  ] 1 test.\n"),
        ("a second failed start is reported", ["never started", "never started"], False, 1, 2, ""),
        ("a failing test is not run again", ["fails a test", "passes"], False, 1, 1,
         "[  FAILED  ] 1 test.\n"),
        ("a crash is not run again", ["crashes", "passes"], False, 5, 1, ""),
        ("a server lost by a running program is not run again", ["lost the server later", "passes"],
         False, 1, 1, ""),
        ("a failure written to the output file is not run again", ["fails into its file", "passes"],
         True, 1, 1, ""),
        ("with an output file, a start that never ran is made once more", ["never started", "passes"],
         True, 0, 2, "[  PASSED  ] 1 test.\n"),
        ("a program's own silent exit status is not run again", ["refuses silently", "passes"],
         False, 2, 1, ""),
        ("a success runs once", ["passes", "passes"], False, 0, 1, "[  PASSED  ] 1 test.\n"),
    ]

    def test_starts_again_only_what_wine_failed_to_start(self):
        for name, endings, output_file, status, starts, stdout in self.ROWS:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                work = pathlib.Path(work)
                (work / "wine").write_text(FAKE_WINE)
                (work / "wine").chmod(0o755)
                (work / "starts").write_text("0\n")
                for n, ending in enumerate(endings, start=1):
                    out, err, code, writes_file = ENDINGS[ending]
                    (work / f"ending.{n}.out").write_text(out)
                    (work / f"ending.{n}.err").write_text(err)
                    (work / f"ending.{n}.status").write_text(str(code))
                    if writes_file:
                        (work / f"ending.{n}.file").touch()
                env = dict(os.environ, FAKE_DIR=str(work), PATH=f"{work}:{os.environ['PATH']}")
                env.pop("TAVRILO_OUTPUT_FILE", None)
                if output_file:
                    env["TAVRILO_OUTPUT_FILE"] = str(work / "results.txt")
                run = subprocess.run(["bash", str(SCRIPT), "program.exe", "--flag"], env=env,
                                     capture_output=True, text=True, timeout=30, check=False)
                self.assertEqual(run.returncode, status)
                self.assertEqual(int((work / "starts").read_text()), starts)
                self.assertEqual(run.stdout, stdout)
                self.assertEqual("starting it once more" in run.stderr, starts == 2)


if __name__ == "__main__":
    unittest.main()
