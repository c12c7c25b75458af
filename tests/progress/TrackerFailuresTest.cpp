#include "TrackerFixture.h"

namespace {

using TrackerFailures = TrackerFixture;

TEST_F(TrackerFailures, DismissingTheLastRowOfAResultRemovesTheResult)
{
    const auto info = start(3);
    const FailedFileInfo first = failure(info->id), second = failure(info->id);
    const FailedFileInfo stray = failure(QUuid::createUuid()); // belongs to no operation
    tracker->appendFailures({first, second, stray});
    complete(info->id, 1);

    tracker->removeFailures(first.id);
    const FileOperationResult *result = resultOf(info->id);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->failedCount, 2);
    EXPECT_EQ(result->failureIDs, QSet<QUuid>{second.id});
    EXPECT_EQ(tracker->failedFiles().value(), (QList<FailedFileInfo>{second, stray}));

    tracker->removeFailures(stray.id);
    EXPECT_EQ(tracker->failedFiles().value(), QList<FailedFileInfo>{second});
    EXPECT_NE(resultOf(info->id), nullptr);

    tracker->removeFailures(second.id);
    EXPECT_EQ(resultOf(info->id), nullptr);
    EXPECT_TRUE(tracker->failedFiles().value().isEmpty());
}

TEST_F(TrackerFailures, ClearingKeepsOnlyResultsWithoutFailures)
{
    const auto fine = start(), partial = start(2), failed = start();
    tracker->appendFailures({failure(partial->id), failure(failed->id)});
    complete(fine->id, 1);
    complete(partial->id, 1);
    complete(failed->id, 0);
    tracker->clearErrors();
    EXPECT_TRUE(tracker->failedFiles().value().isEmpty());
    ASSERT_EQ(tracker->results().value().size(), 1);
    EXPECT_EQ(tracker->results().value().first().id, fine->id);
}

TEST_F(TrackerFailures, ABatchOfRowsIsOneChange)
{
    const auto info = start();
    int changes = 0;
    tracker->failedFiles().subscribe(&observer, [&](const auto &) { ++changes; });
    QList<FailedFileInfo> rows;
    for (int i = 0; i < 500; ++i)
        rows << failure(info->id);
    tracker->appendFailures(rows);
    EXPECT_EQ(changes, 2); // the initial value and the batch
    EXPECT_EQ(tracker->failedFiles().value(), rows);
}

TEST_F(TrackerFailures, TheLatestErrorMessageOfARunningOperationWins)
{
    const auto info = start();
    int announcements = 0;
    tracker->activeOperations().subscribe(&observer, [&](const auto &) { ++announcements; });
    tracker->setErrorMessage(info->id, "first");
    tracker->setErrorMessage(info->id, "second");
    EXPECT_EQ(info->errorMessage, QStringLiteral("second"));
    EXPECT_EQ(announcements, 3);

    complete(info->id, 1);
    tracker->setErrorMessage(info->id, "too late");
    EXPECT_EQ(info->errorMessage, QStringLiteral("second"));
}

TEST_F(TrackerFailures, CancellingStopsTheProgressThenRunsTheHandler)
{
    const auto compression = start(1, 100, Progress::Unit::Bytes, true);
    const auto copy = start();
    QStringList steps;
    tracker->registerCancelHandler(compression->id, [&] {
        steps << (compression->progress->isCancelled() ? "handler after cancel" : "handler first");
    });
    posted.clear();

    tracker->cancelOperation(compression->id);
    tracker->cancelOperation(compression->id); // the handler runs again
    EXPECT_EQ(steps, (QStringList{"handler after cancel", "handler after cancel"}));
    EXPECT_EQ(posted, (QStringList{AppNotification::transferStateChanged, AppNotification::transferStateChanged}));
    EXPECT_EQ(tracker->activeOperations().value().size(), 2); // it completes itself later

    tracker->cancelOperation(copy->id);
    EXPECT_TRUE(copy->progress->isCancelled());

    complete(compression->id, 0, true);
    EXPECT_EQ(resultOf(compression->id)->outcome, FileOperationOutcome::cancelled);
    posted.clear();
    steps.clear();
    tracker->cancelOperation(compression->id);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(posted.isEmpty());
}

} // namespace
