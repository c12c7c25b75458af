#!/usr/bin/python3
"""Other programs writing to the shown folder: a name being typed in the list or the icon view is
kept while another program appends to one file and touches another (and, in the list, makes a new
one), and Return renames the file with the whole typed name."""

import os

import harness
from harness import check


def fixture(root):
    (root / "keep.txt").write_text("keep")
    (root / "log.txt").write_text("x")
    (root / "other.txt").write_text("other")


def scenario(s):
    s.check_record_after_input = True
    folder = s.fixture
    # The right pane shows the same folder in its list view: its Size and Date Modified cells show
    # when the program has read the other program's changes.
    app, left, right = s.start_with_destination(folder / "keep.txt", folder)
    right.wait_for_rows(["keep.txt", "log.txt", "other.txt"])
    left.select("keep.txt")

    def write_outside(size, seconds):
        size_before = harness.name_of(right.cell("log.txt", "Size"))
        date_before = harness.name_of(right.cell("other.txt", "Date Modified"))
        with open(folder / "log.txt", "a") as log:
            log.write("y" * (size - (folder / "log.txt").stat().st_size))
        os.utime(folder / "other.txt", (seconds, seconds))
        s.wait_for(lambda: harness.name_of(right.cell("log.txt", "Size")) != size_before
                   and harness.name_of(right.cell("other.txt", "Date Modified")) != date_before,
                   "the program shows the appended file's size and the touched file's date")

    # List view: Return opens the editor; half the name is typed, the other programs write, the
    # rest is typed.
    s.key("Return")
    s.wait_for(lambda: left.editor() is not None, "Return opens the name editor in the list")
    s.key("ctrl+a")
    s.type_text("renamed-")
    write_outside(5000, 1_000_000_000)
    check(left.editor() is not None, "the name editor is still open after the outside writes")
    # A new file is a new listing of the folder: it waits in the renaming pane until Return.
    (folder / "made.txt").write_text("made")
    right.wait_for_rows(["keep.txt", "log.txt", "made.txt", "other.txt"])
    check(left.editor() is not None, "the name editor is still open after a file was made outside")
    s.type_text("in-list.txt")
    s.key("Return")
    s.wait_for(lambda: (folder / "renamed-in-list.txt").exists() and not (folder / "keep.txt").exists(),
               "keep.txt is renamed to renamed-in-list.txt with the whole typed name")
    left.wait_for_rows(["log.txt", "made.txt", "other.txt", "renamed-in-list.txt"])

    # Icon view: the same.
    left.set_view("Icons")
    left.select("renamed-in-list.txt")
    s.key("Return")
    s.wait_for(lambda: left.editor() is not None, "Return opens the name editor in the icon view")
    s.key("ctrl+a")
    s.type_text("then-")
    write_outside(9000, 1_100_000_000)
    check(left.editor() is not None, "the icon view's name editor is still open after the outside writes")
    s.type_text("in-icons.txt")
    s.key("Return")
    s.wait_for(lambda: (folder / "then-in-icons.txt").exists() and not (folder / "renamed-in-list.txt").exists(),
               "the file is renamed to then-in-icons.txt with the whole typed name")


if __name__ == "__main__":
    harness.main(scenario, fixture)
