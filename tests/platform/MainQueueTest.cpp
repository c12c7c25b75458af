#include "platform/MainQueue.h"

#include "support/EventLoop.h"

#include <QThread>
#include <QtConcurrent>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(MainQueueTest, RunsOnTheMainThreadInOrder)
{
    QObject context;
    QList<int> order;
    QList<bool> onMain;
    auto future = QtConcurrent::run([&] {
        for (int i = 0; i < 50; ++i)
            MainQueue::async(&context, [&, i] {
                order << i;
                onMain << MainQueue::isMainThread();
            });
    });
    future.waitForFinished();
    ASSERT_TRUE(waitUntil([&] { return order.size() == 50; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_FALSE(onMain.contains(false));
}

TEST(MainQueueTest, WorkForADeadContextIsDropped)
{
    auto context = std::make_unique<QObject>();
    QObject survivor;
    bool ran = false, survivorRan = false, delayedRan = false;
    MainQueue::async(context.get(), [&] { ran = true; });
    MainQueue::after(1, context.get(), [&] { delayedRan = true; });
    MainQueue::async(&survivor, [&] { survivorRan = true; });
    context.reset();
    ASSERT_TRUE(waitUntil([&] { return survivorRan; }));
    drainEvents();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(delayedRan);
}

TEST(MainQueueTest, AfterFromAWorkerFiresOnTheMainThread)
{
    QObject context;
    bool onMain = false, ran = false;
    auto future = QtConcurrent::run([&] {
        MainQueue::after(5, &context, [&] {
            onMain = MainQueue::isMainThread();
            ran = true;
        });
    });
    future.waitForFinished();
    ASSERT_TRUE(waitUntil([&] { return ran; }));
    EXPECT_TRUE(onMain);
}

} // namespace
