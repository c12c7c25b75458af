#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

// The harness must keep every test away from the real user's folders.
TEST(TestEnvironmentTest, UserFoldersPointIntoThePrivateRoot)
{
    const QString root = TestEnvironment::root();
    ASSERT_FALSE(root.isEmpty());
    const QStandardPaths::StandardLocation locations[] = {
        QStandardPaths::HomeLocation, QStandardPaths::GenericConfigLocation,
        QStandardPaths::GenericDataLocation, QStandardPaths::GenericCacheLocation,
        QStandardPaths::RuntimeLocation, QStandardPaths::TempLocation};
    for (auto location : locations)
        EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(root + "/"))
            << QStandardPaths::writableLocation(location).toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(qgetenv("XDG_RUNTIME_DIR").constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
