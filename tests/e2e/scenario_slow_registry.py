#!/usr/bin/python3
"""The person's inputs act in the order they were made, also when the keys are slow to reach the
program. The accessibility bridge, on here as for a person using a screen reader, holds each key
press until the screen reader's registry has answered, and a busy machine makes that answer late;
the registry is paused here while the inputs are sent.
- Down, then a click on c.txt: the click selects c.txt after Down has moved the selection from
  a.txt to b.txt, and the Up sent after them selects b.txt. Had the click run first, Down would
  have moved on from c.txt to d.txt, and Up back to c.txt.
- Alt+E opens the Edit menu, which stays open until Escape: had the menu opened before the menu
  bar saw Alt pressed, Alt's release would have closed it again.
- Alt+F and Alt+E sent as one burst, the registry answering as usual: the program still answers,
  a menu opens, and Escape twice gives the keys back to the pane, where Down moves the selection. Two titles held
  behind the keys had swapped places behind each other for good."""

import harness
from harness import check, has_state


def fixture(root):
    top = root / "top"
    top.mkdir()
    for name in ("a.txt", "b.txt", "c.txt", "d.txt"):
        (top / name).write_text(name)


def scenario(s):
    s.check_record_after_input = True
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

    popup = app.open_menu_by_keys("alt+e", "Edit", registry_slow=True)
    # The menu bar's own reaction to Alt's release has run once a key sent after it has acted: a
    # menu opened by keys stands on its first item, Cut, and Down moves on to Copy.
    s.key("Down")
    s.wait_for(lambda: any(harness.name_of(item) == "Copy" and has_state(item, "focused")
                           for item in harness.children(popup)),
               "Down moves to Copy in the open Edit menu")
    check(has_state(popup, "showing"), "the Edit menu opened by Alt+E stays open")
    s.key("Escape")
    s.wait_for(lambda: not has_state(popup, "showing"), "Escape closes the Edit menu")

    titles = [harness.find(app.main_window(), harness.by_name(title, "menu item"), f"the menu bar's '{title}'")
              for title in ("File", "Edit")]
    # As a person types them, with Alt pressed for each: no modifier cleared between the keys.
    s.xdotool("key", "--delay", "0", "alt+f", "alt+e")
    s.wait_for(lambda: any(harness.shown_submenu(title) for title in titles), "the burst opens a menu")
    s.key("Escape")
    s.key("Escape")
    s.key("Down")
    left.wait_for_selection(["c.txt"])


if __name__ == "__main__":
    harness.main(scenario, fixture)
