#!/usr/bin/python3
"""A copy killed part of the way (SIGKILL, as a crash or a power cut would end it) leaves nothing
behind in its destination, and the program started again lists and holds nothing there either."""

import os
import time

import harness
from harness import check, check_equal

BLOCK = 1 << 20
BLOCKS = 1024  # 1 GiB: the copy runs long enough to be caught while it writes


def fixture(root):
    (root / "src").mkdir()
    (root / "dest").mkdir()
    (root / "dest" / "keep.txt").write_text("keep")
    block = os.urandom(BLOCK)
    with open(root / "src" / "big.bin", "wb") as out:
        for _ in range(BLOCKS):
            out.write(block)


def file_being_written(pid, folder):
    """The path of a file the program holds open inside folder (an unnamed file shows as
    'folder/#inode (deleted)'), else None."""
    prefix = str(folder) + "/"
    try:
        descriptors = os.listdir(f"/proc/{pid}/fd")
    except OSError:
        return None
    for fd in descriptors:
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith(prefix):
            return target
    return None


def scenario(s):
    source = s.fixture / "src" / "big.bin"
    dest = s.fixture / "dest"
    app = s.start_program([source])
    left = app.pane("left")
    right = app.pane("right")
    left.wait_for_rows(["big.bin"])
    right.show_folder_in_list_view(dest)
    right.wait_for_rows(["keep.txt"])

    # Copy and Paste from the Edit menu, from the left pane into the right one.
    s.click(left.row("big.bin"))
    left.wait_for_selection(["big.bin"])
    app.choose_menu_item("Edit", "Copy")
    s.click(right.row("keep.txt"))
    s.wait_for(lambda: app.window_title() == "dest", "the right pane is active")
    app.choose_menu_item("Edit", "Paste")

    # Killed while it writes: the moment the program holds a file open in the destination.
    pid = app.process.pid
    deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
    writing = None
    while writing is None and time.monotonic() < deadline and not (dest / "big.bin").exists():
        writing = file_being_written(pid, dest)
    # A copy that ended before it could be caught (a file system that clones data copies at once)
    # tested nothing: that fails rather than passing unseen.
    check(writing is not None, "the copy was seen writing into the destination before it ended")
    app.kill()
    harness.log(f"killed the program while it wrote {writing}")

    check_equal(sorted(os.listdir(dest)), ["keep.txt"], "nothing of the killed copy is left in the destination")

    # Started again, the program shows the destination empty, and the disk holds nothing there.
    again = s.start_program([dest / "keep.txt"])
    again.pane("left").wait_for_rows(["keep.txt"])
    check_equal(sorted(os.listdir(dest)), ["keep.txt"], "still nothing more in the destination after the restart")
    check_equal(source.stat().st_size, BLOCK * BLOCKS, "the source is whole")


if __name__ == "__main__":
    harness.main(scenario, fixture)
