#include "platform/UndoStash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(UndoStashTest, EveryItemGetsAFolderOfItsOwnNamedByAnUpperCaseUuid)
{
    int error = 0;
    const QString first = QFile::decodeName(UndoStash::makeItemPath(QFile::encodeName(QStringLiteral("report.pdf")), &error));
    const QString second = QFile::decodeName(UndoStash::makeItemPath(QFile::encodeName(QStringLiteral("report.pdf")), &error));

    ASSERT_FALSE(first.isEmpty()) << error;
    EXPECT_EQ(UndoStash::directory(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                  + QStringLiteral("/Vellumarch/Undo Stash"));
    const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const QString &path : {first, second}) {
        const QFileInfo folder(QFileInfo(path).path());
        EXPECT_TRUE(folder.isDir());
        EXPECT_EQ(folder.path(), UndoStash::directory());
        EXPECT_TRUE(uuid.match(folder.fileName()).hasMatch()) << folder.fileName().toStdString();
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("report.pdf"));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_NE(first, second);
}

TEST(UndoStashTest, ParentFolderIsMadeAgainWhenMissing)
{
    int error = 0;
    const QString item = QFile::decodeName(UndoStash::makeItemPath(QFile::encodeName(QStringLiteral("x")), &error));
    ASSERT_TRUE(QDir(QFileInfo(item).path()).removeRecursively());
    EXPECT_EQ(UndoStash::makeParentFolder(QFile::encodeName(item)), 0);
    EXPECT_TRUE(QFileInfo(QFileInfo(item).path()).isDir());
}
