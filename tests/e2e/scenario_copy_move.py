#!/usr/bin/python3
"""Copy and move between the panes: Ctrl+C / Ctrl+V, the Edit menu, a Ctrl-drag (copy) and a plain
drag (move), Cut and Paste, and the name-conflict question answered with Keep Both."""

import harness
from harness import check, check_equal

FILES = ["a.txt", "b.txt", "c.txt", "clash.txt", "d.txt", "e.txt", "f.txt"]


def fixture(root):
    (root / "src").mkdir()
    for name in FILES:
        (root / "src" / name).write_text(f"content of {name}")
    (root / "dst").mkdir()
    (root / "dst" / "clash.txt").write_text("the one already there")


def scenario(s):
    src = s.fixture / "src"
    dst = s.fixture / "dst"
    app, left, right = s.start_with_destination(src / "a.txt", dst)
    left.wait_for_rows(FILES)

    def src_has(*names):
        return sorted(p.name for p in src.iterdir()) == sorted(names)

    def copied(name):
        return (dst / name).is_file() and (dst / name).read_text() == f"content of {name}"

    # Copy by the keys: Ctrl+C in the left pane, Ctrl+V in the right one.
    left.select("a.txt")
    s.key("ctrl+c")
    right.activate()
    s.key("ctrl+v")
    s.wait_for(lambda: copied("a.txt"), "Ctrl+V copies a.txt into dst")
    right.wait_for_rows(["a.txt", "clash.txt"])
    # The pane selects what arrived once it lists it.
    right.wait_for_selection(["a.txt"])
    app.check_one_acting_pane()
    check((src / "a.txt").is_file(), "the copied file stays in src")

    # Copy by the Edit menu.
    left.select("b.txt")
    app.choose_menu_item("Edit", "Copy")
    right.activate()
    app.choose_menu_item("Edit", "Paste")
    s.wait_for(lambda: copied("b.txt"), "Edit ▸ Paste copies b.txt into dst")
    right.wait_for_rows(["a.txt", "b.txt", "clash.txt"])
    right.wait_for_selection(["b.txt"])
    app.check_one_acting_pane()

    # A drag with Ctrl held copies; a plain drag on the same volume moves.
    s.drag(left.at("c.txt"), right.empty_point(), modifiers=("ctrl",))
    s.wait_for(lambda: copied("c.txt"), "a Ctrl-drag copies c.txt into dst")
    check((src / "c.txt").is_file(), "the Ctrl-dragged file stays in src")
    right.wait_for_selection(["c.txt"])
    s.drag(left.at("e.txt"), right.empty_point())
    s.wait_for(lambda: copied("e.txt") and not (src / "e.txt").exists(), "a plain drag moves e.txt into dst")
    right.wait_for_rows(["a.txt", "b.txt", "c.txt", "clash.txt", "e.txt"])
    right.wait_for_selection(["e.txt"])
    left.wait_for_rows(["a.txt", "b.txt", "c.txt", "clash.txt", "d.txt", "f.txt"])

    # "Click a file, then drag it": the drag of the one selected row of the active pane.
    s.click(left.at("d.txt"))
    left.wait_for_selection(["d.txt"])
    # The press lands away from the click's point, so it never makes a double click with it.
    x, y = s.point_of(left.at("d.txt"))
    s.drag((x - 40, y), right.empty_point())

    # The press armed no rename: the drag (a second long) outlasts the rename's delay.
    check(left.editor() is None, "a name editor opened in the left pane during the drag")
    s.wait_for(lambda: copied("d.txt") and not (src / "d.txt").exists(),
               "dragging the selected d.txt moves it into dst")
    right.wait_for_rows(["a.txt", "b.txt", "c.txt", "clash.txt", "d.txt", "e.txt"])

    # Cut and Paste moves.
    left.select("f.txt")
    s.key("ctrl+x")
    right.activate()
    s.key("ctrl+v")
    s.wait_for(lambda: copied("f.txt") and not (src / "f.txt").exists(), "Cut and Paste moves f.txt into dst")
    left.wait_for_rows(["a.txt", "b.txt", "c.txt", "clash.txt"])
    right.wait_for_selection(["f.txt"])
    app.check_one_acting_pane()

    # A name taken at the destination: the question, answered Keep Both, keeps both files.
    left.select("clash.txt")
    s.key("ctrl+c")
    right.activate()
    s.key("ctrl+v")
    question = app.wait_for_alert_button("Keep Both")
    s.click(question)
    kept = s.wait_for(lambda: [p for p in dst.iterdir() if p.name.startswith("clash") and p.name != "clash.txt"],
                      "Keep Both copies clash.txt under a new name")
    check_equal(len(kept), 1, "one new item beside clash.txt")
    check_equal(kept[0].read_text(), "content of clash.txt", "the kept copy's content")
    check_equal((dst / "clash.txt").read_text(), "the one already there", "the item already there")
    right.wait_for_rows(["a.txt", "b.txt", "c.txt", "clash.txt", kept[0].name, "d.txt", "e.txt", "f.txt"])
    check_equal((src / "clash.txt").read_text(), "content of clash.txt", "the source of the copy")
    app.check_one_acting_pane()


if __name__ == "__main__":
    harness.main(scenario, fixture)
