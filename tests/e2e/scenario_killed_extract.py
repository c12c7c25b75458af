#!/usr/bin/python3
"""An extraction killed part of the way (SIGKILL, as a crash would end it): the unzip tool dies
with the program instead of writing on, and the program started again removes what the
extraction left when it lists the archive's folder (the member it was writing, cut short), and
its record with it. A note the user saved into the left-over folder meanwhile, under the name of
a member the extraction never reached, stays, and so does the folder that holds it. The user's own
hidden folders that merely look like the program's stay, with what is in them."""

import os
import uuid
import zipfile

import harness
from harness import check, check_equal

CHUNK = 1 << 20
CHUNKS = 1024  # 1 GiB: the tool is still writing when the kill lands
FULL_SIZE = CHUNK * CHUNKS
LATER = b"the member never reached"  # longer than the note saved under its name
NOTE = b"note!"


# Made by hand, with names like the ones the program gives its working folders.
LOOK_ALIKES = [".Vellumarch-scratch-photos", ".Vellumarch-extract-" + str(uuid.uuid4()).upper()]


def fixture(root):
    (root / "arch").mkdir()
    for name in LOOK_ALIKES:
        (root / "arch" / name).mkdir()
        (root / "arch" / name / "photo.jpg").write_bytes(b"the only copy")
    zeros = bytes(CHUNK)
    # One member: the tool writes nothing to its output while it inflates it, so only the
    # program's death can stop it (not a write into the program's closed pipe).
    with zipfile.ZipFile(root / "arch" / "big.zip", "w", compression=zipfile.ZIP_DEFLATED, compresslevel=1) as archive:
        with archive.open("zeros.bin", "w") as member:
            for _ in range(CHUNKS):
                member.write(zeros)
        archive.writestr("later.txt", LATER)


def children_named(pid, command):
    """The process ids of pid's children running command."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)
            name = fields[0].split("(", 1)[1]
            parent = int(fields[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        if parent == pid and name == command:
            found.append(int(entry))
    return found


def is_running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def bytes_below(folder):
    total = 0
    for path, _, names in os.walk(folder):
        for name in names:
            try:
                total += os.lstat(os.path.join(path, name)).st_size
            except OSError:
                pass
    return total


def working_folders(folder):
    return [p for p in folder.iterdir() if p.name.startswith(".Vellumarch-extract-") and p.name not in LOOK_ALIKES]


def records(session):
    folder = session.home / ".local/share/Vellumarch/Working Items"
    return sorted(p.name for p in folder.iterdir()) if folder.is_dir() else []


def scenario(s):
    folder = s.fixture / "arch"
    app = s.start_program([folder / "big.zip"])
    left = app.pane("left")
    left.wait_for_rows(["big.zip"])
    left.wait_for_selection(["big.zip"])

    menu = s.context_menu(left.at("big.zip"))
    s.choose_popup_item(menu, "Extract")

    # Killed while the tool writes: once its working folder exists and the unzip tool runs.
    pid = app.process.pid
    tools = s.wait_for(lambda: working_folders(folder) and children_named(pid, "unzip"),
                       "the extraction's folder exists and the unzip tool runs", )
    working = working_folders(folder)[0]
    app.kill()
    harness.log(f"killed the program while unzip (pid {tools[0]}) wrote into {working.name}")

    s.wait_for(lambda: not is_running(tools[0]), "the unzip tool ends with the program")
    written = bytes_below(working)
    check(written < FULL_SIZE, f"the tool stopped part of the way ({written} of {FULL_SIZE} bytes written)")
    check_equal(sorted(p.name for p in folder.iterdir()), sorted(["big.zip", working.name] + LOOK_ALIKES),
                "the killed extraction left its working folder only")
    check_equal(len(records(s)), 1, "the killed extraction left the record of its folder")
    check(not (working / "later.txt").exists(), "the extraction never reached the last member")
    (working / "later.txt").write_bytes(NOTE)

    # Started again, the program lists the folder and removes what the killed extraction left.
    again = s.start_program([folder / "big.zip"])
    again.pane("left").wait_for_rows(["big.zip"])
    s.wait_for(lambda: not records(s), "the listing dealt with the leftover folder")
    check_equal(sorted(os.listdir(folder)), sorted(["big.zip", working.name] + LOOK_ALIKES),
                "the folder holding the user's note stays")
    check_equal(os.listdir(working), ["later.txt"], "the cut-short member went, the note stayed")
    check_equal((working / "later.txt").read_bytes(), NOTE, "the note is whole")
    for name in LOOK_ALIKES:
        check_equal((folder / name / "photo.jpg").read_bytes(), b"the only copy", f"{name} is whole")
    check_equal(records(s), [], "the leftover's record went with it")


if __name__ == "__main__":
    harness.main(scenario, fixture)
