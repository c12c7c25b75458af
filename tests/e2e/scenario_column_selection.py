#!/usr/bin/python3
"""The column view's selection and keyboard: a file dragged out of a column is no longer selected
there (Delete then trashes nothing, not even a newer file of the same name); Go to Folder and a
folder handed over by a second start leave the keyboard in the columns. (Search results and a pane
tab shown again in the column view: scenario_column_results_and_tabs.)"""

import subprocess

import harness
from harness import check


def fixture(root):
    (root / "docs").mkdir()
    for name in ("a.txt", "keep.txt", "other.txt"):
        (root / "docs" / name).write_text(f"content of {name}")
    (root / "sub").mkdir()
    (root / "sub" / "inner.txt").write_text("inner")
    (root / "dst").mkdir()
    (root / "dst" / "found.txt").write_text("found")


def scenario(s):
    docs, sub, dst = s.fixture / "docs", s.fixture / "sub", s.fixture / "dst"
    trash = s.home / ".local/share/Trash/files"
    app, left, right = s.start_with_destination(docs / "a.txt", dst)
    left.set_view("Columns")

    def first_column():
        columns = left.columns()
        return dict(columns[0]) if columns else {}

    def tab_into_left_pane():
        # From the search field, Tab goes by the toolbar's Share and progress buttons round to the
        # left pane's view, with no click on a row.
        s.click(app.search_field())
        s.wait_for(lambda: harness.role_of(s.focused()) == "text", "the search field has the keyboard")
        app.check_one_acting_pane()
        s.tab_to("Tab", lambda: harness.name_of(s.focused()) in harness.IDLE_PROGRESS_NAMES, "the progress button")
        app.check_one_acting_pane()
        s.key("Tab")
        s.wait_for(left.keys_in_columns, "Tab takes the keyboard into the left pane's columns")
        app.check_one_acting_pane()

    # The only selected file is dragged out of its column into the other pane.
    s.click(lambda: first_column().get("a.txt"))
    s.wait_for(lambda: "a.txt" in [n for n, i in left.columns()[0] if harness.has_state(i, "selected")],
               "a.txt is selected in the first column")
    app.check_one_acting_pane()
    s.drag(lambda: first_column().get("a.txt"), right.empty_point())
    s.wait_for(lambda: (dst / "a.txt").is_file() and not (docs / "a.txt").exists(),
               "the drag moves a.txt into dst")
    right.wait_for_rows(["a.txt", "found.txt"])
    app.check_one_acting_pane()
    # Another program makes a new a.txt where the dragged one was; the column never selected it.
    (docs / "a.txt").write_text("a newer file")
    s.wait_for(lambda: "a.txt" in first_column(), "the first column lists the new a.txt")
    tab_into_left_pane()
    s.key("Delete")
    # Keys are handled in order: once other.txt, selected and deleted after it, is gone, the
    # Delete before has done whatever it did.
    left.select("other.txt")
    app.check_one_acting_pane()
    s.key("Delete")
    s.wait_for(lambda: not (docs / "other.txt").exists(), "Delete trashes other.txt")
    app.wait_until_idle()
    check((docs / "a.txt").is_file(), "Delete in the column trashed the new a.txt, which it never showed selected")
    check(not (trash / "a.txt").exists(), "an a.txt went to the Trash")

    # Something is copied, then Go to Folder in the column view: the keyboard stays in the columns,
    # so Ctrl+V pastes there instead of typing a path into the search field.
    left.select("keep.txt")
    app.check_one_acting_pane()
    app.shortcut("ctrl+c", "Edit", "Copy")
    left.go_to_folder(sub)
    s.wait_for(left.keys_in_columns, "after Go to Folder the keyboard is in the left pane's columns")
    app.shortcut("ctrl+v", "Edit", "Paste")
    s.wait_for(lambda: (sub / "keep.txt").is_file(), "Ctrl+V pastes keep.txt into sub")
    app.check_one_acting_pane()
    check(app.main_window() is not None and not harness.text_of(app.search_field()), "the search field stays empty")

    # A second start with a folder hands it to the running program: the keyboard stays in the columns.
    env = dict(s.env, QT_QPA_PLATFORM="xcb")
    second = subprocess.run([s.program, str(docs)], env=env, cwd=str(s.home), timeout=60,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(second.returncode == 0, f"the second start ended with status {second.returncode}")
    s.wait_for(lambda: "docs" in first_column(), "the left pane shows the folder handed over")
    s.wait_for(left.keys_in_columns, "after the hand-off the keyboard is in the left pane's columns")


if __name__ == "__main__":
    harness.main(scenario, fixture)
