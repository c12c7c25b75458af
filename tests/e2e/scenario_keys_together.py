#!/usr/bin/python3
"""Keys that arrive together in the column view, as a held key or a moment the program was busy
delivers them, each act in order: a Right finds the column the Right before it opened, and the
keys after it wait for the rows a new column is still reading."""

import harness
from harness import check


def fixture(root):
    harness.make_deep_tree(root)


def scenario(s):
    app, left = s.start_in_deep_columns()
    chosen = left.selected_in_column
    app.check_one_acting_pane(keys_in_view=True)

    s.keys_together("Right", "Right", "Right", "Down")
    s.wait_for(lambda: chosen(3) == ["file1.txt"],
               f"the four keys reach file1.txt three columns deeper (columns: {left.columns()})")
    check([chosen(c) for c in range(3)] == [["L1a"], ["L2"], ["L3"]], "the keys built the chain of columns")
    app.check_one_acting_pane(keys_in_view=True)

    # Back the same way, and on into the other folder: Left needs no rows and goes at once.
    s.keys_together("Left", "Left", "Left", "Down", "Right")
    s.wait_for(lambda: chosen(0) == ["L1b"] and chosen(1) == ["other.txt"],
               f"the keys go back to the first column and into L1b (columns: {left.columns()})")
    app.check_one_acting_pane(keys_in_view=True)


if __name__ == "__main__":
    harness.main(scenario, fixture)
