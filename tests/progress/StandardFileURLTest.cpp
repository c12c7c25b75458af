#include "progress/StandardFileURL.h"

#include <gtest/gtest.h>

namespace {

TEST(StandardFileURLTest, ParentFolderOfEveryPath)
{
    const struct
    {
        const char *path;
        const char *parent;
    } cases[] = {
        {"/", "/"}, {"/a", "/"}, {"/a/b/", "/a"}, {"/a/./b/../c", "/a"}, {"/a/b/..", "/"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StandardFileURL::parentFolderPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.parent)) << c.path;
        EXPECT_EQ(StandardFileURL::parentFolder(QUrl::fromLocalFile(QString::fromUtf8(c.path))),
                  QUrl::fromLocalFile(QString::fromUtf8(c.parent)))
            << c.path;
    }
}

} // namespace
