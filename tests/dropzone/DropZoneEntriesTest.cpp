#include "dropzone/DropZoneManager.h"

#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using FileEntry = DropZoneManager::FileEntry;
using Operation = DropZoneManager::FileOperation;

class DropZoneEntriesTest : public ::testing::Test
{
protected:
    DropZoneEntriesTest() { manager.ensureDropZoneFolder(); }

    QString zone(const QString &name = {}) const
    {
        return name.isEmpty() ? tree.path("zone") : tree.path("zone/" + name);
    }
    void record(const QString &name, const std::optional<QString> &origin)
    {
        manager.modifyMetadata([&](DropZoneManager::Metadata &m) {
            m.files.insert(name, FileEntry{origin, QDateTime::currentDateTimeUtc(), origin ? Operation::Move : Operation::Copy});
        });
        manager.saveMetadata();
    }

    TempTree tree;
    DropZoneManager manager{tree.path("zone")};
};

TEST_F(DropZoneEntriesTest, RenameMovesTheEntryOverAnyOtherAndSaves)
{
    record("a.txt", tree.path("from/a.txt"));
    record("b.txt", std::nullopt);
    manager.renameEntry("a.txt", "b.txt");
    EXPECT_EQ(manager.metadata().files.keys(), QStringList({"b.txt"}));
    EXPECT_EQ(manager.entryForFileName("b.txt")->originalPath, tree.path("from/a.txt"));
    DropZoneManager reader(zone());
    reader.loadMetadata();
    EXPECT_EQ(reader.metadata().files.keys(), QStringList({"b.txt"}));
    EXPECT_EQ(reader.entryForFileName("b.txt")->originalPath, tree.path("from/a.txt"));
}

TEST_F(DropZoneEntriesTest, RenameOfAnUnknownNameWritesNothing)
{
    record("a.txt", std::nullopt);
    QFile::remove(zone("dropzone_metadata.json"));
    manager.renameEntry("missing.txt", "other.txt");
    EXPECT_FALSE(QFileInfo::exists(zone("dropzone_metadata.json")));
    EXPECT_EQ(manager.metadata().files.keys(), QStringList({"a.txt"}));
}

TEST_F(DropZoneEntriesTest, OrphansAreEntriesWhoseFolderOfOriginIsGone)
{
    tree.folder("present");
    record("Report.pdf", tree.path("Gone/Report.pdf"));
    record("kept.txt", tree.path("present/kept.txt"));
    record("copied.txt", std::nullopt);
    record("linked.txt", tree.path("deadlink/linked.txt"));
    tree.symlink("deadlink", tree.path("nowhere"));

    QStringList orphans = manager.orphanedFileNames();
    orphans.sort();
    EXPECT_EQ(orphans, QStringList({"Report.pdf", "linked.txt"}));
    QStringList withOrigin = manager.namesWithOriginalPath();
    withOrigin.sort();
    EXPECT_EQ(withOrigin, QStringList({"Report.pdf", "kept.txt", "linked.txt"}));

    tree.file("Gone", "even a plain file counts");
    EXPECT_EQ(manager.orphanedFileNames(), QStringList({"linked.txt"}));
    EXPECT_TRUE(manager.cachedOrphanedFiles().isEmpty()); // only callers write the cache
}

TEST_F(DropZoneEntriesTest, PruneRemovesEntriesOfVanishedItemsAndSavesOnce)
{
    tree.file("zone/here.txt");
    tree.file("zone/gone.txt");
    tree.file("zone/unrecorded.txt");
    record("here.txt", tree.path("a/here.txt"));
    record("gone.txt", tree.path("a/gone.txt"));

    QFile::remove(zone("dropzone_metadata.json"));
    manager.pruneMissingEntries(); // everything still there: nothing written
    EXPECT_FALSE(QFileInfo::exists(zone("dropzone_metadata.json")));

    QFile::remove(zone("gone.txt"));
    QSignalSpy changes(&manager, &DropZoneManager::metadataChanged);
    manager.pruneMissingEntries();
    EXPECT_EQ(manager.metadata().files.keys(), QStringList({"here.txt"}));
    EXPECT_EQ(changes.count(), 1);
    DropZoneManager reader(zone());
    reader.loadMetadata();
    EXPECT_EQ(reader.metadata().files.keys(), QStringList({"here.txt"}));
    EXPECT_TRUE(QFileInfo::exists(zone("unrecorded.txt")));
}

TEST_F(DropZoneEntriesTest, AStagedLinkWhoseTargetIsGoneKeepsItsRecord)
{
    tree.symlink("zone/link.txt", tree.path("target.txt"));
    record("link.txt", tree.path("a/link.txt"));
    manager.pruneMissingEntries();
    EXPECT_EQ(manager.metadata().files.keys(), QStringList({"link.txt"}));
    QFile::remove(zone("link.txt"));
    manager.pruneMissingEntries();
    EXPECT_TRUE(manager.metadata().files.isEmpty());
}

} // namespace
