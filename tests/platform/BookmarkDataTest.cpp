#include "platform/BookmarkData.h"
#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(BookmarkDataTest, ResolvesTheSameFileAfterRenameAndNotAReplacement)
{
    TempTree tree;
    const QString path = tree.file("folder/a.txt", "a");
    const auto data = BookmarkData::create(path.toUtf8());
    ASSERT_TRUE(data);
    EXPECT_EQ(BookmarkData::resolve(*data), path.toUtf8());

    ASSERT_TRUE(QFile::rename(path, tree.path("folder/b.txt")));
    EXPECT_EQ(BookmarkData::resolve(*data), tree.path("folder/b.txt").toUtf8()) << "renamed in its folder";

    // A new file under the old name is another file: the renamed one is still found.
    tree.file("folder/a.txt", "new");
    EXPECT_EQ(BookmarkData::resolve(*data), tree.path("folder/b.txt").toUtf8());

    ASSERT_TRUE(QFile::rename(tree.path("folder/b.txt"), tree.path("elsewhere.txt")));
    ASSERT_TRUE(QFile::remove(tree.path("folder/a.txt")));
    EXPECT_FALSE(BookmarkData::resolve(*data)) << "moved out of its folder";
}

TEST(BookmarkDataTest, RefusesWhatIsNotARecord)
{
    TempTree tree;
    EXPECT_FALSE(BookmarkData::create(tree.path("missing").toUtf8()));
    EXPECT_FALSE(BookmarkData::create("relative/path"));
    const QByteArray bad[] = {QByteArray(), QByteArray("garbage"), QByteArray(3, '\0')};
    for (const QByteArray &data : bad)
        EXPECT_FALSE(BookmarkData::resolve(data));
    auto data = *BookmarkData::create(tree.file("x").toUtf8());
    data.append('!');
    EXPECT_FALSE(BookmarkData::resolve(data)) << "trailing bytes";
}

TEST(BookmarkDataTest, KeepsBytesThatAreNotUtf8)
{
    TempTree tree;
    const QByteArray path = tree.root().toUtf8() + "/caf\xe9";
    {
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const auto data = BookmarkData::create(path);
    ASSERT_TRUE(data);
    EXPECT_EQ(BookmarkData::resolve(*data), path);
}

} // namespace
