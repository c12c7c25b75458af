#!/usr/bin/python3
"""The active pane during a long paste: a large paste that ends after the user clicked a file in the
other pane leaves the keys there: Delete trashes that file, not the copy."""

import harness
from harness import check

# Large enough that its copy is still running when the click right after the paste lands: the copy
# only appears under its name once it is whole.
BIG_SIZE = 1 << 30


def fixture(root):
    (root / "left").mkdir()
    (root / "left" / "file2.txt").write_text("two")
    (root / "big").mkdir()
    (root / "big" / "victim.txt").write_text("clicked while the copy runs")
    # Written out in full (no holes), so the copy moves every byte.
    chunk = bytes(range(256)) * 4096
    with open(root / "big" / "big.bin", "wb") as out:
        for _ in range(BIG_SIZE // len(chunk)):
            out.write(chunk)


def scenario(s):
    app = s.start_program([s.fixture / "left" / "file2.txt"])
    left = app.pane("left")
    right = app.pane("right")
    left.wait_for_rows(["file2.txt"])

    # A large paste into the left pane; while it runs, the user clicks a file in the right pane.
    big = s.fixture / "big"
    right.show_folder_in_list_view(big)
    right.select("big.bin")
    s.key("ctrl+c")
    left.activate()
    app.check_one_acting_pane()
    victim = s.point_of(right.row("victim.txt"))
    # The pointer already rests on victim.txt, and the click follows the keys at once (one
    # xdotool run): the copy of a whole gigabyte takes this machine a fifth of a second, less
    # than three xdotool runs for a click take under load.
    s.move_to((victim[0] - 3, victim[1]))
    s.move_to(victim)
    harness.log(f"key ctrl+v, then click 1x1 at {victim}")
    s.xdotool("key", "--clearmodifiers", "ctrl+v", "click", "1")
    copied = s.fixture / "left" / "big.bin"
    check(not copied.exists(), "the copy was still running when the click landed")
    right.wait_for_selection(["victim.txt"])
    app.check_one_acting_pane()

    # The copy ends and is selected in its pane; the keys stay with the file the user chose.
    s.wait_for(copied.exists, "the copy of big.bin ends", timeout=180)
    app.wait_until_idle()
    left.wait_for_selection(["big.bin"])
    right.wait_for_selection(["victim.txt"])
    s.wait_for(lambda: app.pane_with_keys() == "right", "the right pane's view keeps the keys after the copy")
    app.check_one_acting_pane()
    s.key("Delete")
    s.wait_for(lambda: not (big / "victim.txt").exists(), "Delete moves victim.txt to the Trash")
    check((s.home / ".local/share/Trash/files/victim.txt").is_file(), "victim.txt is in the Trash")
    check(copied.is_file() and copied.stat().st_size == BIG_SIZE, "the copy stays, whole")
    check((big / "big.bin").stat().st_size == BIG_SIZE, "the source stays")
    app.check_one_acting_pane()


if __name__ == "__main__":
    harness.main(scenario, fixture)
