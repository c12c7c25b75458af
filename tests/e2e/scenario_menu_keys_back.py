#!/usr/bin/python3
"""After a menu the keys go back to where they were. A menu opened by its keys (F10, Alt with a
title's letter) while Quick Look is in front and left by Escape leaves the keys with the panel: the
second Escape closes the panel and the file view has the keys, not the main window's menu bar. And
while the menu bar holds the keys after Alt+E and Escape, a click on a toolbar button gives them
back to the file view."""

import harness
from harness import by_role, find, has_state


def fixture(root):
    (root / "docs").mkdir()
    for name in ("a.txt", "b.txt", "c.txt", "d.txt"):
        (root / "docs" / name).write_text(f"this is {name}\n")


def scenario(s):
    docs = s.fixture / "docs"
    app = s.start_program([docs / "a.txt"])
    left = app.pane("left")
    left.wait_for_rows(["a.txt", "b.txt", "c.txt", "d.txt"])
    left.wait_for_selection(["a.txt"])
    left.wait_until_active()
    bar = find(app.main_window(), by_role("menu bar"), "the menu bar", prune=harness._prune_views)

    def view_has_the_keys():
        return app.pane_with_keys() == "left" and not has_state(bar, "focused")

    # Each round previews the selected file, opens a menu from the panel and leaves it by Escape,
    # closes the panel by the next Escape, and moves on by Down: the keys reach the file view.
    for keys, title, shown, after in (("F10", "Vellumarch", "a.txt", "b.txt"), ("alt+e", "Edit", "b.txt", "c.txt")):
        s.key("space")
        panel = app.window_named(shown)
        app.wait_for_active_window(panel)
        popup = app.open_menu_by_keys(keys, title)
        s.key("Escape")
        s.wait_for(lambda: not has_state(popup, "showing"), f"Escape closes the {title} menu opened from Quick Look")
        s.key("Escape")
        s.wait_for(lambda: not has_state(panel, "showing"), "the second Escape closes the panel")
        app.wait_for_active_window(app.main_window())
        s.wait_for(view_has_the_keys, f"after {keys} from Quick Look the file view has the keys, not the menu bar")
        s.key("Down")
        left.wait_for_selection([after])
        app.check_one_acting_pane(keys_in_view=True)

    # Alt+E and one Escape leave the bar holding the keys; a click on a toolbar button ends that.
    popup = app.open_menu_by_keys("alt+e", "Edit")
    s.key("Escape")
    s.wait_for(lambda: not has_state(popup, "showing"), "Escape closes the Edit menu")
    s.wait_for(lambda: has_state(bar, "focused"), "the menu bar holds the keys after one Escape")
    s.click(app.toolbar_button("Icons"))
    s.wait_for(lambda: left.view_kind() == "icons", "the click shows the icon view")
    s.wait_for(view_has_the_keys, "after a click on a toolbar button the file view has the keys, not the menu bar")
    s.key("Right")
    left.wait_for_selection(["d.txt"])


if __name__ == "__main__":
    harness.main(scenario, fixture)
