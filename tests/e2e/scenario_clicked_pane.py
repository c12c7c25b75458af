#!/usr/bin/python3
"""The pane the person clicks is the pane that acts. A colour ball clicked in the other pane's column
preview, then a secondary click on a row of that pane: the program stays up, and the keys are with
the pane that acts. A rubber band drawn in the other pane's icon view makes that pane the acting
one: Ctrl+C then copies the items inside the band, and nothing of the pane left behind."""

import harness

PICTURES = ["a.txt", "b.txt", "c.txt", "d.txt"]


def fixture(root):
    (root / "left").mkdir()
    (root / "left" / "grey.txt").write_text("left behind")
    (root / "right").mkdir()
    for name in PICTURES:
        (root / "right" / name).write_text(name)


def clipboard_uris(s, xclip):
    try:
        text = s.run_tool([xclip, "-selection", "clipboard", "-t", "text/uri-list", "-out"])
    except Exception:  # noqa: BLE001 - nothing of that type on the clipboard yet
        return None
    return sorted(line.strip() for line in text.splitlines() if line.strip() and not line.startswith("#"))


def colour_ball(app, pane, colour):
    def ball():
        for button in harness.find_all(pane.accessible(), harness.by_name(colour)):
            if harness.role_of(button) in ("push button", "toggle button", "check box") and harness.extents(button)[2] > 0:
                return button
        return None
    return app.session.wait_for(ball, f"the {colour} ball of the {pane.label}'s preview")


def scenario(s):
    xclip = harness._require_tool("xclip")
    app = s.start_program([s.fixture / "left" / "grey.txt"])
    left = app.pane("left")
    right = app.pane("right")
    left.wait_for_rows(["grey.txt"])

    # The right pane in the column view with a file selected; then a file clicked in the left pane.
    right.set_view("Columns")
    right.go_to_folder(s.fixture / "right")
    s.click(right.at("a.txt"))
    right.wait_for_selection(["a.txt"])
    left.select("grey.txt")
    app.check_one_acting_pane()

    # A colour ball of the right pane's preview, then a secondary click on a row of the right pane:
    # the keys once went back and forth between the two panes until the program died.
    s.click(colour_ball(app, right, "Red"))
    app.check_one_acting_pane()
    s.right_click(right.at("b.txt"))
    s.popup_menu()
    s.key("Escape")
    app.check_alive()
    s.wait_for(lambda: app.pane_with_keys() is not None, "a pane's view holds the keys after the menu")
    app.check_one_acting_pane(keys_in_view=True)

    # The icon view in the right pane; the person goes back to the left pane's file.
    right.set_view("Icons")
    right.wait_for_rows(PICTURES)
    left.select("grey.txt")
    app.check_one_acting_pane()

    # A rubber band from the empty space below the icons up to the third one, in the right pane.
    third = s.point_of(right.row("c.txt"))
    view_x = harness.extents(right.view())[0]
    start = (view_x + 6, right.empty_point()[1])
    s.drag(start, third)
    right.wait_for_selection(["a.txt", "b.txt", "c.txt"])
    right.wait_until_active()
    app.check_one_acting_pane(keys_in_view=True)
    s.wait_for(lambda: app.pane_with_keys() == "right", "the right pane's view holds the keys after the band")

    s.key("ctrl+c")
    expected = sorted((s.fixture / "right" / name).as_uri() for name in ["a.txt", "b.txt", "c.txt"])
    s.wait_for(lambda: clipboard_uris(s, xclip) == expected,
               "Ctrl+C puts the three items of the band on the clipboard, not the left pane's file")


if __name__ == "__main__":
    harness.main(scenario, fixture)
