#!/usr/bin/python3
"""Ctrl+Q quits while the progress popover is open over a running Compress: the popover holds the
keyboard, and the window's menu keys still act through it. The quit cancels the job as any quit
does: the zip tool ends and neither an archive nor the compression's scratch folder is left."""

import os
import time

import harness
from harness import check, check_equal
from scenario_killed_extract import is_running, records
from scenario_quit_cancels_jobs import ZEROS, start_compress


def fixture(root):
    (root / "big").mkdir()
    with open(root / "big" / "zeros.bin", "wb") as out:
        out.truncate(ZEROS)


def visible_windows(s, pid):
    found = s._run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)]).split()
    return {int(w) for w in found}


def scenario(s):
    folder = s.fixture / "big"
    app, tools = start_compress(s, folder)

    # The running job's progress ring opens the popover, a pop-up window of its own.
    before = visible_windows(s, app.process.pid)
    s.click(app.toolbar_button("File Operations"))
    s.wait_for(lambda: visible_windows(s, app.process.pid) - before, "the progress popover is shown")

    app.expect_exit = True
    started = time.monotonic()
    s.key("ctrl+q")
    s.wait_for(lambda: app.process.poll() is not None, "Ctrl+Q typed in the popover quits the program", timeout=30)
    harness.log(f"Ctrl+Q in the popover: the program ended {time.monotonic() - started:.2f} s later")
    check_equal(app.process.returncode, 0, "the exit status")
    check(not is_running(tools[0]), "the zip tool ended with the program")
    check_equal(sorted(os.listdir(folder)), ["zeros.bin"], "neither an archive nor a scratch folder is left")
    check_equal(records(s), [], "no record of a leftover is left")


if __name__ == "__main__":
    harness.main(scenario, fixture)
