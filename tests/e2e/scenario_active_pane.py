#!/usr/bin/python3
"""The active pane: a selection rests in the right pane while the user works in the left one; the
right pane's folder changes on disk and reloads; File ▸ Duplicate still acts on the left pane. A
secondary click in the other pane leaves the keys where they were. (A large paste that ends after a
click in the other pane: scenario_active_pane_paste.)"""

import harness
from harness import check


def fixture(root):
    (root / "left").mkdir()
    (root / "left" / "file2.txt").write_text("two")
    (root / "right").mkdir()
    (root / "right" / "r1.txt").write_text("r1")


def scenario(s):
    app = s.start_program([s.fixture / "left" / "file2.txt"])
    left = app.pane("left")
    right = app.pane("right")
    left.wait_for_rows(["file2.txt"])

    # The right pane: into the fixture's right folder in the list view, r1.txt selected there.
    right.show_folder_in_list_view(s.fixture / "right")
    s.click(right.at("r1.txt"))
    right.wait_for_selection(["r1.txt"])
    s.wait_for(lambda: app.window_title() == "right", "the right pane is active (the window is titled 'right')")

    # The user goes back to work in the left pane.
    left.select("file2.txt")
    s.wait_for(lambda: app.window_title() == "left", "the left pane is active (the window is titled 'left')")

    # Tab walks the window's stops: the left pane's view, the right pane's (which becomes the active
    # pane), the sidebar, the toolbar's controls with the search field and the progress button, and
    # round to the left pane; Shift+Tab walks back.
    def focus_place():
        focused = s.focused()
        if focused is None:
            return None
        node = focused
        for _ in range(60):
            if node is None:
                break
            for position, label in harness.PANE_NAMES.items():
                if harness.name_of(node) == label:
                    return position
            node = node.parent
        x, y, w, h = harness.extents(focused)
        sx, sy, sw, sh = harness.extents(app.sidebar())
        if sx <= x + w // 2 < sx + sw and sy <= y + h // 2 < sy + sh:
            return "sidebar"
        if harness.name_of(focused) in harness.IDLE_PROGRESS_NAMES:
            return "progress"
        return "search" if harness.role_of(focused) == "text" else harness.role_of(focused)

    left.activate()
    s.wait_for(lambda: focus_place() == "left", "the keyboard is in the left pane's view")
    for keys, places in (("Tab", ["right", "sidebar", "search", "progress", "left"]),
                         ("shift+Tab", ["progress", "search", "sidebar", "right", "left"])):
        for place in places:
            s.tab_to(keys, lambda: focus_place() == place, f"the {place}")
            if place in ("left", "right"):
                s.wait_for(lambda: app.window_title() == place, f"the {place} pane is active after {keys}")
            # Tab into a pane's view: a view holds the keys, and its pane acts.
            app.check_one_acting_pane(keys_in_view=place in ("left", "right"))
    left.select("file2.txt")
    app.check_one_acting_pane()

    # A secondary click in the right pane, then Escape: the left pane stays active with the keys.
    s.right_click(right.at("r1.txt"))
    s.popup_menu()
    s.key("Escape")
    s.wait_for(lambda: app.pane_with_keys() == "left", "the left pane's view keeps the keys after the menu")
    app.check_one_acting_pane()

    # Something else changes the right pane's folder; the pane reloads and keeps its selection.
    (s.fixture / "right" / "new.txt").write_text("from outside")
    right.wait_for_rows(["new.txt", "r1.txt"])
    right.wait_for_selection(["r1.txt"])

    s.wait_for(lambda: app.window_title() == "left", "the left pane stays active after the right one reloaded")

    # Duplicate works on the pane the user works in: a copy of file2.txt, none of r1.txt.
    app.choose_menu_item("File", "Duplicate")
    duplicated_left = s.fixture / "left" / "file2 copy.txt"
    duplicated_right = s.fixture / "right" / "r1 copy.txt"
    s.wait_for(lambda: duplicated_left.exists() or duplicated_right.exists(), "Duplicate makes a copy")
    check(duplicated_left.is_file() and not duplicated_right.exists(),
          "File ▸ Duplicate copied file2.txt in the left pane, not r1.txt in the right one")
    left.wait_for_rows(["file2 copy.txt", "file2.txt"])
    right.wait_for_rows(["new.txt", "r1.txt"])
    check((s.fixture / "left" / "file2 copy.txt").read_text() == "two", "the copy holds file2.txt's content")


if __name__ == "__main__":
    harness.main(scenario, fixture)
