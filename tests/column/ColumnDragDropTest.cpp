// Drops onto columns and drags out of them: where a drop goes, what it does, and the reloads after
// a drag that moved items away.
#include "ColumnViewFixture.h"

#include <QMimeData>

namespace {

class ColumnDragDropTest : public ColumnViewFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("Docs/inside.txt"), "i");
        tree.file(QStringLiteral("Docs/Deeper/d.txt"), "d");
        tree.file(QStringLiteral("loose.txt"), "l");
        tree.file(QStringLiteral("Src/x.txt"), "x");
        tree.symlink(QStringLiteral("LinkToDocs"), tree.path(QStringLiteral("Docs")));
    }

    std::unique_ptr<QMimeData> drag(const QStringList &relatives) const
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &relative : relatives)
            urls << urlOf(relative);
        data->setUrls(urls);
        return data;
    }

    QByteArray targetKey(int columnIndex, const QString &relative, bool onRow) const
    {
        const int row = relative.isEmpty() ? -1 : rowOf(columnIndex, relative);
        const std::optional<QUrl> target = column(columnIndex)->dropTarget(row, onRow);
        return target ? ColumnTableView::keyOf(*target) : QByteArray("refused");
    }
};

TEST_F(ColumnDragDropTest, WhereADropGoes)
{
    open();
    struct Case
    {
        const char *name;
        QString row;
        bool onRow;
        QByteArray expected;
    };
    const QList<Case> cases{
        {"onto a folder row", QStringLiteral("Docs"), true, keyOf(QStringLiteral("Docs"))},
        {"onto an alias of a folder", QStringLiteral("LinkToDocs"), true, keyOf(QStringLiteral("Docs"))},
        {"onto a file row", QStringLiteral("loose.txt"), true, QByteArray("refused")},
        {"between rows", QStringLiteral("loose.txt"), false, keyOf(QString())},
        {"below the rows", QString(), false, keyOf(QString())},
    };
    for (const Case &c : cases)
        EXPECT_EQ(targetKey(0, c.row, c.onRow), c.expected) << c.name;
}

TEST_F(ColumnDragDropTest, WhatADragWouldDo)
{
    open();
    choose(0, QStringLiteral("Docs"));
    const auto file = drag({QStringLiteral("Src/x.txt")});
    const auto folder = drag({QStringLiteral("Docs")});
    struct Case
    {
        const char *name;
        const QMimeData *data;
        int column;
        QString row;
        bool onRow;
        Qt::KeyboardModifiers keys;
        Qt::DropAction expected;
    };
    const QList<Case> cases{
        {"a file row refuses", file.get(), 0, QStringLiteral("loose.txt"), true, Qt::NoModifier, Qt::IgnoreAction},
        {"the same volume moves", file.get(), 0, QStringLiteral("Docs"), true, Qt::NoModifier, Qt::MoveAction},
        {"the copy key copies", file.get(), 0, QStringLiteral("Docs"), true, Qt::ControlModifier, Qt::CopyAction},
        {"both keys make aliases", file.get(), 0, QString(), false, Qt::ControlModifier | Qt::ShiftModifier, Qt::LinkAction},
        // Column 1 lists the dragged folder itself: dropping there would put it inside itself.
        {"the dragged folder's own column refuses", folder.get(), 1, QString(), false, Qt::NoModifier, Qt::IgnoreAction},
        {"a folder inside the dragged one refuses", folder.get(), 1, QStringLiteral("Docs/Deeper"), true, Qt::NoModifier,
         Qt::IgnoreAction},
    };
    for (const Case &c : cases) {
        const int row = c.row.isEmpty() ? -1 : rowOf(c.column, c.row);
        EXPECT_EQ(column(c.column)->validateDrop(*c.data, c.keys, row, c.onRow), c.expected) << c.name;
        column(c.column)->cancelSpringLoading();
    }
    auto nothing = std::make_unique<QMimeData>();
    EXPECT_EQ(column(0)->validateDrop(*nothing, Qt::NoModifier, -1, false), Qt::IgnoreAction);
}

TEST_F(ColumnDragDropTest, AMoveDropLandsAndThePaneSelectsTheResult)
{
    open();
    const auto file = drag({QStringLiteral("Src/x.txt")});
    ASSERT_TRUE(column(0)->acceptDrop(*file, Qt::NoModifier, rowOf(0, QStringLiteral("Docs")), true));
    ASSERT_TRUE(waitUntil([&] { return !pane.operationSelections.isEmpty(); }));
    EXPECT_TRUE(tree.exists(QStringLiteral("Docs/x.txt")));
    EXPECT_FALSE(tree.exists(QStringLiteral("Src/x.txt")));
    EXPECT_EQ(keys(pane.operationSelections.constLast()), keysOf({QStringLiteral("Docs/x.txt")}));

    // Onto a file row nothing is taken.
    const auto again = drag({QStringLiteral("Docs/x.txt")});
    EXPECT_FALSE(column(0)->acceptDrop(*again, Qt::NoModifier, rowOf(0, QStringLiteral("loose.txt")), true));
}

TEST_F(ColumnDragDropTest, ADragThatMovedItemsAwayReloadsNowAndHalfASecondLater)
{
    open();
    choose(0, QStringLiteral("Docs"));
    column(1)->draggingSessionEnded(Qt::CopyAction);
    tree.file(QStringLiteral("Docs/first.txt"), "1");
    settle();
    EXPECT_EQ(rowOf(1, QStringLiteral("Docs/first.txt")), -1); // a copy drag reloads nothing

    column(1)->draggingSessionEnded(Qt::MoveAction);
    settle();
    EXPECT_GE(rowOf(1, QStringLiteral("Docs/first.txt")), 0);
    tree.file(QStringLiteral("Docs/second.txt"), "2");
    time.advance(ColumnTableView::kSecondReloadAfterMoveDragMs - 10);
    settle();
    EXPECT_EQ(rowOf(1, QStringLiteral("Docs/second.txt")), -1);
    time.advance(10);
    settle();
    EXPECT_GE(rowOf(1, QStringLiteral("Docs/second.txt")), 0);
}

TEST_F(ColumnDragDropTest, SpringLoadingSelectsTheHoveredFolder)
{
    open();
    const auto file = drag({QStringLiteral("Src/x.txt")});
    const int row = rowOf(0, QStringLiteral("Docs"));
    column(0)->validateDrop(*file, Qt::NoModifier, row, true);
    EXPECT_EQ(column(0)->springLoadingRow(), row);
    ASSERT_TRUE(column(0)->springLoadingController().currentHoverFolder());
    column(0)->springLoadingBlink(true);
    EXPECT_EQ(column(0)->tableView()->blinkRow(), row);
    column(0)->springLoadingActivate(column(0)->springLoadingController().currentHoverFolder());
    EXPECT_EQ(column(0)->springLoadingRow(), -1);
    EXPECT_EQ(column(0)->tableView()->blinkRow(), -1);
    settle();
    EXPECT_EQ(selectedNames(0), QStringList{"Docs"});
    ASSERT_EQ(columnCount(), 2); // the selection opened the folder's column
    column(0)->cancelSpringLoading();
}

} // namespace
