#!/usr/bin/python3
"""A compression of one large file killed part of the way (SIGKILL, as a crash would end it), while
the zip tool still writes that file, its only member: the compression's record names the tool's
scratch file from the tool's first output on, long before the tool reports the member done, so
the tool dies with the program, and the program started again removes the scratch folder the
compression left when it lists the folder (the scratch file is the very file the record names,
and starts with the member the compression handed the tool); the user's own hidden folder named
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
    # The tool reports a member done only once it has written it: the zeros keep it writing.
    with open(root / "data" / "zeros.bin", "wb") as out:
        out.truncate(SIZE)


def left_behind(folder):
    return sorted(p.name for p in folder.iterdir() if p.name.startswith(".Vellumarch-") and p.name != LOOK_ALIKE)


def recorded_scratch_files(session):
    """The (device, inode) of each zip tool's scratch file the records name."""
    found = []
    folder = session.home / ".local/share/Vellumarch/Working Items"
    for name in records(session):
        try:
            lines = (folder / name).read_text().splitlines()
        except OSError:
            continue
        for line in lines:
            fields = line.split(" ")
            if fields[0] == "scratch" and len(fields) == 7:
                found.append((int(fields[3]), int(fields[4])))
    return found


def record_names_the_tools_file(session, folder):
    """Whether the record of a compression's scratch folder names the zip tool's scratch file in
    it, the only file there."""
    recorded = recorded_scratch_files(session)
    for scratch in left_behind(folder):
        try:
            entries = list((folder / scratch).iterdir())
        except OSError:
            continue
        if len(entries) == 1 and entries[0].name.startswith("zi"):
            info = entries[0].stat()
            if (info.st_dev, info.st_ino) in recorded:
                return True
    return False


def scenario(s):
    folder = s.fixture / "data"
    app = s.start_program([folder / "zeros.bin"])
    left = app.pane("left")
    left.wait_for_rows(["zeros.bin"])
    left.wait_for_selection(["zeros.bin"])

    menu = s.context_menu(left.at("zeros.bin"))
    s.choose_popup_item(menu, lambda title: title.startswith("Compress") and "Password" not in title)

    pid = app.process.pid
    tools = s.wait_for(lambda: record_names_the_tools_file(s, folder) and children_named(pid, "zip"),
                       "the zip tool runs and the record names its scratch file")
    app.kill()
    harness.log(f"killed the program while zip (pid {tools[0]}) ran; left: {left_behind(folder)}")
    s.wait_for(lambda: not is_running(tools[0]), "the zip tool ends with the program")
    check_equal(sorted(os.listdir(folder)), sorted(["zeros.bin", LOOK_ALIKE] + left_behind(folder)),
                "no archive appeared under a final name")

    again = s.start_program([folder / "zeros.bin"])
    again.pane("left").wait_for_rows(["zeros.bin"])
    s.wait_for(lambda: sorted(os.listdir(folder)) == sorted(["zeros.bin", LOOK_ALIKE]),
               "the listing removed what the compression left")
    check_equal(os.path.getsize(folder / "zeros.bin"), SIZE, "the compressed file is whole")
    check_equal((folder / LOOK_ALIKE / "photo.jpg").read_bytes(), b"the only copy", "the look-alike is whole")
    check_equal(records(s), [], "the leftover's record went with it")


if __name__ == "__main__":
    harness.main(scenario, fixture)
