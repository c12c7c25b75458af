#include "PreferencesUiFixture.h"

#include "model/AppNotification.h"
#include "preferences/FolderChooser.h"
#include "preferences/ui/PreferencesSidebarView.h"
#include "preferences/ui/SidebarFavoritesSource.h"
#include "preferences/ui/SystemSidebarItemsTable.h"
#include "preferences/ui/UserFavoritesTable.h"
#include "sidebar/FavoritesManager.h"
#include "support/TempTree.h"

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

// Answers the store's folder question with what the test chose; nothing means Cancel.
class ScriptedFolderChooser final : public FolderChooser
{
public:
    std::optional<QUrl> answer;

    std::optional<QUrl> chooseFolder(const QString &) override { return answer; }
};

// The page over the sidebar's own favourites store, with real folders.
class UserFavoritesPageTest : public PreferencesUiFixture
{
protected:
    UserFavoritesPageTest()
    {
        store.setFolderChooser(&chooser);
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})
            folders[name] = QUrl::fromLocalFile(tree.folder(name));
    }

    void add(const QString &name)
    {
        chooser.answer = folders.at(name);
        page.addFavoriteButton()->click();
    }

    QStringList sidebarNames() const
    {
        QStringList names;
        for (const SidebarItemPtr &item : FavoritesManager::shared().loadFavorites())
            names.append(item->name);
        return names;
    }

    TempTree tree;
    std::map<QString, QUrl> folders;
    ScriptedFolderChooser chooser;
    SidebarFavoritesSource source;
    PreferencesStore store{&source};
    PreferencesSidebarView page{store, {}};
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
    ASSERT_NE(page.workspaceTreeSlot(), nullptr);

    // The tree's slot takes the free height, also while empty: the switch at the top, Edit… at
    // the bottom.
    page.resize(640, 400);
    page.show();
    drainEvents();
    EXPECT_LT(page.workspaceSwitch()->mapTo(&page, QPoint()).y(), 40);
    EXPECT_GT(page.editButton()->mapTo(&page, QPoint(0, page.editButton()->height())).y(), 360);
}

TEST_F(UserFavoritesPageTest, AddingMovingAndRemovingEditTheSidebarsFavourites)
{
    const int &changes = count(QStringLiteral("favoritesDidChange"));
    EXPECT_FALSE(page.removeFavoriteButton()->isEnabled()) << "nothing selected";
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})
        add(name);
    EXPECT_EQ(sidebarNames(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(store.userFavoriteNames(), sidebarNames());
    EXPECT_EQ(store.selectedUserFavoriteIndex(), 3) << "the added folder is selected";
    EXPECT_TRUE(page.removeFavoriteButton()->isEnabled());
    EXPECT_EQ(changes, 4);

    add(QStringLiteral("B"));
    EXPECT_EQ(sidebarNames().size(), 4) << "a favourite already is not added twice";
    EXPECT_EQ(store.selectedUserFavoriteIndex(), 1) << "the existing row is selected";
    chooser.answer.reset();
    page.addFavoriteButton()->click();
    EXPECT_EQ(store.selectedUserFavoriteIndex(), 1) << "a cancelled chooser changes nothing";

    // Drags hand on rows counted before the dragged one is taken out.
    store.moveUserFavorite(0, 3);
    EXPECT_EQ(sidebarNames(), (QStringList{"B", "C", "A", "D"}));
    store.moveUserFavorite(3, 1);
    EXPECT_EQ(sidebarNames(), (QStringList{"B", "D", "C", "A"}));
    EXPECT_EQ(page.userFavoritesTable()->model()->index(1, 0).data().toString(), QStringLiteral("D"));

    store.setSelectedUserFavoriteIndex(0);
    page.removeFavoriteButton()->click();
    EXPECT_EQ(sidebarNames(), (QStringList{"D", "C", "A"}));
    store.setSelectedUserFavoriteIndex(2);
    page.removeFavoriteButton()->click();
    EXPECT_EQ(sidebarNames(), (QStringList{"D", "C"}));
    EXPECT_EQ(store.selectedUserFavoriteIndex(), 1) << "the new last row";
    page.removeFavoriteButton()->click();
    page.removeFavoriteButton()->click();
    EXPECT_TRUE(sidebarNames().isEmpty());
    EXPECT_EQ(store.selectedUserFavoriteIndex(), std::nullopt);
    EXPECT_FALSE(page.removeFavoriteButton()->isEnabled());
}

TEST_F(UserFavoritesPageTest, TheTableSelectionFollowsTheBoundIndex)
{
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        add(name);
    UserFavoritesTable *table = page.userFavoritesTable();
    table->resize(300, 300);
    table->show();
    drainEvents();
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 2);

    store.setSelectedUserFavoriteIndex(7);
    drainEvents();
    EXPECT_TRUE(table->selectionModel()->selectedRows().isEmpty()) << "no row for an index past the end";
    EXPECT_EQ(store.selectedUserFavoriteIndex(), 7) << "and nothing written back";

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    EXPECT_EQ(store.selectedUserFavoriteIndex(), 7) << "the click is written one turn later";
    drainEvents();
    EXPECT_EQ(store.selectedUserFavoriteIndex(), 1);

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(20, table->viewport()->height() - 5));
    drainEvents();
    EXPECT_EQ(store.selectedUserFavoriteIndex(), std::nullopt) << "a click below the rows";
}

} // namespace
