#pragma once

#include <QString>
#include <sys/stat.h>

// Whether one place lies inside another: a folder must never be copied or moved into itself or
// into one of its descendants.
class Containment
{
public:
    // Lexical test by whole components on cleaned absolute paths: path equals folder or starts
    // with folder + "/". ".../Photos2" is not inside ".../Photos".
    static bool isSameOrInside(const QString &path, const QString &folder);

    // Physical test: true when the folder open at dirFd, or one of its ancestors up to the root,
    // is the item with the given device and inode. Catches paths reached through links and bind
    // mounts that the lexical test cannot see.
    static bool folderIsItemOrInside(int dirFd, dev_t itemDevice, ino_t itemInode);

    // Both tests for the folder at destinationFolder and the item at itemPath (not followed when
    // it is a link). False when either cannot be examined: the copy itself then reports the error.
    static bool wouldContainItself(const QString &itemPath, const QString &destinationFolder);
};
