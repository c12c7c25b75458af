#!/usr/bin/python3
"""A modal dialog holds the keys while it is open: with Quick Look open, Save Workspace (a dialog of
the window) comes up; a click on the Quick Look panel, then one on the main window, leaves the
dialog in front and active, and Escape closes it."""

import harness
from harness import check, extents, has_state


def fixture(root):
    (root / "docs").mkdir()
    (root / "docs" / "a.txt").write_text("this is a.txt\n")


def scenario(s):
    s.check_record_after_input = True
    app = s.start_program([s.fixture / "docs" / "a.txt"])
    left = app.pane("left")
    left.wait_for_selection(["a.txt"])
    left.wait_until_active()
    main = app.main_window()

    def window_ids(title):
        return [int(w) for w in s._run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]).split()]

    def stacking():
        line = s._run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return [int(w, 16) for w in line.split("#", 1)[-1].replace(",", " ").split()] if "#" in line else []

    s.key("space")
    panel = app.window_named("a.txt")
    panel_id = s.wait_for(lambda: window_ids(r"a\.txt"), "the Quick Look panel is mapped")[0]
    # Back in the main window (its sidebar's free space), Ctrl+S asks for the workspace's name.
    wx, wy, ww, wh = extents(main)
    s.click((wx + 60, wy + wh - 80))
    s.wait_for(lambda: has_state(main, "active"), "the main window is active after the click")
    s.key("ctrl+s")
    app.wait_for_alert_button("Save")
    dialog = next(w for w in app.windows() if has_state(w, "showing")
                  and harness.find_all(w, harness.by_name("Save", "push button"), prune=harness._prune_views, limit=1)
                  and not harness.find_all(w, harness.by_role("menu bar"), prune=harness._prune_views, limit=1))
    s.wait_for(lambda: has_state(dialog, "active"), "the dialog opens active")
    dialog_id = int(s._run(["xdotool", "getactivewindow"]).strip())

    def outside_dialog(window):
        """A point of window that the dialog does not cover."""
        x, y, w, h = extents(window)
        dx, dy, dw, dh = extents(dialog)
        for px, py in ((x + 12, y + h - 12), (x + w - 12, y + h - 12), (x + 12, y + 40), (x + w - 12, y + 40)):
            if not (dx <= px < dx + dw and dy <= py < dy + dh):
                return px, py
        return None

    def dialog_has_the_keys():
        order = stacking()
        return (has_state(dialog, "active") and dialog_id in order and panel_id in order
                and order.index(dialog_id) > order.index(panel_id))

    s.click(outside_dialog(panel))
    s.wait_for(dialog_has_the_keys, "after a click on Quick Look the dialog is in front of it and active")
    s.click(outside_dialog(main))
    s.wait_for(dialog_has_the_keys, "after a click on the main window the dialog is in front and active")
    s.key("Escape")
    s.wait_for(lambda: dialog_id not in stacking(), "Escape closes the dialog")
    check(has_state(main, "showing"), "the main window still shows")


if __name__ == "__main__":
    harness.main(scenario, fixture)
