#include "dropzone/DropZoneManager.h"
#include "platform/Trash.h"

#include "support/ScratchVolume.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Sets the immutable flag on a file for the life of the object.
class Immutable
{
public:
    explicit Immutable(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        m_set = m_fd >= 0 && change(true);
    }
    ~Immutable()
    {
        if (m_set)
            change(false);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isSet() const { return m_set; }

private:
    bool change(bool on)
    {
        int flags = 0;
        if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    int m_fd;
    bool m_set = false;
};

using FileEntry = DropZoneManager::FileEntry;
using Operation = DropZoneManager::FileOperation;

// The clean-up at quit over a drop zone in the test's tree. The home Trash is the process's: each
// case starts from and leaves an empty one, or what an earlier case trashed would show in its
// Trash, and would push its items to numbered names there.
class DropZoneCleanupTest : public ::testing::Test
{
protected:
    DropZoneCleanupTest()
    {
        QDir(Trash::homeTrashFolder()).removeRecursively();
        dropZone.ensureDropZoneFolder();
    }
    ~DropZoneCleanupTest() override { QDir(Trash::homeTrashFolder()).removeRecursively(); }

    void stage(const QString &name, const std::optional<QString> &origin, const QByteArray &contents = "staged")
    {
        tree.file("zone/" + name, contents);
        record(name, origin);
    }
    void record(const QString &name, const std::optional<QString> &origin)
    {
        dropZone.modifyMetadata([&](DropZoneManager::Metadata &metadata) {
            metadata.files.insert(name, FileEntry{origin, QDateTime::currentDateTimeUtc(),
                                                  origin ? Operation::Move : Operation::Copy});
        });
        ASSERT_TRUE(dropZone.saveMetadata());
    }
    QStringList savedNames() const
    {
        DropZoneManager reader(tree.path("zone"));
        reader.loadMetadata();
        return reader.metadata().files.keys();
    }
    QStringList zoneContents() const
    {
        return QDir(tree.path("zone")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                 QDir::Name);
    }

    TempTree tree;
    DropZoneManager dropZone{tree.path("zone")};
};

TEST_F(DropZoneCleanupTest, SafePutBackMovesOnlyWhatCanGoBackUntouched)
{
    tree.folder("from");
    tree.file("from/taken.txt", "someone else's");
    stage("b.txt", tree.path("from/a.txt"));          // renamed in the zone: returns as a.txt
    stage("taken.txt", tree.path("from/taken.txt"));  // the name is taken: stays
    stage("orphan.txt", tree.path("Gone/orphan.txt")); // the folder is gone: stays
    stage("copied.txt", std::nullopt);                 // no origin: stays
    record("missing.txt", tree.path("from/missing.txt")); // nothing staged: the entry stays

    testing::internal::CaptureStderr();
    dropZone.safePutBack();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "") << "nothing here is worth a log line";
    EXPECT_EQ(tree.read("from/a.txt"), "staged");
    EXPECT_EQ(tree.read("from/taken.txt"), "someone else's");
    EXPECT_EQ(zoneContents(), (QStringList{".noindex", "README.txt", "copied.txt", "dropzone_metadata.json",
                                           "orphan.txt", "taken.txt"}));
    EXPECT_EQ(savedNames(), (QStringList{"copied.txt", "missing.txt", "orphan.txt", "taken.txt"}));
}

TEST_F(DropZoneCleanupTest, SafePutBackWritesTheRecordEvenWithNothingToDo)
{
    QFile::remove(tree.path("zone/dropzone_metadata.json"));
    dropZone.safePutBack();
    EXPECT_TRUE(tree.exists("zone/dropzone_metadata.json"));
}

TEST_F(DropZoneCleanupTest, SafePutBackLeavesAnItemOfAnotherVolumeWithALogLine)
{
    ScratchVolume volume;
    REQUIRE_SCRATCH_VOLUME(volume);
    QDir().mkpath(volume.path("from"));
    stage("far.txt", volume.path("from/far.txt"));
    testing::internal::CaptureStderr();
    dropZone.safePutBack();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[DropZoneManager] safePutBack失敗: far.txt - "), std::string::npos) << log;
    EXPECT_TRUE(tree.exists("zone/far.txt"));
    EXPECT_FALSE(QFileInfo::exists(volume.path("from/far.txt")));
    EXPECT_EQ(savedNames(), QStringList{"far.txt"});
}

TEST_F(DropZoneCleanupTest, TrashAllTrashesEveryItemButTheDropZonesOwnFiles)
{
    stage("kept.txt", tree.path("from/kept.txt"));
    stage("stuck.txt", tree.path("from/stuck.txt"));
    tree.file("zone/.dotfile", "no entry");
    tree.file("zone/Icon\r", "folder icon");
    // An item that cannot be moved: immutable (needs the privilege to set the flag).
    Immutable stuck(tree.path("zone/stuck.txt"));
    if (!stuck.isSet())
        GTEST_SKIP() << "cannot make a file immutable here";

    testing::internal::CaptureStderr();
    dropZone.trashAll();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[DropZoneManager] trashAll失敗: stuck.txt - "), std::string::npos) << log;
    EXPECT_EQ(zoneContents(), (QStringList{".noindex", "Icon\r", "README.txt", "dropzone_metadata.json", "stuck.txt"}));
    EXPECT_EQ(savedNames(), QStringList{"stuck.txt"});
    const QStringList trashed = QDir(Trash::homeFilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(trashed, (QStringList{".dotfile", "kept.txt"}));
}

} // namespace
