#pragma once

#include <cerrno>

class QProcess;

// What the file system of a started process refuses, beyond unnamed files: each error is what
// the call fails with, 0 lets the call through.
struct PermissionRefusals
{
    int modeChange = ENOSYS;  // fchmod, chmod, fchmodat
    int specialModeBits = 0;  // fchmod setting set-user-ID, set-group-ID or sticky (before modeChange)
    int timesChange = 0;      // utimensat, and so futimens
};

// Makes process start as if every file system it writes to kept no Unix permissions and could
// make no unnamed files, as a FUSE vfat volume behaves: an open with O_TMPFILE fails with
// EOPNOTSUPP and fchmod with ENOSYS (or as refusals says: gvfs's FUSE paths answer EOPNOTSUPP,
// kernel FAT refuses the special mode bits with EPERM). A seccomp filter does it, so no root is
// needed; the filter holds for the program the process runs and its threads. Call before
// starting it.
void actAsPermissionlessFileSystem(QProcess &process, PermissionRefusals refusals = {});

// In the started process: whether the filter above is in force (a machine without seccomp
// starts the process unfiltered).
bool permissionlessFileSystemInForce();
