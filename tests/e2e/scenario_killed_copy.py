#!/usr/bin/python3
"""A paste of a folder of many files killed part of the way (SIGKILL, as a crash or a session
manager's kill after a logout ends it) leaves the folder under its final name, missing most of its
files. The program started again removes that folder and its record within seconds, whether it
shows the destination or another folder, and the source stays whole."""

import os
import time

import harness
from harness import check, check_equal
from scenario_killed_extract import records
from scenario_quit_cancels_jobs import entry_count, start_paste

ALBUMS = 10
FILES_PER_ALBUM = 2000  # small files: quick to make, and a copy of them runs for seconds
TOTAL = ALBUMS * (FILES_PER_ALBUM + 1)


def fixture(root):
    tree = root / "src" / "tree"
    for album in range(ALBUMS):
        folder = tree / f"album-{album:02}"
        folder.mkdir(parents=True)
        for i in range(FILES_PER_ALBUM):
            (folder / f"photo-{i:04}.txt").write_bytes(f"photo {album} {i}".encode())
    (root / "dst").mkdir()
    (root / "dst" / "keep.txt").write_text("keep")


def paste_and_kill(s):
    """Pastes src/tree into dst and kills the program part of the way."""
    dst = s.fixture / "dst"
    app = start_paste(s)

    s.wait_for(lambda: (dst / "tree").is_dir() and entry_count(dst / "tree") > 100, "the paste writes into dst/tree")
    app.kill()
    left_behind = entry_count(dst / "tree")
    harness.log(f"killed the program with {left_behind} of {TOTAL} entries copied")
    check(left_behind < TOTAL, "the kill cut the copy off part of the way")
    check_equal(len(records(s)), 1, "the killed copy left the record of its folder")


def start_again_and_check(s, shown, how):
    dst = s.fixture / "dst"
    started = time.monotonic()
    again = s.start_program([shown])
    s.wait_for(lambda: not (dst / "tree").exists() and not records(s), f"{how} removed the partial copy")
    harness.log(f"{how}: the partial copy was gone {time.monotonic() - started:.2f} s after the new start")
    check_equal(sorted(os.listdir(dst)), ["keep.txt"], "nothing of the copy is left in dst")
    check_equal(entry_count(s.fixture / "src" / "tree"), TOTAL, "the source is whole")
    return again


def scenario(s):
    paste_and_kill(s)
    again = start_again_and_check(s, s.fixture / "dst" / "keep.txt", "a new start showing the destination")
    again.pane("left").wait_for_rows(["keep.txt"])
    again.quit_and_wait()
    # A start that shows another folder: the pass at start finds the copy by its record.
    paste_and_kill(s)
    start_again_and_check(s, s.fixture / "src" / "tree", "a new start showing the source")


if __name__ == "__main__":
    harness.main(scenario, fixture)
