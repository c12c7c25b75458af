#!/usr/bin/python3
"""Browsing: double-click into folders, Back and Forward by button and keys, a sidebar favourite,
and the Return key as the setting says (rename by default, open once set so)."""

import harness
from harness import check, check_equal


def fixture(root):
    (root / "alpha" / "inner").mkdir(parents=True)
    (root / "alpha" / "inner" / "deep.txt").write_text("deep")
    (root / "alpha" / "a.txt").write_text("a")
    (root / "beta").mkdir()
    (root / "file1.txt").write_text("one")
    documents = root.parent / "Documents"
    (documents / "drafts").mkdir(parents=True)
    (documents / "drafts" / "outline.txt").write_text("outline")
    (documents / "report.txt").write_text("report")


def scenario(s):
    app = s.start_program([s.fixture / "file1.txt"])
    left = app.pane("left")

    # A file handed over on the command line is shown selected in its folder.
    left.wait_for_rows(["alpha", "beta", "file1.txt"])
    left.wait_for_selection(["file1.txt"])
    s.wait_for(lambda: app.window_title() == "fixture", "the window is titled after the fixture folder")

    # Into folders by double-clicks; the listing is what the disk holds.
    s.double_click(left.at("alpha"))
    left.wait_for_rows(sorted(p.name for p in (s.fixture / "alpha").iterdir()))
    s.wait_for(lambda: app.window_title() == "alpha", "the window is titled 'alpha'")
    app.check_one_acting_pane()
    s.double_click(left.at("inner"))
    left.wait_for_rows(["deep.txt"])
    s.wait_for(lambda: left.path_bar()[-3:] == ["fixture", "alpha", "inner"], "the path bar ends in fixture › alpha › inner")
    app.check_one_acting_pane()

    # Back by the toolbar button, again by the keys; Forward by the keys.
    s.click(app.toolbar_button("Back"))
    left.wait_for_rows(["a.txt", "inner"])
    app.check_one_acting_pane()
    s.key("ctrl+bracketleft")
    left.wait_for_rows(["alpha", "beta", "file1.txt"])
    s.key("ctrl+bracketright")
    left.wait_for_rows(["a.txt", "inner"])
    s.click(app.toolbar_button("Forward"))
    left.wait_for_rows(["deep.txt"])
    app.check_one_acting_pane()

    # A favourite of the sidebar opens in the active pane.
    s.click(app.sidebar_row("Documents"))
    left.wait_for_rows(["drafts", "report.txt"])
    s.wait_for(lambda: app.window_title() == "Documents", "the window is titled 'Documents'")
    app.check_one_acting_pane()

    # Return renames by default: the editor opens on the name, and what is typed is the new name.
    documents = s.home / "Documents"
    left.select("drafts")
    app.check_one_acting_pane()
    s.key("Return")
    s.wait_for(lambda: left.editor() is not None, "Return opens the name editor")
    s.wait_for(lambda: left.editor_text() == "drafts", "the editor holds the name")
    s.key("ctrl+a")
    s.type_text("plans")
    s.key("Return")
    s.wait_for(lambda: (documents / "plans").is_dir() and not (documents / "drafts").exists(),
               "the folder is renamed to 'plans' on disk")
    left.wait_for_rows(["plans", "report.txt"])
    app.check_one_acting_pane()
    check((documents / "plans" / "outline.txt").read_text() == "outline", "the renamed folder keeps its file")

    # Once the setting says Open, Return opens the selected folder instead.
    app.choose_menu_item("Vellumarch", "Settings…")
    settings = app.window_named("Settings")
    combo = s.wait_for(lambda: harness.labelled(settings, "Return key"), "the Return key setting")
    app.choose_combo_item(combo, "Open")
    app.wait_for_active_window(settings)
    s.key("ctrl+w")  # the program's own key: the window manager's alt+F4 is lost now and then under load
    s.wait_for(lambda: not app.has_window(settings), "the settings window closes")

    left.select("plans")
    app.check_one_acting_pane()
    s.key("Return")
    left.wait_for_rows(["outline.txt"])
    check_equal(left.editor(), None, "no name editor after Return with the Open setting")
    check((documents / "plans").is_dir(), "opening renamed nothing")


if __name__ == "__main__":
    harness.main(scenario, fixture)
