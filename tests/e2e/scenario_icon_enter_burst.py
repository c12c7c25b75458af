#!/usr/bin/python3
"""Keys typed as one burst with the Ctrl+Down that enters a folder act in the folder entered and
stay the pane's selection, in the icon view: a folder clicked, then Ctrl+Down, End and Ctrl+C
together select the folder's last file and copy it, and the status bar counts that one file
selected. The view shows the entered folder's rows a turn before it puts back what was selected
in the folder left; End handed on in that turn used to be drawn while the pane held nothing
(the status bar counted the folder, Ctrl+C later copied nothing). The burst lands in that turn
only some of the time, so it is sent many times."""

import harness

FOLDERS = 5
ROUNDS = 20


def fixture(root):
    top = root / "top"
    for i in range(1, FOLDERS + 1):
        folder = top / f"f{i}"
        folder.mkdir(parents=True)
        for name in ("a.txt", "b.txt", f"last{i}.txt"):
            (folder / name).write_text(name)


def scenario(s):
    harness._require_tool("xclip")  # the clipboard is read with it
    if not s.bridge:
        return scenario_without_bridge(s)
    s.check_record_after_input = True
    top = s.fixture / "top"
    app = s.start_program([top / "f1"])
    left = app.pane("left")
    left.wait_for_selection(["f1"])
    left.set_view("Icons")
    folders = [f"f{i}" for i in range(1, FOLDERS + 1)]
    for round_ in range(ROUNDS):
        i = round_ % FOLDERS + 1
        last = f"last{i}.txt"
        left.select(f"f{i}")
        s.keys_together("ctrl+Down", "End", "ctrl+c")
        left.wait_for_rows(["a.txt", "b.txt", last])
        left.wait_for_selection([last])
        app.check_selection_record()
        before = s.clipboard_names()
        s.wait_for(lambda: s.clipboard_names() == [last],
                   f"Ctrl+C sent with End copies {last}, the file End chose (the clipboard held {before})")
        s.key("ctrl+bracketleft")
        left.wait_for_rows(folders)


def scenario_without_bridge(s):
    # The window opens on top in the icon view; a folder is chosen by typing its name and checked by
    # copying it, and the window is titled after the folder its active pane shows.
    top = s.fixture / "top"
    s.initial_left_pane("icons", top)
    app = s.start_program()
    app.wait_for_active_window("top")
    for round_ in range(ROUNDS):
        i = round_ % FOLDERS + 1
        last = f"last{i}.txt"
        s.wait_for_copy([f"f{i}"], f"f{i} is selected", typing=f"f{i}")
        s.keys_together("ctrl+Down", "End", "ctrl+c")
        app.wait_for_active_window(f"f{i}")
        s.wait_for(lambda: s.clipboard_names() == [last],
                   lambda: f"Ctrl+C sent with End copies {last}, the file End chose "
                           f"(the clipboard holds {s.clipboard_names()})")
        s.key("ctrl+bracketleft")
        app.wait_for_active_window("top")


if __name__ == "__main__":
    harness.main(scenario, fixture)
