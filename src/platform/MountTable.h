#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What the kernel's table of mounts says about the volume that holds a path.
class MountTable
{
public:
    // The top folder of the file system that holds path: the highest ancestor of path's folder
    // that is on the same device as path itself (path is not followed when it is a link).
    // Empty when path cannot be examined. Paths in bytes.
    static QByteArray mountPointOf(const QByteArray &path);

    // Whether the volume holding path is local, that is not a network file system.
    // None when that cannot be told (the path or the mount table cannot be read).
    static std::optional<bool> isLocal(const QByteArray &path);

    // The file-system type of the mount whose mount point is the longest one containing path,
    // read from mountinfoText (the format of /proc/self/mountinfo). Empty when none matches.
    static QString fileSystemTypeFor(const QString &path, const QString &mountinfoText);
    // The mount points mountinfoText (the format of /proc/self/mountinfo) lists, in bytes.
    static QList<QByteArray> mountPointsIn(const QByteArray &mountinfoText);

    // Whether a mount of this type reaches its files over the network (nfs, cifs, sshfs, ...).
    static bool isNetworkFileSystemType(const QString &type);
};
