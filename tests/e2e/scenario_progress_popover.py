#!/usr/bin/python3
"""The progress popover after a copy: the pointer resting on the empty part of its list, below the
last row, shows no tool tip and the program goes on working (Qt asks the rows' painter about the
row there, which is no row)."""

import harness
from harness import check

# The popover's list ends this far above the popover's bottom edge (its margin), and its content
# is this tall while no details show.
LIST_BOTTOM_MARGIN = 8
POPOVER_HEIGHT = 210


def fixture(root):
    (root / "src").mkdir()
    (root / "src" / "a.txt").write_text("a")
    (root / "src" / "b.txt").write_text("b")
    (root / "dst").mkdir()


def scenario(s):
    src = s.fixture / "src"
    dst = s.fixture / "dst"
    app, left, right = s.start_with_destination(src / "a.txt", dst)
    left.wait_for_rows(["a.txt", "b.txt"])

    left.select("a.txt")
    app.check_one_acting_pane()
    s.key("ctrl+c")
    right.activate()
    app.check_one_acting_pane()
    s.key("ctrl+v")
    s.wait_for(lambda: (dst / "a.txt").is_file(), "Ctrl+V copies a.txt into dst")
    app.check_one_acting_pane()
    app.wait_until_idle()

    # The idle progress item opens the popover right below itself; it lists the one finished copy.
    item = app.toolbar_button("No errors")
    x, y, width, height = harness.extents(item)
    s.click(item)
    # Popups are left out of the accessibility tree: the place below the row is found from the
    # item the popover hangs below (a gap of 4 and a frame of 1), well below the one 48-point row.
    # The popover is centred below the item, or kept inside the window at its right end, where
    # the item sits: a little to the item's left is inside it either way.
    popover_top = y + height + 4 + 1
    below_rows = (x + width // 2 - 100, popover_top + POPOVER_HEIGHT - LIST_BOTTOM_MARGIN - 12)
    s.move_to((below_rows[0], below_rows[1] - 20))
    s.move_to(below_rows)
    s.pace(2, "the pointer rests below the list's last row until its tool tip is due")
    app.check_alive()

    # Still working: the popover closes, and the next copy lands.
    s.key("Escape")
    left.select("b.txt")
    app.check_one_acting_pane()
    s.key("ctrl+c")
    right.activate()
    app.check_one_acting_pane()
    s.key("ctrl+v")
    s.wait_for(lambda: (dst / "b.txt").is_file(), "the next copy after the popover")
    right.wait_for_rows(["a.txt", "b.txt"])
    app.check_one_acting_pane()
    check((src / "a.txt").read_text() == "a", "the source of the first copy")


if __name__ == "__main__":
    harness.main(scenario, fixture)
