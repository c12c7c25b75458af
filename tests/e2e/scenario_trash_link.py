#!/usr/bin/python3
"""In the Trash, Delete deletes for good only what lies in the Trash. The column of a link in the
Trash shows the folder the link leads to: Delete on a file there asks nothing, leaves the live file
with its bytes, and the keys stay in the columns."""

import os

import harness
from harness import check


def fixture(root):
    (root / "Outside").mkdir()
    (root / "Outside" / "far.txt").write_text("far")
    trash = root.parent / ".local/share/Trash/files"
    (trash / "Folder").mkdir(parents=True)
    os.symlink(root / "Outside", trash / "Folder" / "outabs")


def scenario(s):
    s.check_record_after_input = True
    trash = s.home / ".local/share/Trash/files"
    app = s.start_program([trash / "Folder"])
    left = app.pane("left")
    left.wait_for_selection(["Folder"])
    left.set_view("Columns")

    chosen = left.selected_in_column

    def cell(column, name):
        return lambda: dict(left.columns()[column]).get(name) if len(left.columns()) > column else None

    s.wait_for(cell(0, "Folder"), "the Trash's column shows Folder")
    if chosen(0) != ["Folder"]:
        s.click(cell(0, "Folder"))
    s.wait_for(cell(1, "outabs"), "Folder's column shows the link")
    s.click(cell(1, "outabs"))
    s.wait_for(cell(2, "far.txt"), "the link's column shows the file it leads to")
    s.click(cell(2, "far.txt"))
    s.wait_for(lambda: chosen(2) == ["far.txt"], "far.txt is selected")

    # Nothing to delete for good here: no question holds the keys, which go on walking the columns.
    def keys_in_column(column):
        focused = s.focused()
        lists = sorted((v for v in left.views() if harness.role_of(v) == "list"), key=lambda v: harness.extents(v)[0])
        if focused is None or harness.role_of(focused) not in ("list", "list item") or len(lists) <= column:
            return False
        x, _, w, _ = harness.extents(focused)
        lx, _, lw, _ = harness.extents(lists[column])
        return lx <= x + w // 2 < lx + lw

    s.wait_for(lambda: keys_in_column(2), "the keys are in far.txt's column")
    s.key("Delete")
    s.key("Left")
    s.wait_for(lambda: keys_in_column(1), "Left after Delete moves the keys to the link's column")
    check((s.fixture / "Outside" / "far.txt").read_text() == "far", "the live far.txt keeps its bytes")
    check(os.path.lexists(trash / "Folder" / "outabs"), "the link stays in the Trash")


if __name__ == "__main__":
    harness.main(scenario, fixture)
