#!/usr/bin/python3
"""A held Space toggles Quick Look with every repeat of the key, many times a second; once it is let
go the keys are still the file view's: the main window is active, and arrows move the selection.
Each show of the panel takes the activation, and one that comes after the panel hid again must not
leave the keys with the hidden panel. Down is held first, as the person who met it did.

Without the accessibility bridge the window system's keys come straight to the window that last
took its focus, which a late focus event for the panel leaves the hidden panel: the keys are read
back as a person sees them, by Ctrl+C and the clipboard."""

import harness
from harness import check_equal, has_state

FILES = 30
ROUNDS_WITHOUT_BRIDGE = 3


def fixture(root):
    (root / "docs").mkdir()
    for i in range(FILES):
        (root / "docs" / f"f{i:02}.txt").write_text(f"this is file {i}\n")


def hold_down_then_space(s):
    # The key's own repeat is the point: each hold lasts long enough for the server to repeat it
    # many times.
    for key in ("Down", "space"):
        s.xdotool("keydown", key)
        s.pace(3, f"{key} held: the key repeats")
        s.xdotool("keyup", key)


def scenario(s):
    if not s.bridge:
        return scenario_without_bridge(s)
    docs = s.fixture / "docs"
    names = [f"f{i:02}.txt" for i in range(FILES)]
    app = s.start_program([docs / names[0]])
    left = app.pane("left")
    left.wait_for_rows(names)
    left.wait_for_selection([names[0]])
    left.wait_until_active()
    app.check_one_acting_pane(keys_in_view=True)

    hold_down_then_space(s)
    main = app.main_window()

    def panel_shown():
        return any(has_state(w, "showing") and w != main for w in app.windows())

    # An odd number of toggles leaves the panel open, with the keys: Escape closes it.
    s.wait_for(lambda: app.pane_with_keys() == "left" or panel_shown(),
               "after the held Space the file view has the keys, or the open panel has them")
    if panel_shown():
        s.key("Escape")
        s.wait_for(lambda: not panel_shown(), "Escape closes the panel")
    app.wait_for_active_window(main)
    s.wait_for(lambda: app.pane_with_keys() == "left", "the file view has the keys after the held Space")
    check_equal(len(left.selected_names()), 1, "one file is selected after the held keys")

    chosen = left.selected_names()[0]
    index = names.index(chosen)
    after = names[index - 1] if index > 0 else names[index + 1]
    s.key("Up" if index > 0 else "Down")
    left.wait_for_selection([after])
    app.check_one_acting_pane(keys_in_view=True)


def scenario_without_bridge(s):
    # Down tapped, then Space held while the program is busy now and then, as on a loaded machine:
    # the repeats that show and hide the panel then meet the window manager's focus changes late.
    docs = s.fixture / "docs"
    names = [f"f{i:02}.txt" for i in range(FILES)]
    app = s.start_program([docs / names[0]])
    main = app.wait_for_window("docs")
    app.wait_for_active_window("docs")

    s.wait_for_copy([names[0]], f"Ctrl+C copies {names[0]}, selected at the start")

    def panel():
        return next((ident for ident, title in app.top_windows() if ident != main and title in names), None)

    for round_ in range(ROUNDS_WITHOUT_BRIDGE):
        s.key("Down")
        s.xdotool("keydown", "space")
        for _ in range(5):
            app.busy_for(0.3)
            s.pace(0.3, "space held: the key repeats")
        s.xdotool("keyup", "space")
        # Ctrl+C comes after every repeat: once it copied, the program has taken them all.
        s.key("ctrl+c")
        s.wait_for(lambda: s.clipboard_names() == [names[1]],
                   lambda: f"round {round_}: Down moved to {names[1]} (Ctrl+C copies {s.clipboard_names()})")

        # An odd number of toggles leaves the panel open, with the keys: Escape closes it.
        s.wait_for(lambda: s.active_window() == (panel() or main),
                   "the window manager counts the panel as focused while it shows, else the main window")
        if panel():
            s.key("Escape")
            s.wait_for(lambda: not panel(), "Escape closes the panel")
        app.wait_for_active_window("docs")
        check_equal(s.active_window(), main, "the window manager counts the main window as focused")

        s.key("Up", "ctrl+c")
        s.wait_for(lambda: s.clipboard_names() == [names[0]],
                   lambda: f"round {round_}: Up after the held Space moves the selection back to {names[0]} "
                           f"(Ctrl+C copies {s.clipboard_names()})")


if __name__ == "__main__":
    harness.main(scenario, fixture)
