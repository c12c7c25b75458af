#!/usr/bin/python3
"""A window command sent together with an arrow acts on the row the arrow chose, as it would with a
pause between them: Copy, Delete and Duplicate right after Down, from the selection of the file
the program was started with. The accessibility bridge, on here as for a person using a screen
reader, passes each key press through its bus before the view gets it, while a window shortcut
is not held so."""

import harness
from harness import check


def fixture(root):
    top = root / "top"
    top.mkdir()
    for name in ("a.txt", "b.txt", "c.txt", "d.txt"):
        (top / name).write_text(name)


def scenario(s):
    s.check_record_after_input = True
    harness._require_tool("xclip")  # the clipboard is read with it
    top = s.fixture / "top"
    app = s.start_program([top / "a.txt"])
    left = app.pane("left")
    left.wait_for_selection(["a.txt"])

    s.keys_together("Down", "ctrl+c")
    left.wait_for_selection(["b.txt"])
    names = s.wait_for(lambda: s.clipboard_names(), "Ctrl+C puts something on the clipboard")
    check(names == ["b.txt"], f"Ctrl+C right after Down copies b.txt, the row Down chose (clipboard: {names})")

    s.keys_together("Down", "Delete")
    s.wait_for(lambda: not (top / "c.txt").exists(), "Delete right after Down trashes c.txt, the row Down chose")
    check(all((top / n).exists() for n in ("a.txt", "b.txt", "d.txt")), "Delete trashed only c.txt")

    left.select("a.txt")
    left.wait_for_selection(["a.txt"])
    s.keys_together("Down", "ctrl+d")
    s.wait_for(lambda: len(list(top.iterdir())) == 4, "Duplicate right after Down makes one copy")
    made = sorted(p.name for p in top.iterdir() if p.name not in ("a.txt", "b.txt", "d.txt"))
    check(len(made) == 1 and made[0].startswith("b"), f"Duplicate copies b.txt, the row Down chose (made: {made})")


if __name__ == "__main__":
    harness.main(scenario, fixture)
