#include "fileops/ItemMover.h"
#include "fileops/ItemRemover.h"
#include "progress/DestinationSizeMeter.h"

#include "FileTestUtil.h"
#include "ScratchVolume.h"
#include "support/TempTree.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileTestUtil;

namespace {

TEST(ItemMoverTest, RenamesOnOneVolumeAndNeverReplaces)
{
    TempTree tree;
    tree.file(QStringLiteral("a/doc.txt"), "doc");
    tree.file(QStringLiteral("b/doc.txt"), "other");
    const ino_t inode = lstatOf(tree.path(QStringLiteral("a/doc.txt"))).st_ino;

    ItemMover mover;
    EXPECT_EQ(mover.move(QFile::encodeName(tree.path(QStringLiteral("a/doc.txt"))), QFile::encodeName(tree.path(QStringLiteral("b/doc.txt")))).code(), EEXIST);
    EXPECT_EQ(tree.read(QStringLiteral("b/doc.txt")), "other");
    EXPECT_EQ(tree.read(QStringLiteral("a/doc.txt")), "doc");

    ASSERT_FALSE(mover.move(QFile::encodeName(tree.path(QStringLiteral("a/doc.txt"))), QFile::encodeName(tree.path(QStringLiteral("b/new.txt")))));
    EXPECT_FALSE(mover.copiedAcrossVolumes());
    EXPECT_EQ(lstatOf(tree.path(QStringLiteral("b/new.txt"))).st_ino, inode);
    EXPECT_FALSE(exists(tree.path(QStringLiteral("a/doc.txt"))));

    tree.folder(QStringLiteral("a/sub/deeper"));
    EXPECT_EQ(mover.move(QFile::encodeName(tree.path(QStringLiteral("a"))), QFile::encodeName(tree.path(QStringLiteral("a/sub/deeper/a")))).kind(),
              FileError::Kind::intoItself);
    EXPECT_TRUE(exists(tree.path(QStringLiteral("a/sub"))));
}

TEST(ItemMoverTest, MovesAcrossVolumesByCopyThenRemovesTheSource)
{
    ScratchVolume volume(16 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    TempTree tree;
    tree.file(QStringLiteral("folder/a.txt"), "alpha");
    tree.file(QStringLiteral("folder/sub/b.bin"), QByteArray(300000, 'b'));
    tree.symlink(QStringLiteral("folder/link"), QStringLiteral("/"));
    setMode(tree.path(QStringLiteral("folder/a.txt")), 0600);
    ASSERT_TRUE(setAttribute(tree.path(QStringLiteral("folder/a.txt")), "user.tag", "blue"));
    setModified(tree.path(QStringLiteral("folder/sub")), 1000000000, 42);

    ItemMover mover;
    const QString target = volume.path() + QStringLiteral("/folder");
    const FileError error = mover.move(QFile::encodeName(tree.path(QStringLiteral("folder"))), QFile::encodeName(target));
    ASSERT_FALSE(error) << error.description().toStdString();
    EXPECT_TRUE(mover.copiedAcrossVolumes());
    EXPECT_FALSE(exists(tree.path(QStringLiteral("folder"))));
    EXPECT_EQ(readFile(target + QStringLiteral("/a.txt")), "alpha");
    EXPECT_EQ(readFile(target + QStringLiteral("/sub/b.bin")), QByteArray(300000, 'b'));
    EXPECT_EQ(readLink(target + QStringLiteral("/link")), "/");
    EXPECT_EQ(modeOf(target + QStringLiteral("/a.txt")), 0600u);
    EXPECT_EQ(attribute(target + QStringLiteral("/a.txt"), "user.tag"), "blue");
    EXPECT_EQ(lstatOf(target + QStringLiteral("/sub")).st_mtim.tv_nsec, 42);
}

TEST(ItemMoverTest, AFailedOrCancelledMoveAcrossVolumesKeepsTheSourceAndLeavesNoPartialItem)
{
    ScratchVolume volume(3 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    TempTree tree;
    tree.file(QStringLiteral("folder/small"), "s");
    writePattern(tree.path(QStringLiteral("folder/large")), 6 * DataCopier::chunkSize);
    const QByteArray large = readFile(tree.path(QStringLiteral("folder/large")));

    struct Case { const char *name; DataCopier::CancelCheck cancel; bool cancelled; };
    int checks = 0;
    for (const Case &c : {Case{"disk full", {}, false},
                          Case{"cancelled", [&] { return ++checks > 4; }, true}}) {
        ItemMover mover(c.cancel);
        const FileError error = mover.move(QFile::encodeName(tree.path(QStringLiteral("folder"))), QFile::encodeName(volume.path() + QStringLiteral("/folder")));
        EXPECT_TRUE(error) << c.name;
        EXPECT_EQ(error.isCancelled(), c.cancelled) << c.name;
        if (!c.cancelled) {
            EXPECT_EQ(error.code(), ENOSPC);
        }
        EXPECT_FALSE(mover.destinationComplete());
        EXPECT_FALSE(exists(volume.path() + QStringLiteral("/folder"))) << c.name << ": partial target left";
        EXPECT_EQ(readFile(tree.path(QStringLiteral("folder/large"))), large) << c.name;
        EXPECT_EQ(tree.read(QStringLiteral("folder/small")), "s");
    }
}

// A file cut short by another program while a move copies it to another volume: the move fails
// as changed, keeps its source (with what the other program left) and leaves nothing at the
// destination, for the file itself and for a folder that holds it.
TEST(ItemMoverTest, AFileChangedWhileItIsMovedAcrossVolumesStaysAndNothingArrives)
{
    ScratchVolume volume(16 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    for (const bool inFolder : {false, true}) {
        TempTree tree;
        const QString item = tree.path(QStringLiteral("item"));
        const QString file = inFolder ? tree.path(QStringLiteral("item/large")) : item;
        if (inFolder)
            tree.file(QStringLiteral("item/small"), "s");
        writePattern(file, 8 * DataCopier::chunkSize);

        // The check before a chunk, once a chunk of the large file has arrived: between two chunks.
        const QString target = volume.path(QStringLiteral("item"));
        std::atomic<bool> cut = false;
        ItemMover mover([&] {
            if (!cut && DestinationSizeMeter::measure(QFile::encodeName(target), inFolder) >= qint64(DataCopier::chunkSize)) {
                EXPECT_EQ(::truncate(QFile::encodeName(file).constData(), 10000), 0);
                cut = true;
            }
            return false;
        });
        const FileError error = mover.move(QFile::encodeName(item), QFile::encodeName(target));
        EXPECT_TRUE(cut) << inFolder << ": the file was cut while it was copied";
        EXPECT_TRUE(mover.copiedAcrossVolumes());
        EXPECT_EQ(error.kind(), FileError::Kind::changed) << inFolder << ": " << error.description().toStdString();
        EXPECT_FALSE(mover.destinationComplete());
        EXPECT_EQ(QDir(volume.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
            << inFolder << ": nothing arrives";
        EXPECT_EQ(lstatOf(file).st_size, 10000) << inFolder << ": the source stays as the other program left it";
        if (inFolder) {
            EXPECT_EQ(tree.read(QStringLiteral("item/small")), "s");
        }
    }
}

TEST(ItemMoverTest, SourceRemovalTakesOnlyWhatWasCopiedUnchanged)
{
    TempTree tree;
    tree.file(QStringLiteral("src/keep-same"), "1");
    tree.file(QStringLiteral("src/edited"), "2");
    tree.file(QStringLiteral("src/sub/x"), "3");
    DataCopier copier({{}, true});
    ASSERT_FALSE(copier.copy(QFile::encodeName(tree.path(QStringLiteral("src"))), QFile::encodeName(tree.path(QStringLiteral("copy")))));

    tree.file(QStringLiteral("src/sub/arrived-later"), "new");
    setModified(tree.path(QStringLiteral("src/edited")), 12345, 6);

    const FileError error = ItemRemover::removeCopiedSource(QFile::encodeName(tree.path(QStringLiteral("src"))), copier.copiedEntries());
    EXPECT_EQ(error.kind(), FileError::Kind::changed);
    EXPECT_FALSE(exists(tree.path(QStringLiteral("src/keep-same"))));
    EXPECT_FALSE(exists(tree.path(QStringLiteral("src/sub/x"))));
    EXPECT_EQ(tree.read(QStringLiteral("src/edited")), "2");
    EXPECT_EQ(tree.read(QStringLiteral("src/sub/arrived-later")), "new");
}

// A drop box (mode 0733) takes new items but cannot be listed: the flush after the copy must
// not need to read it, and a complete copy stays.
TEST(ItemMoverTest, AMoveAcrossVolumesIntoAFolderThatCannotBeReadCompletes)
{
    ScratchVolume volume(4 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    TempTree tree;
    tree.file(QStringLiteral("src/doc.txt"), "doc");
    setMode(tree.path(QStringLiteral("src/doc.txt")), 0644);
    tree.symlink(QStringLiteral("src/link"), QStringLiteral("doc.txt"));
    tree.folder(QStringLiteral("src/folder"));
    setMode(tree.path(QStringLiteral("src/folder")), 0755);
    setMode(tree.path(QStringLiteral("src")), 0777);
    openTraversal(tree.path(QStringLiteral("src")));
    const QString dropBox = volume.path(QStringLiteral("drop"));
    ASSERT_TRUE(QDir().mkdir(dropBox));
    setMode(dropBox, 0733);
    openTraversal(volume.path());

    UnprivilegedScope unprivileged;
    if (::access(QFile::encodeName(dropBox).constData(), R_OK) == 0)
        GTEST_SKIP() << "permissions are not enforced for this user";
    // A file and a folder can be opened themselves; a link cannot.
    for (const char *name : {"doc.txt", "folder", "link"}) {
        const QString source = tree.path(QStringLiteral("src/") + QLatin1String(name));
        const QString target = dropBox + QLatin1Char('/') + QLatin1String(name);
        ItemMover mover;
        const FileError error = mover.move(QFile::encodeName(source), QFile::encodeName(target));
        EXPECT_FALSE(error) << name << ": " << error.description().toStdString();
        EXPECT_TRUE(mover.copiedAcrossVolumes()) << name;
        EXPECT_TRUE(exists(target)) << name << ": the complete copy stays";
        EXPECT_FALSE(exists(source)) << name;
    }
    EXPECT_EQ(readFile(dropBox + QStringLiteral("/doc.txt")), "doc");
    EXPECT_EQ(readLink(dropBox + QStringLiteral("/link")), "doc.txt");
}

} // namespace
