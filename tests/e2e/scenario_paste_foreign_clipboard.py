#!/usr/bin/python3
"""Paste pastes what the clipboard holds: a file copied in the program, then text put on the
clipboard by another program (xclip), and Ctrl+V pastes nothing; Edit ▸ Paste is disabled."""

import os
import subprocess

import harness
from harness import check, check_equal

TEXT = "words from another program"


def fixture(root):
    (root / "docs").mkdir()
    (root / "docs" / "a.txt").write_text("a")
    (root / "docs" / "b.txt").write_text("b")


def paste_enabled(app):
    return dict(app.menu_item_titles("Edit")).get("Paste")


def scenario(s):
    xclip = harness._require_tool("xclip")
    docs = s.fixture / "docs"
    app = s.start_program([docs / "a.txt"])
    left = app.pane("left")
    left.wait_for_rows(["a.txt", "b.txt"])
    left.wait_for_selection(["a.txt"])
    left.wait_until_active()

    # Copied in the program: Paste is offered (it would put a copy beside the file).
    app.shortcut("ctrl+c", "Edit", "Copy")
    s.wait_for(lambda: paste_enabled(app), "Edit ▸ Paste is offered after the copy")

    # Another program takes the clipboard with text; xclip serves it until the session ends.
    writer = subprocess.Popen([xclip, "-quiet", "-selection", "clipboard", "-in"], env=s.env,
                              stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              preexec_fn=harness._die_with_parent)
    s.processes.append(("xclip", writer))
    writer.stdin.write(TEXT.encode())
    writer.stdin.close()
    s.wait_for(lambda: s.run_tool([xclip, "-selection", "clipboard", "-out"]) == TEXT,
               "the clipboard holds the other program's text")

    # Ctrl+V in the pane, then Select All there: once both files show selected, the keys before
    # have been handled.
    left.wait_until_active()
    s.key("ctrl+v")
    s.key("ctrl+a")
    left.wait_for_selection(["a.txt", "b.txt"])
    app.check_one_acting_pane()
    app.wait_until_idle()
    check_equal(sorted(os.listdir(docs)), ["a.txt", "b.txt"], "Ctrl+V pasted nothing")
    left.wait_for_rows(["a.txt", "b.txt"])
    check((docs / "a.txt").read_text() == "a", "the copied file is unchanged")
    s.wait_for(lambda: paste_enabled(app) is False, "Edit ▸ Paste is disabled while the clipboard holds text")


if __name__ == "__main__":
    harness.main(scenario, fixture)
