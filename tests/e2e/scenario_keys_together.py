#!/usr/bin/python3
"""Keys that arrive together in the column view, as a held key or a moment the program was busy
delivers them, each act in order: a Right finds the column the Right before it opened, and the
keys after it wait for the rows a new column is still reading."""

import harness
from harness import check


def fixture(root):
    harness.make_deep_tree(root)


def scenario(s):
    if not s.bridge:
        return scenario_without_bridge(s)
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


def scenario_without_bridge(s):
    # The window opens on the deep tree in the column view; L1a is chosen by typing its name, and
    # where the keys went is read back by copying.
    s.initial_left_pane("columns", s.fixture / "deep")
    app = s.start_program()
    app.wait_for_active_window()
    s.wait_for_copy(["L1a"], "L1a is selected in the first column", typing="L1a")

    s.keys_together("Right", "Right", "Right", "Down")
    s.wait_for_copy(["file1.txt"], "the four keys reach file1.txt three columns deeper")

    s.keys_together("Left", "Left", "Left", "Down", "Right")
    s.wait_for_copy(["other.txt"], "the keys go back to the first column and into L1b")


if __name__ == "__main__":
    harness.main(scenario, fixture)
