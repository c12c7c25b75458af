#include "preferences/FileTemplateTableModel.h"
#include "preferences/PreferencesTabModel.h"
#include "preferences/SidebarItemPresentation.h"
#include "preferences/SystemSidebarItemsModel.h"
#include "preferences/UserFavoritesModel.h"
#include "preferences/WorkspaceTreeSelection.h"
#include "support/EventLoop.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

using enum SystemSidebarItemID;

std::unique_ptr<QMimeData> systemRow(const QString &raw)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(SystemSidebarItemsModel::mimeType, raw.toUtf8());
    return data;
}

TEST(PreferenceModelsTest, EveryModelPassesTheModelTester)
{
    PreferencesTabModel tabs;
    QAbstractItemModelTester tabsTester(&tabs, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(tabs.rowCount(), 4);
    EXPECT_EQ(tabs.data(tabs.index(3), Qt::UserRole), QVariant(QStringLiteral("notifications")));

    SystemSidebarItemsModel items;
    QAbstractItemModelTester itemsTester(&items, QAbstractItemModelTester::FailureReportingMode::Fatal);
    items.update({desktop, documents}, [](SystemSidebarItemID id) { return id == desktop; }, {}, {});
    items.update({computer, home, trash}, [](SystemSidebarItemID) { return false; }, {}, {});
    EXPECT_EQ(items.rowCount(), 3);
    EXPECT_EQ(items.data(items.index(2, SystemSidebarItemsModel::nameColumn)),
              QVariant(SidebarItemPresentation::title(trash)));

    FileTemplateTableModel templates;
    QAbstractItemModelTester templatesTester(&templates, QAbstractItemModelTester::FailureReportingMode::Fatal);
    templates.setTemplates({{QStringLiteral("Text"), QString(), QString()}});
    EXPECT_EQ(templates.data(templates.index(0, FileTemplateTableModel::extensionColumn)), QVariant(QStringLiteral(".")))
        << "an empty extension shows its dot";
    templates.setTemplates({});
    EXPECT_EQ(templates.rowCount(), 0);

    UserFavoritesModel favorites;
    QAbstractItemModelTester favoritesTester(&favorites, QAbstractItemModelTester::FailureReportingMode::Fatal);
    favorites.update({{QStringLiteral("Work"), QUrl::fromLocalFile(QStringLiteral("/srv/work")), QIcon()}}, {});
    EXPECT_FALSE(favorites.data(favorites.index(0), Qt::DecorationRole).isNull()) << "a folder symbol stands in";
    favorites.update({}, {});
}

TEST(PreferenceModelsTest, PageListFollowsThePageOrder)
{
    EXPECT_EQ(PreferencesTabModel::tabAt(0), PreferencesTab::general);
    EXPECT_EQ(PreferencesTabModel::tabAt(2), PreferencesTab::fileTemplate);
    EXPECT_EQ(PreferencesTabModel::tabAt(4), std::nullopt);
    EXPECT_EQ(PreferencesTabModel::rowOf(PreferencesTab::notifications), 3);
    EXPECT_EQ(preferencesTabFromRawValue(QStringLiteral("fileTemplate")), PreferencesTab::fileTemplate);
    EXPECT_EQ(preferencesTabFromRawValue(QStringLiteral("General")), std::nullopt);

    // Every row shows its symbol, drawn by the program where the desktop's icons may not be.
    PreferencesTabModel model;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QImage image = qvariant_cast<QIcon>(model.data(model.index(row), Qt::DecorationRole)).pixmap(16).toImage();
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        }
        EXPECT_TRUE(drawn) << row;
    }
}

TEST(PreferenceModelsTest, SystemTableDropsNameTheSourceAndTheGap)
{
    struct Case
    {
        const char *name;
        QString payload;
        int proposed;
        std::optional<std::pair<int, int>> move;
    };
    // Five rows: desktop, documents, downloads, pictures, music; "downloads" is row 2.
    const Case cases[] = {
        {"gap 2 leaves the order", "downloads", 2, std::nullopt},
        {"gap 3 leaves the order", "downloads", 3, std::nullopt},
        {"gap 0", "downloads", 0, std::make_pair(2, 0)},
        {"gap 5 below the last row", "downloads", 5, std::make_pair(2, 5)},
        {"-1 clamps to 0", "downloads", -1, std::make_pair(2, 0)},
        {"99 clamps to the count", "downloads", 99, std::make_pair(2, 5)},
        {"an item of the other section", "trash", 0, std::nullopt},
        {"no such item", "nowhere", 0, std::nullopt},
    };
    SystemSidebarItemsModel model;
    model.update({desktop, documents, downloads, pictures, music}, {}, {}, {});
    for (const Case &c : cases)
        EXPECT_EQ(model.moveForDrop(systemRow(c.payload).get(), c.proposed), c.move) << c.name;
    EXPECT_EQ(model.moveForDrop(nullptr, 0), std::nullopt);
    QMimeData plain;
    plain.setText(QStringLiteral("downloads"));
    EXPECT_EQ(model.moveForDrop(&plain, 0), std::nullopt) << "another format";
}

TEST(PreferenceModelsTest, SystemTableActionsArriveOneTurnLater)
{
    SystemSidebarItemsModel model;
    QList<std::pair<SystemSidebarItemID, bool>> toggles;
    QList<std::pair<int, int>> moves;
    model.update(
        {computer, home, trash}, [](SystemSidebarItemID) { return true; },
        [&toggles](SystemSidebarItemID id, bool visible) { toggles.append({id, visible}); },
        [&moves](int source, int drop) { moves.append({source, drop}); });

    const QModelIndex box = model.index(2, SystemSidebarItemsModel::visibleColumn);
    EXPECT_TRUE(model.setData(box, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(model.data(box, Qt::CheckStateRole), QVariant(Qt::Unchecked)) << "the box shows the click at once";
    EXPECT_TRUE(model.dropMimeData(systemRow(QStringLiteral("computer")).get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_FALSE(model.dropMimeData(systemRow(QStringLiteral("computer")).get(), Qt::MoveAction, -1, 0,
                                    model.index(1, 1)))
        << "onto a row";
    EXPECT_TRUE(toggles.isEmpty());
    EXPECT_TRUE(moves.isEmpty());
    drainEvents();
    EXPECT_EQ(toggles, (QList<std::pair<SystemSidebarItemID, bool>>{{trash, false}}));
    EXPECT_EQ(moves, (QList<std::pair<int, int>>{{0, 3}}));

    // A box whose row has gone calls nothing.
    EXPECT_FALSE(model.setData(model.index(7, 0), Qt::Checked, Qt::CheckStateRole));
    drainEvents();
    EXPECT_EQ(toggles.size(), 1);
}

TEST(PreferenceModelsTest, FavoritesTableDropsNameARowNumber)
{
    struct Case
    {
        const char *name;
        QByteArray payload;
        int proposed;
        std::optional<std::pair<int, int>> move;
    };
    const Case cases[] = {
        {"gap 2 leaves the order", "2", 2, std::nullopt},
        {"gap 3 leaves the order", "2", 3, std::nullopt},
        {"gap 0", "2", 0, std::make_pair(2, 0)},
        {"gap 5", "2", 5, std::make_pair(2, 5)},
        {"-1 clamps to 0", "2", -1, std::make_pair(2, 0)},
        {"99 clamps to the count", "2", 99, std::make_pair(2, 5)},
        {"a plus sign", "+2", 0, std::make_pair(2, 0)},
        {"a letter after the digits", "3a", 0, std::nullopt},
        {"empty", "", 0, std::nullopt},
        {"a negative row", "-1", 0, std::nullopt},
        {"a row past the end", "5", 0, std::nullopt},
        {"two signs", "+-1", 0, std::nullopt},
        {"a space", " 1", 0, std::nullopt},
        {"beyond 64 bits", "99999999999999999999", 0, std::nullopt},
    };
    UserFavoritesModel model;
    model.update(QList<UserFavorite>(5, UserFavorite{QStringLiteral("F"), std::nullopt, QIcon()}), {});
    for (const Case &c : cases) {
        QMimeData data;
        data.setData(UserFavoritesModel::mimeType, c.payload);
        EXPECT_EQ(model.moveForDrop(&data, c.proposed), c.move) << c.name;
    }
    QMimeData systemRow;
    systemRow.setData(SystemSidebarItemsModel::mimeType, QByteArrayLiteral("2"));
    EXPECT_EQ(model.moveForDrop(&systemRow, 0), std::nullopt) << "the other tables' format";
}

TEST(PreferenceModelsTest, TheEditorOpensOnTheTreeSelection)
{
    using Selection = WorkspaceTreeSelection;
    EXPECT_EQ(WorkspaceTreeSelection::editorMode(std::nullopt), WorkspaceEditorMode::library());
    EXPECT_EQ(WorkspaceTreeSelection::editorMode(Selection::workspace("A")), WorkspaceEditorMode::workspace("A"));
    EXPECT_EQ(WorkspaceTreeSelection::editorMode(Selection::workspaceSet("S")), WorkspaceEditorMode::workspaceSet("S"));
    EXPECT_EQ(WorkspaceTreeSelection::editorMode(Selection::workspaceInSet("S", "X")),
              WorkspaceEditorMode::workspaceInSet("S", "X"));
}

} // namespace
