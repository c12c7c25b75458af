#!/usr/bin/python3
"""The keyboard where real focus and stacking decide: Quick Look stays above its window and leaves
the arrows to the pane, the menu bar left by Escape shows the title it holds and leaving it by keys
gives the keys back to the file view, Down in a column view with nothing selected selects the first
item, and Tab goes from the search field to the progress button."""

import harness
from harness import check, extents, find, by_name, has_state, name_of, role_of


def fixture(root):
    (root / "docs").mkdir()
    for name in ("a.txt", "b.txt", "c.txt"):
        (root / "docs" / name).write_text("line\n" * 40 + f"this is {name}\n")


def scenario(s):
    docs = s.fixture / "docs"
    app = s.start_program([docs / "a.txt"])
    left, right = app.pane("left"), app.pane("right")
    left.wait_for_rows(["a.txt", "b.txt", "c.txt"])
    left.wait_for_selection(["a.txt"])
    left.wait_until_active()

    def window_ids(title):
        found = s._run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]).split()
        return [int(w) for w in found]

    def stacking():
        line = s._run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return [int(w, 16) for w in line.split("#", 1)[-1].replace(",", " ").split()] if "#" in line else []

    # (a) Space opens Quick Look on the selected text file; Down pressed in the panel moves the
    # pane's selection (the text shown takes no keys) and the panel follows.
    main_id = s.wait_for(lambda: window_ids("docs"), "the main window is found by its title")[0]
    s.key("space")
    panel = app.window_named("a.txt")
    panel_id = s.wait_for(lambda: window_ids(r"a\.txt"), "the Quick Look panel is mapped")[0]
    s.key("Down")
    left.wait_for_selection(["b.txt"])
    s.wait_for(lambda: name_of(panel) == "b.txt", "the panel shows b.txt")

    # The panel opens over the main window: the user moves it aside, off the pane's first rows.
    px, py, pw, ph = extents(panel)
    wx, wy, ww, wh = extents(app.main_window())
    check(wx <= px + pw // 2 < wx + ww and wy <= py + ph // 2 < wy + wh, "the panel opens over its window")
    s.xdotool("windowmove", panel_id, wx + ww - pw, wy + wh - ph)
    ax, ay = s.point_of(left.row("a.txt"))
    s.wait_for(lambda: not (extents(panel)[0] <= ax < extents(panel)[0] + pw
                            and extents(panel)[1] <= ay < extents(panel)[1] + ph),
               "the panel moved off the row the click needs")

    # A click in the main window (on another file) activates it; the panel stays above it.
    s.click(left.at("a.txt"))
    left.wait_for_selection(["a.txt"])
    s.wait_for(lambda: name_of(panel) == "a.txt", "the panel shows a.txt")
    s.wait_for(lambda: has_state(app.main_window(), "active"), "the main window is active after the click")
    app.check_one_acting_pane()

    def panel_above():
        order = stacking()
        return panel_id in order and main_id in order and order.index(panel_id) > order.index(main_id)
    s.wait_for(panel_above, "the Quick Look panel stays above the main window it belongs to")
    s.key("Down")
    left.wait_for_selection(["b.txt"])
    s.wait_for(lambda: name_of(panel) == "b.txt", "Down in the window moves the panel to b.txt")
    check(panel_above(), "the panel went behind the main window")
    s.key("Escape")
    s.wait_for(lambda: panel_id not in stacking(), "Escape in the main window closes the panel")
    left.wait_for_selection(["b.txt"])

    # (b) Menus opened and left by keys give the keyboard back to the file view. Between the two
    # Escapes the menu bar holds the keys, and the title it stands on is drawn highlighted.
    def title_pixels(item):
        x, y, w, h = extents(item)
        return s._run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "rgb:-"], binary=True)

    for keys, title in (("alt+e", "Edit"), ("alt+v", "View")):
        item = find(app.main_window(), by_name(title, "menu item"), f"the menu bar's '{title}'",
                    prune=harness._prune_views)
        at_rest = title_pixels(item)
        popup = app.open_menu_by_keys(keys, title)
        s.key("Escape")
        s.wait_for(lambda: not has_state(popup, "showing"), f"Escape closes the {title} menu")
        s.wait_for(lambda: title_pixels(item) != at_rest,
                   f"the {title} title is drawn highlighted while the menu bar holds the keys")
    s.key("Escape")
    s.wait_for(lambda: title_pixels(item) == at_rest, f"the {title} title is drawn at rest once the bar lets go")
    s.key("Down")
    left.wait_for_selection(["c.txt"])

    # (c) Down in a column view with nothing selected selects the first item.
    right.set_view("Columns")
    right.activate()
    s.wait_for(lambda: right.columns() and not any(has_state(item, "selected") for _, item in right.columns()[0]),
               "nothing is selected in the right pane's first column")
    s.key("Down")
    s.wait_for(lambda: has_state(right.columns()[0][0][1], "selected"),
               "Down selects the first item of the column")
    app.check_one_acting_pane()

    # (d) Tab goes from the search field, past the toolbar's Share, to the idle progress button.
    field = app.search_field()
    s.click(field)
    s.wait_for(lambda: role_of(s.focused()) == "text", "the search field has the keyboard")
    app.check_one_acting_pane()
    s.tab_to("Tab", lambda: name_of(s.focused()) in harness.IDLE_PROGRESS_NAMES, "the progress button")
    app.check_one_acting_pane()


if __name__ == "__main__":
    harness.main(scenario, fixture)
