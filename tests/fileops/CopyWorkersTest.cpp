#include "fileops/CopyWorkers.h"

#include "support/EventLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Every task handed in runs once, and waitUntilIdle returns only after the last: in bursts that
// wake every thread and fill the backlog, and with no threads at all.
TEST(CopyWorkersTest, EveryTaskRunsOnceBeforeTheWorkersAreIdle)
{
    struct Case { int threads; int tasks; };
    for (const Case &c : {Case{0, 50}, Case{1, 50}, Case{3, 1}, Case{3, 7}, Case{3, 500}}) {
        std::vector<std::atomic<int>> runs(size_t(c.tasks));
        CopyWorkers workers(c.threads, 8);
        for (int i = 0; i < c.tasks; ++i)
            workers.submit([&runs, i] { ++runs[size_t(i)]; });
        workers.waitUntilIdle();
        for (int i = 0; i < c.tasks; ++i)
            EXPECT_EQ(runs[size_t(i)], 1) << c.threads << " threads, task " << i;
        EXPECT_FALSE(workers.waitForOne()) << "nothing left to wait for";
    }
}

// Tasks that come one at a time, each after the last has run, never make a crowd that would
// wake a thread: one must still be awake for each of them, and for one after the threads slept.
TEST(CopyWorkersTest, ALoneTaskRunsWithoutMoreComing)
{
    CopyWorkers workers(3, 24);
    std::atomic<int> ran = 0;
    for (int i = 1; i <= 20; ++i) {
        workers.submit([&ran] { ++ran; });
        ASSERT_TRUE(waitUntil([&] { return ran == i; })) << "task " << i << " never ran";
    }
}

} // namespace
