#include "platform/QtScheduler.h"

#include "support/EventLoop.h"
#include "support/FakeTime.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(SchedulerTest, FakeTimeRunsDueTimersInOrder)
{
    FakeTime time;
    QObject context;
    QStringList calls;
    const QDateTime start = time.now();
    time.after(300, &context, [&] { calls << "once@300"; });
    const auto poll = time.every(100, &context, [&] { calls << QString("poll@%1").arg(start.msecsTo(time.now())); });
    time.advance(250);
    EXPECT_EQ(calls, (QStringList{"poll@100", "poll@200"}));
    time.advance(100);
    EXPECT_EQ(calls.mid(2), (QStringList{"once@300", "poll@300"}));
    time.cancel(poll);
    time.advance(1000);
    EXPECT_EQ(calls.size(), 4);
    EXPECT_EQ(start.msecsTo(time.now()), 1350);
}

TEST(SchedulerTest, FakeTimeDropsTimersOfDeadContexts)
{
    FakeTime time;
    auto context = std::make_unique<QObject>();
    int runs = 0;
    time.every(10, context.get(), [&] { ++runs; });
    time.advance(10);
    context.reset();
    time.advance(100);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(time.pendingCount(), 0);
}

TEST(SchedulerTest, QtSchedulerFiresRepeatsAndCancelsFromInside)
{
    QtScheduler scheduler;
    QObject context;
    int ticks = 0;
    bool once = false;
    Scheduler::TimerId id = 0;
    id = scheduler.every(1, &context, [&] {
        if (++ticks == 3)
            scheduler.cancel(id);
    });
    scheduler.after(1, &context, [&] { once = true; });
    ASSERT_TRUE(waitUntil([&] { return ticks == 3 && once; }));
    drainEvents();
    EXPECT_EQ(ticks, 3);
}

TEST(SchedulerTest, QtSchedulerForgetsTimersOfDeadContexts)
{
    QtScheduler scheduler;
    auto context = std::make_unique<QObject>();
    QObject other;
    bool ran = false, otherRan = false;
    scheduler.after(1, context.get(), [&] { ran = true; });
    scheduler.after(5, &other, [&] { otherRan = true; });
    context.reset();
    ASSERT_TRUE(waitUntil([&] { return otherRan; }));
    EXPECT_FALSE(ran);
}

} // namespace
