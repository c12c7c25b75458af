#include "platform/MetadataQuery.h"
#include "platform/TextMatcher.h"

#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/OutsideTool.h"
#include "support/TempTree.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <mutex>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using Term = MetadataQuery::Term;
using Attribute = MetadataQuery::Attribute;

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Runs a query to the end of gathering and returns its results.
QStringList gather(MetadataQuery &query)
{
    QSignalSpy finished(&query, &MetadataQuery::gatheringFinished);
    EXPECT_TRUE(query.start());
    EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    QStringList paths;
    for (const QByteArray &path : query.results())
        paths << QFile::decodeName(path);
    return paths;
}

QStringList searchFolder(const QString &folder, const QList<Term> &predicate,
                         MetadataQuery::TagReader tags = {})
{
    MetadataQuery query;
    query.setSearchScopes({QFile::encodeName(folder)});
    query.setPredicate(predicate);
    query.setTagReader(std::move(tags));
    return sorted(gather(query));
}

// A tag reader that holds the worker inside one path until released.
struct BlockingTags
{
    QByteArray blockAt;
    std::atomic_bool blocked{false};
    std::atomic_bool released{false};

    MetadataQuery::TagReader reader()
    {
        return [this](const QByteArray &path) {
            if (path == blockAt) {
                blocked = true;
                while (!released)
                    QThread::yieldCurrentThread();
            }
            return QStringList();
        };
    }
};

TEST(TextMatcherTest, ComparesAsNameFiltersAndSearchFieldsDo)
{
    using Mode = TextMatcher::Mode;
    struct Case { const char *needle; const char *text; Mode mode; bool expected; };
    const Case cases[] = {
        {"report.t", "Report.TXT", Mode::IgnoreCase, true},
        {"REPORT", "my report.txt", Mode::IgnoreCase, true},
        {"cafe", "Café.txt", Mode::IgnoreCase, false},
        {"cafe", "Café.txt", Mode::IgnoreCaseAndDiacritics, true},
        {"CAFÉ", "cafe", Mode::IgnoreCaseAndDiacritics, true},
        {"ß", "STRASSE", Mode::IgnoreCaseAndDiacritics, false},
        {"über", "Übersicht", Mode::IgnoreCase, true},
        {"xyz", "Report.TXT", Mode::IgnoreCaseAndDiacritics, false},
        {"", "anything", Mode::IgnoreCase, true},
    };
    for (const Case &c : cases) {
        const TextMatcher matcher(QString::fromUtf8(c.needle), c.mode);
        EXPECT_EQ(matcher.matches(QString::fromUtf8(c.text)), c.expected) << c.needle << " in " << c.text;
        EXPECT_EQ(matcher.matchesName(QByteArray(c.text)), c.expected) << c.needle << " in " << c.text;
    }
}

TEST(MetadataQueryTest, NamesMatchFilesAndFoldersButNeitherHiddenEntriesNorLinkedTrees)
{
    TempTree outside;
    outside.file("report-outside.txt");
    TempTree tree;
    tree.file("Report.TXT");
    tree.folder("Reports");
    tree.file("Reports/q1 report.pdf");
    tree.file("Café report.md");
    tree.file(".report-hidden");
    tree.file(".cache/report-inside-hidden");
    tree.file("listed/report-listed-hidden");
    tree.file("listed/.hidden", "report-listed-hidden\n");
    tree.symlink("report-link", outside.root());
    tree.symlink("link-to-outside", outside.root());
    tree.file("unrelated.txt");

    const QStringList found = searchFolder(tree.root(), {{Attribute::FileName, QStringLiteral("REPORT")}});
    EXPECT_EQ(found, sorted({tree.path("Café report.md"), tree.path("Report.TXT"), tree.path("Reports"),
                             tree.path("Reports/q1 report.pdf"), tree.path("report-link")}));

    EXPECT_EQ(searchFolder(tree.root(), {{Attribute::FileName, QStringLiteral("cafe")}}),
              QStringList{tree.path("Café report.md")});
}

TEST(MetadataQueryTest, ContentsAreReadUpToTheSizeLimitAndOnlyAsUtf8)
{
    TempTree tree;
    QByteArray atLimit(5'000'000, 'x');
    atLimit.replace(4'999'990, 6, "needle");
    QByteArray overLimit(5'000'001, 'x');
    overLimit.replace(10, 6, "needle");
    tree.file("at-limit.txt", atLimit);
    tree.file("over-limit.txt", overLimit);
    tree.file("accented.txt", "Un NÉEDLE ici");
    tree.file("latin1.txt", "caf\xe9 needle");                    // not UTF-8
    tree.file("utf16.txt", QByteArray("\xff\xfen\0e\0e\0d\0l\0e\0", 14)); // UTF-16 with a byte order mark
    tree.file("other.txt", "nothing here");
    tree.symlink("link.txt", tree.path("accented.txt"));

    EXPECT_EQ(searchFolder(tree.root(), {{Attribute::TextContent, QStringLiteral("needle")}}),
              sorted({tree.path("accented.txt"), tree.path("at-limit.txt")}));
}

TEST(MetadataQueryTest, AnyTermMatchesAndTagsComeFromTheTagReader)
{
    TempTree tree;
    tree.file("plan.txt");
    tree.file("tagged.txt");
    tree.file("content.txt", "the plan");
    tree.symlink("tagged-link", tree.path("tagged.txt"));
    QStringList askedFor;
    std::mutex mutex;
    auto tags = [&](const QByteArray &path) {
        std::lock_guard lock(mutex);
        askedFor << QString::fromUtf8(path);
        return path.endsWith("tagged.txt") ? QStringList{QStringLiteral("Planning")} : QStringList();
    };

    const QStringList found = searchFolder(tree.root(),
        {{Attribute::FileName, QStringLiteral("plan")}, {Attribute::UserTags, QStringLiteral("PLAN")}}, tags);
    EXPECT_EQ(found, sorted({tree.path("plan.txt"), tree.path("tagged.txt")}));
    EXPECT_FALSE(askedFor.contains(tree.path("tagged-link"))); // links are not followed for tags
}

TEST(MetadataQueryTest, HoldsTheFirstThousandResults)
{
    TempTree tree;
    for (int i = 0; i < 1500; ++i)
        tree.file(QStringLiteral("d%1/hit-%2").arg(i % 10).arg(i));

    const QStringList found = searchFolder(tree.root(), {{Attribute::FileName, QStringLiteral("hit")}});
    EXPECT_EQ(found.size(), MetadataQuery::resultLimit);
}

class MetadataQueryBatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        first.file("match-1");
        first.file("match-2");
        first.file("match-3");
        blocking.blockAt = QFile::encodeName(second.file("zzz"));
        query.setLocalComputerRoots([this] { return QList<QByteArray>{QFile::encodeName(first.root()), QFile::encodeName(second.root())}; });
        query.setLocateDatabase(LocateDatabase(first.path("no-index.db")));
        query.setPredicate({{Attribute::FileName, QStringLiteral("match")}, {Attribute::UserTags, QStringLiteral("x")}});
        query.setTagReader(blocking.reader());
    }

    // The worker reads the tag reader of this fixture: it must be done before the fixture goes.
    void TearDown() override
    {
        blocking.released = true;
        query.stop();
        QThreadPool::globalInstance()->waitForDone();
    }

    FakeTime time;
    TempTree first;
    TempTree second;
    BlockingTags blocking;
    MetadataQuery query{time};
};

TEST_F(MetadataQueryBatchTest, AnnouncesNewResultsOncePerIntervalAndAtTheEnd)
{
    QSignalSpy updated(&query, &MetadataQuery::updated);
    QSignalSpy finished(&query, &MetadataQuery::gatheringFinished);
    ASSERT_TRUE(query.start());
    ASSERT_TRUE(waitUntil([&] { return bool(blocking.blocked); }));

    time.advance(299);
    EXPECT_EQ(updated.count(), 0);
    time.advance(1);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(query.resultCount(), 3);
    time.advance(600); // nothing new: no announcement
    EXPECT_EQ(updated.count(), 1);

    blocking.released = true;
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(query.isGathering());
    EXPECT_EQ(time.pendingCount(), 0);
}

TEST_F(MetadataQueryBatchTest, DisabledUpdatesHoldBatchesBack)
{
    QSignalSpy updated(&query, &MetadataQuery::updated);
    ASSERT_TRUE(query.start());
    ASSERT_TRUE(waitUntil([&] { return bool(blocking.blocked); }));
    query.disableUpdates();
    time.advance(300);
    EXPECT_EQ(updated.count(), 0);
    query.enableUpdates();
    time.advance(300);
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(MetadataQueryBatchTest, AStoppedQueryAnnouncesNothingMore)
{
    QSignalSpy updated(&query, &MetadataQuery::updated);
    QSignalSpy finished(&query, &MetadataQuery::gatheringFinished);
    ASSERT_TRUE(query.start());
    ASSERT_TRUE(waitUntil([&] { return bool(blocking.blocked); }));
    query.stop();
    blocking.released = true;
    time.advance(1000);
    drainEvents();
    QThreadPool::globalInstance()->waitForDone();
    drainEvents();
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(query.isStopped());
    EXPECT_FALSE(query.start()); // a query runs once
}

TEST(MetadataQueryTest, StoppingOneQueryLeavesAnotherRunning)
{
    TempTree tree;
    tree.file("hit");
    MetadataQuery older;
    older.setSearchScopes({QFile::encodeName(tree.root())});
    older.setPredicate({{Attribute::FileName, QStringLiteral("hit")}});
    ASSERT_TRUE(older.start());
    older.stop();
    MetadataQuery newer;
    newer.setSearchScopes({QFile::encodeName(tree.root())});
    newer.setPredicate({{Attribute::FileName, QStringLiteral("hit")}});
    EXPECT_EQ(gather(newer), QStringList{tree.path("hit")});
    EXPECT_TRUE(older.isStopped());
}

class LocateIndexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("updatedb")).isEmpty() || !QFileInfo(LocateDatabase::program()).isExecutable())
            GTEST_SKIP() << "plocate and its updatedb are not installed";
        indexed.file("Quarterly Report.ods");
        indexed.file("sub/report-2.txt");
        indexed.file("sub/a*b report");
        indexed.file("sub/axb report");
        indexed.file(".hidden-report");
        indexed.file(".cache/report-cache");
        walked.file("report-walked.txt");
    }

    void buildIndex()
    {
        database = walked.path("index.db");
        const OutsideTool indexer = OutsideTool::run(
            QStandardPaths::findExecutable(QStringLiteral("updatedb")),
            {QStringLiteral("--require-visibility"), QStringLiteral("no"), QStringLiteral("--database-root"),
             indexed.root(), QStringLiteral("--output"), database, QStringLiteral("--prunepaths"), QString(),
             QStringLiteral("--prunefs"), QString(), QStringLiteral("--prunenames"), QString()});
        ASSERT_TRUE(indexer.succeeded()) << indexer.failure().toStdString();
    }

    QStringList searchComputer(const QString &text, const QString &databasePath)
    {
        MetadataQuery query;
        query.setLocateDatabase(LocateDatabase(databasePath));
        query.setLocalComputerRoots([this] { return QList<QByteArray>{QFile::encodeName(walked.root())}; });
        query.setPredicate({{Attribute::FileName, text}});
        return sorted(gather(query));
    }

    TempTree indexed;
    TempTree walked;
    QString database;
};

TEST_F(LocateIndexTest, WholeComputerNameSearchesUseTheIndex)
{
    buildIndex();
    EXPECT_EQ(searchComputer(QStringLiteral("REPORT"), database),
              sorted({indexed.path("Quarterly Report.ods"), indexed.path("sub/report-2.txt"),
                      indexed.path("sub/a*b report"), indexed.path("sub/axb report")}));
    // Wildcard characters in the text are taken literally.
    EXPECT_EQ(searchComputer(QStringLiteral("a*b"), database), QStringList{indexed.path("sub/a*b report")});
}

TEST_F(LocateIndexTest, WithoutAnIndexTheHomeAndVolumesAreWalked)
{
    EXPECT_EQ(searchComputer(QStringLiteral("report"), walked.path("missing.db")),
              QStringList{walked.path("report-walked.txt")});
}

} // namespace
