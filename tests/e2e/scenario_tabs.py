#!/usr/bin/python3
"""Pane tabs and workspace tabs: added, switched by clicks and keys, closed by their close buttons,
and brought back by Undo Close Tab; a tab saved as a workspace from the Workspace menu opened by its
letter, and the keys left with the pane when a saved workspace replaces a tab and a saved set the
window's tabs."""

import harness
from harness import check_equal


def fixture(root):
    (root / "one").mkdir()
    (root / "one" / "x1.txt").write_text("1")
    (root / "two").mkdir()
    (root / "two" / "x2.txt").write_text("2")
    (root / "two" / "y2.txt").write_text("2")


def scenario(s):
    app = s.start_program([s.fixture / "one"])
    left = app.pane("left")
    left.wait_for_rows(["one", "two"])

    def titles(tabs):
        return [(harness.name_of(t), harness.has_state(t, "selected")) for t in tabs]

    # A second pane tab from the header's add button; it shows a folder of its own.
    s.click(left.header_button("New Tab"))
    s.wait_for(lambda: len(left.tabs()) == 2 and harness.has_state(left.tabs()[1], "selected"),
               "the left pane has a second tab, selected")
    app.check_one_acting_pane()
    left.go_to_folder(s.fixture / "two")
    s.wait_for(lambda: titles(left.tabs()) == [("fixture", False), ("two", True)],
               "the pills read fixture and two, the second selected")

    # A click on the first pill shows its folder again.
    s.click(left.tabs()[0])
    left.wait_for_rows(["one", "two"])
    s.wait_for(lambda: titles(left.tabs()) == [("fixture", True), ("two", False)], "the first pill is selected")
    app.check_one_acting_pane()

    # The second pill's close button closes it; Undo Close Tab brings it back.
    s.close_tab(left.tabs()[1])
    s.wait_for(lambda: len(left.tabs()) == 0, "one pane tab left (the header shows its folder button)")
    app.check_one_acting_pane()
    left.wait_for_rows(["one", "two"])
    app.choose_menu_item("Edit", lambda title: title.startswith("Undo ") and "Tab" in title)
    s.wait_for(lambda: [name for name, _ in titles(left.tabs())] == ["fixture", "two"], "the closed pane tab is back")
    s.click(left.tabs()[1])
    left.wait_for_rows(["x2.txt", "y2.txt"])
    app.check_one_acting_pane()

    # Workspace tabs: File ▸ New Tab opens a second one, selected, with a tab bar.
    app.choose_menu_item("File", "New Tab")
    s.wait_for(lambda: len(app.workspace_tabs()) == 2 and harness.has_state(app.workspace_tabs()[1], "selected"),
               "a second workspace tab, selected")
    s.click(app.workspace_tabs()[0])
    s.wait_for(lambda: harness.has_state(app.workspace_tabs()[0], "selected"), "a click selects the first workspace tab")
    left.wait_for_rows(["x2.txt", "y2.txt"])
    app.check_one_acting_pane()

    # Previous and Next Tab by each of their keys: Ctrl+Shift+[ and ], Ctrl+Page Up and Down.
    for keys, index, what in (("ctrl+shift+bracketright", 1, "Ctrl+Shift+] selects the next"),
                              ("ctrl+shift+bracketleft", 0, "Ctrl+Shift+[ selects the previous"),
                              ("ctrl+Next", 1, "Ctrl+Page Down selects the next"),
                              ("ctrl+Prior", 0, "Ctrl+Page Up selects the previous")):
        s.key(keys)
        s.wait_for(lambda: harness.has_state(app.workspace_tabs()[index], "selected"), f"{what} workspace tab")
    s.click(app.workspace_tabs()[1])
    s.wait_for(lambda: harness.has_state(app.workspace_tabs()[1], "selected"), "the second workspace tab is selected")
    app.check_one_acting_pane()

    # Its close button closes the second workspace tab; Undo Close Tab brings it back.
    s.close_tab(app.workspace_tabs()[1])
    s.wait_for(lambda: len(app.workspace_tabs()) == 0, "one workspace tab left (the tab bar hides)")
    left.wait_for_rows(["x2.txt", "y2.txt"])
    app.check_one_acting_pane()
    app.choose_menu_item("Edit", lambda title: title.startswith("Undo ") and "Tab" in title)
    s.wait_for(lambda: len(app.workspace_tabs()) == 2, "the closed workspace tab is back")

    # Alt+K opens the Workspace menu, whose Save Workspace… keeps the first tab under the name typed
    # into the question as it opens (the keyboard starts in its name field), saved by Return.
    s.click(app.workspace_tabs()[0])
    left.wait_for_rows(["x2.txt", "y2.txt"])
    app.check_one_acting_pane()
    workspace_menu = app.open_menu_by_keys("alt+k", "Workspace")
    s.choose_popup_item(workspace_menu, "Save Workspace…")
    app.wait_for_alert_button("Save")
    s.type_text("Kept")
    s.key("Return")
    app.sidebar_row("Kept")
    # The window's two tabs kept as a set, named the same way.
    s.key("ctrl+shift+s")
    app.wait_for_alert_button("Save")
    s.type_text("Pair")
    s.key("Return")

    # The workspace replaces the second tab, and the keys stay with the pane (the question closing
    # handed them to the toolbar's search field): a typed letter selects a row.
    s.click(app.workspace_tabs()[1])
    s.wait_for(lambda: harness.has_state(app.workspace_tabs()[1], "selected"), "the second workspace tab is selected")
    app.check_one_acting_pane()
    workspace_menu = app.open_menu_by_keys("alt+k", "Workspace")
    s.choose_popup_item(app.open_submenu(workspace_menu, "Saved Workspaces"), "Kept")
    s.click(app.wait_for_alert_button("Replace"))
    left.wait_for_rows(["x2.txt", "y2.txt"])
    app.check_one_acting_pane()
    s.type_text("y")
    left.wait_for_selection(["y2.txt"])
    app.check_one_acting_pane()

    # The set replaces the window's tabs; the keys stay with the pane again.
    workspace_menu = app.open_menu_by_keys("alt+k", "Workspace")
    s.choose_popup_item(app.open_submenu(workspace_menu, "Workspace Sets"), "Pair")
    s.click(app.wait_for_alert_button("Replace"))
    s.wait_for(lambda: len(app.workspace_tabs()) == 2, "the set's two workspace tabs")
    left.wait_for_rows(["x2.txt", "y2.txt"])
    app.check_one_acting_pane()
    s.type_text("x")
    left.wait_for_selection(["x2.txt"])
    app.check_one_acting_pane()
    check_equal(sorted(p.name for p in s.fixture.iterdir()), ["one", "two"], "the fixture on disk")


if __name__ == "__main__":
    harness.main(scenario, fixture)
