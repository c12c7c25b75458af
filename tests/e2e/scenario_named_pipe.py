#!/usr/bin/python3
"""Named pipes nobody writes to: selecting them in the list and column views (whose preview reads
the selected file) and looking at one with Quick Look never waits on the pipe; the program stays
responsive, and Quit ends it at once."""

import os
import stat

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
            app.check_one_acting_pane()

    left.set_view("List")
    left.wait_for_rows(names)
    select_each_pipe()
    # The column view: its preview column reads the selected file. (One column alone looks like
    # the icon view to the accessibility tree, so the view is told by the toolbar's button.)
    left.activate()
    app.check_one_acting_pane()
    s.click(app.toolbar_button("Columns"))
    s.wait_for(lambda: left.view_kind() != "list", "the Left Pane leaves the list view")
    app.check_one_acting_pane()
    left.wait_for_rows(names)
    select_each_pipe()

    # Quick Look on a pipe shows the panel and closes again.
    def quick_look_windows():
        return [w for w in app.windows() if harness.is_showing(w) and
                (harness.role_of(w) != "frame" or harness.name_of(w) == "stream.png")]
    s.key("space")
    s.wait_for(quick_look_windows, "Quick Look is shown")
    s.key("space")
    s.wait_for(lambda: not quick_look_windows(), "Quick Look closes")

    # Still responsive: a selection, and a file that appears is listed.
    s.click(left.row("after.txt"))
    left.wait_for_selection(["after.txt"])
    app.check_one_acting_pane()
    (s.fixture / "new.txt").write_text("new")
    left.wait_for_rows(names + ["new.txt"])

    # Quit is not held up by anything that looked at the pipes.
    app.quit_and_wait(timeout=15)
    for name in ("pipe.txt", "stream.png"):
        path = s.fixture / name
        check(path.exists() and stat.S_ISFIFO(path.lstat().st_mode), f"{name} is still a pipe")


if __name__ == "__main__":
    harness.main(scenario, fixture)
