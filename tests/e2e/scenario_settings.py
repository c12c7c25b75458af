#!/usr/bin/python3
"""Settings: two changed in the Settings window take effect at once, are written to disk, and are
still in force after Quit and a new start."""

import plistlib

import harness
from harness import check, check_equal

SETTINGS_FILE = ".config/Vellumarch/defaults.plist"


def fixture(root):
    (root / "one" / "inner").mkdir(parents=True)
    (root / "two.txt").write_text("2")


def open_settings(s, app):
    app.choose_menu_item("Vellumarch", "Settings…")
    return app.window_named("Settings")


def close_settings(s, app, settings):
    # Ctrl+W, the program's own key for closing the window that has the keys. alt+F4 was lost
    # now and then on a busy machine (the window manager's binding never fired, though the
    # Settings window was active for the program and the window manager alike), and the window
    # manager's close is not what this scenario is about.
    app.wait_for_active_window(settings)
    s.key("ctrl+w")
    s.wait_for(lambda: not app.has_window(settings), "the settings window closes")


def header_shown(pane):
    return bool(harness.find_all(pane.accessible(), harness.by_name("New Tab", "push button"), prune=harness._prune_views))


def scenario(s):
    s.check_record_after_input = True
    settings_file = s.home / SETTINGS_FILE
    app = s.start_program([s.fixture / "one"])
    left = app.pane("left")
    left.wait_for_rows(["one", "two.txt"])
    check(header_shown(left), "the pane header shows by default")

    # Return key: Open; the pane header: off. Both take effect at once.
    settings = open_settings(s, app)
    app.choose_combo_item(s.wait_for(lambda: harness.labelled(settings, "Return key"), "the Return key setting"), "Open")
    switch = s.wait_for(lambda: harness.labelled(settings, "Show pane header"), "the pane header switch")
    check(harness.has_state(switch, "checked"), "the pane header switch starts on")
    s.click(switch)
    s.wait_for(lambda: not harness.has_state(switch, "checked"), "the switch turns off")
    s.wait_for(lambda: not header_shown(left), "the pane header hides at once")
    def stored():
        values = plistlib.loads(settings_file.read_bytes())
        return values.get("enterKeyBehavior"), values.get("showPaneHeader")
    s.wait_for(lambda: settings_file.is_file() and stored()[0] is not None and stored()[1] is False,
               "both settings are written to disk")
    written = stored()
    close_settings(s, app, settings)
    app.quit_and_wait()
    check_equal(stored(), written, "the two settings on disk after Quit")

    # A new start: the header stays hidden, Return opens, and the window shows both as set.
    app = s.start_program([s.fixture / "one"])
    left = app.pane("left")
    left.wait_for_rows(["one", "two.txt"])
    left.wait_for_selection(["one"])
    check(not header_shown(left), "the pane header is still hidden after a new start")
    s.click(left.at("two.txt"))
    left.wait_for_selection(["two.txt"])
    s.key("Up")
    left.wait_for_selection(["one"])
    s.key("Return")
    left.wait_for_rows(["inner"])
    check_equal(left.editor(), None, "Return opened the folder instead of renaming it")
    settings = open_settings(s, app)
    s.wait_for(lambda: harness.name_of(harness.labelled(settings, "Return key")) == "Open", "the Return key setting reads Open")
    s.wait_for(lambda: not harness.has_state(harness.labelled(settings, "Show pane header"), "checked"),
               "the pane header switch reads off")
    close_settings(s, app, settings)
    check((s.fixture / "one" / "inner").is_dir() and (s.fixture / "two.txt").is_file(), "the fixture is untouched")


if __name__ == "__main__":
    harness.main(scenario, fixture)
