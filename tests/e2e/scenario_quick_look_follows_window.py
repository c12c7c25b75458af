#!/usr/bin/python3
"""Quick Look follows the window the person brings to the front. With the panel open on a file of
the first window, a click on a file in the second window's pane, which is that window's active pane
already, moves the panel to that file and above that window, and the keys typed in the panel act
there: Ctrl+C copies the file the panel now shows. A window opened from the panel (Ctrl+N) is the
window brought to the front as well: once the window manager has placed it, the panel stands above
it and shows its active pane's selection."""

import harness
from harness import check_equal, name_of


def fixture(root):
    for folder, names in (("docs", ("a.txt", "b.txt")), ("other", ("c.txt", "d.txt"))):
        (root / folder).mkdir()
        for name in names:
            (root / folder / name).write_text(f"this is {name}\n")


def scenario(s):
    harness._require_tool("xclip")  # the clipboard is read with it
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
        s.xdotool("windowsize", "--sync", window_id(title), 690, 800)
        s.xdotool("windowmove", "--sync", window_id(title), x, 0)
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

    def stacking():
        return [ident for ident, _, _ in s.client_windows()]

    def check_panel_above(owner_id, what):
        s.wait_for(lambda: s.owner_of(panel_id) == owner_id,
                   lambda: f"the panel belongs to {what} (it belongs to {s.owner_of(panel_id)}, not {owner_id})")
        s.wait_for(lambda: stacking().index(panel_id) > stacking().index(owner_id),
                   lambda: f"the panel stands above {what} (bottom to top: {stacking()}, panel {panel_id})")

    check_panel_above(second_id, "the second window")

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
    check_panel_above(third_id, "the third window")
    # The new window's active pane shows the home folder with nothing selected: the panel shows
    # nothing, where it showed the second window's d.txt.
    third_pane = app.pane("left")
    s.wait_for(lambda: third_pane.path_bar()[-1:] == ["home"] and app.window_title() == "home",
               "the third window shows the home folder in its active pane")
    check_equal(third_pane.selected_names(), [], "the third window's active pane selects nothing")
    s.wait_for(lambda: name_of(panel) == "",
               lambda: f"the panel shows the third window's selection, nothing (it shows {name_of(panel)!r})")


if __name__ == "__main__":
    harness.main(scenario, fixture)
