"""Separate processes draw differently: two started together and twenty in a row, each
drawing one number from 1 to 2147483647, give 22 different numbers. (A runtime whose random
device returns the same sequence in every process would give the same number each time.)

usage: distinct_draws.py PROBE [RUNNER...]   e.g. distinct_draws.py probe.exe wine"""
import subprocess
import sys


def main(probe, runner):
    command = [*runner, probe]

    def result(process_output):
        text = process_output.strip()
        if not text.isdigit() or not 1 <= int(text) <= 2147483647:
            sys.exit(f"distinct_draws: unexpected output {text!r}")
        return int(text)

    together = [subprocess.Popen(command, stdout=subprocess.PIPE, text=True) for _ in range(2)]
    draws = [result(p.communicate(timeout=120)[0]) for p in together]
    for _ in range(20):
        draws.append(result(subprocess.run(command, capture_output=True, text=True, check=True,
                                           timeout=120).stdout))
    if len(set(draws)) != len(draws):
        sys.exit(f"distinct_draws: repeated draws among {draws}")
    print(f"distinct_draws: {len(draws)} processes, {len(draws)} different numbers")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
