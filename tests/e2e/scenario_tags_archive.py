#!/usr/bin/python3
"""Tags from the context menu's colour dots, read back from the files' extended attributes with
getfattr, and taken off by Remove All Tags in the column view's preview, which leaves the keys with
the pane; two files compressed from the context menu, the archive read back with unzip -l, and
extracted again from the context menu."""

import plistlib

import harness
from harness import check, check_equal

TAG_ATTRIBUTE = "user.com.apple.metadata:_kMDItemUserTags"


def fixture(root):
    (root / "red.txt").write_text("the red one")
    (root / "blue.txt").write_text("the blue one")


def scenario(s):
    app = s.start_program([s.fixture / "red.txt"])
    left = app.pane("left")
    left.wait_for_rows(["blue.txt", "red.txt"])

    def tags_of(name):
        """The tag names stored in the file's extended attribute, read by getfattr (a property
        list of "name\ncolour" strings); none when the file has no such attribute."""
        path = str(s.fixture / name)
        listed = s.run_tool(["getfattr", "--absolute-names", "-d", "-m", "-", path])
        if TAG_ATTRIBUTE not in listed:
            return []
        value = s.run_tool(["getfattr", "--absolute-names", "--only-values", "-n", TAG_ATTRIBUTE, path], binary=True)
        return [entry.split("\n")[0] for entry in plistlib.loads(value)]

    # A dot of the context menu tags the clicked file with its colour.
    menu = s.context_menu(left.at("red.txt"))
    s.choose_popup_item(menu, "Red", role="push button")
    s.wait_for(lambda: tags_of("red.txt") == ["Red"], "red.txt carries the Red tag on disk")
    app.check_one_acting_pane()
    menu = s.context_menu(left.at("blue.txt"))
    s.choose_popup_item(menu, "Blue", role="push button")
    s.wait_for(lambda: tags_of("blue.txt") == ["Blue"], "blue.txt carries the Blue tag on disk")
    app.check_one_acting_pane()
    check_equal(tags_of("red.txt"), ["Red"], "red.txt keeps only its own tag")
    # The same dot again takes the tag off.
    menu = s.context_menu(left.at("blue.txt"))
    s.choose_popup_item(menu, "Blue", role="push button")
    s.wait_for(lambda: tags_of("blue.txt") == [], "a second press on the Blue dot removes the tag")
    app.check_one_acting_pane()

    # Remove All Tags in the column view's preview takes red.txt's tag off, and the keys stay with
    # the pane (the button going away handed them to the toolbar's search field): a typed letter
    # selects a row.
    left.set_view("Columns")
    s.click(left.at("red.txt"))
    left.wait_for_selection(["red.txt"])
    app.check_one_acting_pane()
    window = app.main_window()
    s.click(s.wait_for(lambda: harness.find(window, harness.by_name("Remove All Tags", "push button"),
                                            "Remove All Tags", prune=harness._prune_views),
                       "the preview's Remove All Tags"))
    s.wait_for(lambda: tags_of("red.txt") == [], "Remove All Tags takes the Red tag off on disk")
    app.check_one_acting_pane()
    s.type_text("b")
    left.wait_for_selection(["blue.txt"])
    left.set_view("List")

    # Both files compressed into one archive beside them, which the pane selects.
    s.click(left.at("red.txt"))
    s.click(left.at("blue.txt"), modifiers=("ctrl",))
    left.wait_for_selection(["blue.txt", "red.txt"])
    app.check_one_acting_pane()
    menu = s.context_menu(left.at("blue.txt"))
    s.choose_popup_item(menu, lambda title: title.startswith("Compress") and "Password" not in title)
    archives = s.wait_for(lambda: [p for p in s.fixture.iterdir() if p.suffix == ".zip"], "an archive appears on disk")
    check_equal(len(archives), 1, "one archive")
    archive = archives[0]
    s.wait_for(lambda: all(n in s.run_tool(["unzip", "-l", str(archive)]) for n in ("red.txt", "blue.txt")),
               "unzip -l lists both files in the archive")
    left.wait_for_rows(["blue.txt", "red.txt", archive.name])
    left.wait_for_selection([archive.name])
    app.check_one_acting_pane()

    # Extract from the context menu: two top-level items land in a folder named after the archive.
    before = {p.name for p in s.fixture.iterdir()}
    menu = s.context_menu(left.at(archive.name))
    s.choose_popup_item(menu, "Extract")
    # The archive unpacks into a hidden private folder first, which is then renamed into place.
    folders = s.wait_for(lambda: [s.fixture / n for n in {p.name for p in s.fixture.iterdir()} - before
                                  if (s.fixture / n).is_dir() and not n.startswith(".")],
                         "the extracted folder appears on disk")
    folder = folders[0]
    check_equal(folder.name, archive.stem, "the extracted folder's name")
    s.wait_for(lambda: sorted(p.name for p in folder.iterdir()) == ["blue.txt", "red.txt"], "both files are extracted")
    check_equal((folder / "red.txt").read_text(), "the red one", "the extracted red.txt")
    check_equal((folder / "blue.txt").read_text(), "the blue one", "the extracted blue.txt")
    s.wait_for(lambda: not [p for p in s.fixture.iterdir() if p.name.startswith(".")],
               "no hidden leftover of the extraction stays beside the archive")
    app.check_one_acting_pane()
    left.wait_for_rows(["blue.txt", "red.txt", archive.name, folder.name])
    s.double_click(left.at(folder.name))
    app.check_one_acting_pane()
    left.wait_for_rows(["blue.txt", "red.txt"])


if __name__ == "__main__":
    harness.main(scenario, fixture)
