#include "panetabs/PaneSnapshotPath.h"
#include "panetabs/PaneSnapshotRules.h"
#include "platform/BookmarkData.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "support/TempTree.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

WorkspacePaneSnapshot snapshot(const QString &folder, qint64 mode, const QStringList &selected = {},
                               std::optional<QStringList> chain = std::nullopt,
                               std::optional<QString> active = std::nullopt)
{
    WorkspacePaneSnapshot s;
    s.directoryPath = folder;
    s.viewMode = mode;
    s.selectedPaths = selected;
    s.columnSelectionPaths = chain;
    s.activeDirectoryPath = active;
    return s;
}

struct MatchCase
{
    const char *name;
    WorkspacePaneSnapshot a;
    WorkspacePaneSnapshot b;
    bool matches;
};

TEST(PaneSnapshotRulesTest, SnapshotsMatchTable)
{
    WorkspacePaneSnapshot dropZone = snapshot("/a", 0, {"/a/x"});
    dropZone.isDropZoneMode = true;
    dropZone.dropZoneViewMode = 1;
    WorkspacePaneSnapshot twoSelected = snapshot("/a", 0, {"/a/x", "/a/y"});
    const MatchCase cases[] = {
        {"identical", snapshot("/a", 0, {"/a/x"}), snapshot("/a", 0, {"/a/x"}), true},
        {"other folder", snapshot("/a", 0), snapshot("/b", 0), false},
        {"other view", snapshot("/a", 0), snapshot("/a", 1), false},
        {"differ only in drop-zone mark", snapshot("/a", 0, {"/a/x"}), dropZone, true},
        {"one selection against none", snapshot("/a", 0, {"/a/x"}), snapshot("/a", 0), false},
        {"both without selection", snapshot("/a", 0), snapshot("/a", 0), true},
        {"only the first selected counts", snapshot("/a", 0, {"/a/x"}), twoSelected, true},
        {"selection compared standardised", snapshot("/a", 0, {"/a/./x/"}), snapshot("/a", 0, {"/a/x"}), true},
        {"absent active equals shown folder", snapshot("/a", 2, {}, std::nullopt, "/a"), snapshot("/a", 2), true},
        {"deeper active folder", snapshot("/a", 2, {}, std::nullopt, "/a/b"), snapshot("/a", 2), false},
        {"equal chains decide over selections", snapshot("/a", 2, {"/a/b/f"}, QStringList{"/a/b"}),
         snapshot("/a", 2, {"/a/b/g"}, QStringList{"/a/b"}), true},
        {"different chains", snapshot("/a", 2, {}, QStringList{"/a/b"}), snapshot("/a", 2, {}, QStringList{"/a/c"}), false},
        {"chain on one side only falls back to selection", snapshot("/a", 2, {"/a/b"}, QStringList{"/a/b"}),
         snapshot("/a", 2), false},
        {"composed and decomposed names differ", snapshot("/a", 0, {QString::fromUtf8("/a/\xC3\xA9")}),
         snapshot("/a", 0, {QString::fromUtf8("/a/e\xCC\x81")}), false},
    };
    for (const MatchCase &c : cases) {
        EXPECT_EQ(PaneSnapshotRules::snapshotsMatch(c.a, c.b), c.matches) << c.name;
        EXPECT_EQ(PaneSnapshotRules::snapshotsMatch(c.b, c.a), c.matches) << c.name << " (swapped)";
    }
}

TEST(PaneSnapshotRulesTest, StrictColumnChainPrefix)
{
    const auto target = snapshot("/a", 2, {}, QStringList{"/a/b", "/a/b/c"});
    EXPECT_TRUE(PaneSnapshotRules::isStrictColumnChainPrefix(snapshot("/a", 2, {}, QStringList{"/a/b"}), target));
    EXPECT_FALSE(PaneSnapshotRules::isStrictColumnChainPrefix(target, target)) << "equal chains";
    EXPECT_FALSE(PaneSnapshotRules::isStrictColumnChainPrefix(snapshot("/a", 2, {}, QStringList{"/a/x"}), target));
    EXPECT_FALSE(PaneSnapshotRules::isStrictColumnChainPrefix(snapshot("/a", 2), target)) << "no chain shown";
    auto listTarget = target;
    listTarget.viewMode = 0;
    EXPECT_FALSE(PaneSnapshotRules::isStrictColumnChainPrefix(snapshot("/a", 2, {}, QStringList{"/a/b"}), listTarget));
}

TEST(PaneSnapshotRulesTest, SeedsForNewTab)
{
    TempTree tree;
    const QString folder = tree.folder("top/sub");
    const QString file = tree.file("top/sub/notes.txt");
    const QString package = tree.folder("top/sub/Tool.app");
    const QString top = tree.path("top");
    struct Case
    {
        const char *name;
        QStringList chain;
        QStringList expectedChain; // empty: absent
        QString expectedActive;
    };
    const Case cases[] = {
        {"folder ends the chain", {folder}, {folder}, folder},
        {"file: chain without it, its folder active", {folder, file}, {folder}, folder},
        {"package counts as a file", {folder, package}, {folder}, folder},
        {"file alone leaves no chain", {file}, {}, folder},
    };
    for (const Case &c : cases) {
        auto source = snapshot(top, 2, {c.chain.last()}, c.chain, c.chain.last());
        source.selectedBookmarkData = QByteArray("x");
        const auto seed = PaneSnapshotRules::newPaneTabSeedSnapshot(source);
        EXPECT_EQ(seed.directoryPath, top) << c.name;
        EXPECT_TRUE(seed.selectedPaths.isEmpty()) << c.name;
        EXPECT_FALSE(seed.selectedBookmarkData) << c.name;
        EXPECT_EQ(seed.activeDirectoryPath, c.expectedActive) << c.name;
        if (c.expectedChain.isEmpty())
            EXPECT_FALSE(seed.columnSelectionPaths) << c.name;
        else
            EXPECT_EQ(seed.columnSelectionPaths, c.expectedChain) << c.name;
    }
    const auto list = snapshot(top, 0, {file});
    EXPECT_EQ(PaneSnapshotRules::newPaneTabSeedSnapshot(list), list) << "list view is copied as it is";
    const auto noChain = snapshot(top, 2, {file}, QStringList{}, top);
    EXPECT_EQ(PaneSnapshotRules::newPaneTabSeedSnapshot(noChain).activeDirectoryPath, top);
}

TEST(PaneSnapshotRulesTest, Titles)
{
    TempTree tree;
    const QString folder = tree.folder("Photos/2026");
    const QString file = tree.file("Photos/a.jpg");
    const QString photos = tree.path("Photos");
    auto dropZone = snapshot(photos, 0);
    dropZone.isDropZoneMode = true;
    struct Case
    {
        const char *name;
        WorkspacePaneSnapshot snapshot;
        QString title;
    };
    const Case cases[] = {
        {"drop zone", dropZone, L10n::text("paneMode.dropZone")},
        {"list view: the folder", snapshot(photos, 0, {folder}), "Photos"},
        {"column view: the selected folder", snapshot(photos, 2, {folder}, std::nullopt, photos), "2026"},
        {"column view, file selected: the active folder", snapshot(photos, 2, {file}, std::nullopt, photos), "Photos"},
        {"column view, selection gone: the active folder", snapshot(photos, 2, {photos + "/gone"}, std::nullopt, folder), "2026"},
        {"root", snapshot("/", 0), "/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PaneSnapshotRules::paneTabTitle(c.snapshot), c.title) << c.name;
}

TEST(PaneSnapshotRulesTest, PrimarySelectionFollowsBookmarkAndSkipsMissingItems)
{
    TempTree tree;
    const QString original = tree.file("docs/report.txt");
    const QString other = tree.file("docs/other.txt");
    const auto bookmark = BookmarkData::create(original.toUtf8());
    ASSERT_TRUE(bookmark);
    ASSERT_TRUE(QFile::rename(original, tree.path("docs/final.txt")));

    struct Case
    {
        const char *name;
        QStringList paths;
        std::optional<QByteArray> bookmark;
        std::optional<QString> url;
        std::optional<QString> key;
    };
    const Case cases[] = {
        {"bookmark of a renamed file", {original}, bookmark, tree.path("docs/final.txt"), tree.path("docs/final.txt")},
        {"stored path when no bookmark", {other}, std::nullopt, other, other},
        {"missing item: no URL, key stays the path", {tree.path("docs/gone.txt")}, std::nullopt, std::nullopt,
         tree.path("docs/gone.txt")},
        {"broken bookmark falls back to the path", {other}, QByteArray("garbage"), other, other},
        {"nothing selected", {}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        auto s = snapshot(tree.path("docs"), 0, c.paths);
        s.selectedBookmarkData = c.bookmark;
        const auto url = PaneSnapshotRules::primarySelectionURL(s);
        EXPECT_EQ(url ? std::optional(url->toLocalFile()) : std::nullopt, c.url) << c.name;
        EXPECT_EQ(PaneSnapshotRules::primarySelectionPath(s), c.key) << c.name;
        if (c.key) {
            const auto resolved = PaneSnapshotRules::withResolvedSelection(s);
            EXPECT_FALSE(resolved.selectedBookmarkData) << c.name;
            EXPECT_EQ(PaneSnapshotRules::primarySelectionPath(resolved), c.key) << c.name;
        }
    }
}

TEST(PaneSnapshotRulesTest, ColumnChainKeepsExistingEntriesInOrder)
{
    TempTree tree;
    const QString a = tree.folder("a");
    const QString c = tree.folder("a/b/c");
    auto s = snapshot(tree.root(), 2, {}, QStringList{a, tree.path("a/gone"), c + "/"});
    const QList<QUrl> urls = PaneSnapshotRules::existingColumnSelectionURLs(s);
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toLocalFile(), a);
    EXPECT_EQ(urls[1].toLocalFile(), c);
    EXPECT_EQ(PaneSnapshotRules::normalizedColumnSelectionPaths(s)->last(), c);
    s.columnSelectionPaths = QStringList{};
    EXPECT_FALSE(PaneSnapshotRules::normalizedColumnSelectionPaths(s));
}

// What another program removed leaves a snapshot: the selected path and the chain from its first
// gone entry on; a snapshot whose active folder (else shown folder) is gone cannot be shown again
// and gives nothing. What exists keeps its form.
TEST(PaneSnapshotRulesTest, WithoutGonePathsDropsWhatNoLongerExists)
{
    TempTree tree;
    const QString root = tree.folder("r");
    const QString a = tree.folder("r/a");
    const QString b = tree.folder("r/a/b");
    const QString file = tree.file("r/a/b/f.txt");
    const QString gone = tree.path("r/a/g");
    struct Case
    {
        const char *name;
        WorkspacePaneSnapshot in;
        std::optional<QStringList> selected; // nothing: no snapshot
        QStringList chain;
    };
    const QList<Case> cases = {
        {"nothing gone", snapshot(root, 2, {file}, QStringList{a, b + "/", file}, b), QStringList{file}, {a, b + "/", file}},
        {"the selected file gone", snapshot(root, 2, {b + "/x.txt"}, QStringList{a, b, b + "/x.txt"}, b), QStringList{}, {a, b}},
        {"a folder of the chain gone, the active one stays", snapshot(root, 2, {gone + "/f.txt"},
                                                                      QStringList{a, gone, gone + "/f.txt"}, a),
         QStringList{}, {a}},
        {"the active folder gone", snapshot(root, 2, {}, QStringList{a, gone}, gone), std::nullopt, {}},
        {"the shown folder gone", snapshot(tree.path("gone"), 0, {}), std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WorkspacePaneSnapshot> kept = PaneSnapshotRules::withoutGonePaths(c.in);
        ASSERT_EQ(kept.has_value(), c.selected.has_value());
        if (!kept)
            continue;
        EXPECT_EQ(kept->selectedPaths, *c.selected);
        EXPECT_EQ(kept->columnSelectionPaths, std::optional<QStringList>(c.chain));
        EXPECT_EQ(kept->activeDirectoryPath, c.in.activeDirectoryPath);
        EXPECT_EQ(kept->directoryPath, c.in.directoryPath);
    }
}

TEST(PaneSnapshotRulesTest, PathsThatAreNotUtf8SurviveAsText)
{
    const QByteArray paths[] = {QByteArray("/tmp/caf\xe9"), QByteArray("/tmp/100%41"), QByteArray("/tmp/plain"),
                                QByteArray("/tmp/caf\xc3\xa9"), QByteArray("/tmp/%e9")};
    for (const QByteArray &path : paths) {
        EXPECT_EQ(PaneSnapshotPath::bytes(PaneSnapshotPath::text(path)), path) << path.toPercentEncoding().constData();
        EXPECT_EQ(PaneSnapshotPath::url(PaneSnapshotPath::text(path)), FilePath::toUrl(path));
    }
    EXPECT_NE(PaneSnapshotPath::text("/tmp/caf\xe9"), PaneSnapshotPath::text("/tmp/caf\xc3\xa9"));
}

} // namespace

#include "panetabs/PaneTabDragPayload.h"

namespace {

TEST(PaneTabDragPayloadTest, DecodeTable)
{
    struct Case
    {
        QString text;
        std::optional<PaneTabDragPayload> payload;
    };
    const Case cases[] = {
        {"a|b", PaneTabDragPayload{"a", "b"}},
        {"|b", std::nullopt},
        {"a|", std::nullopt},
        {"a|b|c", PaneTabDragPayload{"a", "b|c"}},
        {"", std::nullopt},
        {"ab", std::nullopt},
        {"|", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PaneTabDragPayload::decode(c.text), c.payload) << c.text.toStdString();
    EXPECT_EQ(PaneTabDragPayload::decode(PaneTabDragPayload{"x", "y"}.encoded()), (PaneTabDragPayload{"x", "y"}));
}

} // namespace
