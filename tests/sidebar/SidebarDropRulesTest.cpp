#include "sidebar/NetworkServer.h"
#include "sidebar/SidebarDropRules.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarSection.h"
#include "sidebar/SidebarTreeBuilder.h"

#include <QMimeData>
#include <gtest/gtest.h>

using namespace SidebarDropRules;

namespace {

// Favorites (Desktop, Documents; user A, B, C), Workspaces (w1, set s1 with w2 and w3, w4,
// set s2), Locations (Home, Trash), Network.
class SidebarDropRulesTest : public testing::Test
{
protected:
    SidebarDropRulesTest()
    {
        auto favorites = SidebarTreeBuilder::makeHeader(SidebarSection::favorites);
        favorites->children = {system(SystemSidebarItemID::desktop), system(SystemSidebarItemID::documents),
                               folder("A"), folder("B"), folder("C")};
        auto workspaces = SidebarTreeBuilder::makeHeader(SidebarSection::workspaces);
        auto s1 = set("s1", {"w2", "w3"});
        workspaces->children = {workspace("w1"), s1, workspace("w4"), set("s2", {})};
        auto locations = SidebarTreeBuilder::makeHeader(SidebarSection::locations);
        locations->children = {system(SystemSidebarItemID::home), system(SystemSidebarItemID::trash)};
        model.setItems({favorites, workspaces, locations, SidebarTreeBuilder::makeHeader(SidebarSection::network)});
    }
    static SidebarItemPtr folder(const QString &name)
    {
        return SidebarItem::make(name, QUrl::fromLocalFile("/f/" + name), SidebarItemType::folder);
    }
    static SidebarItemPtr system(SystemSidebarItemID id)
    {
        auto row = SidebarItem::make(rawValue(id), QUrl::fromLocalFile("/s/" + rawValue(id)), SidebarItemType::folder);
        row->systemItemID = id;
        return row;
    }
    static SidebarItemPtr workspace(const QString &id, std::optional<QString> parent = {})
    {
        auto row = SidebarItem::make(id, QUrl(), SidebarItemType::workspace);
        row->workspaceID = id;
        row->workspaceParentSetID = parent;
        return row;
    }
    static SidebarItemPtr set(const QString &id, const QStringList &workspaces)
    {
        auto row = SidebarItem::make(id, QUrl(), SidebarItemType::workspaceSet);
        row->workspaceSetID = id;
        for (const QString &w : workspaces)
            row->children.append(workspace(w, id));
        return row;
    }
    SidebarItem *top(int i) const { return model.items()[i].get(); }
    SidebarItem *child(int header, int i) const { return model.items()[header]->children[i].get(); }

    SidebarItemModel model;
};

TEST_F(SidebarDropRulesTest, HeaderDropPositions)
{
    struct Case
    {
        const char *what;
        SidebarItem *target;
        int childIndex;
        std::optional<int> expected;
    };
    const QList<Case> cases = {
        {"root, index 99", nullptr, 99, 4},       {"root, onto the root", nullptr, -1, 4},
        {"root, index 1", nullptr, 1, 1},         {"onto the third header", top(2), -1, 2},
        {"third header, index 0", top(2), 0, 2},  {"third header, index 1", top(2), 1, 3},
        {"last header, index 5", top(3), 5, 4},   {"onto a favourite", child(0, 2), -1, std::nullopt},
        {"among a set's rows", child(1, 1), 0, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sectionHeaderDropIndex(model, c.target, c.childIndex), c.expected) << c.what;
}

TEST_F(SidebarDropRulesTest, FavouritePositionsSkipTheSystemRows)
{
    struct Case
    {
        const char *what;
        SidebarItem *target;
        int childIndex;
        std::optional<qint64> expected;
    };
    const QList<Case> cases = {
        {"no target", nullptr, 3, 3},
        {"header, among the system rows", top(0), 1, 0},
        {"header, between B and C", top(0), 4, 2},
        {"header, past the end", top(0), 9, 3},
        {"onto the header", top(0), -1, 3},
        {"onto Desktop", child(0, 0), -1, 0},
        {"onto B", child(0, 3), -1, 1},
        {"after B", child(0, 3), 1, 2},
        {"after C", child(0, 4), 1, 3},
        {"another section", top(2), 0, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(favoriteInsertionIndex(model, c.target, c.childIndex), c.expected) << c.what;
}

TEST_F(SidebarDropRulesTest, WorkspacePositionsAndSetTargets)
{
    // Children of Workspaces: w1, s1, w4, s2.
    const QList<std::pair<int, std::pair<qint64, qint64>>> counts = {
        {0, {0, 0}}, {1, {1, 0}}, {2, {1, 1}}, {3, {2, 1}}, {4, {2, 2}}, {99, {2, 2}}, {-1, {0, 0}}};
    for (const auto &[c, expected] : counts) {
        EXPECT_EQ(workspaceInsertionIndex(*top(1), c), expected.first) << c;
        EXPECT_EQ(workspaceSetInsertionIndex(*top(1), c), expected.second) << c;
    }
    SidebarItem *s1 = child(1, 1);
    using Target = std::optional<std::pair<QString, std::optional<qint64>>>;
    EXPECT_EQ(workspaceSetDropTarget(model, s1, -1), (Target{{"s1", std::nullopt}})); // the end of the set
    EXPECT_EQ(workspaceSetDropTarget(model, s1, 1), (Target{{"s1", 1}}));
    EXPECT_EQ(workspaceSetDropTarget(model, s1->children[1].get(), -1), (Target{{"s1", 1}})); // in front of w3
    EXPECT_EQ(workspaceSetDropTarget(model, child(1, 0), -1), Target());                     // a plain workspace
    EXPECT_EQ(workspaceSetDropTarget(model, top(1), 0), Target());
}

TEST_F(SidebarDropRulesTest, ValidationByKindAndPlace)
{
    struct Case
    {
        const char *what;
        DragKind kind;
        Proposal proposal;
        Qt::DropAction expected;
    };
    const QList<Case> cases = {
        {"header anywhere on the root", DragKind::sectionHeader, {nullptr, 2}, Qt::MoveAction},
        {"header onto a row", DragKind::sectionHeader, {child(0, 2), -1}, Qt::IgnoreAction},
        {"favourite among favourites", DragKind::userFavorite, {top(0), 3}, Qt::MoveAction},
        {"favourite after the last", DragKind::userFavorite, {top(0), 5}, Qt::MoveAction},
        {"favourite among system rows", DragKind::userFavorite, {top(0), 1}, Qt::IgnoreAction},
        {"favourite onto a row", DragKind::userFavorite, {child(0, 3), -1}, Qt::IgnoreAction},
        {"system item among system rows", DragKind::systemItem, {top(0), 2}, Qt::MoveAction},
        {"system item into Locations", DragKind::systemItem, {top(2), 0}, Qt::MoveAction},
        {"system item among user favourites", DragKind::systemItem, {top(0), 3}, Qt::IgnoreAction},
        {"workspace under Workspaces", DragKind::workspace, {top(1), 2}, Qt::MoveAction},
        {"workspace onto a set", DragKind::workspace, {child(1, 1), -1}, Qt::MoveAction},
        {"workspace onto a plain workspace", DragKind::workspace, {child(1, 0), -1}, Qt::IgnoreAction},
        {"set onto a set", DragKind::workspaceSet, {child(1, 1), -1}, Qt::IgnoreAction},
        {"files onto the Favorites header", DragKind::files, {top(0), -1}, Qt::CopyAction},
        {"files onto a favourite", DragKind::files, {child(0, 0), -1}, Qt::CopyAction},
        {"files between favourites", DragKind::files, {top(0), 4}, Qt::CopyAction},
        {"files into Locations", DragKind::files, {top(2), 0}, Qt::IgnoreAction},
        {"files onto a location", DragKind::files, {child(2, 0), -1}, Qt::IgnoreAction},
        {"files on the root", DragKind::files, {nullptr, 4}, Qt::IgnoreAction},
    };
    for (const Case &c : cases)
        EXPECT_EQ(validate(model, c.kind, c.proposal).action, c.expected) << c.what;
    EXPECT_EQ(validate(model, DragKind::sectionHeader, {top(2), 1}).retarget, (Proposal{nullptr, 3}));
}

TEST_F(SidebarDropRulesTest, IndicatorPositionsBecomeProposals)
{
    SidebarItem *b = child(0, 3);
    EXPECT_EQ(propose(model, b, Indicator::aboveItem, false), (Proposal{top(0), 3}));
    EXPECT_EQ(propose(model, b, Indicator::belowItem, false), (Proposal{top(0), 4}));
    EXPECT_EQ(propose(model, b, Indicator::onItem, false), (Proposal{b, -1}));
    EXPECT_EQ(propose(model, top(0), Indicator::belowItem, true), (Proposal{top(0), 0}));
    EXPECT_EQ(propose(model, top(2), Indicator::aboveItem, true), (Proposal{nullptr, 2}));
    EXPECT_EQ(propose(model, nullptr, Indicator::viewport, false), (Proposal{nullptr, 4}));
}

TEST(SidebarDropPayload, KindsInTheirOrderAndLocalFilesOnly)
{
    QMimeData both;
    both.setData(workspaceDragType, "w1");
    both.setData(sectionHeaderDragType, "favorites");
    EXPECT_EQ(dragKind(both), DragKind::sectionHeader);
    EXPECT_EQ(payload(both, DragKind::sectionHeader), "favorites");

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b")});
    EXPECT_EQ(dragKind(files), DragKind::files);
    EXPECT_EQ(localFileURLs(files)->size(), 2);
    QMimeData remote;
    remote.setUrls({QUrl::fromLocalFile("/a"), QUrl("https://example.org/x")});
    EXPECT_FALSE(localFileURLs(remote));
    QMimeData text;
    text.setText("/home/u");
    EXPECT_FALSE(localFileURLs(text));
}

TEST(SidebarDropPayload, ShownSystemPositionsMapIntoTheStoredOrder)
{
    const QStringList stored = {"desktop", "documents", "downloads", "pictures"};
    const QStringList shown = {"documents", "downloads", "pictures"}; // Desktop hidden
    EXPECT_EQ(storedSystemPosition(stored, shown, 0), 1);
    EXPECT_EQ(storedSystemPosition(stored, shown, 2), 3);
    EXPECT_EQ(storedSystemPosition(stored, shown, 3), 4);
    EXPECT_EQ(storedSystemPosition(stored, shown, 4), std::nullopt);
    EXPECT_EQ(storedSystemPosition(stored, shown, -1), std::nullopt);
    EXPECT_EQ(storedSystemPosition(stored, {}, 0), 0);
}

TEST(NetworkServerURL, SchemeByTypeAndOnlyDnsHosts)
{
    struct Case
    {
        QString host;
        QString type;
        QString expected; // empty: no URL
    };
    const QList<Case> cases = {
        {"nas.local", "_smb._tcp", "smb://nas.local/"},
        {"nas.local.", "_afpovertcp._tcp", "afp://nas.local./"},
        {"files-1", "_nfs._tcp", "nfs://files-1/"},
        {"box", "_ftp._tcp", "smb://box/"},
        {"", "_smb._tcp", ""},
        {"bad host", "_smb._tcp", ""},
        {"evil/path", "_smb._tcp", ""},
        {"user@host", "_smb._tcp", ""},
        {"host:445", "_smb._tcp", ""},
        {"-lead.local", "_smb._tcp", ""},
        {"a..b", "_smb._tcp", ""},
        {QString(64, 'a') + ".local", "_smb._tcp", ""},
        {"café.local", "_smb._tcp", ""},
        {"%2e%2e", "_smb._tcp", ""},
    };
    for (const Case &c : cases) {
        const std::optional<QUrl> url = NetworkServer{"Name", c.host, c.type, 445}.url();
        EXPECT_EQ(url ? url->toString() : QString(), c.expected) << c.host.toStdString();
    }
}

} // namespace
