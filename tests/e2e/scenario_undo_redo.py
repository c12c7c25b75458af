#!/usr/bin/python3
"""Undo and redo: New Folder, a rename in place (Return), Duplicate and Move to Trash, each undone
and redone from the keys and from the Edit menu, with the Edit menu's titles checked each time."""

import harness
from harness import check, check_equal


def fixture(root):
    (root / "doc.txt").write_text("doc")
    (root / "notes.txt").write_text("notes")


def scenario(s):
    s.check_record_after_input = True
    app = s.start_program([s.fixture / "doc.txt"])
    left = app.pane("left")
    left.wait_for_rows(["doc.txt", "notes.txt"])
    trash = s.home / ".local/share/Trash/files"

    def edit_titles():
        """The Undo and Redo items of the Edit menu: (title, enabled) each."""
        items = dict(enumerate(app.menu_item_titles("Edit")))
        return items[0], items[1]

    def expect_edit_menu(undo, redo, timeout=harness.DEFAULT_TIMEOUT):
        """undo/redo: the title expected, enabled; None: plain and disabled."""
        wanted = ((f"Undo {undo}", True) if undo else ("Undo", False),
                  (f"Redo {redo}", True) if redo else ("Redo", False))
        # The menu follows the undo stack once the operation is done, which may be a moment after
        # the disk changed.
        s.wait_for(lambda: edit_titles() == wanted, f"the Edit menu offers {wanted}", timeout=timeout)

    def on_disk(*names):
        return sorted(p.name for p in s.fixture.iterdir()) == sorted(names)

    # New Folder by the keys opens the name editor on "untitled folder"; Return renames it.
    left.select("doc.txt")
    s.key("ctrl+shift+n")
    s.wait_for(lambda: left.editor() is not None, "the new folder's name editor opens")
    check_equal(left.editor_text(), "untitled folder", "the new folder's name")
    s.key("ctrl+a")
    s.type_text("projects")
    s.key("Return")
    s.wait_for(lambda: on_disk("doc.txt", "notes.txt", "projects"), "the new folder is 'projects' on disk")
    left.wait_for_rows(["doc.txt", "notes.txt", "projects"])
    expect_edit_menu("Rename", None)

    # Undo by the keys: first the rename, then the folder.
    s.key("ctrl+z")
    s.wait_for(lambda: on_disk("doc.txt", "notes.txt", "untitled folder"), "undoing the rename on disk")
    left.wait_for_rows(["doc.txt", "notes.txt", "untitled folder"])
    expect_edit_menu("New Folder", "Rename")
    s.key("ctrl+z")
    s.wait_for(lambda: on_disk("doc.txt", "notes.txt"), "undoing New Folder removes the folder")
    left.wait_for_rows(["doc.txt", "notes.txt"])

    # Redo by the keys brings the folder back, then its name.
    expect_edit_menu(None, "New Folder")
    s.key("ctrl+shift+z")
    s.wait_for(lambda: on_disk("doc.txt", "notes.txt", "untitled folder"), "redoing New Folder on disk")
    expect_edit_menu("New Folder", "Rename")
    s.key("ctrl+shift+z")
    s.wait_for(lambda: on_disk("doc.txt", "notes.txt", "projects"), "redoing the rename on disk")
    left.wait_for_rows(["doc.txt", "notes.txt", "projects"])
    expect_edit_menu("Rename", None)

    # Duplicate from the File menu, undone and redone from the Edit menu.
    left.select("doc.txt")
    app.choose_menu_item("File", "Duplicate")
    s.wait_for(lambda: (s.fixture / "doc copy.txt").is_file(), "Duplicate makes 'doc copy.txt'")
    check_equal((s.fixture / "doc copy.txt").read_text(), "doc", "the duplicate's content")
    left.wait_for_rows(["doc.txt", "doc copy.txt", "notes.txt", "projects"])
    expect_edit_menu("Duplicate", None)
    app.choose_menu_item("Edit", "Undo Duplicate")
    s.wait_for(lambda: not (s.fixture / "doc copy.txt").exists(), "undoing Duplicate removes the copy")
    left.wait_for_rows(["doc.txt", "notes.txt", "projects"])
    expect_edit_menu("Rename", "Duplicate")
    app.choose_menu_item("Edit", "Redo Duplicate")
    s.wait_for(lambda: (s.fixture / "doc copy.txt").is_file(), "redoing Duplicate makes the copy again")
    left.wait_for_rows(["doc.txt", "doc copy.txt", "notes.txt", "projects"])
    expect_edit_menu("Duplicate", None)
    (s.fixture / "doc copy.txt").unlink()
    left.wait_for_rows(["doc.txt", "notes.txt", "projects"])

    # Move to Trash by the keys; undone by the keys, redone from the menu, undone from the menu.
    left.select("notes.txt")
    s.key("ctrl+BackSpace")
    s.wait_for(lambda: not (s.fixture / "notes.txt").exists() and (trash / "notes.txt").is_file(),
               "notes.txt moves to the Trash")
    left.wait_for_rows(["doc.txt", "projects"])
    expect_edit_menu("Move to Trash", None)
    s.key("ctrl+z")
    s.wait_for(lambda: (s.fixture / "notes.txt").is_file() and not (trash / "notes.txt").exists(),
               "undoing Move to Trash puts notes.txt back")
    left.wait_for_rows(["doc.txt", "notes.txt", "projects"])
    expect_edit_menu("Duplicate", "Move to Trash")
    app.choose_menu_item("Edit", "Redo Move to Trash")
    s.wait_for(lambda: not (s.fixture / "notes.txt").exists() and (trash / "notes.txt").is_file(),
               "redoing Move to Trash trashes notes.txt again")
    left.wait_for_rows(["doc.txt", "projects"])
    expect_edit_menu("Move to Trash", None)
    app.choose_menu_item("Edit", "Undo Move to Trash")
    s.wait_for(lambda: (s.fixture / "notes.txt").read_text() == "notes", "notes.txt is back with its content")
    left.wait_for_rows(["doc.txt", "notes.txt", "projects"])
    check(not (trash / "notes.txt").exists(), "nothing is left in the Trash")


if __name__ == "__main__":
    harness.main(scenario, fixture)
