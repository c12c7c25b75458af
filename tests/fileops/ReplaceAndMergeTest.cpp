#include "fileops/FolderMerger.h"
#include "fileops/ItemReplacer.h"
#include "fileops/RecoverableRemoval.h"
#include "platform/Trash.h"
#include "platform/UndoStash.h"

#include "FileTestUtil.h"
#include "ScratchVolume.h"
#include "SharedStateReset.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace FileTestUtil;

namespace {

QStringList trashedNames()
{
    return QDir(Trash::homeTrashFolder() + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Each case starts from and leaves an empty Trash and undo stash.
class EmptyTrashFixture : public testing::Test
{
protected:
    EmptyTrashFixture() { forgetTrashStashAndProgress(); }
    ~EmptyTrashFixture() override { forgetTrashStashAndProgress(); }
};

class TrashTest : public EmptyTrashFixture {};
class RecoverableRemovalTest : public EmptyTrashFixture {};
class ItemReplacerTest : public EmptyTrashFixture {};
class FolderMergerTest : public EmptyTrashFixture {};

TEST_F(TrashTest, TrashedItemKeepsItsDataAndARecordWrittenFirst)
{
    TempTree tree;
    const QString item = tree.file(QStringLiteral("work/notes.txt"), "keep me");
    const Trash::Outcome first = Trash::moveToTrash(QFile::encodeName(item));
    ASSERT_TRUE(first.trashedPath) << first.errorNumber;
    tree.file(QStringLiteral("work/notes.txt"), "second");
    const Trash::Outcome second = Trash::moveToTrash(QFile::encodeName(item));
    ASSERT_TRUE(second.trashedPath);
    EXPECT_NE(*first.trashedPath, *second.trashedPath);
    EXPECT_EQ(readFile(*first.trashedPath), "keep me");
    const QString info = QString::fromUtf8(readFile(Trash::homeTrashFolder() + QStringLiteral("/info/notes.txt.trashinfo")));
    EXPECT_TRUE(info.startsWith(QStringLiteral("[Trash Info]\nPath=") + QString::fromLatin1(QUrl::toPercentEncoding(item, "/"))));
    EXPECT_TRUE(info.contains(QStringLiteral("\nDeletionDate=")));
}

TEST_F(RecoverableRemovalTest, AnItemOnANetworkVolumeGoesIntoThePrivateUndoStashNotATrash)
{
    TempTree tree;
    const QString item = tree.file(QStringLiteral("report.pdf"), "data");
    QByteArray storedPath;
    RecoverableRemoval::Place place = RecoverableRemoval::Place::trash;
    const auto network = [](const QByteArray &) { return std::optional<bool>(false); };
    ASSERT_FALSE(bool(RecoverableRemoval::putAway(QFile::encodeName(item), &storedPath, {}, &place, network)));
    const QString stored = QFile::decodeName(storedPath);

    EXPECT_EQ(place, RecoverableRemoval::Place::undoStash);
    EXPECT_FALSE(exists(item));
    EXPECT_EQ(readFile(stored), "data");
    EXPECT_EQ(QFileInfo(stored).fileName(), QStringLiteral("report.pdf"));
    EXPECT_TRUE(trashedNames().isEmpty());
    for (const QString &folder : {QFileInfo(stored).path(), UndoStash::directory()}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder.toStdString();
    }
}

TEST_F(ItemReplacerTest, ReplaceSwapsInTheNewItemAndTrashesTheOldOne)
{
    TempTree tree;
    tree.file(QStringLiteral("src/report.txt"), "new");
    tree.file(QStringLiteral("src/moved.txt"), "moved");
    tree.file(QStringLiteral("dst/report.txt"), "old");
    tree.file(QStringLiteral("dst/moved.txt"), "old moved");

    ItemReplacer replacer;
    ASSERT_FALSE(replacer.replaceWithCopy(QFile::encodeName(tree.path(QStringLiteral("src/report.txt"))), QFile::encodeName(tree.path(QStringLiteral("dst/report.txt")))));
    EXPECT_EQ(tree.read(QStringLiteral("dst/report.txt")), "new");
    EXPECT_EQ(readFile(QFile::decodeName(replacer.putAwayPath())), "old");
    ASSERT_FALSE(replacer.replaceWithMove(QFile::encodeName(tree.path(QStringLiteral("src/moved.txt"))), QFile::encodeName(tree.path(QStringLiteral("dst/moved.txt")))));
    EXPECT_EQ(tree.read(QStringLiteral("dst/moved.txt")), "moved");
    EXPECT_FALSE(exists(tree.path(QStringLiteral("src/moved.txt"))));
    EXPECT_EQ(trashedNames().size(), 2);
    EXPECT_EQ(QDir(tree.path(QStringLiteral("dst"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2)
        << "no temporary item left behind";
}

TEST_F(ItemReplacerTest, AFailedTransferLeavesTheOldItemInPlace)
{
    ScratchVolume volume(2 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    TempTree tree;
    writePattern(tree.path(QStringLiteral("big.bin")), 4 * 1024 * 1024);
    const QString old = volume.path() + QStringLiteral("/big.bin");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the old one");
    f.close();

    ItemReplacer replacer;
    for (const bool move : {false, true}) {
        const FileError error = move ? replacer.replaceWithMove(QFile::encodeName(tree.path(QStringLiteral("big.bin"))), QFile::encodeName(old))
                                     : replacer.replaceWithCopy(QFile::encodeName(tree.path(QStringLiteral("big.bin"))), QFile::encodeName(old));
        EXPECT_EQ(error.code(), ENOSPC) << move;
        // The error names the item being replaced, never the temporary name it was written under.
        EXPECT_EQ(error.path(), old) << move;
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("big.bin"))) << move;
        EXPECT_EQ(readFile(old), "the old one");
    }
    EXPECT_TRUE(exists(tree.path(QStringLiteral("big.bin"))));
    EXPECT_EQ(QDir(volume.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("big.bin")});
}

// The temporary name has one length whatever the name it stands in for, so names up to the
// file system's limit of 255 bytes are replaced too.
TEST_F(ItemReplacerTest, NamesOfAnyLengthAreReplaced)
{
    TempTree tree;
    const QString longName = QString(246, QLatin1Char('n')) + QStringLiteral(".txt");
    ASSERT_EQ(QFile::encodeName(longName).size(), 250);
    for (const QString &name : {QStringLiteral("short.txt"), longName}) {
        for (const bool move : {false, true}) {
            const QString source = tree.file(QStringLiteral("src/") + name, "new");
            const QString destination = tree.file(QStringLiteral("dst/") + name, "old");
            ItemReplacer replacer;
            const FileError error = move ? replacer.replaceWithMove(QFile::encodeName(source), QFile::encodeName(destination))
                                         : replacer.replaceWithCopy(QFile::encodeName(source), QFile::encodeName(destination));
            ASSERT_FALSE(error) << name.size() << " " << move << " " << error.description().toStdString();
            EXPECT_EQ(readFile(destination), "new");
            EXPECT_EQ(readFile(QFile::decodeName(replacer.putAwayPath())), "old");
            EXPECT_TRUE(QDir(tree.path(QStringLiteral("dst"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).contains(name));
            EXPECT_TRUE(QDir(tree.path(QStringLiteral("dst"))).entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
                << "no temporary item left behind";
        }
    }
}

TEST_F(FolderMergerTest, ASpecialFileIsLeftOutAndTheMergeGoesOn)
{
    TempTree tree;
    tree.file(QStringLiteral("src/a.txt"), "new a");
    tree.file(QStringLiteral("src/sub/b.txt"), "b");
    tree.file(QStringLiteral("src/z.txt"), "z");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("src/pipe"))).constData(), 0644), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("src/sub/pipe"))).constData(), 0644), 0);
    tree.file(QStringLiteral("dst/a.txt"), "old a");
    tree.file(QStringLiteral("dst/pipe"), "a file where the source has a FIFO");

    FolderMerger merger({}, {});
    const FileError error = merger.mergeCopy(QFile::encodeName(tree.path(QStringLiteral("src"))), QFile::encodeName(tree.path(QStringLiteral("dst"))));
    ASSERT_FALSE(error) << error.description().toStdString();
    EXPECT_EQ(tree.read(QStringLiteral("dst/a.txt")), "new a");
    EXPECT_EQ(tree.read(QStringLiteral("dst/sub/b.txt")), "b");
    EXPECT_EQ(tree.read(QStringLiteral("dst/z.txt")), "z");
    EXPECT_EQ(tree.read(QStringLiteral("dst/pipe")), "a file where the source has a FIFO");
    EXPECT_FALSE(exists(tree.path(QStringLiteral("dst/sub/pipe"))));
    QStringList refused;
    for (const DataCopier::Refusal &refusal : merger.refused()) {
        EXPECT_EQ(refusal.error.kind(), FileError::Kind::specialFile);
        refused << QDir(tree.root()).relativeFilePath(QFile::decodeName(refusal.source)) + QStringLiteral(" -> ")
                       + QDir(tree.root()).relativeFilePath(QFile::decodeName(refusal.target));
    }
    refused.sort();
    EXPECT_EQ(refused, (QStringList{QStringLiteral("src/pipe -> dst/pipe"), QStringLiteral("src/sub/pipe -> dst/sub/pipe")}));
}

TEST_F(FolderMergerTest, MergesFoldersReplacesFilesAndAsksWhenKindsClash)
{
    TempTree tree;
    tree.file(QStringLiteral("src/new.txt"), "n");
    tree.file(QStringLiteral("src/same.txt"), "from source");
    tree.file(QStringLiteral("src/sub/inner.txt"), "i");
    tree.file(QStringLiteral("src/clash/inside.txt"), "folder in source");
    tree.file(QStringLiteral("dst/same.txt"), "from destination");
    tree.file(QStringLiteral("dst/sub/existing.txt"), "e");
    tree.file(QStringLiteral("dst/clash"), "a file in the destination");
    tree.file(QStringLiteral("dst/untouched.txt"), "u");

    for (const ConflictResolution answer : {ConflictResolution::cancel, ConflictResolution::keepBoth}) {
        TempTree copyTree;
        QList<ConflictInfo> asked;
        FolderMerger merger({}, [&](const ConflictInfo &c) { asked << c; return answer; });
        QDir().mkpath(copyTree.path(QStringLiteral("dst")));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), tree.path(QStringLiteral("dst")), copyTree.root()});
        const FileError error = merger.mergeCopy(QFile::encodeName(tree.path(QStringLiteral("src"))), QFile::encodeName(copyTree.path(QStringLiteral("dst"))));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_FALSE(asked[0].isDirectory) << "a kind clash offers no merge";
        EXPECT_EQ(copyTree.read(QStringLiteral("dst/clash")), "a file in the destination") << "never removed without asking";
        if (answer == ConflictResolution::cancel) {
            EXPECT_TRUE(error.isCancelled());
            continue;
        }
        ASSERT_FALSE(error) << error.description().toStdString();
        EXPECT_EQ(copyTree.read(QStringLiteral("dst/clash 1/inside.txt")), "folder in source");
        EXPECT_EQ(copyTree.read(QStringLiteral("dst/same.txt")), "from source");
        EXPECT_EQ(copyTree.read(QStringLiteral("dst/sub/existing.txt")), "e");
        EXPECT_EQ(copyTree.read(QStringLiteral("dst/sub/inner.txt")), "i");
        EXPECT_EQ(copyTree.read(QStringLiteral("dst/untouched.txt")), "u");
        EXPECT_TRUE(trashedNames().contains(QStringLiteral("same.txt"))) << "the replaced file stays recoverable";
        EXPECT_FALSE(merger.created().contains(copyTree.path(QStringLiteral("dst/sub")))) << "pre-existing folders are not ours";
    }
}

TEST_F(FolderMergerTest, MergedMoveRecordsOnlyWhatItMovedAndRemovesTheEmptiedSource)
{
    TempTree tree;
    tree.file(QStringLiteral("src/a.txt"), "a");
    tree.file(QStringLiteral("src/sub/b.txt"), "b");
    tree.file(QStringLiteral("dst/sub/kept.txt"), "k");
    FolderMerger merger({}, {});
    ASSERT_FALSE(merger.mergeMove(QFile::encodeName(tree.path(QStringLiteral("src"))), QFile::encodeName(tree.path(QStringLiteral("dst")))));
    EXPECT_FALSE(exists(tree.path(QStringLiteral("src"))));
    QStringList moved;
    for (const auto &[from, to] : merger.moved())
        moved << QDir(tree.root()).relativeFilePath(from) + QStringLiteral(" -> ") + QDir(tree.root()).relativeFilePath(to);
    moved.sort();
    EXPECT_EQ(moved, (QStringList{QStringLiteral("src/a.txt -> dst/a.txt"), QStringLiteral("src/sub/b.txt -> dst/sub/b.txt")}));
}

} // namespace
