#!/usr/bin/python3
"""A held Space toggles Quick Look with every repeat of the key, many times a second; once it is let
go the keys are still the file view's: the main window is active, and arrows move the selection.
Each show of the panel takes the activation, and one that comes after the panel hid again must not
leave the keys with the hidden panel. Down is held first, as the person who met it did."""

import harness
from harness import check_equal, has_state

FILES = 30


def fixture(root):
    (root / "docs").mkdir()
    for i in range(FILES):
        (root / "docs" / f"f{i:02}.txt").write_text(f"this is file {i}\n")


def scenario(s):
    docs = s.fixture / "docs"
    names = [f"f{i:02}.txt" for i in range(FILES)]
    app = s.start_program([docs / names[0]])
    left = app.pane("left")
    left.wait_for_rows(names)
    left.wait_for_selection([names[0]])
    left.wait_until_active()
    app.check_one_acting_pane(keys_in_view=True)

    # The key's own repeat is the point: each hold lasts long enough for the server to repeat it
    # many times.
    for key in ("Down", "space"):
        s.xdotool("keydown", key)
        s.pace(3, f"{key} held: the key repeats")
        s.xdotool("keyup", key)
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


if __name__ == "__main__":
    harness.main(scenario, fixture)
