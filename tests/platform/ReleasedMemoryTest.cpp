#include "platform/ReleasedMemory.h"

#include "support/EventLoop.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(ReleasedMemoryTest, ReturnsAskedOnManyThreadsAtOnceAllFinish)
{
    // Calls that come while a pass runs make the worker pass again; however they interleave,
    // the last pass ends with nothing owed, so the next call starts a worker of its own.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::thread> callers;
        for (int i = 0; i < 8; ++i)
            callers.emplace_back([] {
                for (int n = 0; n < 50; ++n)
                    ReleasedMemory::returnToSystem();
            });
        for (std::thread &caller : callers)
            caller.join();
        ASSERT_TRUE(waitUntil([] { return !ReleasedMemory::isReturning(); })) << round;
    }
}

} // namespace
