#!/usr/bin/python3
"""A column-view pane tab shown again after a list-view tab comes back with its chain of columns
walked again: the keys are in the column that draws the selection at the chain's end, so Down moves
there and the chain stays whole (the keys stayed in the first column, where Down went to the first
level's next folder and closed the chain)."""

import harness
from harness import check


def fixture(root):
    harness.make_deep_tree(root)


def scenario(s):
    app, left = s.start_in_deep_columns()
    chosen = left.selected_in_column
    s.keys_together("Right", "Right", "Right")
    s.wait_for(lambda: chosen(3) == ["file0.txt"], f"file0.txt is selected four columns deep (columns: {left.columns()})")

    s.click(left.header_button("New Tab"))
    s.wait_for(lambda: len(left.tabs()) == 2 and harness.has_state(left.tabs()[1], "selected"),
               "the left pane has a second tab, selected")
    left.set_view("List")

    s.click(left.tabs()[0])
    s.wait_for(lambda: left.view_kind() == "columns" and chosen(3) == ["file0.txt"],
               f"the first tab shows its chain again (columns: {left.columns() if left.view_kind() == 'columns' else None})")
    app.check_one_acting_pane(keys_in_view=True)

    s.key("Down")
    s.wait_for(lambda: chosen(3) == ["file1.txt"], f"Down moves in the deepest column (columns: {left.columns()})")
    check([chosen(c) for c in range(3)] == [["L1a"], ["L2"], ["L3"]], "the chain of columns stays whole")
    app.check_one_acting_pane(keys_in_view=True)


if __name__ == "__main__":
    harness.main(scenario, fixture)
