#include "model/AppNotification.h"

#include <QSet>
#include <gtest/gtest.h>

// Observers and posters in different subsystems meet only through these strings, so each must be
// exactly its own name and none may repeat.
TEST(AppNotificationTest, ThirtyThreeDistinctUnprefixedNames)
{
    EXPECT_EQ(AppNotification::all.size(), 33);
    EXPECT_EQ(QSet<QString>(AppNotification::all.begin(), AppNotification::all.end()).size(), 33);
    EXPECT_EQ(AppNotification::directoryChanged, QStringLiteral("directoryChanged"));
    EXPECT_EQ(AppNotification::iconDisplaySizeChanged, QStringLiteral("iconDisplaySizeChanged"));
    EXPECT_EQ(AppNotification::tagsChanged, QStringLiteral("tagsChanged"));
}
