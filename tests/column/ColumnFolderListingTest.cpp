#include "column/ColumnFolderListing.h"

#include "platform/FilePath.h"
#include "progress/FileOperationProgressTracker.h"

#include "support/FakeTime.h"
#include "support/TempTree.h"
#include "support/Unprivileged.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

class ColumnFolderListingTest : public testing::Test
{
protected:
    TempTree tree;
    FakeTime time;
    FileOperationProgressTracker tracker{time, time};

    QStringList list(const QString &relative, bool showHidden = false)
    {
        const QUrl folder = QUrl::fromLocalFile(relative.isEmpty() ? tree.root() : tree.path(relative));
        const FolderListing listing{FilePath::standardizedUrl(folder), showHidden, std::nullopt,
                                    DropZoneFolder::standard(), tracker.activeDestinations()};
        QStringList names;
        for (const FileItemPtr &item : ColumnFolderListing::finish(listing, ColumnFolderListing::run(listing), tracker))
            names << item->name() + (item->isInProgress() ? "*" : "");
        return names;
    }

    void startCopyInto(const QString &destination)
    {
        auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
            QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(1, Progress::Unit::Items),
            {QUrl::fromLocalFile(QStringLiteral("/src/x"))}, {QStringLiteral("x")}, QStringLiteral("dest"),
            time.now(), std::nullopt, std::nullopt});
        tracker.registerOperation(info);
        tracker.registerDestination(QFile::encodeName(destination + ".part"), info->id, 10, false, QFile::encodeName(destination));
    }
};

TEST_F(ColumnFolderListingTest, FoldersFirstThenNamesInNaturalOrder)
{
    for (const char *name : {"b", "a", "file10", "file9"})
        tree.file(QString::fromLatin1(name));
    tree.folder(QStringLiteral("A folder"));
    tree.folder(QStringLiteral("Z.app"));
    tree.symlink(QStringLiteral("to folder"), tree.path(QStringLiteral("A folder")));
    tree.symlink(QStringLiteral("to package"), tree.path(QStringLiteral("Z.app")));
    EXPECT_EQ(list({}), (QStringList{"A folder", "to folder", "a", "b", "file9", "file10", "to package", "Z.app"}));
}

TEST_F(ColumnFolderListingTest, HiddenEntriesOnlyWhenShown)
{
    tree.file(QStringLiteral("visible"));
    tree.file(QStringLiteral(".secret"));
    EXPECT_EQ(list({}), QStringList{"visible"});
    EXPECT_EQ(list({}, true), (QStringList{".secret", "visible"}));
}

TEST_F(ColumnFolderListingTest, InFlightItemsShowAsPlaceholdersUntilTheyExist)
{
    tree.file(QStringLiteral("in/a.txt"));
    startCopyInto(tree.path(QStringLiteral("in/copy.txt")));
    EXPECT_EQ(list(QStringLiteral("in")), (QStringList{"a.txt", "copy.txt*"}));
    tree.file(QStringLiteral("in/copy.txt"));
    EXPECT_EQ(list(QStringLiteral("in")), (QStringList{"a.txt", "copy.txt"}));
}

TEST_F(ColumnFolderListingTest, AnUnreadableOrMissingFolderListsAsEmptyWithoutPlaceholders)
{
    tree.file(QStringLiteral("locked/a.txt"));
    startCopyInto(tree.path(QStringLiteral("locked/copy.txt")));
    startCopyInto(tree.path(QStringLiteral("missing/copy.txt")));
    EXPECT_TRUE(list(QStringLiteral("missing")).isEmpty());
    openTraversal(tree.path(QStringLiteral("locked")));
    ::chmod(QFile::encodeName(tree.path(QStringLiteral("locked"))).constData(), 0111);
    QStringList listed;
    {
        UnprivilegedScope unprivileged;
        if (::access(QFile::encodeName(tree.path(QStringLiteral("locked"))).constData(), R_OK) == 0)
            GTEST_SKIP() << "permissions are not enforced for this user";
        listed = list(QStringLiteral("locked"));
    }
    ::chmod(QFile::encodeName(tree.path(QStringLiteral("locked"))).constData(), 0755);
    EXPECT_TRUE(listed.isEmpty()) << listed.join(",").toStdString();
}

} // namespace
