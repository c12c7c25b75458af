#include "platform/FilePath.h"

#include <gtest/gtest.h>

namespace {

TEST(FilePathTest, InsideMeansEqualOrBelowByWholeComponents)
{
    struct Case
    {
        const char *path;
        const char *folder;
        bool inside;
    };
    const Case cases[] = {
        {"/data/DropZone", "/data/DropZone", true},
        {"/data/DropZone/a.txt", "/data/DropZone", true},
        {"/data/DropZone/sub/b", "/data/DropZone/", true},
        {"/data/DropZone2", "/data/DropZone", false},
        {"/data/DropZone2/a.txt", "/data/DropZone", false},
        {"/data/Drop", "/data/DropZone", false},
        {"/data/DropZone/../other", "/data/DropZone", false},
        {"/anything", "/", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilePath::isSameOrInside(QByteArray(c.path), QByteArray(c.folder)), c.inside)
            << c.path << " in " << c.folder;
}

TEST(FilePathTest, BytesSurviveTheTripThroughAUrl)
{
    const QByteArray raw("/tmp/a\xff" "b/\xc3\xa4 x%.txt");
    const QUrl url = FilePath::toUrl(raw);
    EXPECT_EQ(FilePath::fromUrl(url), raw);
    // Valid UTF-8 paths give the same URL as Qt's own conversion, so URLs compare equal.
    EXPECT_EQ(FilePath::toUrl(QString("/tmp/ä x%.txt").toUtf8()), QUrl::fromLocalFile("/tmp/ä x%.txt"));
}

TEST(FilePathTest, StandardizingResolvesDotsAndSlashesAndKeepsStandardPaths)
{
    struct Case
    {
        const char *path;
        const char *standard;
    };
    const Case cases[] = {
        {"/a/./b/../c//", "/a/c"}, {"/..", "/"}, {"/", "/"}, {"//", "/"}, {"/a/b", "/a/b"},
        {"/a/b/", "/a/b"}, {"/a//b", "/a/b"}, {"/a/.", "/a"}, {"/a/..", "/"}, {"/.a/..b/...", "/.a/..b/..."},
        {"a/b", "a/b"}, {"./a", "a"}, {"a/../..", ".."}, {".", "."}, {"a/..", "."}, {"/a\xff/b", "/a\xff/b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilePath::standardized(QByteArray(c.path)), QByteArray(c.standard)) << c.path;
}

} // namespace
