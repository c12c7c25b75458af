#pragma once

class QProcess;

// Makes process start as if every file system it writes to kept no Unix permissions and could
// make no unnamed files, as a FUSE vfat volume behaves: an open with O_TMPFILE fails with
// EOPNOTSUPP and fchmod with ENOSYS. A seccomp filter does it, so no root is needed; the filter
// holds for the program the process runs and its threads. Call before starting it.
void actAsPermissionlessFileSystem(QProcess &process);

// In the started process: whether the filter above is in force (a machine without seccomp
// starts the process unfiltered).
bool permissionlessFileSystemInForce();
