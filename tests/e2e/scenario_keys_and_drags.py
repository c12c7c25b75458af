#!/usr/bin/python3
"""Keys, menus and a drag where focus and real input decide: Delete trashes only from a file view
(never from the sidebar), New File ▸ a template makes its file, and a press held on the selected
row of a column drags the item instead of opening its name editor."""

import harness
from harness import check, extents

DOCUMENTS = ["keep.txt", "gone.txt", "moveme"]


def fixture(root):
    documents = root.parent / "Documents"
    documents.mkdir(exist_ok=True)
    for name in ("keep.txt", "gone.txt"):
        (documents / name).write_text(f"content of {name}")
    (documents / "moveme").mkdir()
    (documents / "moveme" / "inside.txt").write_text("inside")
    (root / "dst").mkdir()


def scenario(s):
    documents = s.home / "Documents"
    dst = s.fixture / "dst"
    app, left, right = s.start_with_destination(documents / "keep.txt", dst)
    left.wait_for_rows(DOCUMENTS)
    left.select("keep.txt")
    app.check_one_acting_pane()

    # Delete with the keyboard in the sidebar trashes nothing; in the file view it trashes the
    # selection. The click lands on the sidebar's empty part, which opens no folder.
    x, y, w, h = extents(app.sidebar())
    s.click((x + w // 2, y + h - 20))

    def sidebar_focused():
        focused = s.focused()
        if focused is None:
            return False
        fx, fy, fw, fh = extents(focused)
        return x <= fx + fw // 2 <= x + w and y <= fy + fh // 2 <= y + h
    s.wait_for(sidebar_focused, "the sidebar has the keyboard focus")
    app.check_one_acting_pane()
    s.key("Delete")
    left.select("gone.txt")
    app.check_one_acting_pane()
    s.key("Delete")
    s.wait_for(lambda: not (documents / "gone.txt").exists(), "Delete in the file view trashes gone.txt")
    app.wait_until_idle()
    check((documents / "keep.txt").is_file(), "Delete in the sidebar trashed keep.txt")
    left.wait_for_rows(["keep.txt", "moveme"])

    # New File ▸ a template of the folder's menu makes the file and opens its name for editing.
    menu = s.context_menu(left.empty_point())
    s.choose_popup_item(app.open_submenu(menu, "New File"), "Markdown File")
    s.wait_for(lambda: (documents / "untitled.md").is_file(), "New File ▸ Markdown File makes untitled.md")
    s.wait_for(lambda: left.editor() is not None, "the new file's name opens for editing")
    s.key("Escape")
    s.wait_for(lambda: left.editor() is None, "Escape closes the editor")

    # "Click a file, then drag it", from a column: the press held on the selected row outlasts the
    # rename's delay and opens no editor; the folder moves. (A folder: a file would open the
    # preview column beside it.)
    left.set_view("Columns")

    def moveme():
        for column in left.columns():
            if "moveme" in dict(column):
                return dict(column)["moveme"]
        return None
    s.click(moveme)
    s.wait_for(lambda: [n for n, _ in left.columns()[-1]] == ["inside.txt"], "the next column lists moveme")
    app.check_one_acting_pane()
    # The press lands away from the click's point, so it never makes a double click with it.
    x, y = s.point_of(moveme)
    s.drag((x - 40, y), right.empty_point())
    check(left.editor() is None, "a name editor opened in the column during the drag")
    s.wait_for(lambda: (dst / "moveme" / "inside.txt").is_file() and not (documents / "moveme").exists(),
               "dragging the selected moveme from its column moves it into dst")
    right.wait_for_rows(["moveme"])
    app.check_one_acting_pane()


if __name__ == "__main__":
    harness.main(scenario, fixture)
