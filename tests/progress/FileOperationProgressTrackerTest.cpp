#include "TrackerFixture.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QtConcurrent>

namespace {

using Tracker = TrackerFixture;

TEST_F(Tracker, JudgesTheOutcome)
{
    struct Case
    {
        qint64 succeeded;
        int failures;
        bool cancelled;
        FileOperationOutcome expected;
    };
    // Every operation has three sources.
    const Case cases[] = {
        {3, 0, false, FileOperationOutcome::succeeded},
        {5, 0, false, FileOperationOutcome::unknown}, // items inside folders counted
        {0, 0, false, FileOperationOutcome::unknown},
        {-1, 0, false, FileOperationOutcome::unknown},
        {2, 1, false, FileOperationOutcome::partiallyFailed},
        {0, 1, false, FileOperationOutcome::failed},
        {-1, 2, false, FileOperationOutcome::failed},
        {2, 1, true, FileOperationOutcome::cancelled},
        {3, 0, true, FileOperationOutcome::cancelled},
    };
    for (const Case &c : cases) {
        const auto info = start(3);
        QList<FailedFileInfo> rows;
        for (int i = 0; i < c.failures; ++i)
            rows << failure(info->id);
        tracker->appendFailures(rows);
        complete(info->id, c.succeeded, c.cancelled);
        const FileOperationResult *result = resultOf(info->id);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->outcome, c.expected) << c.succeeded << " done, " << c.failures << " failed";
        EXPECT_EQ(result->failedCount, c.failures);
        QSet<QUuid> ids;
        for (const FailedFileInfo &row : rows)
            ids.insert(row.id);
        EXPECT_EQ(result->failureIDs, ids);
        EXPECT_EQ(result->succeededCount, c.succeeded);
        EXPECT_EQ(result->sourceURLs.urls(), info->sourceURLs);
        EXPECT_EQ(result->endTime, time.now());
    }
}

TEST_F(Tracker, IgnoresUnknownAndRepeatedCompletions)
{
    complete(QUuid::createUuid(), 1);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(tracker->results().value().isEmpty());

    const auto info = start();
    complete(info->id, 1);
    posted.clear();
    complete(info->id, 1);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(tracker->results().value().size(), 1);
}

TEST_F(Tracker, AnnouncesInTheOrderViewsRelyOn)
{
    QStringList changes;
    tracker->results().subscribe(&observer, [&](const auto &) { changes << "results"; });
    tracker->activeOperations().subscribe(&observer, [&](const auto &) { changes << "active"; });
    changes.clear();

    const auto first = start();
    EXPECT_EQ(posted, QStringList{AppNotification::fileOperationStarted});
    EXPECT_EQ(lastObject.value<FileOperationInfoPtr>(), first);
    const auto second = start();
    posted.clear();
    changes.clear();

    complete(first->id, 1);
    EXPECT_EQ(posted, (QStringList{AppNotification::transferStateChanged,
                                   AppNotification::fileOperationResultRecorded}));
    EXPECT_EQ(changes, (QStringList{"results", "active"}));
    ASSERT_TRUE(lastObject.canConvert<FileOperationResult>());
    EXPECT_EQ(lastObject.value<FileOperationResult>().id, first->id);

    posted.clear();
    complete(second->id, 1);
    EXPECT_EQ(posted, (QStringList{AppNotification::allFileOperationsCompleted,
                                   AppNotification::transferStateChanged,
                                   AppNotification::fileOperationResultRecorded}));
    EXPECT_TRUE(tracker->activeOperations().value().isEmpty());
}

TEST_F(Tracker, CollectsRelatedFoldersWithTheirItems)
{
    TempTree tree;
    const QString written = tree.file("out/kept.txt", "x");
    const auto info = start(3);
    const FailedFileInfo present = failure(info->id, written);
    const FailedFileInfo missing = failure(info->id, tree.path("elsewhere/missing.txt"));
    tracker->appendFailures({present, missing});
    const QUrl a = QUrl::fromLocalFile(tree.path("out/a")), b = QUrl::fromLocalFile(tree.path("out/b"));
    complete(info->id, 2, false, {a, b, a},
             {QUrl::fromLocalFile(tree.path("out/../out/")), QUrl::fromLocalFile(tree.path("other"))});

    const QList<OperationRelatedTarget> expected = {
        {QUrl::fromLocalFile(tree.path("out")), {a, b, QUrl::fromLocalFile(written)}},
        {QUrl::fromLocalFile(tree.path("other")), {}},
        {QUrl::fromLocalFile(tree.path("elsewhere")), {}},
    };
    EXPECT_EQ(resultOf(info->id)->relatedTargets, expected);
}

// Items are grouped by their standardized folder, in first-seen order, however their paths are
// spelled and however the folders alternate.
TEST_F(Tracker, RelatedItemsGroupByStandardizedFolder)
{
    TempTree tree;
    const auto info = start(6);
    const auto at = [&](const char *relative) { return QUrl::fromLocalFile(tree.path(relative)); };
    complete(info->id, 6, false,
             {at("out/a"), at("other/c"), at("out/./d"), at("out/x/../f"), at("other/c"), at("out/a"),
              at("out/g")},
             {});

    const QList<OperationRelatedTarget> expected = {
        {at("out"), {at("out/a"), at("out/d"), at("out/f"), at("out/g")}},
        {at("other"), {at("other/c")}},
    };
    EXPECT_EQ(resultOf(info->id)->relatedTargets, expected);
}

TEST_F(Tracker, AFailureRowAfterCompletionBelongsToNoResult)
{
    const auto info = start();
    complete(info->id, 1);
    const FailedFileInfo late = failure(info->id);
    tracker->appendFailure(late);
    EXPECT_EQ(tracker->failedFiles().value(), QList<FailedFileInfo>{late});
    EXPECT_TRUE(resultOf(info->id)->failureIDs.isEmpty());
    EXPECT_EQ(resultOf(info->id)->outcome, FileOperationOutcome::succeeded);
}

TEST_F(Tracker, HistoryKeepsTheTwentyNewestFailureFreeResults)
{
    QList<QUuid> ids;
    for (int i = 0; i < 25; ++i) {
        const auto info = start();
        ids.prepend(info->id);
        complete(info->id, 1);
        time.advance(10);
    }
    QList<QUuid> kept;
    for (const FileOperationResult &result : tracker->results().value())
        kept << result.id;
    EXPECT_EQ(kept, ids.mid(0, 20));
}

TEST_F(Tracker, HistoryTimerDropsOldResultsButKeepsThoseWithFailures)
{
    const auto failing = start();
    tracker->appendFailure(failure(failing->id));
    complete(failing->id, 0);
    const auto fine = start();
    complete(fine->id, 1);

    time.advance(599'000);
    EXPECT_NE(resultOf(fine->id), nullptr);
    time.advance(30'000); // the next firing after the ten minutes
    EXPECT_EQ(resultOf(fine->id), nullptr);
    time.advance(3'600'000);
    EXPECT_NE(resultOf(failing->id), nullptr);
}

// The history timer fires every 30 s while results are kept: a firing that drops nothing tells
// no subscriber (a popover's list would rebuild and announce its row each time); the one that
// drops a result tells them once.
TEST_F(Tracker, APruneThatDropsNothingTellsNoSubscriber)
{
    const auto fine = start();
    complete(fine->id, 1);
    int publications = 0;
    tracker->results().subscribe(&observer, [&](const auto &) { ++publications; });
    publications = 0;

    for (int firing = 0; firing < 19; ++firing)
        time.advance(30'000);
    tracker->pruneHistory(time.now());
    EXPECT_NE(resultOf(fine->id), nullptr);
    EXPECT_EQ(publications, 0);
    time.advance(30'000);
    EXPECT_EQ(resultOf(fine->id), nullptr);
    EXPECT_EQ(publications, 1);
}

TEST_F(Tracker, PruningCountsOnlyFailureFreeResultsAndAgesByEndTime)
{
    const QDateTime now = time.now();
    auto completeAt = [&](qint64 secondsBeforeNow, int failures) {
        const auto info = start();
        for (int i = 0; i < failures; ++i)
            tracker->appendFailure(failure(info->id));
        tracker->completeOperation(info->id, 1, false, now.addSecs(-secondsBeforeNow), {}, {});
        return info->id;
    };
    // A completion prunes with its own end time, so the one in the future goes first.
    const QUuid future = completeAt(-60, 0);
    const QUuid agedOut = completeAt(600, 0);
    const QUuid stillFresh = completeAt(599, 0);
    QList<QUuid> withFailures;
    for (int i = 0; i < 17; ++i) {
        completeAt(1, 0);
        withFailures << completeAt(1, 1);
    }
    // Newest first, the failure-free ones count: 17 of the pairs, then stillFresh 18, agedOut 19
    // and future 20; only age drops agedOut, and a result ending after now is fresh.
    tracker->pruneHistory(now);
    EXPECT_EQ(resultOf(agedOut), nullptr);
    EXPECT_NE(resultOf(stillFresh), nullptr);
    EXPECT_NE(resultOf(future), nullptr);

    // Two more push future to position 21: dropped although it is young.
    completeAt(1, 0);
    completeAt(1, 0);
    EXPECT_EQ(resultOf(future), nullptr);
    EXPECT_NE(resultOf(stillFresh), nullptr);
    for (const QUuid &id : withFailures)
        EXPECT_NE(resultOf(id), nullptr);
    EXPECT_EQ(tracker->results().value().size(), 20 + 17);
}

TEST_F(Tracker, FollowsTheProgressOfItsOperations)
{
    QList<double> announced;
    tracker->overallFraction().subscribe(&observer, [&](const double &v) { announced << v; });
    announced.clear();

    auto progress = Progress::create(4);
    progress->setCompletedUnitCount(2);
    drainEvents(); // its own change announcement, before the tracker listens
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), "Copy", false, progress, {QUrl::fromLocalFile("/a")}, {"a"}, "d",
        time.now(), std::nullopt, std::nullopt});
    tracker->registerOperation(info);
    EXPECT_EQ(announced, QList<double>{0.5});
    drainEvents(); // the observed initial value
    EXPECT_EQ(announced, (QList<double>{0.5, 0.5}));

    QtConcurrent::run([progress] { progress->addCompletedUnits(1); }).waitForFinished();
    ASSERT_TRUE(waitUntil([&] { return tracker->overallFraction().value() == 0.75; }));

    complete(info->id, 1);
    EXPECT_EQ(tracker->overallFraction().value(), 0.0);
    const qsizetype count = announced.size();
    progress->setCompletedUnitCount(4); // no longer observed
    drainEvents();
    EXPECT_EQ(announced.size(), count);
}

} // namespace
