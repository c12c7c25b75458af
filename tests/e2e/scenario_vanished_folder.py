#!/usr/bin/python3
"""A pane whose folder is renamed from outside: New Folder there fails with a failure shown in the
toolbar, and nothing is made anywhere (not in the home folder, not in the renamed one)."""

import harness
from harness import check, check_equal


def fixture(root):
    (root / "Projects").mkdir()
    (root / "Projects" / "plan.txt").write_text("plan")


def scenario(s):
    s.check_record_after_input = True
    app = s.start_program([s.fixture / "Projects" / "plan.txt"])
    left = app.pane("left")
    left.wait_for_rows(["plan.txt"])
    # The file given is shown selected; a click on it now would start renaming it, and a name
    # being edited holds the pane's next listing back until the editing ends.
    left.wait_for_selection(["plan.txt"])
    left.select("plan.txt")

    def everything():
        return sorted(str(p.relative_to(s.home)) for p in s.home.rglob("*")
                      if not str(p.relative_to(s.home)).startswith((".config", ".local", ".cache")))

    # Someone else renames the folder the pane shows; the pane finds it gone. The user goes on
    # working in it.
    (s.fixture / "Projects").rename(s.fixture / "Renamed")
    before = everything()
    left.wait_for_rows([])
    left.activate()
    s.wait_for(lambda: app.window_title() == "Projects", "the left pane is active")

    # New Folder by the keys fails: the toolbar's progress item turns to its failure state.
    s.key("ctrl+shift+n")
    failed = "Some items failed"
    s.wait_for(lambda: app.toolbar_button(failed), "the toolbar shows that an item failed")
    check_equal(everything(), before, "New Folder made nothing anywhere")
    check_equal(left.editor(), None, "no name editor for a folder that was not made")
    # Its popover holds the row that names the folder ("“Projects” does not exist."); Qt leaves
    # popups out of the accessibility tree, so the text itself is checked by the pane's unit test.
    s.click(app.toolbar_button(failed))
    s.key("Escape")

    check((s.fixture / "Renamed" / "plan.txt").read_text() == "plan", "the renamed folder keeps its file")
    check(not any(p.name.startswith("untitled folder") for p in s.home.rglob("*")), "no untitled folder anywhere")
    check_equal(everything(), before, "still nothing made anywhere")


if __name__ == "__main__":
    harness.main(scenario, fixture)
