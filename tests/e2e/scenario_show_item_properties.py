#!/usr/bin/python3
"""Another program asks for an item's properties over org.freedesktop.FileManager1 while it is in
front: the browser window shows the item without asking to become the active window, the Info
window that opens is the active window, and Ctrl+W closes it, never a tab of the browser window
behind it."""
import subprocess

import harness
from harness import check, check_equal, has_state, name_of

ROUNDS = 4


def fixture(root):
    (root / "docs").mkdir()
    (root / "docs" / "a.txt").write_text("a")


def show_item_properties(s, path):
    s.run_tool(["gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1",
                "--object-path", "/org/freedesktop/FileManager1",
                "--method", "org.freedesktop.FileManager1.ShowItemProperties",
                f"['{path.as_uri()}']", ""])


def scenario(s):
    s.check_record_after_input = True
    import pyatspi
    app = s.start_program([s.fixture / "docs"])
    browser = app.main_window()
    app.wait_for_active_window(browser)
    activated = []

    def on_activate(event):
        try:
            activated.append(name_of(event.source))
        except Exception:  # noqa: BLE001 - a window that went
            activated.append(None)
    pyatspi.Registry.registerEventListener(on_activate, "window:activate")
    # A second workspace tab: a Ctrl+W that reached the browser window would close one.
    s.key("ctrl+t")
    s.wait_for(lambda: len(app.workspace_tabs()) == 2, "a second workspace tab")
    for round_number in range(1, ROUNDS + 1):
        harness.log(f"round {round_number}")
        # The asking program's window is in front.
        other = subprocess.Popen(["xmessage", "-center", f"asking program {round_number}"], env=s.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            s.wait_for(lambda: not any(has_state(w, "active") for w in app.windows()),
                       f"round {round_number}: the asking program is in front")
            del activated[:]
            show_item_properties(s, s.fixture / "docs" / "a.txt")
            info = app.window_named("a.txt Info")
            app.wait_for_active_window(info)
            check(name_of(browser) not in activated,
                  f"round {round_number}: only the Info window became active ({activated})")
            s.key("ctrl+w")
            s.wait_for(lambda: not app.has_window(info), f"round {round_number}: Ctrl+W closes the Info window")
            check_equal(len(app.workspace_tabs()), 2, f"round {round_number}: the browser window keeps its tabs")
        finally:
            other.kill()
            other.wait()
        app.wait_for_active_window(browser)


if __name__ == "__main__":
    harness.main(scenario, fixture)
