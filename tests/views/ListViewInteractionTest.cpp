#include "ListViewFixture.h"

#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "views/FileItemCellDelegate.h"
#include "views/ListColumns.h"

#include "support/ui/ViewEvents.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

class ListViewInteractionTest : public ListViewFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("folder/child.txt"));
        tree.file(QStringLiteral("folder/zz.txt"));
        tree.folder(QStringLiteral("Tool.app"));
        tree.file(QStringLiteral("report.final.pdf"));
        tree.file(QStringLiteral("z-last.txt"));
        tree.symlink(QStringLiteral("alias"), tree.path(QStringLiteral("folder")));
        open();
        view->activateWindow();
        outline().setFocus();
    }

    void selectOnly(const QString &relative)
    {
        const QModelIndex row = rowOf(relative);
        ASSERT_TRUE(row.isValid()) << relative.toStdString();
        outline().selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        pane.clear();
    }

    QLineEdit *editor() const { return view->cellDelegate()->editor(); }
    bool isEditing() { return editor() && outline().isEditingName(); }

    int renameDelay() const { return std::max(QApplication::doubleClickInterval(), 150); }

    void setEnterKeyBehavior(std::optional<qint64> value)
    {
        UserDefaults &defaults = Settings::shared().defaults();
        if (value)
            defaults.setValue(QStringLiteral("enterKeyBehavior"), *value);
        else
            defaults.remove(QStringLiteral("enterKeyBehavior"));
    }
};

TEST_F(ListViewInteractionTest, ReturnFollowsTheStoredEnterKeyBehavior)
{
    struct Case
    {
        const char *what;
        std::optional<qint64> stored;
        const char *selected;
        bool editing;
        QString paneCall;
        const char *selectedAfter;
    };
    const QList<Case> cases = {
        {"missing", std::nullopt, "report.final.pdf", true, {}, "report.final.pdf"},
        {"rename", 0, "report.final.pdf", true, {}, "report.final.pdf"},
        {"open a file", 1, "report.final.pdf", false, QStringLiteral("openItem"), "report.final.pdf"},
        {"open a folder", 1, "folder", false, QStringLiteral("navigateIntoItem"), "folder"},
        {"open a package", 1, "Tool.app", false, QStringLiteral("openItem"), "Tool.app"},
        {"next row", 2, "folder", false, {}, "report.final.pdf"},
        {"next row on the last", 2, "z-last.txt", false, {}, "z-last.txt"},
        {"none", 3, "folder", false, {}, "folder"},
        {"unknown number", 7, "report.final.pdf", true, {}, "report.final.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setEnterKeyBehavior(c.stored);
        selectOnly(QString::fromLatin1(c.selected));
        ViewEvents::pressKey(outline(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(isEditing(), c.editing);
        if (c.paneCall.isEmpty()) {
            EXPECT_EQ(pane.count(QStringLiteral("openItem")) + pane.count(QStringLiteral("navigateIntoItem")), 0);
        } else {
            EXPECT_EQ(pane.count(c.paneCall), 1);
        }
        EXPECT_EQ(selectedNames(), QStringList{QString::fromLatin1(c.selectedAfter)});
        view->cancelInlineRename();
    }
    // Without a selected row Return is not the view's: nothing happens.
    setEnterKeyBehavior(1);
    outline().selectionModel()->clearSelection();
    pane.clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(view->outlineViewKeyDown(&enter));
    EXPECT_TRUE(pane.calls.isEmpty());
}

TEST_F(ListViewInteractionTest, ArrowsOpenCloseAndWalkTheTree)
{
    struct Case
    {
        const char *what;
        const char *selected;
        int key;
        bool handled;
        bool expandedAfter; // of the folder row named in expandedRow
        const char *expandedRow;
        const char *selectedAfter;
    };
    const QList<Case> cases = {
        {"right on a closed folder", "folder", Qt::Key_Right, true, true, "folder", "folder"},
        {"right on an open folder", "folder", Qt::Key_Right, true, true, "folder", "child.txt"},
        {"left on a child", "child.txt", Qt::Key_Left, true, true, "folder", "folder"},
        {"left on an open folder", "folder", Qt::Key_Left, true, false, "folder", "folder"},
        {"left on a top-level file", "z-last.txt", Qt::Key_Left, true, false, "folder", "z-last.txt"},
        {"right on a file", "z-last.txt", Qt::Key_Right, false, false, "folder", "z-last.txt"},
        {"right on a package", "Tool.app", Qt::Key_Right, false, false, "Tool.app", "Tool.app"},
        {"right on an alias to a folder", "alias", Qt::Key_Right, true, true, "alias", "alias"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QModelIndex row;
        for (const QModelIndex &candidate : view->allRows()) {
            if (items().itemAt(candidate)->name() == QLatin1String(c.selected))
                row = candidate;
        }
        ASSERT_TRUE(row.isValid());
        outline().selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier);
        EXPECT_EQ(view->outlineViewKeyDown(&event), c.handled);
        drainEvents();
        if (c.key == Qt::Key_Right && c.handled && c.expandedAfter) {
            ASSERT_TRUE(waitUntil([&] { return items().rowCount(rowOf(QString::fromLatin1(c.expandedRow))) > 0; }));
        }
        EXPECT_EQ(outline().isExpanded(rowOf(QString::fromLatin1(c.expandedRow))), c.expandedAfter);
        EXPECT_EQ(selectedNames(), QStringList{QString::fromLatin1(c.selectedAfter)});
    }
}

TEST_F(ListViewInteractionTest, SpaceAndControlDown)
{
    outline().selectionModel()->clearSelection();
    pane.clear();
    ViewEvents::pressKey(outline(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(pane.quickLookToggles, 1);

    selectOnly(QStringLiteral("alias"));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(view->outlineViewKeyDown(&down));
    ASSERT_EQ(pane.navigated.size(), 1);
    EXPECT_EQ(pane.navigated.constFirst()->name(), QStringLiteral("alias"));

    // A package or a file takes the key and enters nothing: the tree's own Ctrl+Down would move
    // its current row.
    for (const char *name : {"Tool.app", "z-last.txt"}) {
        SCOPED_TRACE(name);
        selectOnly(QString::fromLatin1(name));
        EXPECT_TRUE(view->outlineViewKeyDown(&down));
        EXPECT_TRUE(pane.navigated.isEmpty());
    }
    QKeyEvent plainDown(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_FALSE(view->outlineViewKeyDown(&plainDown));
}

TEST_F(ListViewInteractionTest, DoubleClicksEnterFoldersAndOpenEverythingElse)
{
    struct Case
    {
        const char *name;
        const char *call;
    };
    for (const Case &c : {Case{"folder", "navigateIntoItem"}, Case{"alias", "navigateIntoItem"},
                          Case{"Tool.app", "openItem"}, Case{"report.final.pdf", "openItem"}}) {
        SCOPED_TRACE(c.name);
        pane.clear();
        ViewEvents::doubleClick(outline(), rowOf(QString::fromLatin1(c.name)));
        EXPECT_EQ(pane.count(QString::fromLatin1(c.call)), 1);
        EXPECT_FALSE(view->hasPendingClickRename());
        time.advance(renameDelay());
        EXPECT_FALSE(isEditing());
    }
}

TEST_F(ListViewInteractionTest, ClickToRenameWaitsAndIsCancelled)
{
    const QString file = QStringLiteral("report.final.pdf");
    struct Case
    {
        const char *what;
        std::function<void()> between; // after the qualifying click, before the delay ends
        bool renames;
    };
    const QList<Case> cases = {
        {"nothing in between", [] {}, true},
        {"selection change", [&] { outline().selectionModel()->select(rowOf(QStringLiteral("z-last.txt")),
                                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows); },
         false},
        {"double click", [&] { ViewEvents::doubleClick(outline(), rowOf(file)); }, false},
        {"cancel", [&] { view->cancelInlineRename(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        selectOnly(file);
        pane.active = true;
        ViewEvents::click(outline(), rowOf(file));
        ASSERT_TRUE(view->hasPendingClickRename());
        time.advance(renameDelay() - 1);
        EXPECT_FALSE(isEditing());
        c.between();
        time.advance(1);
        EXPECT_EQ(isEditing(), c.renames);
        view->cancelInlineRename();
    }
}

// "Click a file, then drag it": a press held on the only selected row opens no editor, however
// long it is held; the rename waits for the release, and a release away from the press (the end
// of a drag) starts none.
TEST_F(ListViewInteractionTest, APressHeldOnTheSelectedRowRenamesOnlyWhenReleased)
{
    const QString file = QStringLiteral("report.final.pdf");
    selectOnly(file);
    pane.active = true;
    const QPoint at = outline().visualRect(rowOf(file)).center();
    QTest::mousePress(outline().viewport(), Qt::LeftButton, {}, at);
    time.advance(renameDelay() * 3);
    EXPECT_FALSE(view->hasPendingClickRename());
    EXPECT_FALSE(isEditing());
    QTest::mouseRelease(outline().viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(view->hasPendingClickRename());
    time.advance(renameDelay());
    EXPECT_TRUE(isEditing());
    view->cancelInlineRename();

    selectOnly(file);
    QTest::mousePress(outline().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(outline().viewport(), Qt::LeftButton, {},
                        at + QPoint(QApplication::startDragDistance() + 2, 0));
    time.advance(renameDelay());
    EXPECT_FALSE(view->hasPendingClickRename());
    EXPECT_FALSE(isEditing());
}

TEST_F(ListViewInteractionTest, ClicksThatDoNotStartARename)
{
    const QString file = QStringLiteral("report.final.pdf");
    struct Case
    {
        const char *what;
        Qt::KeyboardModifiers modifiers;
        bool severalSelected;
        bool paneActive;
    };
    for (const Case &c : {Case{"control", Qt::ControlModifier, false, true}, Case{"shift", Qt::ShiftModifier, false, true},
                          Case{"alt", Qt::AltModifier, false, true}, Case{"meta", Qt::MetaModifier, false, true},
                          Case{"one of several", Qt::NoModifier, true, true},
                          Case{"inactive pane", Qt::NoModifier, false, false}}) {
        SCOPED_TRACE(c.what);
        selectOnly(file);
        if (c.severalSelected)
            outline().selectionModel()->select(rowOf(QStringLiteral("z-last.txt")),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        pane.active = c.paneActive;
        pane.clear();
        ViewEvents::click(outline(), rowOf(file), c.modifiers);
        time.advance(renameDelay());
        EXPECT_FALSE(isEditing());
        // Every click asks the pane to become active.
        EXPECT_GE(pane.count(QStringLiteral("fileViewDidBecomeActive")), 1);
    }
    // In a pane made active by the first click, the next click renames.
    selectOnly(file);
    pane.active = false;
    ViewEvents::click(outline(), rowOf(file));
    EXPECT_TRUE(pane.active);
    ViewEvents::click(outline(), rowOf(file));
    time.advance(renameDelay());
    EXPECT_TRUE(isEditing());
}

TEST_F(ListViewInteractionTest, RenameSelectsTheStemAndCommitsTrimmedChangedNames)
{
    struct Case
    {
        const char *what;
        const char *name;
        QString typed; // empty: keep the text
        int key;
        QString committed; // empty: no commit
    };
    const QList<Case> cases = {
        {"return", "report.final.pdf", QStringLiteral("  summary.pdf \n"), Qt::Key_Return, QStringLiteral("summary.pdf")},
        {"tab", "z-last.txt", QStringLiteral("first.txt"), Qt::Key_Tab, QStringLiteral("first.txt")},
        {"unchanged with spaces", "z-last.txt", QStringLiteral(" z-last.txt  "), Qt::Key_Return, {}},
        {"empty", "z-last.txt", QStringLiteral("   "), Qt::Key_Return, {}},
        {"escape", "z-last.txt", QStringLiteral("other.txt"), Qt::Key_Escape, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        selectOnly(QString::fromLatin1(c.name));
        view->beginInlineRename();
        ASSERT_TRUE(isEditing());
        QLineEdit *line = editor();
        if (QLatin1String(c.name) == QLatin1String("report.final.pdf")) {
            EXPECT_EQ(line->selectedText(), QStringLiteral("report.final"));
            EXPECT_EQ(line->cursorPosition(), 0) << "a long name shows from its first character";
        }
        line->selectAll();
        line->insert(c.typed);
        ViewEvents::pressKey(*line, c.key);
        drainEvents();
        EXPECT_FALSE(outline().isEditingName());
        if (c.committed.isEmpty()) {
            EXPECT_TRUE(pane.renames.isEmpty());
        } else {
            ASSERT_EQ(pane.renames.size(), 1);
            EXPECT_EQ(pane.renames.constFirst().first->name(), QString::fromLatin1(c.name));
            EXPECT_EQ(pane.renames.constFirst().second, c.committed);
        }
        // Tab ends the editing; it never opens the next row's editor.
        EXPECT_FALSE(outline().isEditingName());
    }
}

TEST_F(ListViewInteractionTest, CancelInlineRenameEndsTheEditorWithoutCommitting)
{
    selectOnly(QStringLiteral("z-last.txt"));
    view->beginInlineRename();
    ASSERT_TRUE(isEditing());
    editor()->setText(QStringLiteral("typed.txt"));
    view->cancelInlineRename();
    drainEvents();
    EXPECT_FALSE(outline().isEditingName());
    EXPECT_TRUE(pane.renames.isEmpty());
    // A second start while editing does not open a second editor.
    view->beginInlineRename();
    QLineEdit *first = editor();
    view->beginInlineRename();
    EXPECT_EQ(editor(), first);
}

// Typed letters select by name also after a click in another column of a row.
TEST_F(ListViewInteractionTest, TypedLettersSelectByNameWhicheverColumnWasClicked)
{
    for (const int column : {int(ListColumn::dateModified), int(ListColumn::size), int(ListColumn::kind)}) {
        SCOPED_TRACE(column);
        ViewEvents::click(outline(), rowOf(QStringLiteral("report.final.pdf")).siblingAtColumn(column));
        time.advance(renameDelay());
        QTest::keyClicks(&outline(), QStringLiteral("z-"));
        ASSERT_EQ(outline().selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(outline().selectionModel()->selectedRows().first(), rowOf(QStringLiteral("z-last.txt")));
        outline().keyboardSearch(QString()); // the next letters start a new search
    }
}

// Escape and a cancelled rename give the keys back to the list: the arrows go on working.
TEST_F(ListViewInteractionTest, EscapeAndCancelGiveTheFocusBackToTheList)
{
    selectOnly(QStringLiteral("report.final.pdf"));
    view->beginInlineRename();
    ASSERT_TRUE(isEditing());
    editor()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor(); }));
    ViewEvents::pressKey(*editor(), Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(outline().isEditingName());
    EXPECT_EQ(QApplication::focusWidget(), &outline());
    const QModelIndex before = outline().currentIndex();
    QTest::keyClick(&outline(), Qt::Key_Down);
    EXPECT_NE(outline().currentIndex().row(), before.row());
    selectOnly(QStringLiteral("z-last.txt"));

    // A field editor with the focus hands it back to the list when renaming is cancelled.
    view->beginInlineRename();
    ASSERT_TRUE(isEditing());
    editor()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor(); }));
    view->cancelInlineRename();
    drainEvents();
    EXPECT_EQ(QApplication::focusWidget(), &outline());
}

TEST_F(ListViewInteractionTest, SelectItemAndBeginRenameStartsAfterAShortDelay)
{
    const QString name = QStringLiteral("z-last.txt");
    view->selectItemAndBeginRename(urlOf(tree.path(name)));
    EXPECT_EQ(selectedNames(), QStringList{name});
    EXPECT_FALSE(isEditing());
    time.advance(100);
    EXPECT_TRUE(isEditing());
    EXPECT_EQ(editor()->selectedText(), QStringLiteral("z-last"));
}

TEST_F(ListViewInteractionTest, CtrlZUndoesFileOperationsButAnOpenEditorKeepsItsOwn)
{
    UndoManager &undo = FileOperationManager::shared().undoManager();
    int undone = 0;
    QObject target;
    undo.registerUndo(&target, [&] { ++undone; });
    undo.setActionName(QStringLiteral("Rename"));

    selectOnly(QStringLiteral("z-last.txt"));
    view->beginInlineRename();
    ASSERT_TRUE(isEditing());
    editor()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor(); }));
    QTest::keyClicks(editor(), QStringLiteral("abc"));
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 0);
    EXPECT_NE(editor()->text(), QStringLiteral("abc"));

    view->cancelInlineRename();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &outline(); }));
    QTest::keyClick(&outline(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
    undo.removeAllActions();
}

TEST_F(ListViewInteractionTest, UndoAndRedoActOnTheFileOperationsAndTellEveryFolder)
{
    UndoManager &undo = FileOperationManager::shared().undoManager();
    QAction *undoAction = outline().undoAction();
    QAction *redoAction = outline().redoAction();
    EXPECT_FALSE(undoAction->isEnabled());
    EXPECT_EQ(undoAction->text(), L10n::text(QStringLiteral("menu.undo")));
    EXPECT_EQ(redoAction->text(), L10n::text(QStringLiteral("menu.redo")));

    int undone = 0;
    QObject target;
    undo.registerUndo(&target, [&] { ++undone; });
    undo.setActionName(L10n::text(QStringLiteral("menu.moveToTrash")));
    EXPECT_TRUE(undoAction->isEnabled());
    EXPECT_EQ(undoAction->text(),
              L10n::format(QStringLiteral("menu.undo.withAction"), {L10n::text(QStringLiteral("menu.moveToTrash"))}));

    QList<Notification> posted;
    NotificationCenter::shared().addObserver(AppNotification::directoryChanged, &target,
                                             [&](const Notification &note) { posted.append(note); });
    undoAction->trigger();
    EXPECT_EQ(undone, 1);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_FALSE(posted.constFirst().object.isValid());
    EXPECT_TRUE(posted.constFirst().userInfo.isEmpty());
    EXPECT_FALSE(undoAction->isEnabled());

    // Redo with nothing to redo still tells the folders.
    undo.removeAllActions();
    FileUndoActions::redo();
    EXPECT_EQ(posted.size(), 2);
}

} // namespace
