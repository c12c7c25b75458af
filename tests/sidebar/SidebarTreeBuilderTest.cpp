#include "SidebarFixture.h"

#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Trash.h"
#include "platform/UserDefaults.h"
#include "sidebar/FavoritesManager.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarTreeBuilder.h"
#include "sidebar/SystemSidebarItems.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <gtest/gtest.h>

namespace {

QString homePath(const QString &relative = {})
{
    return relative.isEmpty() ? QDir::homePath() : QDir::homePath() + "/" + relative;
}

class SidebarTreeBuilderTest : public testing::Test
{
protected:
    void SetUp() override { removeStandardFoldersAndTrash(); }
    void TearDown() override { removeStandardFoldersAndTrash(); }

    QStringList headerNames(const QList<SidebarItemPtr> &headers) const
    {
        QStringList names;
        for (const SidebarItemPtr &header : headers)
            names.append(header->name);
        return names;
    }
    static QList<std::optional<SystemSidebarItemID>> ids(const QList<SidebarItemPtr> &rows)
    {
        QList<std::optional<SystemSidebarItemID>> list;
        for (const SidebarItemPtr &row : rows)
            list.append(row->systemItemID);
        return list;
    }
    WorkspaceSnapshot workspace(const QString &id) const
    {
        WorkspaceSnapshot w;
        w.id = id;
        w.name = "Name " + id;
        w.leftPane.directoryPath = homePath();
        w.rightPane.directoryPath = homePath();
        w.createdAt = time.now();
        w.updatedAt = time.now();
        return w;
    }

    TempTree tree;
    UserDefaults defaults{tree.path("defaults.plist")};
    Settings settings{defaults};
    FakeTime time;
    WorkspaceLibrary library{defaults, time};
    FavoritesManager favorites{defaults};
    QList<VolumeInfo> volumes;
    SidebarTreeBuilder builder{settings, library, favorites, [this] { return volumes; }};
};

TEST_F(SidebarTreeBuilderTest, SectionsFollowTheWorkspaceSwitch)
{
    using S = SidebarSection;
    EXPECT_EQ(headerNames(builder.buildSidebarItems()),
              (QStringList{SidebarSections::title(S::favorites), SidebarSections::title(S::workspaces),
                           SidebarSections::title(S::locations), SidebarSections::title(S::network)}));
    settings.setShowWorkspaceSidebarSection(false);
    EXPECT_EQ(headerNames(builder.buildSidebarItems()),
              (QStringList{SidebarSections::title(S::favorites), SidebarSections::title(S::locations),
                           SidebarSections::title(S::network)}));
}

TEST_F(SidebarTreeBuilderTest, SystemFavouritesNeedTheirFolderAndVisibility)
{
    using enum SystemSidebarItemID;
    EXPECT_TRUE(builder.favoriteRows().isEmpty()); // no standard folder exists in a fresh home
    for (const QString &name : QStringList{"Desktop", "Documents", "Downloads", "Pictures", "Videos"})
        QDir().mkpath(homePath(name));
    EXPECT_EQ(ids(builder.favoriteRows()),
              (QList<std::optional<SystemSidebarItemID>>{desktop, documents, downloads, pictures, movies}));
    settings.setSidebarItemHidden(downloads, true);
    defaults.setValue("hiddenSidebarItems", QStringList{"downloads", "Desktop", "nonsense"});
    settings.setSidebarFavoriteOrder({movies, desktop});
    favorites.addFavorites(QUrl::fromLocalFile(tree.folder("Mine")));
    const QList<SidebarItemPtr> rows = builder.favoriteRows();
    EXPECT_EQ(ids(rows), (QList<std::optional<SystemSidebarItemID>>{movies, desktop, documents, pictures, std::nullopt}));
    EXPECT_EQ(rows[0]->name, L10n::text("sidebar.system.movies"));
    EXPECT_EQ(rows[0]->url, QUrl::fromLocalFile(homePath("Videos")));
    EXPECT_EQ(rows[0]->type, SidebarItemType::folder);
    EXPECT_EQ(rows.last()->name, "Mine");
}

TEST_F(SidebarTreeBuilderTest, LocationsListSystemRowsThenVolumesByKind)
{
    using enum SystemSidebarItemID;
    volumes = {
        {"Share", QUrl::fromLocalFile("/mnt/share"), false, true, true},
        {"Stick", QUrl::fromLocalFile("/media/u/Stick"), true, false, false},
        {"Data", QUrl::fromLocalFile("/data"), false, false, false},
        {"Image", QUrl::fromLocalFile("/media/u/Image"), false, false, true},
    };
    const QList<SidebarItemPtr> rows = builder.systemLocationRows() + builder.mountedVolumeItems();
    QStringList names;
    QList<SidebarItemType> types;
    for (const SidebarItemPtr &row : rows) {
        names.append(row->name);
        types.append(row->type);
    }
    ASSERT_EQ(rows.size(), 8); // computer, home, applications, trash; no cloud drive here
    EXPECT_EQ(ids(rows.mid(0, 4)), (QList<std::optional<SystemSidebarItemID>>{computer, home, applications, trash}));
    EXPECT_EQ(types, (QList<SidebarItemType>{SidebarItemType::device, SidebarItemType::folder, SidebarItemType::folder,
                                              SidebarItemType::folder, SidebarItemType::internalVolume,
                                              SidebarItemType::externalVolume, SidebarItemType::externalVolume,
                                              SidebarItemType::networkVolume}));
    EXPECT_EQ(names.mid(4), (QStringList{"Data", "Stick", "Image", "Share"}));
    EXPECT_EQ(rows[2]->url, QUrl::fromLocalFile("/usr/share/applications"));
    EXPECT_EQ(rows[3]->url, QUrl::fromLocalFile(Trash::homeFilesFolder())); // made whether or not it exists

    settings.setSidebarItemHidden(home, true);
    settings.setSidebarLocationOrder({trash, computer});
    EXPECT_EQ(ids(builder.systemLocationRows()), (QList<std::optional<SystemSidebarItemID>>{trash, computer, applications}));
}

TEST_F(SidebarTreeBuilderTest, WorkspacesAndSetsCarryTheirIds)
{
    library.addWorkspace(workspace("w1"));
    library.addWorkspaceSet(WorkspaceSetSnapshot{"s1", "Set", {workspace("w1"), workspace("w2")}, 0, time.now(), time.now()});
    library.addWorkspaceSet(WorkspaceSetSnapshot{"s2", "Empty", {}, 0, time.now(), time.now()});
    const QList<SidebarItemPtr> rows = builder.workspaceRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->type, SidebarItemType::workspace);
    EXPECT_EQ(rows[0]->workspaceID, "w1");
    EXPECT_FALSE(rows[0]->workspaceParentSetID);
    EXPECT_EQ(rows[1]->type, SidebarItemType::workspaceSet);
    EXPECT_EQ(rows[1]->workspaceSetID, "s1");
    ASSERT_EQ(rows[1]->children.size(), 2);
    EXPECT_EQ(rows[1]->children[0]->workspaceID, "w1"); // the same workspace, listed again in its set
    EXPECT_EQ(rows[1]->children[0]->workspaceParentSetID, "s1");
    EXPECT_FALSE(rows[1]->children[0]->workspaceSetID);
    EXPECT_EQ(rows[1]->trailingDetail, L10n::format("sidebar.detail.tabsFormat", {"2"}));
    EXPECT_TRUE(rows[2]->children.isEmpty());
    EXPECT_EQ(rows[2]->trailingDetail, L10n::format("sidebar.detail.tabsFormat", {"0"}));
}

TEST(SidebarItemModel, BadgeCountsAndMissingFolders)
{
    struct Case
    {
        std::optional<int> snapshotTabs;
        std::optional<QString> detail;
        int expected;
    };
    const QList<Case> cases = {
        {2, "9 tabs", 2}, {std::nullopt, "3 tabs", 3}, {std::nullopt, "  7  x", 7},
        {std::nullopt, "three", 0}, {std::nullopt, "", 0}, {std::nullopt, std::nullopt, 0}, {std::nullopt, "-", 0},
    };
    for (const Case &c : cases) {
        SidebarItem row("Set", QUrl(), SidebarItemType::workspaceSet, QIcon());
        if (c.snapshotTabs) {
            row.workspaceSetSnapshot = WorkspaceSetSnapshot{};
            row.workspaceSetSnapshot->tabs.resize(*c.snapshotTabs);
        }
        row.trailingDetail = c.detail;
        EXPECT_EQ(SidebarItemModel::badgeCount(row), c.expected) << c.detail.value_or("(none)").toStdString();
    }

    TempTree tree;
    const QUrl gone = QUrl::fromLocalFile(tree.path("gone"));
    EXPECT_TRUE(SidebarItemModel::isMissingFolder(SidebarItem("x", gone, SidebarItemType::folder, QIcon())));
    EXPECT_FALSE(SidebarItemModel::isMissingFolder(SidebarItem("x", QUrl::fromLocalFile(tree.folder("here")),
                                                               SidebarItemType::folder, QIcon())));
    EXPECT_FALSE(SidebarItemModel::isMissingFolder(SidebarItem("x", gone, SidebarItemType::dropZone, QIcon())));
    EXPECT_FALSE(SidebarItemModel::isMissingFolder(SidebarItem("x", gone, SidebarItemType::externalVolume, QIcon())));
    EXPECT_FALSE(SidebarItemModel::isMissingFolder(SidebarItem("x", QUrl(), SidebarItemType::folder, QIcon())));
}

TEST_F(SidebarTreeBuilderTest, ModelHoldsTheTreeByIdentityThroughPartialRebuilds)
{
    library.addWorkspaceSet(WorkspaceSetSnapshot{"s1", "Set", {workspace("w1")}, 0, time.now(), time.now()});
    SidebarItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setItems(builder.buildSidebarItems());
    ASSERT_EQ(model.rowCount(), 4);
    SidebarItem *locations = model.items()[2].get();
    const SidebarItem *set = model.items()[1]->children[0].get();
    EXPECT_EQ(model.itemAt(model.indexOf(set)), set);
    EXPECT_EQ(model.parentOf(set->children[0].get()), set);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsSelectable); // a header
    EXPECT_EQ(model.data(model.indexOf(set), SidebarItemModel::BadgeTextRole).toString(), "1");

    volumes = {{"Stick", QUrl::fromLocalFile("/media/u/Stick"), true, false, true}};
    const QPersistentModelIndex setIndex = model.indexOf(set);
    model.replaceChildren(locations, builder.systemLocationRows() + builder.mountedVolumeItems());
    EXPECT_EQ(locations->children.last()->name, "Stick");
    EXPECT_EQ(model.parentOf(locations->children.last().get()), locations);
    EXPECT_EQ(setIndex, model.indexOf(set)); // other sections keep their indexes

    model.setShowsWorkspaceSetCount(false);
    model.setItems(builder.buildSidebarItems());
    EXPECT_FALSE(model.data(model.indexOf(model.items()[1]->children[0].get()), SidebarItemModel::BadgeTextRole).isValid());
}

} // namespace
