#include "platform/NaturalTextOrder.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(NaturalTextOrderTest, EachThreadHasItsOwnCollator)
{
    QCollator *here = &NaturalTextOrder::collator();
    // A thread of its own (a pool task may run on the waiting thread), compared while it lives.
    bool ownCollator = false;
    bool sameOneEachTime = false;
    int order = 0;
    std::thread worker([&] {
        QCollator *there = &NaturalTextOrder::collator();
        ownCollator = there != here;
        sameOneEachTime = there == &NaturalTextOrder::collator();
        order = NaturalTextOrder::compare("file2", "file10");
    });
    worker.join();
    EXPECT_TRUE(ownCollator);
    EXPECT_TRUE(sameOneEachTime);
    EXPECT_LT(order, 0);
    EXPECT_EQ(here, &NaturalTextOrder::collator());
    EXPECT_LT(NaturalTextOrder::compare("file2", "file10"), 0);
    EXPECT_LT(NaturalTextOrder::compare("a", "B"), 0);
    EXPECT_EQ(NaturalTextOrder::compare("Name", "name"), 0);
}

} // namespace
