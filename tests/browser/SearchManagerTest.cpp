#include "browser/SearchManager.h"
#include "tags/TagAttribute.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QFile>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Attribute = MetadataQuery::Attribute;
using Term = MetadataQuery::Term;

QStringList pathsOf(const FileItemList &items)
{
    QStringList paths;
    for (const FileItemPtr &item : items)
        paths << item->url().toLocalFile();
    paths.sort();
    return paths;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Collects what a completion is handed.
struct Deliveries
{
    QList<FileItemList> lists;

    SearchManager::Completion completion()
    {
        return [this](const FileItemList &items) { lists.append(items); };
    }
    bool arrived() const { return !lists.isEmpty(); }
    QStringList lastPaths() const { return lists.isEmpty() ? QStringList() : pathsOf(lists.last()); }
};

// Lets every worker finish and every queued delivery run.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    drainEvents();
}

class SearchManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        manager.setQuerySetup([this](MetadataQuery &query) {
            query.setLocateDatabase(LocateDatabase(computer.path("no-index.db")));
            query.setLocalComputerRoots([this] { return QList<QByteArray>{QFile::encodeName(computer.root())}; });
        });
    }

    void TearDown() override
    {
        manager.stopSearch();
        settle();
    }

    TempTree tree;
    TempTree computer;
    SearchManager manager;
};

TEST(SearchManagerPredicateTest, TermsFollowTheAttributesInTheirOrder)
{
    const QString text = QStringLiteral("x");
    struct Case { SearchAttribute attributes; QList<Term> expected; };
    const Case cases[] = {
        {SearchAttribute::name | SearchAttribute::tags, {{Attribute::FileName, text}, {Attribute::UserTags, text}}},
        {SearchAttribute::content, {{Attribute::TextContent, text}}},
        {SearchAttribute(), {{Attribute::FileName, text}}},
        {SearchAttribute::tags | SearchAttribute::content | SearchAttribute::name,
         {{Attribute::FileName, text}, {Attribute::TextContent, text}, {Attribute::UserTags, text}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SearchManager::predicateFor(text, c.attributes), c.expected) << c.attributes.rawValue();
}

TEST_F(SearchManagerTest, AQueryCoversTheFolderGivenOrElseTheWholeComputer)
{
    tree.file("notes/Plan.txt");
    computer.file("plan-elsewhere.txt");

    Deliveries inFolder;
    manager.startSpotlightSearch(QStringLiteral("plan"), QUrl::fromLocalFile(tree.root()), SearchAttribute::name,
                                 inFolder.completion());
    EXPECT_EQ(manager.metadataQuery()->searchScopes(), QList<QByteArray>{QFile::encodeName(tree.root())});
    ASSERT_TRUE(waitUntil([&] { return inFolder.arrived(); }));
    EXPECT_EQ(inFolder.lastPaths(), QStringList{tree.path("notes/Plan.txt")});

    Deliveries everywhere;
    manager.startSpotlightSearch(QStringLiteral("plan"), std::nullopt, SearchAttribute::name, everywhere.completion());
    EXPECT_TRUE(manager.metadataQuery()->searchScopes().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return everywhere.arrived(); }));
    EXPECT_EQ(everywhere.lastPaths(), QStringList{computer.path("plan-elsewhere.txt")});
    const FileItemPtr item = everywhere.lists.last().first();
    EXPECT_EQ(item->name(), QStringLiteral("plan-elsewhere.txt"));
}

TEST_F(SearchManagerTest, ANewQueryEndsTheOldOneAndItsDeliveries)
{
    for (int i = 0; i < 50; ++i)
        tree.file(QStringLiteral("a%1/ab-%1.txt").arg(i));
    Deliveries first;
    manager.startSpotlightSearch(QStringLiteral("a"), QUrl::fromLocalFile(tree.root()), SearchAttribute::name,
                                 first.completion());
    MetadataQuery *firstQuery = manager.metadataQuery();
    Deliveries second;
    manager.startSpotlightSearch(QStringLiteral("ab"), QUrl::fromLocalFile(tree.root()), SearchAttribute::name,
                                 second.completion());
    EXPECT_NE(manager.metadataQuery(), firstQuery);
    ASSERT_TRUE(waitUntil([&] { return second.arrived() && !manager.metadataQuery()->isGathering(); }));
    settle();
    EXPECT_TRUE(first.lists.isEmpty());
    EXPECT_EQ(second.lists.last().size(), 50);
}

TEST_F(SearchManagerTest, TagSearchesReadTheTagAttribute)
{
    const QString tagged = tree.file("tagged.txt");
    tree.file("plain.txt");
    const int written = TagAttribute::write(QFile::encodeName(tagged), {QStringLiteral("Projekt Café\n4"), QStringLiteral("Red\n6")});
    if (TagAttribute::isUnsupportedError(written))
        GTEST_SKIP() << "this file system keeps no user attributes";
    ASSERT_EQ(written, 0);
    Deliveries pane;
    manager.startSpotlightSearch(QStringLiteral("cafe"), QUrl::fromLocalFile(tree.root()), SearchAttribute::tags,
                                 pane.completion());
    ASSERT_TRUE(waitUntil([&] { return pane.arrived() && !manager.metadataQuery()->isGathering(); }));
    settle();
    EXPECT_EQ(pane.lastPaths(), QStringList{tagged});
}

TEST_F(SearchManagerTest, StoppingKeepsTheCompletionButDeliversNothingMore)
{
    tree.file("hit.txt");
    Deliveries pane;
    manager.startSpotlightSearch(QStringLiteral("hit"), QUrl::fromLocalFile(tree.root()), SearchAttribute::name,
                                 pane.completion());
    manager.stopSearch();
    settle();
    EXPECT_EQ(manager.metadataQuery(), nullptr);
    EXPECT_TRUE(manager.hasSearchCompletion());
    EXPECT_TRUE(manager.sequentialSearchCancelled());
    EXPECT_TRUE(pane.lists.isEmpty());
}

TEST_F(SearchManagerTest, NameWalkIgnoresCaseFindsFoldersAndSkipsHiddenEntries)
{
    tree.file("Report.TXT");
    tree.folder("old report.trash");
    tree.file("App.app/Contents/report.txt"); // package contents are searched
    tree.file(".report.txt");
    tree.file(".config/report.txt");
    tree.file("other.txt");

    Deliveries pane;
    manager.searchNamesSequentially(QStringLiteral("report.t"), QUrl::fromLocalFile(tree.root()), pane.completion());
    ASSERT_TRUE(waitUntil([&] { return pane.arrived(); }));
    EXPECT_EQ(pane.lastPaths(), sorted({tree.path("Report.TXT"), tree.path("old report.trash"),
                                        tree.path("App.app/Contents/report.txt")}));
}

TEST_F(SearchManagerTest, AFolderReachedThroughALinkIsWalkedButNoLinkBelowIt)
{
    tree.file("real/report.txt");
    tree.file("elsewhere/report.txt");
    tree.symlink("real/inner", tree.path("elsewhere"));
    tree.symlink("shortcut", tree.path("real"));

    Deliveries names;
    manager.searchNamesSequentially(QStringLiteral("report"), QUrl::fromLocalFile(tree.path("shortcut")),
                                    names.completion());
    ASSERT_TRUE(waitUntil([&] { return names.arrived(); }));
    EXPECT_EQ(names.lastPaths(), QStringList{tree.path("shortcut/report.txt")});
}

TEST_F(SearchManagerTest, WalksOfAFolderThatCannotBeListedFindNothing)
{
    Deliveries pane;
    manager.searchNamesSequentially(QStringLiteral("x"), QUrl::fromLocalFile(tree.path("missing")), pane.completion());
    ASSERT_TRUE(waitUntil([&] { return pane.arrived(); }));
    EXPECT_TRUE(pane.lists.last().isEmpty());
}

TEST_F(SearchManagerTest, ContentWalkReadsUtf8TextUpToFiveMillionBytes)
{
    QByteArray atLimit(5'000'000, ' ');
    atLimit.replace(0, 4, "cafe");
    QByteArray overLimit(6'000'000, ' ');
    overLimit.replace(0, 4, "cafe");
    tree.file("at-limit.txt", atLimit);
    tree.file("over-limit.txt", overLimit);
    tree.file("menu.md", "Le Café du coin");
    tree.file("utf16.txt", QByteArray("\xff\xfe" "c\0a\0f\0e\0", 10));
    tree.file("latin1.txt", "caf\xe9 cafe");
    tree.file("sub/deep.txt", "CAFE");

    Deliveries pane;
    manager.searchContentsSequentially(QStringLiteral("cafe"), QUrl::fromLocalFile(tree.root()), pane.completion());
    ASSERT_TRUE(waitUntil([&] { return pane.arrived(); }));
    EXPECT_EQ(pane.lastPaths(), sorted({tree.path("at-limit.txt"), tree.path("menu.md"), tree.path("sub/deep.txt")}));
}

TEST_F(SearchManagerTest, TheNextKeystrokeCancelsTheRunningWalk)
{
    tree.file("a.txt", "a");
    tree.file("ab.txt", "ab");
    const QUrl folder = QUrl::fromLocalFile(tree.root());

    // Each keystroke stops the search and starts a new one within the same turn of the event
    // loop, so the older walk's result is still on its way when it is cancelled.
    Deliveries typedA;
    manager.searchContentsSequentially(QStringLiteral("a"), folder, typedA.completion());
    manager.stopSearch();
    Deliveries typedAB;
    manager.searchContentsSequentially(QStringLiteral("ab"), folder, typedAB.completion());
    EXPECT_FALSE(manager.sequentialSearchCancelled());
    ASSERT_TRUE(waitUntil([&] { return typedAB.arrived(); }));

    Deliveries namesA;
    manager.searchNamesSequentially(QStringLiteral("a"), folder, namesA.completion());
    manager.stopSearch();
    Deliveries namesAB;
    manager.searchNamesSequentially(QStringLiteral("ab"), folder, namesAB.completion());

    ASSERT_TRUE(waitUntil([&] { return namesAB.arrived(); }));
    settle();
    EXPECT_TRUE(typedA.lists.isEmpty()); // a newer walk never revives an older one
    EXPECT_TRUE(namesA.lists.isEmpty());
    EXPECT_EQ(typedAB.lastPaths(), QStringList{tree.path("ab.txt")});
    EXPECT_EQ(namesAB.lastPaths(), QStringList{tree.path("ab.txt")});
}

TEST_F(SearchManagerTest, WalksStopAtAThousandItems)
{
    for (int i = 0; i < 1200; ++i)
        tree.file(QStringLiteral("d%1/item-%2").arg(i % 7).arg(i));
    Deliveries pane;
    manager.searchNamesSequentially(QStringLiteral("item"), QUrl::fromLocalFile(tree.root()), pane.completion());
    ASSERT_TRUE(waitUntil([&] { return pane.arrived(); }));
    EXPECT_EQ(pane.lists.last().size(), 1000);
}

} // namespace
