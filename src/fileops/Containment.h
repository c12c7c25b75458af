#pragma once

#include <QByteArray>
#include <sys/stat.h>

// Whether one place lies inside another: a folder must never be copied or moved into itself or
// into one of its descendants.
class Containment
{
public:
    // Physical test: true when the folder open at dirFd, or one of its ancestors up to the root,
    // is the item with the given device and inode. Catches paths reached through links and bind
    // mounts that the lexical test cannot see.
    static bool folderIsItemOrInside(int dirFd, dev_t itemDevice, ino_t itemInode);

    // The lexical test by whole components (".../Photos2" is not inside ".../Photos") and the
    // physical one for the folder at destinationFolder and the item at itemPath (not followed
    // when it is a link); paths in bytes. False when either cannot be examined: the copy itself
    // then reports the error.
    static bool wouldContainItself(const QByteArray &itemPath, const QByteArray &destinationFolder);
};
