#include "platform/Log.h"

#include <gtest/gtest.h>

TEST(LogTest, FormatsComponentMessageAndFields)
{
    EXPECT_EQ(Log::format("DropDebug", "drop received", {{"types", 3}, {"files", 2}}),
              QStringLiteral("[DropDebug] drop received types=3 files=2"));
    EXPECT_EQ(Log::format("", "Copy failed: x"), QStringLiteral("Copy failed: x"));
}
