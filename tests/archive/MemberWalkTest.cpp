#include "archive/CleanArchiveManager.h"

#include "ArchiveTestSupport.h"
#include "support/TempTree.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ArchiveTestSupport;

namespace {

struct WalkCase
{
    const char *name;
    // Paths below the root: a trailing "/" makes a folder, "->" a link to a folder.
    QStringList tree;
    QStringList selection;
    bool clean;
    QList<QByteArray> members;
};

void build(TempTree &tree, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (entry.contains(QLatin1String("->"))) {
            const QStringList parts = entry.split(QStringLiteral("->"));
            tree.symlink(parts[0], tree.path(parts[1]));
        } else if (entry.endsWith(QLatin1Char('/'))) {
            tree.folder(entry);
        } else {
            tree.file(entry, "data");
        }
    }
}

QList<QByteArray> walk(const TempTree &tree, const QStringList &selection, bool clean, FileError &error)
{
    QList<QUrl> items;
    for (const QString &item : selection)
        items << QUrl::fromLocalFile(tree.path(item));
    return CleanArchiveManager().collectMemberPaths(items, clean, error);
}

} // namespace

TEST(MemberWalkTest, ListsWhatTheArchiveHolds)
{
    const WalkCase cases[] = {
        {"folder with contents, hidden files included", {"Photos/a.jpg", "Photos/.hidden", "Photos/sub/b.jpg"},
         {"Photos"}, false, {"Photos/", "Photos/.hidden", "Photos/a.jpg", "Photos/sub/", "Photos/sub/b.jpg"}},
        {"folder and a file in it are listed once", {"Photos/a.jpg", "report.pdf"},
         {"Photos", "Photos/a.jpg", "report.pdf"}, false, {"Photos/", "Photos/a.jpg", "report.pdf"}},
        {"a link to a folder is a member, never walked", {"target/inside", "link->target"}, {"link"}, false, {"link"}},
        {"plain keeps metadata", {"F/.DS_Store", "F/._x", "F/__MACOSX/y"}, {"F"}, false,
         {"F/", "F/.DS_Store", "F/._x", "F/__MACOSX/", "F/__MACOSX/y"}},
        {"clean leaves metadata out",
         {"F/.DS_Store", "F/._x", "F/__MACOSX/y", "F/.Spotlight-V100/s", "F/.Trashes/t", "F/.fseventsd/e",
          "F/.TemporaryItems/i", "F/keep"},
         {"F"}, true, {"F/", "F/keep"}},
        {"near misses stay", {"F/a._b", "F/DS_Store", "F/__macosx/z", "F/x.DS_Store"}, {"F"}, true,
         {"F/", "F/DS_Store", "F/__macosx/", "F/__macosx/z", "F/a._b", "F/x.DS_Store"}},
        {"a selected ._ folder is left out but its contents are walked", {"._dir/inner"}, {"._dir"}, true,
         {"._dir/inner"}},
        {"a selected __MACOSX folder leaves everything out", {"__MACOSX/inner"}, {"__MACOSX"}, true, {}},
        {"an excluded folder inside is not walked", {"F/._meta/inner"}, {"F"}, true, {"F/"}},
    };
    for (const WalkCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        build(tree, c.tree);
        FileError error;
        EXPECT_EQ(walk(tree, c.selection, c.clean, error), c.members);
        EXPECT_FALSE(error);
    }
}

TEST(MemberWalkTest, FifosAndSocketsAreNotListed)
{
    TempTree tree;
    tree.file(QStringLiteral("F/file"));
    ASSERT_EQ(::mkfifo(bytes(tree.path(QStringLiteral("F/pipe"))).constData(), 0600), 0);
    FileError error;
    EXPECT_EQ(walk(tree, {QStringLiteral("F")}, false, error), (QList<QByteArray>{"F/", "F/file"}));
    EXPECT_FALSE(error);
}

TEST(MemberWalkTest, AMissingItemFailsTheWalk)
{
    TempTree tree;
    tree.file(QStringLiteral("here"));
    FileError error;
    EXPECT_TRUE(walk(tree, {QStringLiteral("here"), QStringLiteral("gone")}, false, error).isEmpty());
    EXPECT_EQ(error.kind(), FileError::Kind::system);
    EXPECT_EQ(error.code(), ENOENT);
}

// A folder whose contents cannot be read would leave a silent gap in the archive.
TEST(MemberWalkTest, AnUnreadableFolderFailsTheWalk)
{
    TempTree tree;
    tree.file(QStringLiteral("F/locked/secret"));
    ASSERT_EQ(::chmod(bytes(tree.path(QStringLiteral("F/locked"))).constData(), 0), 0);
    openTraversal(tree.path(QStringLiteral("F")));
    ::chmod(bytes(tree.root()).constData(), 0755);
    ::chmod(bytes(tree.path(QStringLiteral("F"))).constData(), 0755);
    FileError error;
    {
        UnprivilegedScope nobody;
        EXPECT_TRUE(walk(tree, {QStringLiteral("F")}, false, error).isEmpty());
    }
    ::chmod(bytes(tree.path(QStringLiteral("F/locked"))).constData(), 0755);
    EXPECT_EQ(error.code(), EACCES);
}

TEST(MemberWalkTest, ItemsAtDifferentDepthsAreRelativeToTheirDeepestCommonFolder)
{
    TempTree tree;
    tree.file(QStringLiteral("top/A/deep/x.txt"));
    tree.file(QStringLiteral("top/B/y.txt"));
    const QList<QByteArray> items{bytes(tree.path(QStringLiteral("top/A/deep/x.txt"))),
                                  bytes(tree.path(QStringLiteral("top/B/y.txt")))};
    EXPECT_EQ(CleanArchiveManager::baseFolder(items), bytes(tree.path(QStringLiteral("top"))));
    FileError error;
    EXPECT_EQ(walk(tree, {QStringLiteral("top/A/deep/x.txt"), QStringLiteral("top/B/y.txt")}, false, error),
              (QList<QByteArray>{"A/deep/x.txt", "B/y.txt"}));
}

TEST(MemberWalkTest, SizesCountRegularFilesOnly)
{
    TempTree tree;
    tree.file(QStringLiteral("F/ten"), QByteArray(10, 'x'));
    tree.symlink(QStringLiteral("F/link"), tree.path(QStringLiteral("F/ten")));
    const auto sizes = CleanArchiveManager::memberByteSizes({"F/", "F/ten", "F/link", "F/gone"},
                                                            bytes(tree.root()));
    EXPECT_EQ(sizes.value("F/"), 0);
    EXPECT_EQ(sizes.value("F/ten"), 10);
    EXPECT_EQ(sizes.value("F/link"), 0);
    EXPECT_EQ(sizes.value("F/gone"), 0);
}
