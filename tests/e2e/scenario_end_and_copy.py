#!/usr/bin/python3
"""A command typed in the same instant as the key that chooses its item acts on that item: in a
folder just entered, nothing selected and Copy drawn disabled, End and Ctrl+C sent as one burst put
the folder's last file on the clipboard. Copy is drawn enabled only a turn after End has chosen the
file, so Ctrl+C, which comes before that turn, must be matched and checked as it comes. Several
folders, since the burst's two keys reach the program in one turn only some of the time."""

import harness

FOLDERS = 6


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
    top = s.fixture / "top"
    app = s.start_program([top / "f1"])
    left = app.pane("left")
    left.wait_for_selection(["f1"])
    folders = [f"f{i}" for i in range(1, FOLDERS + 1)]
    for i, name in enumerate(folders, start=1):
        if i > 1:
            left.select(name)
        s.key("ctrl+Down")
        left.wait_for_rows(["a.txt", "b.txt", f"last{i}.txt"])
        left.wait_for_selection([])
        app.check_one_acting_pane(keys_in_view=True)

        s.keys_together("End", "ctrl+c")
        left.wait_for_selection([f"last{i}.txt"])
        before = s.clipboard_names()
        s.wait_for(lambda: s.clipboard_names() == [f"last{i}.txt"],
                   f"Ctrl+C sent with End copies last{i}.txt, the file End chose (the clipboard held {before})")

        s.key("ctrl+bracketleft")
        left.wait_for_rows(folders)


def scenario_without_bridge(s):
    # A folder is chosen by typing its name and checked by copying it; the window is titled after
    # the folder its active pane shows.
    top = s.fixture / "top"
    app = s.start_program([top / "f1"])
    app.wait_for_active_window("top")
    for i in range(1, FOLDERS + 1):
        s.wait_for_copy([f"f{i}"], f"f{i} is selected", typing=f"f{i}" if i > 1 else None)
        s.key("ctrl+Down")
        app.wait_for_active_window(f"f{i}")
        s.keys_together("End", "ctrl+c")
        s.wait_for(lambda: s.clipboard_names() == [f"last{i}.txt"],
                   lambda: f"Ctrl+C sent with End copies last{i}.txt, the file End chose "
                           f"(the clipboard holds {s.clipboard_names()})")
        s.key("ctrl+bracketleft")
        app.wait_for_active_window("top")


if __name__ == "__main__":
    harness.main(scenario, fixture)
