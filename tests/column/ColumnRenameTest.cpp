// Editing a name in place in a column: what the editor starts with, how it ends, when it may not
// start, and the reloads that wait for it.
#include "ColumnViewFixture.h"

#include "column/ColumnCellView.h"
#include "platform/Progress.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QUuid>

namespace {

class ColumnRenameTest : public ColumnViewFixture
{
protected:
    QLineEdit *editor(int columnIndex) const { return column(columnIndex)->cellView()->editor(); }

    // Opens the editor of one row of column 0.
    QLineEdit *edit(const QString &relative)
    {
        choose(0, relative);
        column(0)->tableView()->setFocus();
        EXPECT_TRUE(column(0)->beginEditing(rowOf(0, relative))) << relative.toStdString();
        return editor(0);
    }

    void type(QLineEdit *line, const QString &text, Qt::Key end)
    {
        line->setText(text);
        QTest::keyClick(line, end);
        drainEvents();
    }
};

// The cursor stands at the start of the selection, so a name wider than the column shows from its
// first character.
TEST_F(ColumnRenameTest, TheEditorStartsWithTheNameWithoutItsLastExtension)
{
    struct Case
    {
        QString name;
        bool folder;
        QString selected;
    };
    const QString longStem = QStringLiteral("a name much wider than its column, whose start would be out of sight");
    const QList<Case> cases{{"report.final.txt", false, "report.final"},
                            {"plain", false, "plain"},
                            {"photos.2024", true, "photos.2024"},
                            {"Tool.app", true, "Tool.app"},
                            {longStem + ".txt", false, longStem}};
    for (const Case &c : cases) {
        if (c.folder)
            tree.folder(c.name);
        else
            tree.file(c.name, "x");
    }
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QLineEdit *line = edit(c.name);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), c.name);
        EXPECT_EQ(line->selectedText(), c.selected);
        EXPECT_EQ(line->cursorPosition(), 0);
        line->grab(); // painted, the text scrolls to show its cursor
        EXPECT_EQ(line->cursorPositionAt(QPoint(line->contentsRect().left() + 1, line->height() / 2)), 0)
            << "the text at the editor's left edge is the name's start";
        QTest::keyClick(line, Qt::Key_Escape);
        drainEvents();
    }
    EXPECT_TRUE(pane.renames.isEmpty());
}

TEST_F(ColumnRenameTest, OnlyAChangedNameIsSent)
{
    tree.file(QStringLiteral("notes.txt"), "n");
    open();
    struct Case
    {
        const char *name;
        QString typed;
        Qt::Key end;
        QStringList sent;
    };
    const QList<Case> cases{{"escape", "other.txt", Qt::Key_Escape, {}},
                            {"only spaces", "   ", Qt::Key_Return, {}},
                            {"spaces around the same name", "  notes.txt ", Qt::Key_Return, {}},
                            {"a new name, trimmed", " ideas.txt ", Qt::Key_Return, {"ideas.txt"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane.renames.clear();
        QLineEdit *line = edit(QStringLiteral("notes.txt"));
        ASSERT_NE(line, nullptr);
        type(line, c.typed, c.end);
        QStringList sent;
        for (const auto &[item, name] : pane.renames)
            sent << name;
        EXPECT_EQ(sent, c.sent);
        EXPECT_FALSE(column(0)->isEditingName());
        EXPECT_EQ(editor(0), nullptr);
    }
}

// Escape gives the keys back to the column that was renaming, so arrows work without a click.
TEST_F(ColumnRenameTest, EscapeGivesTheFocusBackToTheColumn)
{
    tree.file(QStringLiteral("notes.txt"), "n");
    open();
    QLineEdit *line = edit(QStringLiteral("notes.txt"));
    ASSERT_NE(line, nullptr);
    QTest::keyClick(line, Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(QApplication::focusWidget(), column(0)->tableView());
}

TEST_F(ColumnRenameTest, NoEditorWhereNothingCanBeRenamed)
{
    const QString copying = tree.file(QStringLiteral("copying.iso"), "i");
    tree.file(QStringLiteral("notes.txt"), "n");
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(100), {QUrl::fromLocalFile(QStringLiteral("/src"))},
        {QStringLiteral("copying.iso")}, QStringLiteral("test"), QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt});
    tracker->registerOperation(info);
    tracker->registerDestination(QFile::encodeName(copying), info->id, 100, false, std::nullopt);
    open();
    ASSERT_TRUE(tracker->destinationFraction(QFile::encodeName(copying)).has_value());

    choose(0, QStringLiteral("copying.iso"));
    EXPECT_FALSE(column(0)->beginEditing(rowOf(0, QStringLiteral("copying.iso"))));

    // A view without a pane (a package window) has nobody to rename for.
    choose(0, QStringLiteral("notes.txt"));
    view->setDelegate(nullptr, nullptr);
    EXPECT_FALSE(column(0)->beginEditing(rowOf(0, QStringLiteral("notes.txt"))));
    EXPECT_FALSE(column(0)->isEditingName());
}

TEST_F(ColumnRenameTest, AClickRenamesOnlyInTheRightmostSelectionOfTheActivePane)
{
    tree.file(QStringLiteral("Docs/a.txt"), "a");
    open();
    choose(0, QStringLiteral("Docs"));
    choose(1, QStringLiteral("Docs/a.txt"));
    EXPECT_FALSE(view->columnTableViewShouldBeginRenameOnClick(column(0)));
    EXPECT_TRUE(view->columnTableViewShouldBeginRenameOnClick(column(1)));
    pane.active = false;
    EXPECT_FALSE(view->columnTableViewShouldBeginRenameOnClick(column(1)));
    pane.active = true;

    // The click rename waits the double-click interval; a double click cancels it.
    column(1)->tableView()->setFocus();
    column(1)->scheduleInlineRename();
    EXPECT_TRUE(column(1)->isInlineRenameScheduled());
    column(1)->handleDoubleClick(rowOf(1, QStringLiteral("Docs/a.txt")));
    EXPECT_FALSE(column(1)->isInlineRenameScheduled());
    time.advance(std::max(QApplication::doubleClickInterval(), ColumnTableView::kMinimumClickRenameDelayMs) + 10);
    EXPECT_FALSE(column(1)->isEditingName());

    column(1)->scheduleInlineRename();
    time.advance(std::max(QApplication::doubleClickInterval(), ColumnTableView::kMinimumClickRenameDelayMs) + 10);
    EXPECT_TRUE(column(1)->isEditingName());
}

// "Click a file, then drag it": a press held on the only selected row opens no editor, however
// long it is held; the rename waits for the release, and a release away from the press (the end
// of a drag) starts none.
TEST_F(ColumnRenameTest, APressHeldOnTheSelectedRowRenamesOnlyWhenReleased)
{
    tree.file(QStringLiteral("a.txt"), "a");
    open();
    pane.active = true;
    choose(0, QStringLiteral("a.txt"));
    QAbstractItemView *table = column(0)->tableView();
    table->setFocus();
    ASSERT_EQ(table->window()->focusWidget(), table);
    const int delay = std::max(QApplication::doubleClickInterval(), ColumnTableView::kMinimumClickRenameDelayMs) + 10;
    const QPoint at = table->visualRect(table->model()->index(rowOf(0, QStringLiteral("a.txt")), 0)).center();

    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
    time.advance(delay * 3);
    EXPECT_FALSE(column(0)->isInlineRenameScheduled());
    EXPECT_FALSE(column(0)->isEditingName());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(column(0)->isInlineRenameScheduled());
    time.advance(delay);
    EXPECT_TRUE(column(0)->isEditingName());
    column(0)->cancelInlineRename();

    choose(0, QStringLiteral("a.txt"));
    table->setFocus();
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, at + QPoint(QApplication::startDragDistance() + 2, 0));
    time.advance(delay);
    EXPECT_FALSE(column(0)->isInlineRenameScheduled());
    EXPECT_FALSE(column(0)->isEditingName());
}

TEST_F(ColumnRenameTest, ReloadsWaitUntilTheEditEnds)
{
    tree.file(QStringLiteral("notes.txt"), "n");
    open();
    QLineEdit *line = edit(QStringLiteral("notes.txt"));
    ASSERT_NE(line, nullptr);
    tree.file(QStringLiteral("arrived.txt"), "new");
    const int passes = column(0)->reloadPassCount();
    view->reloadColumns(true);
    drainEvents();
    EXPECT_TRUE(view->hasDeferredReloadWhileRenaming());
    EXPECT_EQ(column(0)->reloadPassCount(), passes);
    EXPECT_EQ(rowOf(0, QStringLiteral("arrived.txt")), -1);
    QTest::keyClick(line, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view->hasDeferredReloadWhileRenaming());
    EXPECT_GE(rowOf(0, QStringLiteral("arrived.txt")), 0);
}

TEST_F(ColumnRenameTest, SelectThenRenameAndTheNewFolderPath)
{
    tree.file(QStringLiteral("notes.txt"), "n");
    open();
    view->selectItemAndBeginRename(urlOf(QStringLiteral("notes.txt")));
    EXPECT_EQ(selectedNames(0), QStringList{"notes.txt"});
    EXPECT_FALSE(column(0)->isEditingName());
    time.advance(ColumnViewController::kRenameAfterSelectDelayMs);
    EXPECT_TRUE(column(0)->isEditingName());
    QTest::keyClick(editor(0), Qt::Key_Escape);
    drainEvents();

    model->changeViewMode(ViewMode::column);
    tree.folder(QStringLiteral("untitled folder"));
    view->reloadThenRenameNewItem(urlOf(QStringLiteral("untitled folder")));
    ASSERT_TRUE(waitUntil([&] { return column(0)->isEditingName(); }));
    EXPECT_EQ(selectedNames(0), QStringList{"untitled folder"});
    EXPECT_EQ(columnCount(), 2); // the new folder's column opened beside it
    EXPECT_EQ(editor(0)->selectedText(), QStringLiteral("untitled folder"));
}

} // namespace
