#!/usr/bin/python3
"""A quit while a paste copies a folder of many files (SIGTERM, as a logout sends it, and Ctrl+Q)
cancels the copy as its Cancel button does: the program ends, asking nothing, with no part of the
folder left in the destination, and the source stays whole. A quit while Compress runs stops the zip
tool and leaves neither an archive nor the compression's scratch folder."""

import os
import signal
import time

import harness
from harness import check, check_equal
from scenario_killed_extract import children_named, is_running, records

FILES = 20000  # small files: quick to make, and a copy of them runs for seconds
ZEROS = 2 << 30  # a sparse file: quick to make, long enough to compress


def fixture(root):
    tree = root / "src" / "tree"
    tree.mkdir(parents=True)
    for i in range(FILES):
        (tree / f"file-{i:05}.txt").write_bytes(b"some text")
    (root / "dst").mkdir()
    (root / "dst" / "keep.txt").write_text("keep")
    (root / "big").mkdir()
    with open(root / "big" / "zeros.bin", "wb") as out:
        out.truncate(ZEROS)


def entry_count(folder):
    total = 0
    for _, folders, files in os.walk(folder):
        total += len(folders) + len(files)
    return total


def by_sigterm(app):
    app.expect_exit = True
    os.kill(app.process.pid, signal.SIGTERM)
    app.process.wait(timeout=30)
    check_equal(app.process.returncode, 0, "the exit status after SIGTERM")


def by_ctrl_q(app):
    app.quit_and_wait()


def start_paste(s):
    """Starts the program on src/tree beside dst and pastes the tree into dst: the program."""
    app, left, right = s.start_with_destination(s.fixture / "src" / "tree", s.fixture / "dst")
    right.wait_for_rows(["keep.txt"])
    left.select("tree")
    app.shortcut("ctrl+c", "Edit", "Copy")
    right.activate()
    app.shortcut("ctrl+v", "Edit", "Paste")
    return app


def paste_and_quit(s, quit, how):
    src = s.fixture / "src"
    dst = s.fixture / "dst"
    app = start_paste(s)

    # Under way: the copy's folder holds some of its files.
    s.wait_for(lambda: (dst / "tree").is_dir() and any(os.scandir(dst / "tree")),
               "the paste writes into dst/tree")
    seen = entry_count(dst / "tree")
    started = time.monotonic()
    quit(app)
    harness.log(f"{how}: quit with {seen} of {FILES} files copied; the program ended "
                f"{time.monotonic() - started:.2f} s later")
    check_equal(sorted(os.listdir(dst)), ["keep.txt"], f"after {how}, nothing of the copy is left in dst")
    check_equal(entry_count(src / "tree"), FILES, f"after {how}, the source is whole")


def start_compress(s, folder):
    """Starts the program on folder's zeros.bin and Compress on it: the program and the zip tools
    it runs, once they run."""
    app = s.start_program([folder / "zeros.bin"])
    left = app.pane("left")
    left.wait_for_rows(["zeros.bin"])
    left.wait_for_selection(["zeros.bin"])
    menu = s.context_menu(left.at("zeros.bin"))
    s.choose_popup_item(menu, lambda title: title.startswith("Compress") and "Password" not in title)
    return app, s.wait_for(lambda: children_named(app.process.pid, "zip"), "the zip tool runs")


def compress_and_quit(s):
    folder = s.fixture / "big"
    app, tools = start_compress(s, folder)
    started = time.monotonic()
    by_sigterm(app)
    harness.log(f"SIGTERM during Compress: the program ended {time.monotonic() - started:.2f} s later")
    check(not is_running(tools[0]), "the zip tool ended with the program")
    check_equal(sorted(os.listdir(folder)), ["zeros.bin"], "neither an archive nor a scratch folder is left")
    check_equal(records(s), [], "no record of a leftover is left")
    check_equal(os.path.getsize(folder / "zeros.bin"), ZEROS, "the compressed file is whole")


def scenario(s):
    paste_and_quit(s, by_sigterm, "SIGTERM")
    paste_and_quit(s, by_ctrl_q, "Ctrl+Q")
    compress_and_quit(s)


if __name__ == "__main__":
    harness.main(scenario, fixture)
