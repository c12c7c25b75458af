#!/usr/bin/python3
"""Quick Look follows the window the person brings to the front. With the panel open on a file of
the first window, a click on a file in the second window's pane, which is that window's active pane
already, moves the panel to that file and above that window, and the keys typed in the panel act
there: Ctrl+C copies the file the panel now shows. A window opened from the panel (Ctrl+N) is the
window brought to the front as well: once the window manager has placed it, the panel stands above
it and shows its active pane's selection. The window it serves raised while it is the active window
already, which brings no activation, has the panel above it too: by a click on the window's pane (the
window manager raises a window clicked) and by another program showing a file in it (the program raises
the window and asks for its activation).

Without the accessibility bridge the same holds, read from the window manager's windows and stacking
and the clipboard: Quick Look on a.txt, Ctrl+N typed in the panel, then the click and the file shown
from outside."""

import harness
from harness import check_equal, name_of


def fixture(root):
    for folder, names in (("docs", ("a.txt", "b.txt")), ("other", ("c.txt", "d.txt"))):
        (root / folder).mkdir()
        for name in names:
            (root / folder / name).write_text(f"this is {name}\n")


def stacking(s):
    return [ident for ident, _, _ in s.client_windows()]


def check_panel_above(s, panel_id, owner_id, what):
    s.wait_for(lambda: s.owner_of(panel_id) == owner_id,
               lambda: f"the panel belongs to {what} (it belongs to {s.owner_of(panel_id)}, not {owner_id})")
    s.wait_for(lambda: stacking(s).index(panel_id) > stacking(s).index(owner_id),
               lambda: f"the panel stands above {what} (bottom to top: {stacking(s)}, panel {panel_id})")


def place(s, window, x):
    s.xdotool("windowsize", "--sync", window, 690, 800)
    s.xdotool("windowmove", "--sync", window, x, 0)


def raise_the_active_window(s, panel_id, window_id, pane_point, listed, shown_file, panel_title):
    """The window the panel serves, active already, is raised twice with no activation: by a click
    on its pane, then by another program showing shown_file in it. listed: the names Ctrl+A and
    Ctrl+C copy in the pane clicked; panel_title() reads what the panel shows."""
    # A click activates the window if the panel has the keys (the window manager's activation of it
    # from outside, as by xdotool, would raise it unseen by the program).
    if s.active_window() != window_id:
        s.click(pane_point)
    s.wait_for(lambda: s.active_window() == window_id, "the window the panel serves is the active one")
    check_panel_above(s, panel_id, window_id, "the active window")

    # The window manager raises the window clicked before the press reaches the program: once the
    # keys typed after it have copied, the raise is done, and the panel must be above it again.
    s.click(pane_point)
    s.key("ctrl+a", "ctrl+c")
    s.wait_for(lambda: s.clipboard_names() is not None and sorted(s.clipboard_names()) == sorted(listed),
               lambda: f"the click gave the pane the keys: Ctrl+A, Ctrl+C copy {listed} "
                       f"(the clipboard holds {s.clipboard_names()})")
    check_equal(s.active_window(), window_id, "the window clicked stays the active one")
    check_panel_above(s, panel_id, window_id, "the window clicked while active")

    # Another program shows a file: the active window shows it, brought to the front.
    s.run_tool(["gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1",
                "--object-path", "/org/freedesktop/FileManager1",
                "--method", "org.freedesktop.FileManager1.ShowItems", f"['{shown_file.as_uri()}']", ""])
    s.wait_for(lambda: panel_title() == shown_file.name,
               lambda: f"the panel shows {shown_file.name}, shown from outside (it shows {panel_title()!r})")
    check_panel_above(s, panel_id, window_id, "the window that showed a file from outside")


def scenario(s):
    harness._require_tool("xclip")  # the clipboard is read with it
    if not s.bridge:
        return scenario_without_bridge(s)
    app = s.start_program([s.fixture / "docs" / "a.txt"])
    left = app.pane("left")
    left.wait_for_rows(["a.txt", "b.txt"])
    left.wait_for_selection(["a.txt"])
    first = app.main_window()

    def window_id(title):
        found = s.wait_for(lambda: s._run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]).split(),
                           f"the window '{title}' is mapped")
        return found[0]

    # The second window shows the other folder, its left pane active with c.txt selected; the two
    # windows stand side by side, so a click on either reaches it.
    s.key("ctrl+n")
    app.wait_for_active_window()
    s.wait_for(lambda: app.main_window() != first, "a second window is active")
    left.go_to_folder(s.fixture / "other")
    left.wait_for_rows(["c.txt", "d.txt"])
    left.select("c.txt")
    left.wait_until_active()
    for title, x in (("docs", 0), ("other", 700)):
        place(s, window_id(title), x)
    d_row = left.row("d.txt")

    # Quick Look on a.txt of the first window, brought to the front by the window manager.
    s.xdotool("windowactivate", "--sync", window_id("docs"))
    app.wait_for_active_window(first)
    left.wait_for_selection(["a.txt"])
    left.wait_until_active()
    s.key("space")
    panel = app.window_named("a.txt")
    app.wait_for_active_window(panel)

    # A click on d.txt in the second window: the panel follows.
    s.click(d_row)
    s.wait_for(lambda: name_of(panel) == "d.txt",
               lambda: f"the panel shows the second window's d.txt (it shows {name_of(panel)!r})")

    # It stands above the second window now: the window manager counts it as that window's panel.
    panel_id, second_id = int(window_id("d.txt")), int(window_id("other"))
    check_panel_above(s, panel_id, second_id, "the second window")

    # Ctrl+C typed in the panel copies the file it shows, from the second window's pane.
    s.click(panel)
    app.wait_for_active_window(panel)
    s.key("ctrl+c")
    s.wait_for(lambda: s.clipboard_names() == ["d.txt"],
               lambda: f"Ctrl+C in the panel copies d.txt (the clipboard holds {s.clipboard_names()})")

    # A third window, opened by the keys typed in the panel: the panel follows it and stands above it
    # once the window manager has placed it over the others.
    windows_before = {ident for ident, _, _ in s.client_windows()}
    s.key("ctrl+n")
    third_id = s.wait_for(lambda: next((ident for ident, pid, title in s.client_windows()
                                        if pid == app.process.pid and ident not in windows_before
                                        and ident != panel_id), None),
                          "a third window shows")
    s.wait_for(lambda: s.active_window() in (third_id, panel_id), "the third window comes to the front")
    check_panel_above(s, panel_id, third_id, "the third window")
    # The new window's active pane shows the home folder with nothing selected: the panel shows
    # nothing, where it showed the second window's d.txt.
    third_pane = app.pane("left")
    s.wait_for(lambda: third_pane.path_bar()[-1:] == ["home"] and app.window_title() == "home",
               "the third window shows the home folder in its active pane")
    check_equal(third_pane.selected_names(), [], "the third window's active pane selects nothing")
    s.wait_for(lambda: name_of(panel) == "",
               lambda: f"the panel shows the third window's selection, nothing (it shows {name_of(panel)!r})")

    # The third window, beside the panel, raised while active: the panel stays above it.
    place(s, third_id, 700)
    home = sorted(entry.name for entry in s.home.iterdir() if not entry.name.startswith("."))
    raise_the_active_window(s, panel_id, third_id, third_pane.empty_point(), home, s.fixture / "docs" / "b.txt",
                            lambda: name_of(panel))


def scenario_without_bridge(s):
    # A new window's left pane lists the other folder, in the list view.
    s.initial_left_pane("list", s.fixture / "other")
    app = s.start_program([s.fixture / "docs" / "a.txt"])
    first = app.wait_for_window("docs")
    app.wait_for_active_window("docs")
    place(s, first, 0)
    s.wait_for_copy(["a.txt"], "a.txt is selected at the start")
    s.key("space")
    panel_id = app.wait_for_window("a.txt", "Quick Look shows a.txt")
    s.wait_for(lambda: s.active_window() == panel_id, "the panel takes the keys")

    # A second window, opened by the keys typed in the panel: the panel follows it.
    s.key("ctrl+n")
    second = app.wait_for_window(lambda title: title == "other", "a second window shows the other folder")
    check_panel_above(s, panel_id, second, "the new window")
    place(s, second, 700)

    def panel_title():
        return next((title for ident, title in app.top_windows() if ident == panel_id), None)

    # The left pane's list, below its rows: clear of the sidebar and of the right pane.
    x, y, width, height = window_geometry(s, second)
    raise_the_active_window(s, panel_id, second, (x + width * 45 // 100, y + height - 120), ["c.txt", "d.txt"],
                            s.fixture / "docs" / "b.txt", panel_title)


def window_geometry(s, window):
    """(x, y, width, height) of a window on the screen, as xdotool reads it."""
    out = s._run(["xdotool", "getwindowgeometry", "--shell", str(window)], check_status=True)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


if __name__ == "__main__":
    harness.main(scenario, fixture)
