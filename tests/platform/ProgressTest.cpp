#include "platform/MainQueue.h"
#include "platform/Progress.h"

#include "support/EventLoop.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtConcurrent>
#include <atomic>
#include <gtest/gtest.h>

namespace {

TEST(ProgressTest, FractionStaysWithinZeroAndOne)
{
    struct Case
    {
        qint64 total;
        qint64 completed;
        double expected;
    };
    const Case cases[] = {{0, 5, 0.0}, {-3, 1, 0.0}, {4, 3, 0.75}, {4, 9, 1.0}, {4, -2, 0.0}};
    for (const Case &c : cases) {
        Progress progress(c.total);
        progress.setCompletedUnitCount(c.completed);
        EXPECT_DOUBLE_EQ(progress.fractionCompleted(), c.expected) << c.total << "/" << c.completed;
    }
}

TEST(ProgressTest, KnowsWhatItsUnitsCount)
{
    EXPECT_EQ(Progress(3).unit(), Progress::Unit::Items);
    EXPECT_EQ(Progress(3, Progress::Unit::Bytes).unit(), Progress::Unit::Bytes);
}

// A worker making thousands of changes causes one emission on the main thread, which sees the
// final count.
TEST(ProgressTest, ChangesFromAWorkerAreCoalescedOnTheMainThread)
{
    auto progress = Progress::create(10'000, Progress::Unit::Bytes);
    QList<qint64> seen;
    bool onMainThread = true;
    QObject::connect(progress.get(), &Progress::changed, [&] {
        seen << progress->completedUnitCount();
        onMainThread = onMainThread && MainQueue::isMainThread();
    });
    QtConcurrent::run([progress] {
        for (int i = 0; i < 10'000; ++i)
            progress->addCompletedUnits(1);
    }).waitForFinished();
    drainEvents();
    EXPECT_EQ(seen, QList<qint64>{10'000});
    EXPECT_TRUE(onMainThread);

    progress->setCompletedUnitCount(10'000); // no change, no emission
    drainEvents();
    EXPECT_EQ(seen.size(), 1);
}

TEST(ProgressTest, MadeOnAWorkerItSignalsOnTheMainThreadAndDiesSafelyThere)
{
    std::shared_ptr<Progress> progress = QtConcurrent::run([] { return Progress::create(2); }).result();
    QPointer<Progress> watch(progress.get());
    int emissions = 0;
    QObject::connect(progress.get(), &Progress::changed, [&] {
        ++emissions;
        EXPECT_TRUE(MainQueue::isMainThread());
    });
    QtConcurrent::run([p = std::move(progress)]() mutable {
        p->setCompletedUnitCount(1);
        p.reset(); // the last owner lets go on the worker
    }).waitForFinished();
    ASSERT_TRUE(waitUntil([&] { return watch.isNull(); }));
    EXPECT_LE(emissions, 1); // at most the one queued change, never after its death
}

TEST(ProgressTest, CancelSetsTheFlagAndRunsTheHandlerOnce)
{
    auto progress = Progress::create(100);
    std::atomic<int> handled{0};
    progress->setCancellationHandler([&] { ++handled; });
    std::atomic<int> steps{0};
    auto worker = QtConcurrent::run([&] {
        while (!progress->isCancelled())
            ++steps;
    });
    progress->cancel();
    progress->cancel();
    worker.waitForFinished();
    EXPECT_TRUE(progress->isCancelled());
    EXPECT_EQ(handled.load(), 1);

    int late = 0;
    progress->setCancellationHandler([&] { ++late; }); // already cancelled: runs at once
    EXPECT_EQ(late, 1);
}

TEST(ProgressTest, CancellableIsOnlyAHint)
{
    Progress progress(1);
    EXPECT_TRUE(progress.isCancellable());
    progress.setCancellable(false);
    progress.cancel();
    EXPECT_TRUE(progress.isCancelled());
}

TEST(ProgressTest, DescriptionIsSharedSafelyBetweenThreads)
{
    auto progress = Progress::create(1);
    auto writer = QtConcurrent::run([progress] {
        for (int i = 0; i < 2000; ++i)
            progress->setLocalizedDescription(QStringLiteral("Copying item %1").arg(i));
    });
    int reads = 0;
    while (!writer.isFinished()) {
        const QString text = progress->localizedDescription();
        EXPECT_TRUE(text.isEmpty() || text.startsWith(QLatin1String("Copying item ")));
        ++reads;
    }
    writer.waitForFinished();
    EXPECT_EQ(progress->localizedDescription(), QStringLiteral("Copying item 1999"));
}

} // namespace
