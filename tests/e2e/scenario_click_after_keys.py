#!/usr/bin/python3
"""A click made after a key acts after it, also when the key is slow to reach the program: the
accessibility bridge, on here as for a person using a screen reader, holds each key press until the
screen reader's registry has answered, and a busy machine makes that answer late. The registry is
paused while Down and a click on c.txt are sent, one after the other: the click selects c.txt after
Down has moved the selection from a.txt to b.txt, and the Up sent after them selects b.txt. Had the
click run first, Down would have moved on from c.txt to d.txt, and Up back to c.txt."""

import harness


def fixture(root):
    top = root / "top"
    top.mkdir()
    for name in ("a.txt", "b.txt", "c.txt", "d.txt"):
        (top / name).write_text(name)


def scenario(s):
    app = s.start_program([s.fixture / "top" / "a.txt"])
    left = app.pane("left")
    left.wait_for_selection(["a.txt"])
    c_txt = s.point_of(left.row("c.txt"))

    with s.registry_slow():
        s.keys_together("Down")
        s.click(c_txt)
    s.key("Up")
    # In the order sent the selection goes a, b, c, b; with the click first a, c, d, c: b is
    # never selected then.
    left.wait_for_selection(["b.txt"])


if __name__ == "__main__":
    harness.main(scenario, fixture)
