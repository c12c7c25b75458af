#include "views/IconGridView.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QItemSelectionModel>
#include <QStringListModel>
#include <gtest/gtest.h>

namespace {

// The grid as a screen reader reads it: a list of its items with names, places and states.
class IconGridAccessibleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setStringList({"alpha", "beta", "gamma"});
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
    }

    QAccessibleInterface *grid() { return QAccessible::queryAccessibleInterface(&view); }

    QStringList childNames()
    {
        QStringList names;
        for (int i = 0; i < grid()->childCount(); ++i)
            names << grid()->child(i)->text(QAccessible::Name);
        return names;
    }

    QStringListModel model;
    IconGridView view;
};

TEST_F(IconGridAccessibleTest, ItemsAreListItemsWithTheirNamesCellsAndStates)
{
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->role(), QAccessible::List);
    EXPECT_EQ(grid()->text(QAccessible::Name), "Icons");
    EXPECT_EQ(childNames(), QStringList({"alpha", "beta", "gamma"}));

    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface *item = grid()->child(row);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->parent(), grid());
        EXPECT_EQ(grid()->indexOfChild(item), row);
        const QRect cell = view.visualRect(model.index(row, 0));
        EXPECT_EQ(item->rect(), QRect(view.viewport()->mapToGlobal(cell.topLeft()), cell.size()));
        EXPECT_EQ(item->state().selected, row == 1) << row;
        // The point in the middle of an item's cell finds that item.
        EXPECT_EQ(grid()->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }
}

TEST_F(IconGridAccessibleTest, ChildrenFollowTheModelWhenRowsComeAndGo)
{
    QAccessibleInterface *oldFirst = grid()->child(0);
    ASSERT_EQ(oldFirst->text(QAccessible::Name), "alpha");

    // A row in front moves every item down: each index answers with the item now there.
    model.insertRows(0, 1);
    model.setData(model.index(0, 0), "aardvark");
    EXPECT_EQ(childNames(), QStringList({"aardvark", "alpha", "beta", "gamma"}));
    EXPECT_EQ(grid()->indexOfChild(grid()->child(1)), 1);

    // An item that left the model is no longer valid, and the list is one shorter.
    model.removeRows(1, 1);
    EXPECT_EQ(childNames(), QStringList({"aardvark", "beta", "gamma"}));
    EXPECT_EQ(grid()->childCount(), 3);
    EXPECT_EQ(grid()->child(3), nullptr);
}

} // namespace
