#!/usr/bin/python3
"""Views: the list, icon and column views in both panes; sorting by a column's header; typing a
name after a click on any column of a row; Escape out of a rename, after which the arrow keys
still move the selection; a switch of views that keeps showing the selection."""

import os

import harness
from harness import check_equal

SIZES = {"apple.txt": 300, "banana.txt": 100, "cherry.txt": 200}


def fixture(root):
    (root / "alpha").mkdir()
    (root / "alpha" / "a1.txt").write_text("a1")
    for name, size in SIZES.items():
        (root / name).write_text("x" * size)
    # Distinct modification times, so that the date column never ties.
    for offset, name in enumerate(sorted(SIZES)):
        os.utime(root / name, (1_700_000_000 + offset * 3600,) * 2)


def scenario(s):
    app = s.start_program([s.fixture / "apple.txt"])
    left = app.pane("left")
    right = app.pane("right")
    everything = ["alpha", "apple.txt", "banana.txt", "cherry.txt"]
    left.wait_for_rows(everything)

    # Sorting by Size, then the other way round by a second click; the files follow their sizes.
    def file_order():
        return [name for name in left.names() if name in SIZES]
    by_size = sorted(SIZES, key=SIZES.get)
    s.click(left.header("Size"))
    s.wait_for(lambda: file_order() in (by_size, by_size[::-1]), "the files are ordered by size")
    app.check_one_acting_pane()
    first = file_order()
    s.click(left.header("Size"))
    s.wait_for(lambda: file_order() == first[::-1], "a second click reverses the order")
    app.check_one_acting_pane()
    s.click(left.header("Name"))
    s.wait_for(lambda: left.names() in (everything, everything[::-1]), "the rows are ordered by name again")
    app.check_one_acting_pane()

    # Type-to-select matches names wherever the row was clicked. (A click on the row that is
    # already the only one selected would start renaming it, so the click selects another row.)
    check_equal(left.selected_names(), ["apple.txt"], "the selection before the click")
    s.click(left.cell("banana.txt", "Date Modified"))
    left.wait_for_selection(["banana.txt"])
    app.check_one_acting_pane()
    s.type_text("ch")
    left.wait_for_selection(["cherry.txt"])

    # Escape cancels a rename; nothing changes on disk, and the arrow keys still move the selection.
    left.select("banana.txt")
    app.check_one_acting_pane()
    s.key("Return")
    s.wait_for(lambda: left.editor() is not None, "Return opens the name editor")
    s.type_text("renamed")
    s.key("Escape")
    s.wait_for(lambda: left.editor() is None, "Escape closes the editor")
    check_equal(sorted(p.name for p in s.fixture.iterdir()), sorted(everything), "the folder on disk after Escape")
    names = left.names()
    below = names[names.index("banana.txt") + 1]
    s.key("Down")
    left.wait_for_selection([below])

    # The toolbar's view buttons keep the selection, and the new view shows it: the commands act
    # on what is shown selected.
    for mode, kind in (("Icons", "icons"), ("List", "list")):
        s.click(app.toolbar_button(mode))
        s.wait_for(lambda: left.view_kind() == kind, f"the left pane shows the {kind} view")
        left.wait_for_selection([below])
        app.check_one_acting_pane()

    # The icon view: the same items; a double-click opens a folder, Back returns.
    left.set_view("Icons")
    left.wait_for_rows(everything)
    s.double_click(left.at("alpha"))
    left.wait_for_rows(["a1.txt"])
    app.check_one_acting_pane()
    s.key("ctrl+bracketleft")
    left.wait_for_rows(everything)

    # The column view: a click on a folder lists it in the next column.
    left.set_view("Columns")
    s.wait_for(lambda: any(sorted(n for n, _ in column) == everything for column in left.columns()),
               "a column lists the fixture folder")
    column = next(c for c in left.columns() if sorted(n for n, _ in c) == everything)
    s.click(dict(column)["alpha"])
    s.wait_for(lambda: [n for n, _ in left.columns()[-1]] == ["a1.txt"], "the next column lists alpha")
    app.check_one_acting_pane()

    # The right pane shows the fixture in each view as well.
    right.show_folder_in_list_view(s.fixture)
    right.set_view("Icons")
    right.wait_for_rows(everything)
    right.set_view("Columns")
    s.wait_for(lambda: any(sorted(n for n, _ in column) == everything for column in right.columns()),
               "a column of the right pane lists the fixture folder")
    check_equal(sorted(p.name for p in s.fixture.iterdir()), sorted(everything), "the folder on disk at the end")


if __name__ == "__main__":
    harness.main(scenario, fixture)
