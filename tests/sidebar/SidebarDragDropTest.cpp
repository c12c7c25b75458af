#include "SidebarFixture.h"
#include "sidebar/SidebarDropRules.h"
#include "support/ui/ViewEvents.h"

#include <QMimeData>

namespace {

using S = SidebarSection;
using namespace SidebarDropRules;

class SidebarDragDropTest : public SidebarFixture
{
protected:
    QStringList favoriteNames()
    {
        QStringList names;
        for (const SidebarItemPtr &item : favorites.loadFavorites())
            names.append(item->name);
        return names;
    }
    std::unique_ptr<QMimeData> mime(const QString &type, const QString &text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(type, text.toUtf8());
        return data;
    }
    // Drops through the outline's own event handling, aimed between two rows: just above row.
    bool dropAbove(const QMimeData &data, SidebarItem *rowItem)
    {
        const QRect rect = outline().visualRect(indexOf(rowItem));
        const QPoint point(rect.center().x(), rect.top() + 1);
        ViewEvents::dragEnter(*outline().viewport(), point, data, Qt::MoveAction | Qt::CopyAction);
        return ViewEvents::drop(*outline().viewport(), point, data, Qt::MoveAction | Qt::CopyAction);
    }
    bool dropBelow(const QMimeData &data, SidebarItem *rowItem)
    {
        const QRect rect = outline().visualRect(indexOf(rowItem));
        const QPoint point(rect.center().x(), rect.bottom() - 1);
        ViewEvents::dragEnter(*outline().viewport(), point, data, Qt::MoveAction | Qt::CopyAction);
        return ViewEvents::drop(*outline().viewport(), point, data, Qt::MoveAction | Qt::CopyAction);
    }
    int favoriteChildIndex(const QString &name)
    {
        const QList<SidebarItemPtr> &children = header(S::favorites)->children;
        for (int i = 0; i < children.size(); ++i) {
            if (children[i]->name == name)
                return i;
        }
        return -1;
    }
};

TEST_F(SidebarDragDropTest, RowsWriteOnePayloadOfTheirKind)
{
    favorites.addFavorites(favoriteFolder("A"));
    library.addWorkspace(workspace("w1"));
    addSet("s1", {"w2"});
    services.volumes = {{"Stick", QUrl::fromLocalFile("/media/u/Stick"), true, false, true}};
    services.servers = {SidebarItem::make("NAS", QUrl("smb://nas.local/"), SidebarItemType::networkServer)};
    sidebar().reloadSidebar();
    struct Case
    {
        SidebarItem *item;
        QString type; // empty: cannot be dragged
        QString text;
    };
    const QList<Case> cases = {
        {header(S::locations), sectionHeaderDragType, "locations"},
        {row(S::favorites, "A"), userFavoriteDragType, QString::fromUtf8(favoriteFolder("A").toEncoded())},
        {row(S::favorites, L10n::text("menu.go.desktop")), systemSidebarDragType, "desktop"},
        {row(S::locations, L10n::text("sidebar.system.trash")), systemSidebarDragType, "trash"},
        {row(S::workspaces, "w1"), workspaceDragType, "w1"},
        {row(S::workspaces, "w2"), setWorkspaceDragType, "s1\tw2"},
        {row(S::workspaces, "s1"), workspaceSetDragType, "s1"},
        {row(S::locations, "Stick"), {}, {}},
        {row(S::network, "NAS"), {}, {}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.item);
        const std::unique_ptr<QMimeData> data = sidebar().pasteboardWriter(c.item);
        if (c.type.isEmpty()) {
            EXPECT_FALSE(data) << c.item->name.toStdString();
            continue;
        }
        ASSERT_TRUE(data) << c.item->name.toStdString();
        EXPECT_EQ(data->formats(), QStringList{c.type}) << c.item->name.toStdString();
        EXPECT_EQ(QString::fromUtf8(data->data(c.type)), c.text);
    }
}

TEST_F(SidebarDragDropTest, FavouritesReorderByDrop)
{
    struct Case
    {
        QString dragged;
        QString aboveRow; // empty: after the last favourite
        QStringList expected;
        bool accepted;
    };
    const QList<Case> cases = {
        {"A", "C", {"B", "A", "C"}, true},
        {"C", "A", {"C", "A", "B"}, true},
        {"A", "B", {"A", "B", "C"}, true},
        {"A", "", {"B", "C", "A"}, true},
    };
    for (const Case &c : cases) {
        defaults.remove(favorites.favoritesKey);
        for (const QString &name : QStringList{"A", "B", "C"})
            favorites.addFavorites(favoriteFolder(name));
        const auto data = mime(userFavoriteDragType, QString::fromUtf8(favoriteFolder(c.dragged).toEncoded()));
        const bool accepted = c.aboveRow.isEmpty() ? dropBelow(*data, row(S::favorites, "C"))
                                                   : dropAbove(*data, row(S::favorites, c.aboveRow));
        EXPECT_EQ(accepted, c.accepted) << c.dragged.toStdString() << " above " << c.aboveRow.toStdString();
        EXPECT_EQ(favoriteNames(), c.expected) << c.dragged.toStdString() << " above " << c.aboveRow.toStdString();
    }
    // Never among the system items at the top.
    const auto data = mime(userFavoriteDragType, QString::fromUtf8(favoriteFolder("A").toEncoded()));
    EXPECT_EQ(sidebar().validateDrop(*data, {header(S::favorites), 1}).action, Qt::IgnoreAction);
}

TEST_F(SidebarDragDropTest, HeadersReorderAndAreStored)
{
    const auto locations = mime(sectionHeaderDragType, "locations");
    EXPECT_TRUE(dropAbove(*locations, header(S::favorites)));
    EXPECT_EQ(settings.sidebarSectionOrder().mid(0, 2), (QStringList{"locations", "favorites"}));
    EXPECT_EQ(sidebar().items().first()->name, SidebarSections::title(S::locations));
    for (const SidebarItemPtr &item : sidebar().items())
        EXPECT_TRUE(outline().isExpanded(indexOf(item.get())));

    // Where it already is, or directly below itself: refused, nothing stored.
    const QStringList stored = settings.sidebarSectionOrder();
    EXPECT_FALSE(sidebar().acceptDrop(*locations, {nullptr, 0}));
    EXPECT_FALSE(sidebar().acceptDrop(*locations, {nullptr, 1}));
    EXPECT_EQ(settings.sidebarSectionOrder(), stored);

    // Into the Favorites section below its first row: right after Favorites.
    EXPECT_TRUE(sidebar().acceptDrop(*locations, *validate(model(), DragKind::sectionHeader, {header(S::favorites), 2}).retarget));
    EXPECT_EQ(settings.sidebarSectionOrder().mid(0, 2), (QStringList{"favorites", "locations"}));
}

TEST_F(SidebarDragDropTest, SystemItemsReorderInTheStoredOrderEvenWithHiddenOnes)
{
    QDir().mkpath(QDir::homePath() + "/Pictures");
    settings.setSidebarItemHidden(SystemSidebarItemID::desktop, true);
    sidebar().reloadSidebar();
    // Shown: Documents, Downloads, Pictures. Documents below Downloads.
    const auto documents = mime(systemSidebarDragType, "documents");
    EXPECT_TRUE(sidebar().acceptDrop(*documents, {header(S::favorites), 2}));
    const QList<SystemSidebarItemID> order = settings.sidebarFavoriteOrder();
    EXPECT_EQ(order.mid(0, 3), (QList<SystemSidebarItemID>{SystemSidebarItemID::desktop, SystemSidebarItemID::downloads,
                                                           SystemSidebarItemID::documents}));
    EXPECT_EQ(childNames(S::favorites).mid(0, 2),
              (QStringList{L10n::text("menu.go.downloads"), L10n::text("menu.go.documents")}));

    // From Favorites into Locations: offered while dragging, refused on drop.
    EXPECT_EQ(sidebar().validateDrop(*documents, {header(S::locations), 0}).action, Qt::MoveAction);
    EXPECT_FALSE(sidebar().acceptDrop(*documents, {header(S::locations), 0}));
}

TEST_F(SidebarDragDropTest, FoldersDroppedOnFavoritesBecomeFavouritesInOrder)
{
    for (const QString &name : QStringList{"A", "B", "C"})
        favorites.addFavorites(favoriteFolder(name));
    const QUrl one = QUrl::fromLocalFile(tree.folder("drop/One"));
    const QUrl file = QUrl::fromLocalFile(tree.file("drop/plain.txt", "x"));
    const QUrl two = QUrl::fromLocalFile(tree.folder("drop/Two") + "/");
    std::unique_ptr<QMimeData> data(ViewEvents::fileUrlsMimeData({one, file, two}));
    EXPECT_TRUE(sidebar().acceptDrop(*data, {header(S::favorites), favoriteChildIndex("C")}));
    EXPECT_EQ(favoriteNames(), (QStringList{"A", "B", "One", "Two", "C"}));
    EXPECT_FALSE(sidebar().acceptDrop(*data, {header(S::favorites), -1})); // all already favourites

    std::unique_ptr<QMimeData> three(ViewEvents::fileUrlsMimeData({QUrl::fromLocalFile(tree.folder("drop/Three"))}));
    EXPECT_TRUE(sidebar().acceptDrop(*three, {header(S::favorites)->children.first().get(), -1}));
    EXPECT_EQ(favoriteNames().first(), "Three"); // onto a system row: first of the favourites
    std::unique_ptr<QMimeData> four(ViewEvents::fileUrlsMimeData({QUrl::fromLocalFile(tree.folder("drop/Four"))}));
    EXPECT_EQ(sidebar().validateDrop(*four, {header(S::locations), 0}).action, Qt::IgnoreAction);
    std::unique_ptr<QMimeData> plain(ViewEvents::fileUrlsMimeData({file}));
    EXPECT_EQ(sidebar().validateDrop(*plain, {header(S::favorites), -1}).action, Qt::CopyAction);
    EXPECT_FALSE(sidebar().acceptDrop(*plain, {header(S::favorites), -1}));
}

TEST_F(SidebarDragDropTest, WorkspacesMoveIntoOutOfAndBetweenSets)
{
    library.addWorkspace(workspace("w1"));
    library.addWorkspace(workspace("w2"));
    addSet("s1", {"a", "b"});
    const auto w1 = mime(workspaceDragType, "w1");
    EXPECT_TRUE(sidebar().acceptDrop(*w1, {row(S::workspaces, "s1"), -1}));
    EXPECT_EQ(library.findWorkspaceSet("s1")->tabs.last().id, "w1");
    const auto w2 = mime(workspaceDragType, "w2");
    EXPECT_TRUE(sidebar().acceptDrop(*w2, {row(S::workspaces, "b"), -1}));
    QStringList ids;
    const WorkspaceSetSnapshot set = *library.findWorkspaceSet("s1");
    for (const WorkspaceSnapshot &w : set.tabs)
        ids.append(w.id);
    EXPECT_EQ(ids, (QStringList{"a", "w2", "b", "w1"}));

    library.addWorkspace(workspace("w3"));
    const auto a = mime(setWorkspaceDragType, "s1\ta");
    EXPECT_TRUE(sidebar().acceptDrop(*a, {header(S::workspaces), 0}));
    EXPECT_EQ(library.workspaces().first().id, "a");
    EXPECT_FALSE(sidebar().acceptDrop(*mime(setWorkspaceDragType, "s1"), {header(S::workspaces), 0}));
    EXPECT_FALSE(sidebar().acceptDrop(*w1, {row(S::workspaces, "w3"), -1})); // onto a plain workspace
}

TEST_F(SidebarDragDropTest, FavouriteDraggedOutIsRemovedWithThePoof)
{
    struct Case
    {
        const char *what;
        bool leaves;
        bool endsInside;
        Qt::DropAction result;
        bool removed;
        bool rowShown;
    };
    const QList<Case> cases = {
        {"never leaves", false, true, Qt::IgnoreAction, false, true},
        {"leaves and ends outside", true, false, Qt::IgnoreAction, true, false},
        {"leaves and comes back", true, true, Qt::IgnoreAction, false, true},
        {"leaves and is dropped in the section", true, true, Qt::MoveAction, false, false},
    };
    for (const Case &c : cases) {
        defaults.remove(favorites.favoritesKey);
        favorites.addFavorites(favoriteFolder("A"));
        services.poofs = 0;
        SidebarItem *a = row(S::favorites, "A");
        ASSERT_TRUE(sidebar().pasteboardWriter(a));
        outline().beginFavoriteDrag();
        const QRect inside = outline().visualRect(indexOf(a));
        const auto data = mime(userFavoriteDragType, QString::fromUtf8(favoriteFolder("A").toEncoded()));
        ViewEvents::dragEnter(*outline().viewport(), inside.center(), *data, Qt::MoveAction);
        if (c.leaves) {
            const QRect locations = outline().visualRect(indexOf(header(S::locations)));
            ViewEvents::dragMove(*outline().viewport(), locations.center(), *data, Qt::MoveAction);
            EXPECT_TRUE(outline().isRowHidden(indexOf(a).row(), indexOf(a).parent())) << c.what;
        }
        if (c.endsInside) {
            const QRect documents = outline().visualRect(indexOf(row(S::favorites, L10n::text("menu.go.documents"))));
            ViewEvents::dragMove(*outline().viewport(), documents.center(), *data, Qt::MoveAction);
        }
        else
            ViewEvents::dragLeave(*outline().viewport());
        sidebar().favoriteDragEnded(c.result);
        EXPECT_EQ(favoriteNames().isEmpty(), c.removed) << c.what;
        EXPECT_EQ(services.poofs, c.removed ? 1 : 0) << c.what;
        if (!c.removed && row(S::favorites, "A") == a) {
            EXPECT_EQ(!outline().isRowHidden(indexOf(a).row(), indexOf(a).parent()), c.rowShown) << c.what;
        }
        EXPECT_FALSE(sidebar().draggedFavoriteItem());
        EXPECT_FALSE(outline().isDraggingFavorite());
    }
}

} // namespace
