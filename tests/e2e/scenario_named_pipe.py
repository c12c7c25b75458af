#!/usr/bin/python3
"""Named pipes nobody writes to: selecting them in the list and column views (whose preview reads
the selected file) and looking at one with Quick Look never waits on the pipe; the program stays
responsive, and Quit ends it at once."""

import os

import harness
from harness import check


def fixture(root):
    os.mkfifo(root / "pipe.txt")
    os.mkfifo(root / "stream.png")  # a picture by its name: thumbnails and previews want its pixels
    (root / "after.txt").write_text("after")


def scenario(s):
    app = s.start_program([s.fixture / "after.txt"])
    left = app.pane("left")
    names = ["after.txt", "pipe.txt", "stream.png"]
    left.wait_for_rows(names)

    def select_each_pipe():
        for name in ("pipe.txt", "stream.png"):
            s.click(left.row(name))
            left.wait_for_selection([name])

    left.set_view("List")
    left.wait_for_rows(names)
    select_each_pipe()
    # The column view: its preview column reads the selected file. (One column alone looks like
    # the icon view to the accessibility tree, so the view is told by the toolbar's button.)
    left.activate()
    s.click(app.toolbar_button("Columns"))
    s.wait_for(lambda: left.view_kind() != "list", "the Left Pane leaves the list view")
    left.wait_for_rows(names)
    select_each_pipe()

    # Quick Look on a pipe shows the panel and closes again.
    s.key("space")
    panel = s.wait_for(lambda: [w for w in app.windows() if harness.role_of(w) != "frame" or
                                harness.name_of(w) == "stream.png"], "Quick Look opens")
    check(panel, "a Quick Look window")
    s.key("space")

    # Still responsive: a selection, and a file that appears is listed.
    s.click(left.row("after.txt"))
    left.wait_for_selection(["after.txt"])
    (s.fixture / "new.txt").write_text("new")
    left.wait_for_rows(names + ["new.txt"])

    # Quit is not held up by anything that looked at the pipes.
    app.quit_and_wait(timeout=15)
    check(not (s.fixture / "pipe.txt").is_file(), "the pipes are still pipes")


if __name__ == "__main__":
    harness.main(scenario, fixture)
