#include "PreferencesUiFixture.h"

#include "model/AppNotification.h"
#include "preferences/ui/PreferencesSidebarView.h"
#include "preferences/ui/SystemSidebarItemsTable.h"

#include <QCheckBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

using enum SystemSidebarItemID;

// A table whose drags are said to come from the object the test names, as the drag manager
// says of a real drag (none: another program).
class SourcedTable final : public SystemSidebarItemsTable
{
public:
    const QObject *source = nullptr;

protected:
    const QObject *dragSource(const QDropEvent *) const override { return source; }
};

class PreferencesSidebarViewTest : public PreferencesUiFixture
{
protected:
    // Drops a dragged system row at point of table's viewport; true when the table took it.
    static bool drop(SystemSidebarItemsTable *table, const QString &raw, const QPoint &point)
    {
        QMimeData data;
        data.setData(SystemSidebarItemsModel::mimeType, raw.toUtf8());
        // A drag from a table proposes the move the table sets as its default; with no drag
        // running, the event would propose a copy. The application delivers moves and the drop
        // only to the widget that took the drag's entry.
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(table->viewport(), &enter);
        QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, {});
        move.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(table->viewport(), &move);
        QDropEvent event(point, Qt::MoveAction, &data, Qt::LeftButton, {});
        event.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(table->viewport(), &event);
        return event.isAccepted();
    }

    // The point in the gap above row (row = count: below the last row).
    static QPoint gap(SystemSidebarItemsTable *table, int row)
    {
        const int rows = table->model()->rowCount();
        if (row >= rows) {
            const QRect last = table->visualRect(table->model()->index(rows - 1, 1));
            return QPoint(last.center().x(), last.bottom() + 6);
        }
        const QRect rect = table->visualRect(table->model()->index(row, 1));
        return QPoint(rect.center().x(), rect.top() + 1);
    }

    static QPoint onto(SystemSidebarItemsTable *table, int row)
    {
        return table->visualRect(table->model()->index(row, 1)).center();
    }

    void fill(SystemSidebarItemsTable *table, const QList<SystemSidebarItemID> &ids)
    {
        table->resize(300, 400);
        table->show();
        table->itemsModel()->update(ids, {}, {}, [this](int source, int drop) { moves.append({source, drop}); });
    }

    PreferencesStore store;
    QList<std::pair<int, int>> moves;
};

TEST_F(PreferencesSidebarViewTest, DropsBetweenRowsOfTheSameTable)
{
    SourcedTable table;
    table.source = &table;
    fill(&table, {desktop, documents, downloads, pictures, music});
    struct Case
    {
        const char *name;
        QPoint point;
        bool accepted;
    };
    const Case cases[] = {
        {"gap 2", gap(&table, 2), false},
        {"gap 3", gap(&table, 3), false},
        {"gap 0", gap(&table, 0), true},
        {"below the last row", gap(&table, 5), true},
        {"onto a row", onto(&table, 4), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(drop(&table, QStringLiteral("downloads"), c.point), c.accepted) << c.name;
    EXPECT_TRUE(moves.isEmpty()) << "a move reaches the page one turn later";
    drainEvents();
    EXPECT_EQ(moves, (QList<std::pair<int, int>>{{2, 0}, {2, 5}}));
}

TEST_F(PreferencesSidebarViewTest, DropsFromElsewhereAreRefused)
{
    SourcedTable favorites;
    SourcedTable locations;
    fill(&favorites, {desktop, documents, downloads});
    fill(&locations, {computer, home, trash});
    favorites.source = &locations;
    EXPECT_FALSE(drop(&favorites, QStringLiteral("trash"), gap(&favorites, 0))) << "the other system table";
    EXPECT_FALSE(drop(&favorites, QStringLiteral("desktop"), gap(&favorites, 3))) << "even with a known item";
    favorites.source = nullptr;
    EXPECT_FALSE(drop(&favorites, QStringLiteral("desktop"), gap(&favorites, 3))) << "another program";
    drainEvents();
    EXPECT_TRUE(moves.isEmpty());
}

TEST_F(PreferencesSidebarViewTest, TickingStoresVisibilityAndPostsOnce)
{
    PreferencesSidebarView page(store, {});
    const int &sidebar = count(AppNotification::sidebarVisibilityChanged);
    SystemSidebarItemsModel *locations = page.locationsTable()->itemsModel();
    const int trashRow = int(locations->ids().indexOf(trash));
    const QModelIndex box = locations->index(trashRow, SystemSidebarItemsModel::visibleColumn);
    EXPECT_EQ(box.data(Qt::CheckStateRole), QVariant(Qt::Checked)) << "nothing hidden is stored";

    locations->setData(box, Qt::Unchecked, Qt::CheckStateRole);
    drainEvents();
    EXPECT_EQ(defaults().stringArrayForKey(QStringLiteral("hiddenSidebarItems")), QStringList{QStringLiteral("trash")});
    EXPECT_EQ(sidebar, 1);
    const QModelIndex after = locations->index(int(locations->ids().indexOf(trash)), SystemSidebarItemsModel::visibleColumn);
    EXPECT_EQ(after.data(Qt::CheckStateRole), QVariant(Qt::Unchecked)) << "the row stays, unticked";

    locations->setData(after, Qt::Checked, Qt::CheckStateRole);
    drainEvents();
    EXPECT_TRUE(defaults().stringArrayForKey(QStringLiteral("hiddenSidebarItems")).isEmpty());
    EXPECT_EQ(sidebar, 2);
}

TEST_F(PreferencesSidebarViewTest, MovingASystemItemStoresTheOrder)
{
    PreferencesSidebarView page(store, {});
    page.favoritesTable()->itemsModel()->dropMimeData(
        [] {
            auto *data = new QMimeData;
            data->setData(SystemSidebarItemsModel::mimeType, QByteArrayLiteral("desktop"));
            return data;
        }(),
        Qt::MoveAction, 3, 0, {});
    drainEvents();
    EXPECT_EQ(settings().sidebarFavoriteOrder(),
              (QList<SystemSidebarItemID>{documents, downloads, desktop, pictures, music, movies}));
    EXPECT_EQ(store.favoriteSystemIDs(), settings().sidebarFavoriteOrder()) << "the store reloaded";
    EXPECT_EQ(page.favoritesTable()->itemsModel()->ids(), settings().sidebarFavoriteOrder());
}

TEST_F(PreferencesSidebarViewTest, WorkspaceSwitchWritesBothSectionsOneTurnLater)
{
    PreferencesSidebarView page(store, {});
    const int &sidebar = count(AppNotification::sidebarVisibilityChanged);
    ASSERT_TRUE(page.workspaceSwitch()->isChecked());
    page.workspaceSwitch()->click();
    EXPECT_TRUE(store.showWorkspaceSidebarSection());
    drainEvents();
    EXPECT_EQ(defaults().object(QStringLiteral("showWorkspaceSidebarSection")), QVariant(false));
    EXPECT_EQ(defaults().object(QStringLiteral("showWorkspaceSetSidebarSection")), QVariant(false));
    EXPECT_EQ(sidebar, 2);
    EXPECT_FALSE(store.showWorkspaceSidebarSection());
    EXPECT_FALSE(store.showWorkspaceSetSidebarSection());
    EXPECT_FALSE(page.workspaceSwitch()->isChecked());
}

TEST_F(PreferencesSidebarViewTest, EditOpensTheWorkspaceManagerOnTheSelection)
{
    QList<WorkspaceEditorMode> opened;
    PreferencesSidebarView page(store, [&opened](const WorkspaceEditorMode &mode) { opened.append(mode); });
    page.editButton()->click();
    store.setSelectedWorkspaceTreeItemID(QStringLiteral("setws:S|X"));
    page.editButton()->click();
    EXPECT_EQ(opened, (QList<WorkspaceEditorMode>{WorkspaceEditorMode::library(),
                                                  WorkspaceEditorMode::workspaceInSet(QStringLiteral("S"),
                                                                                      QStringLiteral("X"))}));
    EXPECT_NE(page.workspaceTreeSlot(), nullptr);
}

} // namespace
