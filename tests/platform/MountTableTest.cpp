#include "platform/MountTable.h"

#include "support/ScratchVolume.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(MountTableTest, TypeComesFromTheLongestContainingMountPoint)
{
    const QString table = QStringLiteral(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "30 22 0:40 / /mnt/share rw - nfs4 server:/export rw\n"
        "31 22 0:41 / /mnt/share2 rw - ext4 /dev/sdb1 rw\n"
        "32 22 0:42 / /media/My\\040Disk rw - fuse.sshfs host: rw\n");
    struct Case
    {
        const char *path;
        const char *type;
    } cases[] = {
        {"/home/user/file", "ext4"},
        {"/mnt/share", "nfs4"},
        {"/mnt/share/a/b", "nfs4"},
        {"/mnt/share2/a", "ext4"}, // a bare string prefix is not containment
        {"/media/My Disk/x", "fuse.sshfs"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MountTable::fileSystemTypeFor(QString::fromUtf8(c.path), table),
                  QString::fromUtf8(c.type))
            << c.path;
}

TEST(MountTableTest, NetworkFileSystemTypes)
{
    for (const char *type : {"nfs", "nfs4", "cifs", "smb3", "9p", "fuse.sshfs", "davfs", "ceph", "davfs2", "afpfs",
                             "fuse.afpfs", "fuse.rclone", "fuse.gvfsd-fuse"})
        EXPECT_TRUE(MountTable::isNetworkFileSystemType(QString::fromUtf8(type))) << type;
    for (const char *type : {"ext4", "btrfs", "xfs", "tmpfs", "vfat", "fuse.ntfs-3g", "overlay"})
        EXPECT_FALSE(MountTable::isNetworkFileSystemType(QString::fromUtf8(type))) << type;
}

TEST(MountTableTest, LocalFoldersAreLocalAndMissingOnesUnknown)
{
    TempTree tree;
    EXPECT_EQ(MountTable::isLocal(QFile::encodeName(tree.file(QStringLiteral("a.txt")))), std::optional<bool>(true));
    EXPECT_EQ(MountTable::isLocal(QFile::encodeName(tree.path(QStringLiteral("missing/a.txt")))), std::nullopt);
}

TEST(MountTableTest, MountPointOfAnItemOnASecondVolume)
{
    ScratchVolume volume;
    if (!volume.isMounted())
        GTEST_SKIP() << volume.message().toStdString();
    QDir().mkpath(volume.path(QStringLiteral("a/b")));
    EXPECT_EQ(QFile::decodeName(MountTable::mountPointOf(QFile::encodeName(volume.path(QStringLiteral("a/b"))))), volume.path());
    EXPECT_EQ(QFile::decodeName(MountTable::mountPointOf(QFile::encodeName(volume.path()))), volume.path());
    EXPECT_EQ(MountTable::isLocal(QFile::encodeName(volume.path(QStringLiteral("a/b")))), std::optional<bool>(true));
}
