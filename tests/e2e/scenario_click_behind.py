#!/usr/bin/python3
"""A click on the selected file of a window behind another program's window only brings the window
to the front: no name editor opens, so the keys typed next act on the files (Space once renamed
clipB.avi to a dot-name). A second click, in the window now in front, renames as usual."""

import subprocess
import time

import harness
from harness import check


def fixture(root):
    (root / "clips").mkdir()
    for name in ("clipA.avi", "clipB.avi", "clipC.avi"):
        (root / "clips" / name).write_text(name)


def no_editor_opens(s, pane, seconds):
    """Watches the pane for longer than the click-to-rename delay (a double-click interval): no
    editor may open in that time. The absence of a thing has no moment to wait for."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        check(pane.editor() is None, "a click that only brought the window forward opened a name editor")
        s.pump_events()


def scenario(s):
    xmessage = harness._require_tool("xmessage")
    app = s.start_program([s.fixture / "clips" / "clipB.avi"])
    left = app.pane("left")
    left.wait_for_rows(["clipA.avi", "clipB.avi", "clipC.avi"])
    s.wait_for(lambda: left.selected_names() == ["clipB.avi"], "clipB.avi selected")
    window = app.main_window()
    for attempt in range(2):
        other = subprocess.Popen([xmessage, "-geometry", "+1100+800", "another program"], env=s.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # xmessage names no process id: the window in front is simply no longer ours.
            s.wait_for(lambda: (s.window_manager_active_window() or (None,))[0] != app.process.pid,
                       "the other program's window in front")
            s.click(left.at("clipB.avi"))
            app.wait_for_active_window(window)
            no_editor_opens(s, left, 2.0)
            s.key("Down")
            s.wait_for(lambda: left.selected_names() == ["clipC.avi"], "Down selects clipC.avi")
            s.click(left.at("clipB.avi"))
            s.wait_for(lambda: left.selected_names() == ["clipB.avi"], "the click selects clipB.avi")
        finally:
            other.kill()
            other.wait()
    # In the window in front, a click on the selected file renames it.
    s.click(left.at("clipB.avi"))
    s.wait_for(lambda: left.editor() is not None, "the second click opens the name editor")
    s.key("Escape")
    s.wait_for(lambda: left.editor() is None, "Escape closes the editor")
    check(sorted(p.name for p in (s.fixture / "clips").iterdir()) == ["clipA.avi", "clipB.avi", "clipC.avi"],
          "every file keeps its name")


if __name__ == "__main__":
    harness.main(scenario, fixture)
