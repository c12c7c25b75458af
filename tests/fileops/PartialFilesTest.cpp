#include "fileops/PartialFiles.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemClaim.h"
#include "fileops/WorkingItemRecords.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/TemporaryName.h"

#include "support/TempTree.h"
#include "support/WriterProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray bytesOf(const QString &path)
{
    return QFile::encodeName(path);
}

QStringList recordFiles()
{
    return QDir(QFile::decodeName(WorkingItemRecords::folder())).entryList(QDir::Files | QDir::Hidden);
}

void sweep(const QString &folder)
{
    PartialFiles::removeAbandonedIn(bytesOf(folder));
}

// Each case starts without records (a program runs its cases one after the other).
class PartialFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir(QFile::decodeName(WorkingItemRecords::folder())).removeRecursively(); }

    TempTree tree;
};

} // namespace

// The rule, for each kind of working item: an item goes only when a record made when it was
// created proves it ours and its writer is known to be gone. Hand-made look-alikes, records of a
// running writer or of another machine, a lock still held, a record that cannot be read, and a
// record of an item that has since been replaced: all stay.
TEST_F(PartialFilesTest, OnlyRecordedItemsOfAGoneWriterAreRemoved)
{
    WriterProcess killed;
    killed.end();
    const WriterProcess running;
    ProcessIdentity otherMachine = killed.identity();
    otherMachine.host = "another-machine/elsewhere";
    ProcessIdentity earlierBoot = running.identity();
    earlierBoot.boot = "an-earlier-boot/pid:[1]";

    enum class Proof { None, Record, HeldRecord, CorruptRecord, OversizedRecord, StaleRecord };
    struct Row
    {
        const char *label;
        Proof proof;
        ProcessIdentity writer;
        bool removed;
    };
    const std::vector<Row> rows = {
        {"made by hand", Proof::None, {}, false},
        {"killed writer", Proof::Record, killed.identity(), true},
        {"running writer", Proof::Record, running.identity(), false},
        {"this process", Proof::Record, ProcessIdentity::current(), false},
        {"another machine's killed writer", Proof::Record, otherMachine, false},
        {"earlier boot, unlocked", Proof::Record, earlierBoot, true},
        {"earlier boot, locked", Proof::HeldRecord, earlierBoot, false},
        {"killed writer, still locked", Proof::HeldRecord, killed.identity(), false},
        {"corrupt record", Proof::CorruptRecord, killed.identity(), false},
        {"oversized record", Proof::OversizedRecord, killed.identity(), false},
        {"replaced since", Proof::StaleRecord, killed.identity(), false},
    };
    enum class Kind { Extraction, Scratch, PartialArchive, CopyTemporary };
    const std::vector<std::pair<Kind, const char *>> kinds = {
        {Kind::Extraction, "extraction folder"},
        {Kind::Scratch, "scratch folder"},
        {Kind::PartialArchive, "finished archive"},
        {Kind::CopyTemporary, "copy temporary"},
    };

    struct Cell
    {
        QString path;
        std::string label;
        bool removed;
    };
    std::vector<Cell> cells;
    std::vector<UniqueFd> locks;
    for (const auto &[kind, kindLabel] : kinds) {
        for (const Row &row : rows) {
            if (kind == Kind::CopyTemporary && row.proof == Proof::StaleRecord)
                continue; // its record names a token, not an item
            const bool isFolder = kind == Kind::Extraction || kind == Kind::Scratch;
            const QByteArray token = WriterProcess::newToken();
            const QByteArray name = kind == Kind::Extraction       ? ArchiveWorkingName::forExtraction()
                                    : kind == Kind::Scratch        ? ArchiveWorkingName::forScratchFolder()
                                    : kind == Kind::PartialArchive ? ArchiveWorkingName::forPartialArchive()
                                                                   : WriterProcess::temporaryName(token);
            const QString path = tree.path(QString::fromLatin1(name));
            const auto make = [&] {
                if (isFolder)
                    tree.file(QString::fromLatin1(name) + "/deep/photo.jpg", "the only copy");
                else
                    tree.file(QString::fromLatin1(name), "the only copy");
            };
            make();
            QByteArray record;
            if (row.proof != Proof::None) {
                record = kind == Kind::CopyTemporary ? WriterProcess::recordTemporaries(token, row.writer)
                                                     : WriterProcess::recordItem(path, row.writer);
                ASSERT_FALSE(record.isEmpty()) << row.label;
            }
            if (row.proof == Proof::StaleRecord) {
                ASSERT_TRUE(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
                make(); // somebody's own item under the name since
            }
            if (row.proof == Proof::CorruptRecord) {
                QFile file(QFile::decodeName(record));
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write("and more\n");
            }
            if (row.proof == Proof::OversizedRecord) {
                ASSERT_EQ(::truncate(record.constData(), off_t(1) << 30), 0);
            }
            if (row.proof == Proof::HeldRecord) {
                locks.emplace_back(::open(bytesOf(path).constData(), O_RDONLY | O_CLOEXEC));
                ASSERT_EQ(::flock(locks.back().get(), LOCK_EX), 0);
            }
            cells.push_back({path, std::string(kindLabel) + ", " + row.label, row.removed});
        }
    }
    // The user's own items that merely look like ours.
    for (const char *name :
         {".Vellumarch-scratch-photos", ".Vellumarch-extract-notes", ".Vellumarch-holiday.zip.partial"})
        cells.push_back({tree.file(QString::fromLatin1(name) + "/photo.jpg", "the only copy"), name, false});

    sweep(tree.root());

    for (const Cell &cell : cells) {
        EXPECT_EQ(!QFileInfo::exists(cell.path), cell.removed) << cell.label;
        if (!cell.removed) {
            const QString file = QFileInfo(cell.path).isDir() ? cell.path + "/deep/photo.jpg" : cell.path;
            EXPECT_EQ(tree.read(QDir(tree.root()).relativeFilePath(file)), "the only copy") << cell.label;
        }
    }
}

// A record proves something only while it can: one whose item is gone and whose writer ended is
// dropped when the records are read, as is the record of an item a sweep removed; a running
// writer's record, another machine's and a killed copy's temporaries record stay.
TEST_F(PartialFilesTest, RecordsOfItemsThatNoLongerExistArePruned)
{
    WriterProcess killed;
    killed.end();
    const WriterProcess running;
    ProcessIdentity otherMachine = killed.identity();
    otherMachine.host = "another-machine/elsewhere";

    const auto recordGoneItem = [&](const ProcessIdentity &writer) {
        const QString path = tree.folder(QString::fromLatin1(ArchiveWorkingName::forExtraction()));
        const QByteArray record = WriterProcess::recordItem(path, writer);
        EXPECT_TRUE(QDir().rmdir(path));
        return QFileInfo(QFile::decodeName(record)).fileName();
    };
    const QString ofKilled = recordGoneItem(killed.identity());
    const QString ofRunning = recordGoneItem(running.identity());
    const QString ofOtherMachine = recordGoneItem(otherMachine);
    const QString temporaries =
        QFileInfo(QFile::decodeName(WriterProcess::recordTemporaries(WriterProcess::newToken(), killed.identity())))
            .fileName();
    const QString leftover = tree.folder(QString::fromLatin1(ArchiveWorkingName::forExtraction()));
    const QString ofLeftover =
        QFileInfo(QFile::decodeName(WriterProcess::recordItem(leftover, killed.identity()))).fileName();
    ASSERT_EQ(recordFiles().size(), 5);

    WorkingItemRecords::shared().current();
    QStringList expected{ofRunning, ofOtherMachine, temporaries, ofLeftover};
    expected.sort();
    EXPECT_EQ(recordFiles(), expected);

    sweep(tree.root());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    expected.removeOne(ofLeftover);
    EXPECT_EQ(recordFiles(), expected);
}

// A writer's claim records its item while it holds it. Let go once the item has its final name
// or is gone, the claim drops the record; let go while the item is still where it was made, it
// keeps it, so that the item is taken for a leftover once this process has ended.
TEST_F(PartialFilesTest, AClaimIsRecordedWhileHeld)
{
    const QString folder = tree.folder(QString::fromLatin1(ArchiveWorkingName::forExtraction()));
    {
        const std::shared_ptr<WorkingItemClaim> claim = PartialFiles::claimFolder(bytesOf(folder));
        ASSERT_TRUE(claim);
        const WorkingItemRecords::Snapshot records = WorkingItemRecords::shared().current();
        ASSERT_EQ(records->size(), 1u);
        const WorkingItemRecord &record = records->front().record;
        EXPECT_EQ(record.path, bytesOf(folder));
        EXPECT_EQ(record.writer, ProcessIdentity::current());
        sweep(tree.root());
        EXPECT_TRUE(QFileInfo::exists(folder)) << "its writer runs";
        ASSERT_TRUE(QDir().rename(folder, tree.path("result")));
    }
    EXPECT_EQ(recordFiles(), QStringList());
    EXPECT_EQ(PartialFiles::claimFolder(bytesOf(tree.path("missing"))), nullptr);

    const QString left = tree.folder(QString::fromLatin1(ArchiveWorkingName::forExtraction()));
    PartialFiles::claimFolder(bytesOf(left));
    const WorkingItemRecords::Snapshot kept = WorkingItemRecords::shared().current();
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ(kept->front().record.path, bytesOf(left));
}

// A record is outside input: anything but exactly what this program writes is unreadable.
TEST_F(PartialFilesTest, OnlyWellFormedRecordsAreRead)
{
    WorkingItemRecord item;
    item.writer = ProcessIdentity::current();
    item.device = 2049;
    item.inode = 1234567;
    item.path = "/home/me/.Vellumarch-extract-X \n\xff";
    const QByteArray text = item.encode();
    const std::optional<WorkingItemRecord> back = WorkingItemRecord::decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->writer, item.writer);
    EXPECT_EQ(back->device, item.device);
    EXPECT_EQ(back->inode, item.inode);
    EXPECT_EQ(back->path, item.path);
    WorkingItemRecord temporaries;
    temporaries.writer = item.writer;
    temporaries.temporariesToken = "0123456789abcdef";
    EXPECT_EQ(WorkingItemRecord::decode(temporaries.encode())->temporariesToken, "0123456789abcdef");

    const QList<QByteArray> lines = text.split('\n');
    const auto withLine = [&](int index, const QByteArray &line) {
        QList<QByteArray> changed = lines;
        changed[index] = line;
        return changed.join('\n');
    };
    const QByteArray pathHex = QByteArray("/x").toHex();
    for (const QByteArray &bad : {QByteArray(),
                                  text.chopped(1),
                                  text + "\n",
                                  text + "item 1 2 " + pathHex + "\n",
                                  QByteArray(text).replace(' ', '\t'),
                                  withLine(0, "Vellumarch working item 2"),
                                  withLine(1, "host 4"),
                                  withLine(1, "host 4G"),
                                  withLine(3, "writer 0 5"),
                                  withLine(3, "writer -3 5"),
                                  withLine(3, "writer 012 5"),
                                  withLine(3, "writer 99999999999 5"),
                                  withLine(3, "writer 12"),
                                  withLine(4, "item 1 2 " + QByteArray("x").toHex()),
                                  withLine(4, "item 1 2 " + QByteArray("/a\0b", 4).toHex()),
                                  withLine(4, "item 1 2"),
                                  withLine(4, "item 1 99999999999999999999999 " + pathHex),
                                  withLine(4, "temporaries 0123"),
                                  withLine(4, "temporaries 0123456789ABCDEF"),
                                  text + QByteArray(WorkingItemRecord::maximumSize, ' ')})
        EXPECT_FALSE(WorkingItemRecord::decode(bad)) << bad.toStdString();
}
