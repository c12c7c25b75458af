#!/usr/bin/python3
"""A compression killed part of the way (SIGKILL, as a crash would end it), once the zip tool has
written the start of its scratch file: the tool dies with the program, and the program started
again removes the scratch folder the compression left when it lists the folder (the scratch file
starts with the member the compression handed the tool first); the user's own hidden folder named
like a scratch folder stays."""

import os

import harness
from harness import check_equal
from scenario_killed_extract import children_named, is_running, records

SIZE = 2 << 30  # a sparse file of zeros: quick to make, long enough to compress


LOOK_ALIKE = ".Vellumarch-scratch-photos"  # made by hand


def fixture(root):
    (root / "data").mkdir()
    (root / "data" / LOOK_ALIKE).mkdir()
    (root / "data" / LOOK_ALIKE / "photo.jpg").write_bytes(b"the only copy")
    with open(root / "data" / "zeros.bin", "wb") as out:
        out.truncate(SIZE)


def left_behind(folder):
    return sorted(p.name for p in folder.iterdir() if p.name.startswith(".Vellumarch-") and p.name != LOOK_ALIKE)


def tool_has_written(folder):
    """Whether a zip tool's scratch file in a compression's scratch folder holds its first local
    header, which names zeros.bin."""
    return any(entry.name.startswith("zi") and entry.stat().st_size >= 30 + len("zeros.bin")
               for scratch in left_behind(folder) for entry in (folder / scratch).iterdir())


def scenario(s):
    folder = s.fixture / "data"
    app = s.start_program([folder / "zeros.bin"])
    left = app.pane("left")
    left.wait_for_rows(["zeros.bin"])
    left.wait_for_selection(["zeros.bin"])

    menu = s.context_menu(left.at("zeros.bin"))
    s.choose_popup_item(menu, lambda title: title.startswith("Compress") and "Password" not in title)

    pid = app.process.pid
    tools = s.wait_for(lambda: tool_has_written(folder) and children_named(pid, "zip"),
                       "the zip tool runs and has written its first member's header")
    app.kill()
    harness.log(f"killed the program while zip (pid {tools[0]}) ran; left: {left_behind(folder)}")
    s.wait_for(lambda: not is_running(tools[0]), "the zip tool ends with the program")
    check_equal(sorted(os.listdir(folder)), sorted(["zeros.bin", LOOK_ALIKE] + left_behind(folder)),
                "no archive appeared under a final name")

    again = s.start_program([folder / "zeros.bin"])
    again.pane("left").wait_for_rows(["zeros.bin"])
    s.wait_for(lambda: sorted(os.listdir(folder)) == sorted(["zeros.bin", LOOK_ALIKE]),
               "the listing removed what the compression left")
    check_equal((folder / LOOK_ALIKE / "photo.jpg").read_bytes(), b"the only copy", "the look-alike is whole")
    check_equal(records(s), [], "the leftover's record went with it")


if __name__ == "__main__":
    harness.main(scenario, fixture)
