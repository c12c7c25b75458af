#include "commands/NewFileCreator.h"

#include "fileops/NameConflicts.h"
#include "platform/FilePath.h"

#include "support/ScratchVolume.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

TEST(NewFileCreatorTest, NamesFromTemplateExtensions)
{
    struct Case { QString extension; QString name; };
    const Case cases[] = {
        {"txt", "untitled.txt"},     {" .md. ", "untitled.md"},   {"\n..md\t", "untitled.md"},
        {"", "untitled"},            {" . . ", "untitled"},     {"...", "untitled"},
        {"tar.gz", "untitled.tar.gz"}, {"my ext", "untitled.my ext"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NewFileCreator::fileName(QStringLiteral("untitled"), c.extension), c.name) << c.extension.toStdString();
}

TEST(NewFileCreatorTest, AFileIsMadeWithItsContentAtTheFirstFreeName)
{
    TempTree tree;
    const QUrl folder = QUrl::fromLocalFile(tree.root());
    const NewFileCreator::Result first = NewFileCreator::create(folder, QStringLiteral("untitled.txt"), "hello");
    ASSERT_TRUE(first.url) << first.errorMessage.toStdString();
    EXPECT_EQ(*first.url, QUrl::fromLocalFile(tree.path(QStringLiteral("untitled.txt"))));
    EXPECT_EQ(tree.read(QStringLiteral("untitled.txt")), QByteArray("hello"));

    const NewFileCreator::Result second = NewFileCreator::create(folder, QStringLiteral("untitled.txt"), "");
    ASSERT_TRUE(second.url);
    EXPECT_EQ(*second.url, QUrl::fromLocalFile(tree.path(QStringLiteral("untitled 1.txt"))));
    EXPECT_EQ(tree.read(QStringLiteral("untitled.txt")), QByteArray("hello")) << "the first file is left alone";
}

TEST(NewFileCreatorTest, ANameTakenAfterTheFreeNameCheckIsNeverReplaced)
{
    TempTree tree;
    const QUrl wanted = QUrl::fromLocalFile(tree.path(QStringLiteral("untitled.txt")));
    // Another program creates the chosen name between the check and the creation.
    int tries = 0;
    QUrl made;
    const FileError error = NameConflicts::createAtFreeName(
        wanted,
        [&](const QByteArray &path) {
            if (tries++ == 0) {
                QFile other(QFile::decodeName(path));
                EXPECT_TRUE(other.open(QIODevice::WriteOnly));
                other.write("theirs");
            }
            return NewFileCreator::createExclusive(path, "ours");
        },
        &made);
    EXPECT_FALSE(error);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(tree.read(QStringLiteral("untitled.txt")), QByteArray("theirs"));
    EXPECT_EQ(made, QUrl::fromLocalFile(tree.path(QStringLiteral("untitled 1.txt"))));
    EXPECT_EQ(tree.read(QStringLiteral("untitled 1.txt")), QByteArray("ours"));

    // A link in the way is not followed.
    tree.symlink(QStringLiteral("link"), tree.path(QStringLiteral("target")));
    EXPECT_EQ(NewFileCreator::createExclusive(QFile::encodeName(tree.path(QStringLiteral("link"))), "x"), EEXIST);
    EXPECT_FALSE(tree.exists(QStringLiteral("target")));
}

TEST(NewFileCreatorTest, NamesThatCannotNameOneItemAreRefused)
{
    TempTree tree;
    const QUrl folder = QUrl::fromLocalFile(tree.root());
    for (const QString &name : {QStringLiteral("untitled.a/b"), QStringLiteral("untitled.a") + QChar(0), QStringLiteral("..")}) {
        const NewFileCreator::Result result = NewFileCreator::create(folder, name, "x");
        EXPECT_FALSE(result.url);
        EXPECT_FALSE(result.errorMessage.isEmpty());
    }
    EXPECT_TRUE(QDir(tree.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(NewFileCreatorTest, AFullDiskLeavesNoPartialFile)
{
    ScratchVolume volume(64 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    const NewFileCreator::Result result =
        NewFileCreator::create(QUrl::fromLocalFile(volume.path()), QStringLiteral("big.txt"), QByteArray(1024 * 1024, 'x'));
    EXPECT_FALSE(result.url);
    EXPECT_FALSE(result.errorMessage.isEmpty());
    EXPECT_FALSE(QFile::exists(volume.path(QStringLiteral("big.txt"))));
}

TEST(NewFileCreatorTest, AReadOnlyVolumeFailsWithItsMessage)
{
    ScratchVolume volume;
    REQUIRE_SCRATCH_VOLUME(volume);
    ASSERT_TRUE(volume.makeReadOnly());
    const NewFileCreator::Result result =
        NewFileCreator::create(QUrl::fromLocalFile(volume.path()), QStringLiteral("untitled.txt"), "x");
    EXPECT_FALSE(result.url);
    EXPECT_FALSE(result.errorMessage.isEmpty());
    EXPECT_EQ(result.attempted, QUrl::fromLocalFile(volume.path(QStringLiteral("untitled.txt"))));
}

} // namespace
