#!/usr/bin/python3
"""Checks the harness itself: a scenario that cannot start skips, except where skipping is
forbidden (CI), where it fails; a program that ended during a scenario fails the scenario."""

import argparse
import os
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
FAILED, SKIPPED = 1, 77


def run(script, program, artifacts, path=None, required=None):
    env = dict(os.environ, PYTHONPATH=str(HERE.parent), PYTHONDONTWRITEBYTECODE="1")
    env.pop("VELLUMARCH_E2E_REQUIRED", None)
    if required is not None:
        env["VELLUMARCH_E2E_REQUIRED"] = required
    if path is not None:
        env["PATH"] = path
    result = subprocess.run([sys.executable, str(HERE / script), "--program", program, "--artifacts",
                             str(artifacts / script.removesuffix(".py"))],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=150)
    return result.returncode, result.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts", required=True)
    options = parser.parse_args()
    artifacts = pathlib.Path(options.artifacts)
    failures = []

    # No desktop tools on the PATH: the desktop cannot start.
    cases = [("without the variable", None, SKIPPED), ("with VELLUMARCH_E2E_REQUIRED=1", "1", FAILED)]
    for label, required, expected in cases:
        status, output = run("nothing_to_check.py", options.program, artifacts, path="/nonexistent", required=required)
        if status != expected:
            failures.append(f"a scenario that cannot start, {label}: exit {status}, expected {expected}\n{output}")

    status, output = run("program_ends_early.py", options.program, artifacts)
    if status != FAILED or "ended during the scenario" not in output:
        failures.append(f"a program that died during the scenario: exit {status}, expected {FAILED}\n{output}")

    for failure in failures:
        print(f"FAILED: {failure}", flush=True)
    print("passed" if not failures else f"{len(failures)} harness check(s) failed", flush=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
