#!/usr/bin/python3
"""A key that waits for the rows of a folder never acts after the person's later click: in the
column view, from a.txt, Up (big/, listed first), Right into big/ (still being read) and Down are
sent together, then c.txt is clicked. The click gives the waiting Down up: c.txt stays selected,
where the Down, handed to the column the click left the keys in, would have moved the selection
on to d.txt.
- With the keys already in the program when the click comes, big/ holds so many files that it is
  still being read then.
- With the keys still held by the screen reader's registry when the click comes, the click waits
  for them, and only for them: big/ is small, read at once, and a click that waited for its rows
  came after Down had chosen a row there and the columns had scrolled big/ under the pointer.
  The registry hands the keys on one by one, each after its own call to it times out, so big/ may
  be listed and Down act before the click runs, the order the keys were made in. The window is
  wide enough for the first column, big/'s and the preview beside them, so whichever order the
  keys and the click meet, the click lands on c.txt: what is checked is that no key made before
  the click acts after it."""

import contextlib
import os
import time

import harness
from harness import check, log

BIG_FOLDER_FILES = 40000
SMALL_FOLDER_FILES = 3000
# A screen and a window wide enough that the pane shows three columns and the preview without
# scrolling them.
SCREEN_SIZE = (2400, 900)
WINDOW_WIDTH = 2300
ROOM_FOR_COLUMNS = 1000


def fixture(root):
    started = time.monotonic()
    for top_name, files in (("top", BIG_FOLDER_FILES), ("quick", SMALL_FOLDER_FILES)):
        top = root / top_name
        big = top / "big"
        big.mkdir(parents=True)
        for name in ("a.txt", "c.txt", "d.txt"):
            (top / name).write_text(name)
        folder = os.open(big, os.O_RDONLY | os.O_DIRECTORY)
        try:
            for i in range(files):
                os.close(os.open(f"f{i:05}.txt", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder))
        finally:
            os.close(folder)
    log(f"{BIG_FOLDER_FILES + SMALL_FOLDER_FILES} files made in {time.monotonic() - started:.2f} s")


def scenario(s):
    if not s.bridge:
        return scenario_without_bridge(s)
    s.check_record_after_input = True
    click_after_keys(s, "top", registry_slow=False).quit_and_wait()
    click_after_keys(s, "quick", registry_slow=True)


def click_after_keys(s, top, registry_slow):
    app = s.start_program([s.fixture / top / "a.txt"])
    left = app.pane("left")
    left.wait_for_selection(["a.txt"])
    s.xdotool("getactivewindow", "windowmove", 0, 0, "windowsize", WINDOW_WIDTH, SCREEN_SIZE[1] - 100)
    s.wait_for(lambda: harness.extents(left.accessible())[2] >= ROOM_FOR_COLUMNS,
               f"the left pane is at least {ROOM_FOR_COLUMNS} pixels wide")
    left.set_view("Columns")

    def first_column():
        columns = left.columns()
        return dict(columns[0]) if columns else {}

    def chosen():
        return [n for n, i in first_column().items() if harness.has_state(i, "selected")]

    s.wait_for(lambda: "c.txt" in first_column(), "the first column lists top")
    s.click(lambda: first_column().get("a.txt"))
    s.wait_for(lambda: chosen() == ["a.txt"], "the click selects a.txt in the first column")
    c_txt = s.point_of(lambda: first_column().get("c.txt"))

    started = time.monotonic()
    with s.registry_slow() if registry_slow else contextlib.nullcontext():
        s.keys_together("Up", "Right", "Down")
        s.click(c_txt)
    log(f"clicked c.txt {time.monotonic() - started:.2f} s after the keys")
    s.wait_for(lambda: chosen() in (["c.txt"], ["d.txt"]), "the click selects c.txt")
    # Up acts after whatever the program still had queued: from c.txt it selects a.txt, where a
    # Down delivered after the click would have left d.txt (and Up c.txt).
    s.key("Up")
    s.wait_for(lambda: chosen() not in (["c.txt"], ["d.txt"]), "Up moves the selection")
    check(chosen() == ["a.txt"], f"the Down sent before the click never acts (selected: {chosen()})")
    return app


def scenario_without_bridge(s):
    # Without a screen reader's registry only the first way applies. The window opens on top in the
    # column view; a file is chosen by typing its name and read back by copying, and c.txt is found
    # on the screen as a person finds it: where the selection moves when c.txt is chosen after a.txt.
    s.initial_left_pane("columns", s.fixture / "top")
    app = s.start_program()
    app.wait_for_active_window("top")
    window = app.wait_for_window("top")
    s.xdotool("windowmove", "--sync", window, 0, 0, "windowsize", "--sync", window, WINDOW_WIDTH, SCREEN_SIZE[1] - 100)
    s.wait_for_copy(["a.txt"], "a.txt is selected in the first column", typing="a.txt")
    with_a = settled_screen(s)
    s.wait_for_copy(["c.txt"], "c.txt is selected in the first column", typing="c.txt")
    c_txt = lower_of_two_rows(with_a, settled_screen(s))
    s.wait_for_copy(["a.txt"], "a.txt is selected again", typing="a.txt")

    started = time.monotonic()
    s.keys_together("Up", "Right", "Down")
    s.click(c_txt)
    log(f"clicked c.txt {time.monotonic() - started:.2f} s after the keys")
    s.wait_for_copy(["c.txt"], "the click selects c.txt")
    # Up acts after whatever the program still had queued: from c.txt it selects a.txt, where a
    # Down delivered after the click would have left d.txt (and Up c.txt).
    s.key("Up")
    s.wait_for_copy(["a.txt"], "the Down sent before the click never acts: Up selects a.txt")


def settled_screen(s):
    """The screen once two screenshots in a row agree (the last change drawn)."""
    shots = [s.screen()]

    def settled():
        shots.append(s.screen())
        return shots[-1].pixels == shots[-2].pixels and shots[-1]
    return s.wait_for(settled, "the screen settles")


def lower_of_two_rows(before, after):
    """The centre of the lower of two adjacent rows of the first column, one drawn selected before
    and the other after: the leftmost strip that changed spans both rows."""
    changed = before.changed_points(after, (0, 0, ROOM_FOR_COLUMNS, before.height))
    check(changed, "choosing c.txt after a.txt changes the screen")
    left = min(x for x, _ in changed)
    strip = [y for x, y in changed if x < left + 40]
    top, bottom = min(strip), max(strip)
    return left + 60, top + (bottom - top) * 3 // 4


if __name__ == "__main__":
    harness.main(scenario, fixture, screen_size=SCREEN_SIZE)
