#!/usr/bin/env python3
"""Passes when a check refuses what it must: it exits 1 and prints exactly
the expected text, nothing else.

A check that exits 0 on a tree it should refuse, or names a different set
of faults, fails here; matching its output alone would not catch the first.

Usage: expect-refusal.py EXPECTED_OUTPUT_FILE COMMAND [ARG...]
"""

import pathlib
import subprocess
import sys


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    expected = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
    run = subprocess.run(sys.argv[2:], capture_output=True, text=True)
    failures = []
    if run.returncode != 1:
        failures.append(f"exit status {run.returncode}, expected 1")
    if run.stdout != expected:
        failures.append(f"output differs; expected:\n{expected}got:\n{run.stdout}")
    if run.stderr:
        failures.append(f"unexpected error output:\n{run.stderr}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
