#!/usr/bin/python3
"""The column view's search results and pane tabs: Delete in search results that do not show the
selected file trashes nothing. A pane tab shown again gives the keys to the column that holds the
selection, four folders deep: Down moves that selection, not the first column's."""

import harness
from harness import check


def fixture(root):
    (root / "docs").mkdir()
    (root / "docs" / "keep.txt").write_text("keep")
    (root / "dst").mkdir()
    (root / "dst" / "a.txt").write_text("content of a.txt")
    (root / "dst" / "found.txt").write_text("found")
    harness.make_deep_tree(root)


def scenario(s):
    docs, dst = s.fixture / "docs", s.fixture / "dst"
    app, left, right = s.start_with_destination(docs / "keep.txt", dst)
    left.set_view("Columns")

    # Search results that do not list the selected file: Delete in them trashes nothing. The
    # toolbar's search field searches the right pane's folder.
    right.set_view("Columns")
    right_first = lambda: dict(right.columns()[0]) if right.columns() else {}
    s.click(lambda: right_first().get("a.txt"))
    s.wait_for(lambda: "a.txt" in [n for n, i in right.columns()[0] if harness.has_state(i, "selected")],
               "a.txt is selected in the right pane's column")
    app.check_one_acting_pane()
    s.click(app.search_field())
    app.check_one_acting_pane()
    s.type_text("found")
    s.wait_for(lambda: sorted(n for n, _ in right.columns()[0]) == ["found.txt"], "the results list found.txt alone")
    # Shift+Tab goes back from the search field, past the toolbar's controls, by the sidebar into the
    # right pane's results.
    def keys_in_sidebar():
        focused = s.focused()
        if focused is None:
            return False
        x, y, w, h = harness.extents(focused)
        sx, sy, sw, sh = harness.extents(app.sidebar())
        return sx <= x + w // 2 < sx + sw and sy <= y + h // 2 < sy + sh

    s.tab_to("shift+Tab", keys_in_sidebar, "the sidebar")
    app.check_one_acting_pane()
    s.key("shift+Tab")
    s.wait_for(right.keys_in_columns, "Shift+Tab takes the keyboard into the results")
    app.check_one_acting_pane()
    s.key("Delete")
    s.click(lambda: right_first().get("found.txt"))
    s.wait_for(lambda: "found.txt" in [n for n, i in right.columns()[0] if harness.has_state(i, "selected")],
               "found.txt is selected in the results")
    app.check_one_acting_pane()
    s.key("Delete")
    s.wait_for(lambda: not (dst / "found.txt").exists(), "Delete in the results trashes found.txt")
    app.wait_until_idle()
    check((dst / "a.txt").is_file(), "Delete in the results trashed a.txt, which they did not show")

    # A pane tab shown again: the keys go to the column whose selection is drawn bright.
    left.go_to_folder(s.fixture / "deep")

    chosen = left.selected_in_column
    for column, name in enumerate(("L1a", "L2", "L3", "file0.txt")):
        s.click(lambda: dict(left.columns()[column]).get(name) if len(left.columns()) > column else None)
        s.wait_for(lambda: chosen(column) == [name], f"{name} is selected in column {column}")
    app.check_one_acting_pane(keys_in_view=True)
    s.click(left.header_button("New Tab"))
    s.wait_for(lambda: len(left.tabs()) == 2 and harness.has_state(left.tabs()[1], "selected"),
               "the left pane has a second tab, selected")
    s.click(left.tabs()[0])
    s.wait_for(lambda: harness.has_state(left.tabs()[0], "selected") and chosen(3) == ["file0.txt"],
               "the first tab shows its four columns again, file0.txt selected")
    s.key("Down")
    s.wait_for(lambda: chosen(3) == ["file1.txt"],
               f"Down selects file1.txt in the column that holds the selection (columns: {left.columns()})")
    check([chosen(c) for c in range(3)] == [["L1a"], ["L2"], ["L3"]], "the chain of columns stays whole")
    app.check_one_acting_pane(keys_in_view=True)


if __name__ == "__main__":
    harness.main(scenario, fixture)
