#include "dropzone/DropZoneRecords.h"

#include "dropzone/DropZoneManager.h"
#include "progress/FileOperationProgressTracker.h"

#include "support/TempTree.h"
#include "support/Unprivileged.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using FileEntry = DropZoneManager::FileEntry;
using Operation = DropZoneManager::FileOperation;

class DropZoneRecordsTest : public ::testing::Test
{
protected:
    DropZoneRecordsTest() { manager.ensureDropZoneFolder(); }

    QUrl zone(const QString &name) const { return QUrl::fromLocalFile(tree.path("zone/" + name)); }
    QUrl outside(const QString &name) const { return QUrl::fromLocalFile(tree.path("home/" + name)); }
    void record(const QString &name, const std::optional<QString> &origin)
    {
        manager.modifyMetadata([&](DropZoneManager::Metadata &m) {
            m.files.insert(name, FileEntry{origin, now, origin ? Operation::Move : Operation::Copy});
        });
    }
    std::optional<QString> originOf(const QString &name) const
    {
        const auto entry = manager.entryForFileName(name);
        return entry ? entry->originalPath : std::optional<QString>(QStringLiteral("<no entry>"));
    }
    // The record as stored on disk.
    QStringList storedNames() const
    {
        DropZoneManager reader(tree.path("zone"));
        reader.loadMetadata();
        return reader.metadata().files.keys();
    }

    TempTree tree;
    DropZoneManager manager{tree.path("zone")};
    QDateTime now = QDateTime::currentDateTimeUtc();
};

TEST_F(DropZoneRecordsTest, MovesInRecordWhereEachItemCameFromUnderTheNameItWasStoredUnder)
{
    record("a.txt", tree.path("elsewhere/a.txt"));
    QSignalSpy changes(&manager, &DropZoneManager::metadataChanged);
    // Keep both: the dropped a.txt was stored as "a 2.txt"; the older a.txt keeps its entry.
    DropZoneRecords::recordMoves(manager, {{outside("a.txt"), zone("a 2.txt"), {}}, {outside("b"), zone("b"), {}}}, now);
    EXPECT_EQ(originOf("a.txt"), tree.path("elsewhere/a.txt"));
    EXPECT_EQ(originOf("a 2.txt"), tree.path("home/a.txt"));
    EXPECT_EQ(originOf("b"), tree.path("home/b"));
    EXPECT_EQ(manager.entryForFileName("b")->operation, Operation::Move);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(storedNames(), (QStringList{"a 2.txt", "a.txt", "b"}));
}

TEST_F(DropZoneRecordsTest, AnItemMovedAgainWithinTheDropZoneKeepsItsOrigin)
{
    record("a.txt", tree.path("home/a.txt"));
    DropZoneRecords::recordMoves(manager, {{zone("a.txt"), zone("sub/a.txt"), {}}}, now);
    EXPECT_EQ(originOf("a.txt"), tree.path("home/a.txt"));
    // Moved again into the drop-zone folder under another name (keep both): the entry follows
    // and still names the first origin, never the place inside the drop zone.
    record("b.txt", tree.path("home/b.txt"));
    DropZoneRecords::recordMoves(manager, {{zone("b.txt"), zone("sub/b 2.txt"), {}}}, now);
    EXPECT_EQ(originOf("b 2.txt"), tree.path("home/b.txt"));
    EXPECT_EQ(originOf("b.txt"), QStringLiteral("<no entry>"));
    // An item of a subfolder has no entry of its own: it gets none made up from its place.
    DropZoneRecords::recordMoves(manager, {{zone("sub/c.txt"), zone("c.txt"), {}}}, now);
    EXPECT_EQ(originOf("c.txt"), QStringLiteral("<no entry>"));
}

TEST_F(DropZoneRecordsTest, CopiesAreRecordedWithoutOrigin)
{
    DropZoneRecords::recordCopies(manager, {zone("photo.png"), zone("photo 2.png")}, now);
    EXPECT_EQ(originOf("photo.png"), std::nullopt);
    EXPECT_EQ(manager.entryForFileName("photo 2.png")->operation, Operation::Copy);
    EXPECT_EQ(storedNames(), (QStringList{"photo 2.png", "photo.png"}));
}

TEST_F(DropZoneRecordsTest, OnlyItemsThatLeftTheDropZoneLoseTheirEntries)
{
    record("left", tree.path("home/left"));
    record("stayed", tree.path("home/stayed"));
    record("same", tree.path("home/same")); // an item of that name in a subfolder left, not this one
    DropZoneRecords::removeEntriesOfItemsThatLeft(manager, {{zone("left"), outside("left"), {}},
                                                            {zone("stayed"), zone("sub/stayed"), {}},
                                                            {zone("sub/same"), outside("same"), {}}});
    EXPECT_EQ(manager.metadata().files.keys(), (QStringList{"same", "stayed"}));
    EXPECT_EQ(storedNames(), (QStringList{"same", "stayed"}));
}

// Trashed with the folder that holds it (Select All in an open outline), an item of a subfolder
// leaves the entry of the drop zone's own item of the same name alone.
TEST_F(DropZoneRecordsTest, OnlyTrashedItemsOfTheFolderItselfLoseTheirEntries)
{
    record("sub", tree.path("home/sub"));
    record("notes.txt", tree.path("home/notes.txt")); // the drop zone's own, still there
    DropZoneRecords::removeEntries(manager, {zone("sub"), zone("sub/notes.txt")});
    EXPECT_EQ(manager.metadata().files.keys(), QStringList{"notes.txt"});
    EXPECT_EQ(storedNames(), QStringList{"notes.txt"});
}

TEST_F(DropZoneRecordsTest, ASiblingFolderWithALongerNameIsNotTheDropZone)
{
    record("x", tree.path("home/x"));
    DropZoneRecords::removeEntriesOfItemsThatLeft(
        manager, {{zone("x"), QUrl::fromLocalFile(tree.path("zone2/x")), {}}});
    EXPECT_TRUE(manager.metadata().files.isEmpty());
    record("y", tree.path("home/y"));
    DropZoneRecords::recordMoves(manager, {{QUrl::fromLocalFile(tree.path("zone2/y")), zone("y 2"), {}}}, now);
    EXPECT_EQ(originOf("y 2"), tree.path("zone2/y"));
}

TEST_F(DropZoneRecordsTest, AFailedSaveIsReportedAsAFailedOperation)
{
    // A folder where the record file should be makes the save fail, also for root.
    ASSERT_TRUE(QDir().mkpath(manager.metadataFilePath()));
    const qsizetype before = FileOperationProgressTracker::shared().failedFiles().value().size();
    DropZoneRecords::recordCopies(manager, {zone("a")}, now);
    const QList<FailedFileInfo> failures = FileOperationProgressTracker::shared().failedFiles().value();
    ASSERT_EQ(failures.size(), before + 1);
    EXPECT_EQ(failures.constLast().sourceURL, QUrl::fromLocalFile(manager.metadataFilePath()));
    EXPECT_FALSE(failures.constLast().errorMessage.isEmpty());
}

} // namespace
